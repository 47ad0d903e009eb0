// The vehicle plate validator.
#include <gtest/gtest.h>

#include "Printers.h"
#include "clsValMatricula.h"

using validators::clsValMatricula;

// Format and validity are separate verdicts. XX1234AB has the right shape and even gets code 11,
// but its province is unknown, so it is refused with error 0.
TEST(Matricula, Table) {
    struct Caso {
        const char16_t* placa;
        bool formato;
        bool valido;
        qint16 error;
        const char16_t* codigo;     // strFormato
        const char16_t* provincia;  // strProvincia
        // Separators are added where the plate lacks them, for refused plates too as long as the
        // format is right: VA1234X still gives VA-1234-X.
        const char16_t* conSeparadores;
    };
    // A separator after the prefix may stand alone, as in VA-1234AB, but one after the digits
    // without the first is code 3. The counts of digits and letters choose the format code: VA
    // with four digits and two letters is 11, with six digits and no letters 13. C1234BCD is 2C
    // because of its three letters, although C with a blank is a province prefix.
    const Caso casos[] = {
        {u"VA1234AB", true, true, 0, u"11", u"VA", u"VA-1234-AB"},
        {u"VA-1234-AB", true, true, 0, u"11", u"VA", u"VA-1234-AB"},
        {u"VA-1234AB", true, true, 0, u"11", u"VA", u"VA-1234-AB"},
        {u"M 1234AB", true, true, 0, u"11", u"M", u"M -1234-AB"},
        {u"M-1234-AB", true, false, 0, u"", u"", u"M-1234-AB"},  // one-letter prefix without its blank
        {u"1234BCD", true, true, 0, u"2N", u"", u"1234-BCD"},
        {u"E-1234-BCD", true, true, 0, u"2E", u"", u"E-1234-BCD"},
        {u"R1234BCD", true, true, 0, u"2R", u"", u"R-1234-BCD"},
        {u"C1234BCD", true, true, 0, u"2C", u"", u"C-1234-BCD"},
        {u"VA123456", true, true, 0, u"13", u"VA", u"VA-123456"},
        {u"VA12345R", true, true, 0, u"15", u"VA", u"VA-12345-R"},
        {u"VA12345VE", true, true, 0, u"14", u"VA", u"VA-12345-VE"},
        {u"VA12345X", true, true, 0, u"12", u"VA", u"VA-12345-X"},
        {u"GC1234AB", true, true, 0, u"11", u"GC", u"GC-1234-AB"},
        {u"VA1234X", true, false, 0, u"", u"", u"VA-1234-X"},
        {u"XX1234AB", true, false, 0, u"11", u"", u"XX-1234-AB"},  // unknown province
        {u"VA1234ABC", true, false, 0, u"", u"", u"VA-1234-ABC"},  // three letters are never provincial
        {u"VA1234-AB", false, false, 3, u"", u"", u""},
        {u"1234-BCD", false, false, 3, u"", u"", u""},
        {u"va1234ab", false, false, 1, u"", u"", u""},
        {u"-1234AB", false, false, 1, u"", u"", u""},
        {u"  -1234AB", false, false, 1, u"", u"", u""},
        {u"VAB1234", false, false, 2, u"", u"", u""},
        {u"VA", false, false, 2, u"", u"", u""},
        {u"VA1234ABCD", false, false, 4, u"", u"", u""},
        {u"VA1234567", false, false, 3, u"", u"", u""},
        {u"VA1234ab", false, false, 3, u"", u"", u""},
    };
    for (const Caso& c : casos) {
        clsValMatricula m;
        m.strValor(QString::fromUtf16(c.placa));
        SCOPED_TRACE(QString::fromUtf16(c.placa).toStdString());
        EXPECT_EQ(m.booFmt_Correcto(), c.formato);
        EXPECT_EQ(m.booVal_Correcto(), c.valido);
        EXPECT_EQ(m.intError(), c.error);
        EXPECT_EQ(m.strFormato(), QString::fromUtf16(c.codigo));
        EXPECT_EQ(m.strProvincia(), QString::fromUtf16(c.provincia));
        EXPECT_EQ(m.strMatriculaS(), QString::fromUtf16(c.conSeparadores));
    }
}

TEST(Matricula, Parts) {
    clsValMatricula m;
    m.strValor(u"M 1234AB"_s);
    EXPECT_EQ(m.strPrefijo(), u"M "_s);
    EXPECT_TRUE(m.booHay_Espacio_Prefijo());
    EXPECT_FALSE(m.booHay_Separador());
    // Without a separator the getter returns the text "0", not an empty string, so
    // booHay_Separador is the test to use.
    EXPECT_EQ(m.strSeparador(), u"0"_s);
    EXPECT_EQ(m.strDigitos(), u"1234"_s);
    EXPECT_EQ(m.strSufijo(), u"AB"_s);
    // The blank after a one-letter prefix counts as one of its characters.
    EXPECT_EQ(m.intNum_Car_Prefijo(), 2);
    EXPECT_EQ(m.intNum_Digitos(), 4);
    EXPECT_EQ(m.intNum_Car_Sufijo(), 2);
    EXPECT_EQ(m.strMatricula(), u"M 1234AB"_s);

    m.strValor(u"VA-1234-A B"_s.left(10));  // "VA-1234-A "
    EXPECT_TRUE(m.booHay_Espacio_Sufijo());
    EXPECT_TRUE(m.booHay_Separador());
    EXPECT_EQ(m.strSeparador(), u"-"_s);
    // Separators are taken out, but the blank in the suffix stays.
    EXPECT_EQ(m.strMatricula(), u"VA1234A "_s);
}

// An empty set lets "/" through. Setting a new set analyses the held plate at once, and the plate
// survives a failed analysis: the last step makes it valid again without another strValor.
TEST(Matricula, SeparatorSet) {
    clsValMatricula m;
    EXPECT_EQ(m.strSeparadores_Validos(), u"-"_s);
    m.strSeparadores_Validos(QString());
    m.strValor(u"VA/1234/AB"_s);
    EXPECT_TRUE(m.booVal_Correcto());
    EXPECT_EQ(m.strMatriculaS(), u"VA/1234/AB"_s);
    m.strSeparadores_Validos(u"-"_s);  // the held value is analysed again
    EXPECT_EQ(m.intError(), 1);
    EXPECT_FALSE(m.booFmt_Correcto());
    m.strSeparadores_Validos(u"-/"_s);
    EXPECT_TRUE(m.booVal_Correcto());
}

// Clearing the value resets the parts but not the format code or the province, so those two mean
// something only while booFmt_Correcto is true.
TEST(Matricula, EmptyValueKeepsFormatCode) {
    clsValMatricula m;
    m.strValor(u"VA1234AB"_s);
    m.strValor(QString());
    EXPECT_FALSE(m.booFmt_Correcto());
    EXPECT_EQ(m.strValor(), QString());
    EXPECT_EQ(m.strPrefijo(), QString());
    EXPECT_EQ(m.intNum_Digitos(), 0);
    EXPECT_EQ(m.strMatriculaS(), QString());
    EXPECT_EQ(m.strFormato(), u"11"_s);
    EXPECT_EQ(m.strProvincia(), u"VA"_s);
}

TEST(Matricula, EveryProvinceIsKnown) {
    // The underscore stands for the blank of one-letter prefixes, which split would otherwise take
    // as a separator between entries.
    const QStringList provincias =
        u"VI AB A_ AL O_ AV BA B_ BU CC CA S_ CS CR CO CU GI GR GU SS H_ HU IB J_ LE "
        u"L_ LU M_ MA MU NA OU P_ GC PO LO SA TF SG SE SO T_ TE TO V_ VA QD ZA Z_ CE ML C_"_s.split(u' ');
    ASSERT_EQ(provincias.size(), 52);
    // Each entry is copied because the replacement changes it. The prefix needs its blank, as
    // M-1234-AB shows in the table, while strProvincia returns the code without it.
    for (QString p : provincias) {
        p.replace(u'_', u' ');
        clsValMatricula m;
        m.strValor(p + u"1234AB"_s);
        EXPECT_TRUE(m.booVal_Correcto()) << p.toStdString();
        EXPECT_EQ(m.strProvincia(), p.trimmed());
    }
}
