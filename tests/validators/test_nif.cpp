// The tax-identifier validator against the published check rules (NIF letter
// modulo 23, NIE prefixes X/Y/Z, CIF control digit or letter) and the rules of
// this system where they differ on purpose.
#include <gtest/gtest.h>

#include "Printers.h"
#include "clsValNIF.h"

using validators::clsValNIF;

namespace {

// Rows are copied by the test framework, but their pointers refer to string literals, which live
// as long as the program.
struct CasoNif {
    const char16_t* valor;
    bool formato;
    bool valido;
    qint16 error;
    // Person or entity is known as soon as the format is right, even if the control character is
    // wrong; both flags are false when the format fails.
    bool pf;
    bool pj;
    // Holds the letter that the number calls for, not the one typed, so 12345678A still reports Z.
    // Entities get a letter here even when their kind takes the digit.
    const char16_t* letra;   // strLetra_Control
    const char16_t* digito;  // strDigito_Control
    const char* nota;
};

// TEST_P needs a fixture class to carry the parameter; there is no shared state to set up, so the
// body is empty.
class NifTabla : public ::testing::TestWithParam<CasoNif> {};

TEST_P(NifTabla, ReadAsNifOrCif) {
    const CasoNif& c = GetParam();
    clsValNIF v;
    v.strValor(QString::fromUtf16(c.valor));
    // Puts the row's note into failure messages, since the row itself has no readable name.
    SCOPED_TRACE(c.nota);
    EXPECT_EQ(v.booFmt_Correcto(), c.formato);
    EXPECT_EQ(v.booVal_Correcto(), c.valido);
    EXPECT_EQ(v.intError(), c.error);
    EXPECT_EQ(v.booPF(), c.pf);
    EXPECT_EQ(v.booPJ(), c.pj);
    EXPECT_EQ(v.strLetra_Control(), QString::fromUtf16(c.letra));
    EXPECT_EQ(v.strDigito_Control(), QString::fromUtf16(c.digito));
}

// For persons the remainder modulo 23 picks the letter: 1234567 leaves 19, giving L. A leading Y
// adds 10000000, which leaves 14, so 19+14=33 leaves 10 and gives X; Z adds 14 once more and ends
// at 1, giving R. For B1234567 the even places add 12 and the doubled odd places 2+6+1+5=14; 26
// needs 4 to reach the next ten, so the control is 4 or its letter D. Which of the two is accepted
// depends on the first letter.
INSTANTIATE_TEST_SUITE_P(
    Identificadores, NifTabla,
    ::testing::Values(
        // Natural persons: the letter of the number modulo 23.
        CasoNif{u"12345678Z", true, true, 0, true, false, u"Z", u"", "remainder 14"},
        CasoNif{u"12345678A", true, false, 0, true, false, u"Z", u"", "wrong letter: no code"},
        CasoNif{u"00000000T", true, true, 0, true, false, u"T", u"", "remainder 0"},
        CasoNif{u"54362315K", true, true, 0, true, false, u"K", u"", "published example"},
        CasoNif{u"99999999R", true, true, 0, true, false, u"R", u"", "largest number"},
        CasoNif{u"123456789", true, false, 0, true, false, u"Z", u"", "ninth character not read"},
        // Foreigners: X, Y, Z stand for 0, 1, 2.
        CasoNif{u"X1234567L", true, true, 0, true, false, u"L", u"", "NIE X"},
        CasoNif{u"Y1234567X", true, true, 0, true, false, u"X", u"", "NIE Y"},
        CasoNif{u"Z1234567R", true, true, 0, true, false, u"R", u"", "NIE Z"},
        CasoNif{u"X5253868R", true, true, 0, true, false, u"R", u"", "published NIE"},
        CasoNif{u"Y1234567L", true, false, 0, true, false, u"X", u"", "Y counts as 1, not 0"},
        // K, L, M and this system's T: the letter of the seven digits.
        CasoNif{u"K1234567L", true, true, 0, true, false, u"L", u"", "minor"},
        CasoNif{u"L1234567L", true, true, 0, true, false, u"L", u"", "resident abroad"},
        CasoNif{u"M1234567L", true, true, 0, true, false, u"L", u"", "M prefix"},
        CasoNif{u"T1234567L", true, true, 0, true, false, u"L", u"",
                "T accepted here, unlike the public rules"},
        // The number 1 has no letter here, although the published rule gives R.
        CasoNif{u"00000001R", true, false, 0, true, false, u"", u"", "number 1"},
        CasoNif{u"X0000001R", true, false, 0, true, false, u"", u"", "number 1 after X"},
        // Entities: digit sum control.
        CasoNif{u"B12345674", true, true, 0, false, true, u"D", u"4", "sum 26, control 4"},
        CasoNif{u"A00000000", true, true, 0, false, true, u"J", u"0", "control 0"},
        CasoNif{u"A13585625", true, true, 0, false, true, u"E", u"5", "published"},
        CasoNif{u"B64717838", true, true, 0, false, true, u"H", u"8", "published"},
        CasoNif{u"B58378431", true, true, 0, false, true, u"A", u"1", "published"},
        CasoNif{u"J99216582", true, true, 0, false, true, u"B", u"2", "published, civil society"},
        CasoNif{u"Q0000000J", true, true, 0, false, true, u"J", u"0", "letter only"},
        CasoNif{u"Q2826000H", true, true, 0, false, true, u"H", u"8", "public body"},
        CasoNif{u"P1234567D", true, true, 0, false, true, u"D", u"4", "local corporation, letter"},
        CasoNif{u"N1234567D", true, true, 0, false, true, u"D", u"", "non-resident: no digit"},
        CasoNif{u"W1234567D", true, true, 0, false, true, u"D", u"", "establishment: no digit"},
        CasoNif{u"R1234567D", true, true, 0, false, true, u"D", u"4", "religious: letter only"},
        // Wrong control character: the reading's code 4 stays.
        CasoNif{u"B1234567D", true, false, 4, false, true, u"D", u"4", "B takes the digit only here"},
        CasoNif{u"U1234567D", true, false, 4, false, true, u"D", u"4", "U takes the digit only here"},
        CasoNif{u"A0000000J", true, false, 4, false, true, u"J", u"0", "A takes the digit"},
        CasoNif{u"P12345674", true, false, 4, false, true, u"D", u"4", "P takes the letter"},
        CasoNif{u"N12345674", true, false, 4, false, true, u"D", u"", "N takes the letter"},
        CasoNif{u"R12345674", true, false, 4, false, true, u"D", u"4", "R takes the letter"},
        CasoNif{u"B12345675", true, false, 4, false, true, u"D", u"4", "wrong digit"},
        // Format failures.
        CasoNif{u"1234A678Z", false, false, 3, false, false, u"", u"", "digit first, bad digits"},
        CasoNif{u"I12345678", false, false, 4, false, false, u"", u"", "I is no kind letter"},
        CasoNif{u"B1234X678", false, false, 5, false, false, u"", u"", "non-digit in a CIF"},
        CasoNif{u"K12X4567L", false, false, 4, false, false, u"", u"", "K is no entity letter"},
        CasoNif{u"1234567890", false, false, 1, false, false, u"", u"", "ten characters"},
        CasoNif{u"1234567Z", false, false, 2, false, false, u"", u"", "eight characters"},
        CasoNif{u"PRDA12345", false, false, 5, false, false, u"", u"", "no revision: no prefix rule"}));

// The cleaned text is what gets stored, so strValor can differ from the text that was passed in.
TEST(Nif, TrimsAndUpperCases) {
    clsValNIF v;
    v.strValor(u"  12345678z "_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.strValor(), u"12345678Z"_s);
}

TEST(Nif, KindProperties) {
    struct Caso {
        const char16_t* valor;
        bool (clsValNIF::*propiedad)() const;
    };
    // Most rows reuse the digits 1234567, whose control is 4 or D, so that the first letter is
    // what changes the kind. A new kind needs a row here with the control character that its
    // letter accepts.
    const Caso casos[] = {
        {u"12345678Z", &clsValNIF::booPFNormal},
        {u"K1234567L", &clsValNIF::booPFMenorDeEdad},
        {u"L1234567L", &clsValNIF::booPFResidenteEnExtranjero},
        {u"X1234567L", &clsValNIF::booPFExtranjeroConNie_X},
        {u"Y1234567X", &clsValNIF::booPFExtranjeroConNie_Y},
        {u"Z1234567R", &clsValNIF::booPFExtranjeroConNie_Z},
        {u"M1234567L", &clsValNIF::booPFExtranjeroConNieNoResidente},
        {u"T1234567L", &clsValNIF::booPFExtranjeroSinNie},
        {u"A00000000", &clsValNIF::booPJSociedadAnonima},
        {u"B12345674", &clsValNIF::booPJSociedadLimitada},
        {u"C12345674", &clsValNIF::booPJSociedadColectiva},
        {u"D12345674", &clsValNIF::booPJSociedadComanditaria},
        {u"E12345674", &clsValNIF::booPJComunidadDeBienes},
        {u"F12345674", &clsValNIF::booPJSociedadCooperativa},
        {u"G12345674", &clsValNIF::booPJAsociacion},
        {u"H12345674", &clsValNIF::booPJComunidadDePropietarios},
        {u"J12345674", &clsValNIF::booPJSociedadCivil},
        {u"N1234567D", &clsValNIF::booPJEntidadNoResidente},
        {u"P1234567D", &clsValNIF::booPJCorporacionLocal},
        {u"Q1234567D", &clsValNIF::booPJOrganismoAutonomo},
        {u"S1234567D", &clsValNIF::booPJOrganoDeLaAdministracion},
        {u"R1234567D", &clsValNIF::booPJInstitucionReligiosa},
        {u"U12345674", &clsValNIF::booPJUnionTemporalEmpresas},
        {u"V12345674", &clsValNIF::booPJOtrasAsociaciones},
        {u"W1234567D", &clsValNIF::booPJEstablecimientoNOResidente},
    };
    // Every single kind property is True for its own letter only (the
    // non-resident entity also covers the establishment W).
    for (const Caso& c : casos) {
        clsValNIF v;
        v.strValor(QString::fromUtf16(c.valor));
        // Stops at a row whose number is wrong, because the kind properties could then be false
        // for a reason that has nothing to do with the kind.
        ASSERT_TRUE(v.booVal_Correcto()) << QString::fromUtf16(c.valor).toStdString();
        // Each value is tried against the properties of the whole table, so a letter that sets a
        // second kind by mistake is caught as well. W is the one exception: it also counts as a
        // non-resident entity, but N does not count as an establishment.
        for (const Caso& otro : casos)
            EXPECT_EQ((v.*otro.propiedad)(), otro.propiedad == c.propiedad ||
                                                 (otro.propiedad == &clsValNIF::booPJEntidadNoResidente &&
                                                  c.propiedad == &clsValNIF::booPJEstablecimientoNOResidente))
                << QString::fromUtf16(c.valor).toStdString() << " vs "
                << QString::fromUtf16(otro.valor).toStdString();
    }
}

// Grouped properties cover several letters: X, Y and Z for the NIE, E and J for income
// attribution, P, Q and S for public bodies. One object takes the values in turn, so a kind left
// over from the previous value would show up in the two checks that expect false.
TEST(Nif, CompoundKindProperties) {
    clsValNIF v;
    for (auto t : {u"X1234567L", u"Y1234567X", u"Z1234567R"}) {
        v.strValor(QString::fromUtf16(t));
        EXPECT_TRUE(v.booPFExtranjeroConNie());
    }
    v.strValor(u"E12345674"_s);
    EXPECT_TRUE(v.booPJEntidadRegimenAtribucionRentas());
    v.strValor(u"J12345674"_s);
    EXPECT_TRUE(v.booPJEntidadRegimenAtribucionRentas());
    v.strValor(u"W1234567D"_s);
    EXPECT_TRUE(v.booPJEntidadNoResidente());
    for (auto t : {u"P1234567D", u"Q1234567D", u"S1234567D"}) {
        v.strValor(QString::fromUtf16(t));
        EXPECT_TRUE(v.booPJOrganismoEstatalLocal());
    }
    v.strValor(u"R1234567D"_s);
    EXPECT_FALSE(v.booPJOrganismoEstatalLocal());
    // A kind property needs a right format.
    v.strValor(u"K12X4567L"_s);
    EXPECT_FALSE(v.booPFMenorDeEdad());
}

// The strict setters try one reading and do not fall back on the other. A personal number read as
// a CIF gives code 3 and an entity read as a NIF gives code 4. That same 4 is what strValor leaves
// for an entity with a wrong control character.
TEST(Nif, ReadingModes) {
    clsValNIF v;
    v.strValorCIF(u"12345678Z"_s);
    EXPECT_EQ(v.intError(), 3);
    EXPECT_FALSE(v.booFmt_Correcto());
    v.strValorNIF(u"B12345674"_s);
    EXPECT_EQ(v.intError(), 4);
    EXPECT_FALSE(v.booFmt_Correcto());
    v.strValorNIF(u"12345678Z"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    v.strValorCIF(u"B12345674"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPJ());
}

TEST(Nif, AutoFill) {
    struct Caso {
        const char16_t* entrada;
        const char16_t* guardado;
        bool valido;
        qint16 error;
    };
    // Zeros go in front of the number, or after a leading letter, until the text has nine
    // characters; digits alone stop at eight because the control letter is missing. The typed
    // control character is kept and not recalculated: B02345674 has the digit sum 24 and would
    // need 6, so its 4 is refused with code 4.
    const Caso casos[] = {
        {u"1234567", u"01234567", false, 2},  // digits alone stay one short
        {u"1234567Z", u"01234567Z", false, 0},    {u"123456Z", u"00123456Z", false, 0},
        {u"X123456L", u"X0123456L", false, 0},    {u"B2345674", u"B02345674", false, 4},
        {u"X", u"X00000000", false, 0},           {u"12345678Z", u"12345678Z", true, 0},
        {u"1234567890", u"1234567890", false, 1},  // long texts are never changed
    };
    for (const Caso& c : casos) {
        clsValNIF v;
        v.booAutoFormato(true);
        v.strValor(QString::fromUtf16(c.entrada));
        EXPECT_EQ(v.strValor(), QString::fromUtf16(c.guardado));
        EXPECT_EQ(v.booVal_Correcto(), c.valido) << QString::fromUtf16(c.entrada).toStdString();
        EXPECT_EQ(v.intError(), c.error) << QString::fromUtf16(c.entrada).toStdString();
    }
    // The filled value's letter is checked like any other.
    clsValNIF v;
    // A zero in front does not change the number, so a letter that was right for the short text is
    // still right after filling.
    v.booAutoFormato(true);
    v.strValor(u"1234567L"_s);  // 01234567 -> remainder 19 -> L
    EXPECT_TRUE(v.booVal_Correcto());
}

// Accepting any text takes precedence over filling, so 123 stays as typed even with both flags on.
// A text with no recognised form is valid but is neither person nor entity; B1234567D is still
// classified by its first letter, although its control character is wrong.
TEST(Nif, AcceptAny) {
    clsValNIF v;
    v.booAutoFormato(true);
    v.booDesconocido(true);
    v.strValor(u"123"_s);
    EXPECT_EQ(v.strValor(), u"123"_s) << "nothing is filled";
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_FALSE(v.booPF());
    v.strValor(u"B1234567D"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPJ());
    EXPECT_TRUE(v.booPJSociedadLimitada());

    // Switching it off analyses the stored value again.
    v.booDesconocido(false);
    // The setter alone changes the verdict, with no new strValor. The format stays right because
    // only the control character fails.
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_EQ(v.intError(), 4);
}

// The mode of the last setter is not remembered: the NIF-only reading refuses this entity, but the
// analysis started by the flag reads it both ways and accepts it.
TEST(Nif, AcceptAnyChangeRereadsInMixedMode) {
    clsValNIF v;
    v.strValorNIF(u"B12345674"_s);
    ASSERT_FALSE(v.booFmt_Correcto());
    v.booDesconocido(true);
    v.booDesconocido(false);
    EXPECT_TRUE(v.booVal_Correcto()) << "read again as a NIF or a CIF";
}

TEST(Nif, PrefixRule) {
    clsValNIF v;
    // The PRDA prefix is accepted once this revision is set; with the default, the last row of the
    // table refuses the same text with code 5.
    v.intAppRevision(1);
    v.strValor(u"PRDA12345"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPF());
    EXPECT_TRUE(v.booPJ());
    // The mixed reading cannot tell person from entity, so both flags are set and no single kind
    // is, not even the one for the letter P.
    EXPECT_FALSE(v.booPJCorporacionLocal());
    EXPECT_FALSE(v.booPFNormal());
    EXPECT_EQ(v.strLetra_Control(), QString());
    EXPECT_EQ(v.strDigito_Control(), QString());

    // Under this rule the characters after the prefix need not be digits, and the NIF reading
    // leaves the person flag alone.
    v.strValorNIF(u"PRDAXYZWV"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPF());
    EXPECT_FALSE(v.booPJ());

    v.strValorCIF(u"PRDA00000"_s);
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_FALSE(v.booPF());
    // Read as a CIF, the leading P counts as the entity letter, so the local corporation kind
    // applies here and not in the mixed reading.
    EXPECT_TRUE(v.booPJCorporacionLocal());
    EXPECT_TRUE(v.booPJOrganismoEstatalLocal());

    v.strValor(u"PRDA1234"_s);  // the length still counts
    EXPECT_EQ(v.intError(), 2);
}

// A text equal to the stored one is skipped, and the comparison uses the text after filling.
// 1234567Z becomes 01234567Z, which differs from the stored value and is analysed.
TEST(Nif, SameTextDoesNotReanalyse) {
    clsValNIF v;
    v.strValor(u"1234567Z"_s);
    ASSERT_EQ(v.intError(), 2);
    v.booAutoFormato(true);  // acts on the next different text only
    v.strValor(u"1234567Z"_s);
    EXPECT_EQ(v.strValor(), u"01234567Z"_s);
    EXPECT_TRUE(v.booFmt_Correcto());

    clsValNIF w;
    w.strValor(u"PRDA12345"_s);
    // Unlike booDesconocido, this setter does not analyse the held value again, and passing the
    // same text does not either, so the earlier refusal stands. Set the revision before the value.
    w.intAppRevision(1);
    w.strValor(u"PRDA12345"_s);
    EXPECT_FALSE(w.booVal_Correcto()) << "the revision acts on the next different text";
}

// Kind, flags and control letter go back to empty, whereas clsValNumFijo keeps its type and
// clsValMatricula its format code and province.
TEST(Nif, EmptyTextClearsEverything) {
    clsValNIF v;
    v.strValor(u"K1234567L"_s);
    ASSERT_TRUE(v.booPFMenorDeEdad());
    v.strValor(QString());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_FALSE(v.booPF());
    EXPECT_FALSE(v.booPFMenorDeEdad());
    EXPECT_EQ(v.strValor(), QString());
    EXPECT_EQ(v.strLetra_Control(), QString());
}

}  // namespace
