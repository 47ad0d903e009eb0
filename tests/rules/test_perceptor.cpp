// Payee record rules and payee amount rules.
#include "Entorno.h"

#include <functional>

using namespace rulestest;

namespace {

// One row of a rule table: a name for the failure trace, a change to the records that base() has
// filled, and the codes the rule must then report. An empty code list also states that the
// validator has to accept the record.
struct Caso {
    const char* nombre;
    // Gets the payee first and the withholder second, so a row can alter either side. Swapping
    // them would still compile, as both have the same type.
    std::function<void(vb::Collection& per, vb::Collection& ret)> cambios;
    // Written as rule number, record and field. Codes 111 and 112 add an identifier, and in 112 it
    // is the payee's, not the representative's: payee G12345674 with NIF_REP 12345678Z reads "112
    // PERCEPTOR.NIF_REP=G12345674".
    Codigos esperado;
};

class Perceptor : public ReglasTest {
protected:
    // A professional's fee, key G subkey 1, from a company.
    void base(vb::Collection& per, vb::Collection& ret) {
        // Both records are replaced whole, so nothing the caller had in them survives. The values
        // have to satisfy the record rules and the amount rules alike, since the "valid" rows of
        // both tables expect no code.
        ret = nuevo("RETENEDOR");
        poner(ret, "RETENEDOR", "NIF", u"B12345674");
        per = nuevo("PERCEPTOR");
        // 12345678 leaves 14 when divided by 23, which gives the letter Z; rows that end it in A
        // get an invalid identifier. It must also differ from the withholder's, or code 89 would
        // join the expected ones.
        poner(per, "PERCEPTOR", "NIF", u"12345678Z");
        poner(per, "PERCEPTOR", "NOMBRE", u"GARCIA LOPEZ JUAN");
        poner(per, "PERCEPTOR", "PROVINCIA", u"GUIPUZCOA");
        // Name and code of the province depend on each other: emptying only the code gives code 1
        // on PROVINCIA_COD, while emptying both gives it on PROVINCIA alone.
        poner(per, "PERCEPTOR", "PROVINCIA_COD", u"20");
        poner(per, "PERCEPTOR", "CLAVE_PER", u"G");
        // Stored as a number, not as text, which is why the tables change it with L and not with
        // T.
        poner(per, "PERCEPTOR", "SUBCLAVE", qint32(1));
        poner(per, "PERCEPTOR", "IMP_PERC_INT", eur("1000"));
    }
    using Cambio = std::function<void(vb::Collection&, vb::Collection&)>;
    // The change keeps the two pointers, not copies of the text, and reads them only when the row
    // runs. Literals live long enough; a pointer into a temporary string would dangle by then. It
    // also captures the fixture, so it must not outlive the test.
    Cambio T(const char* prop, const char16_t* v) {
        return [this, prop, v](vb::Collection& p, vb::Collection&) { poner(p, "PERCEPTOR", prop, QString::fromUtf16(v)); };
    }
    Cambio L(const char* prop, qint32 v) {
        return [this, prop, v](vb::Collection& p, vb::Collection&) { poner(p, "PERCEPTOR", prop, v); };
    }
    // The amount travels as text until the row runs, so a step of one ten-thousandth, as in
    // 10000000000.0001, is written without passing through a floating-point literal.
    Cambio I(const char* prop, const char* v) {
        return [this, prop, v](vb::Collection& p, vb::Collection&) { poner(p, "PERCEPTOR", prop, eur(v)); };
    }
    // Alters the withholder and leaves the payee as it is, for rules that compare the two or ask
    // what kind of body pays.
    Cambio R(const char16_t* nif) {
        return [this, nif](vb::Collection&, vb::Collection& r) { poner(r, "RETENEDOR", "NIF", QString::fromUtf16(nif)); };
    }
    // Applies the changes in list order, so a later one overrides an earlier one on the same
    // field: A followed by T("CLAVE_PER", u"M") ends with key M but keeps A's subkey 0 and mark S.
    // A preset has to come first, or it wipes out the row's own edit.
    static Cambio todos(std::vector<Cambio> cs) {
        // The list is copied into the closure, so the combined change owns its parts and a preset
        // such as A can be used again in many rows.
        return [cs](vb::Collection& p, vb::Collection& r) {
            for (auto& c : cs) c(p, r);
        };
    }
    // The validator passed in must read lista at the time of the call, since a new list is put
    // there for each row. A lambda holding on to an earlier list would write its codes where this
    // loop no longer looks.
    template <class F>
    void correr(const std::vector<Caso>& casos, F validar) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Without a new list per row, codes left by one row would be counted against the next.
            lista = Gestores::get().errores->objCrearListaErrores();
            vb::Collection per, ret;
            base(per, ret);
            c.cambios(per, ret);
            // Ties the verdict to the codes: true exactly when the row expects none. A refusal
            // without a code, as with a missing key list, cannot be a row here and needs a test of
            // its own.
            EXPECT_EQ(validar(per, ret), c.esperado.empty());
            EXPECT_EQ(errores(), c.esperado);
        }
        // Checked once after the loop, outside the trace of any row, so the joined texts are what
        // is left to tell which row raised a box.
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
    }
};

}  // namespace

// Some rules shut off others. An empty name together with the withholder's own NIF gives only code
// 1, not 89, and the unknown key Z gives only its own 64 although disability 7 is rejected under
// key A. Adding a second fault to a row therefore need not add a second code.
TEST_F(Perceptor, RecordRules) {
    // Blanks and letter case count differently by field: " b12345674 " still equals the withholder
    // and " n " passes as a sign mark, but key " G" finds no subkey list, while a small b finds
    // the one of B. Province code 020 passes like 20, whereas 60, 120 and 2A get code 91. Accrual
    // year 2001 is accepted, 2000 and 2012 are not.
    const std::vector<Caso> casos = {
        {"valid", [](vb::Collection&, vb::Collection&) {}, {}},
        {"payee is the withholder", T("NIF", u" b12345674 "), {"89 PERCEPTOR.NIF"}},
        {"payee is the withholder, a public body, key C",
         todos({R(u"P1234567D"), T("NIF", u"P1234567D"), T("CLAVE_PER", u"C"), L("SUBCLAVE", 0)}),
         {"89 PERCEPTOR.NIF"}},
        {"mandatory field skips the identifier group", todos({T("NOMBRE", u""), T("NIF", u"B12345674")}),
         {"1 PERCEPTOR.NOMBRE"}},
        {"representative is the payee", T("NIF_REP", u"12345678Z"), {"111 PERCEPTOR.NIF_REP=12345678Z"}},
        {"invalid identifier", T("NIF", u"12345678A"), {"2 PERCEPTOR.NIF"}},
        {"company payee", todos({T("NIF", u"A12345674"), T("NOMBRE", u"TALLERES")}), {"70 PERCEPTOR.NIF"}},
        {"invalid representative", T("NIF_REP", u"ZZZ"), {"2 PERCEPTOR.NIF_REP"}},
        {"unknown province code", T("PROVINCIA_COD", u"60"), {"91 PERCEPTOR.PROVINCIA_COD"}},
        {"no province", todos({T("PROVINCIA", u""), T("PROVINCIA_COD", u"")}), {"1 PERCEPTOR.PROVINCIA"}},
        {"province code 0 names no province", todos({T("PROVINCIA", u""), T("PROVINCIA_COD", u"00")}),
         {"1 PERCEPTOR.PROVINCIA", "91 PERCEPTOR.PROVINCIA_COD"}},
        {"province code 0 with a name", T("PROVINCIA_COD", u"0"), {"91 PERCEPTOR.PROVINCIA_COD"}},
        {"province code of letters", T("PROVINCIA_COD", u"AB"), {"91 PERCEPTOR.PROVINCIA_COD"}},
        {"province code with a letter", T("PROVINCIA_COD", u"2A"), {"91 PERCEPTOR.PROVINCIA_COD"}},
        {"province code of a list beyond its field", T("PROVINCIA_COD", u"120"), {"91 PERCEPTOR.PROVINCIA_COD"}},
        {"province code of three digits", T("PROVINCIA_COD", u"020"), {}},
        {"minor known by the representative", todos({T("NIF", u""), T("NIF_REP", u"12345678Z")}), {}},
        {"minor known by the representative, blanks", todos({T("NIF", u"   "), T("NIF_REP", u"12345678Z")}), {}},
        {"minor with an invalid representative", todos({T("NIF", u""), T("NIF_REP", u"12345678A")}),
         {"2 PERCEPTOR.NIF_REP"}},
        {"minor represented by the withholder", todos({T("NIF", u""), T("NIF_REP", u"b12345674")}),
         {"89 PERCEPTOR.NIF_REP"}},
        {"minor represented by a company", todos({T("NIF", u""), T("NIF_REP", u"A12345674")}),
         {"70 PERCEPTOR.NIF_REP"}},
        {"minor named by one word", todos({T("NIF", u""), T("NIF_REP", u"12345678Z"), T("NOMBRE", u"JUAN")}),
         {"4 PERCEPTOR.NOMBRE"}},
        {"minor with a foreign representative", todos({T("NIF", u""), T("NIF_REP", u"X1234567L"), T("NOMBRE", u"JOHN SMITH")}),
         {}},
        {"no identifier at all", todos({T("NIF", u""), T("NIF_REP", u"")}), {"2 PERCEPTOR.NIF"}},
        {"representative of no one", T("NIF_REP", u"X0000000T"), {"2 PERCEPTOR.NIF_REP"}},
        {"representative of no one, small letters", T("NIF_REP", u" x0000000t "), {"2 PERCEPTOR.NIF_REP"}},
        {"province without its code", T("PROVINCIA_COD", u""), {"1 PERCEPTOR.PROVINCIA_COD"}},
        {"unknown province", T("PROVINCIA", u"ATLANTIDA"), {"64 PERCEPTOR.PROVINCIA"}},
        {"unknown key skips subkey and disability", todos({T("CLAVE_PER", u"Z"), T("DISCAPACIDAD", u"7")}),
         {"64 PERCEPTOR.CLAVE_PER"}},
        {"key in small letters selects its list", todos({T("CLAVE_PER", u"b"), L("SUBCLAVE", 1)}),
         {"61 PERCEPTOR.CLAVE_PER"}},
        {"key with a leading blank has no list", T("CLAVE_PER", u" G"), {"64 PERCEPTOR.SUBCLAVE"}},
        {"key without subkeys", todos({T("CLAVE_PER", u"D"), L("SUBCLAVE", 3)}), {"64 PERCEPTOR.SUBCLAVE"}},
        {"subkey not in the list", L("SUBCLAVE", 4), {"64 PERCEPTOR.SUBCLAVE"}},
        {"disability for a key that takes none", T("DISCAPACIDAD", u"1"), {"98 PERCEPTOR.DISCAPACIDAD"}},
        {"disability not in the list",
         todos({T("CLAVE_PER", u"A"), L("SUBCLAVE", 0), T("MARCAGASTOS", u"S"), T("DISCAPACIDAD", u"7")}),
         {"64 PERCEPTOR.DISCAPACIDAD"}},
        {"accrual year 2000", L("EJ_DEVENGO", 2000), {"35 PERCEPTOR.EJ_DEVENGO"}},
        {"accrual year 2012", L("EJ_DEVENGO", 2012), {"35 PERCEPTOR.EJ_DEVENGO"}},
        {"accrual year 2001", L("EJ_DEVENGO", 2001), {}},
        {"key M in 2009",
         todos({T("CLAVE_PER", u"M"), L("SUBCLAVE", 0), T("MARCAGASTOS", u"S"), L("EJ_DEVENGO", 2009)}),
         {"113 PERCEPTOR.CLAVE_PER"}},
        {"association with key A",
         todos({T("NIF", u"G12345674"), T("NOMBRE", u"ASOCIACION"), T("CLAVE_PER", u"A"), L("SUBCLAVE", 0),
                T("MARCAGASTOS", u"S")}),
         {"60 PERCEPTOR.CLAVE_PER"}},
        {"association with key G", todos({T("NIF", u"G12345674"), T("NOMBRE", u"ASOCIACION")}), {}},
        {"association named by a comma", todos({T("NIF", u"G12345674"), T("NOMBRE", u" , ")}), {}},
        {"association with a representative",
         todos({T("NIF", u"G12345674"), T("NOMBRE", u"ASOCIACION"), T("NIF_REP", u"12345678Z")}),
         {"112 PERCEPTOR.NIF_REP=G12345674"}},
        {"association represented by itself",
         todos({T("NIF", u"G12345674"), T("NOMBRE", u"ASOCIACION"), T("NIF_REP", u"G12345674"), T("CLAVE_PER", u"A"),
                L("SUBCLAVE", 0), T("MARCAGASTOS", u"S")}),
         {"111 PERCEPTOR.NIF_REP=G12345674", "112 PERCEPTOR.NIF_REP=G12345674"}},
        {"sign mark n with blanks", T("SIGNO_PERC_ESP", u" n "), {}},
        {"sign mark S", T("SIGNO_PERC_INT", u"S"), {"107 PERCEPTOR.SIGNO_PERC_INT"}},
        {"unemployment paid by a company", todos({T("CLAVE_PER", u"C"), L("SUBCLAVE", 0)}), {"61 PERCEPTOR.CLAVE_PER"}},
        {"unemployment paid by a public body", todos({R(u"Q1234567D"), T("CLAVE_PER", u"C"), L("SUBCLAVE", 0)}), {}},
    };
    // lista is dereferenced on each call, so the validator gets the list correr has just created.
    // The withholder comes along because codes 89 and 61 can depend on its identifier.
    correr(casos, [this](vb::Collection& p, vb::Collection& r) {
        return val.booValidarPerceptor(p, r, QStringLiteral("C"), *lista, 0);
    });
}

// A person's name needs three words: runs of characters between blanks,
// however many blanks stand between them.
TEST_F(Perceptor, NameWordsAreRunsBetweenBlanks) {
    // Counting the pieces between single blanks would go wrong: "GARCIA  LOPEZ" would give three,
    // one of them empty, yet it has two words and gets code 4. "GARCIA,LOPEZ JUAN" also counts as
    // two, since a comma with no blank beside it splits nothing.
    const std::vector<Caso> casos = {
        {"three words", T("NOMBRE", u"GARCIA LOPEZ JUAN"), {}},
        {"blanks around and between", T("NOMBRE", u"  GARCIA   LOPEZ  JUAN "), {}},
        {"two words, double blank", T("NOMBRE", u"GARCIA  LOPEZ"), {"4 PERCEPTOR.NOMBRE"}},
        {"a tab is no blank", T("NOMBRE", u"GARCIA\tLOPEZ JUAN"), {"4 PERCEPTOR.NOMBRE"}},
        {"one word", T("NOMBRE", u" GARCIA "), {"4 PERCEPTOR.NOMBRE"}},
        // The filing ends a word at a comma too: a comma standing alone is none.
        {"a comma between blanks is no word", T("NOMBRE", u"GARCIA , JUAN"), {"4 PERCEPTOR.NOMBRE"}},
        {"commas alone are no word", T("NOMBRE", u"GARCIA ,, JUAN ,"), {"4 PERCEPTOR.NOMBRE"}},
        {"a comma after a word", T("NOMBRE", u"GARCIA, LOPEZ JUAN"), {}},
        {"a comma inside a word keeps it one", T("NOMBRE", u"GARCIA,LOPEZ JUAN"), {"4 PERCEPTOR.NOMBRE"}},
    };
    // Only the name differs from base(), whose other fields pass, so a code in these rows comes
    // from the name.
    correr(casos, [&](vb::Collection& per, vb::Collection& ret) {
        return val.booValidarPerceptor(per, ret, QStringLiteral("C"), *lista, 0);
    });
}

// Covers the amount rules alone: booValidarPerceptor is not called, so a row may break a record
// rule unnoticed. Key C with a company as withholder gives only 29 and 44 here, whereas
// RecordRules gets 61 for that pair.
TEST_F(Perceptor, AmountRules) {
    // The mark S is part of the preset because key A with neither mark nor expenses gets code 55.
    // With the mark, an expense amount gives 54, so the rows that weigh expenses against the
    // payments clear it again.
    const Cambio A = todos({T("CLAVE_PER", u"A"), L("SUBCLAVE", 0), T("MARCAGASTOS", u"S")});
    // Subkey 1 is still in place from base(). Rows choose another after this preset, as the
    // ceilings of subkeys 12 and 15 and the expenses of subkey 5 depend on it.
    const Cambio Lk = todos({T("CLAVE_PER", u"L")});
    // A payment of 1000 allows 750 not integrated (75 %), or 650 with key M. That amount plus the
    // withholding may reach the payment but not pass it: 300.01 + 700 = 1000.01 gives code 50.
    // Small sums must come out exact, as 75 % of 1.24 is 0.93. For a payment in kind, 300 + 700.01
    // passes 1000 and gives 51, but 750.01 gives only 49, since breaking the share rule keeps the
    // sum rule from reporting.
    const std::vector<Caso> casos = {
        {"valid", [](vb::Collection&, vb::Collection&) {}, {}},
        {"payment at the size limit", I("IMP_PERC_INT", "10000000000"), {}},
        {"payment above the size limit", I("IMP_PERC_INT", "10000000000.0001"), {"99 PERCEPTOR.IMP_PERC_INT"}},
        {"negative payment above the size limit", I("IMP_PERC_INT", "-10000000000.0001"),
         {"99 PERCEPTOR.IMP_PERC_INT", "36 PERCEPTOR.IMP_PERC_INT"}},
        {"withholding far below zero has no size check", I("RETEN_PRACT", "-20000000000"), {}},
        {"negative withholding as large as its field", I("RETEN_PRACT", "-99999999999.99"), {}},
        {"negative withholding beyond its field", I("RETEN_PRACT", "-100000000000"), {"99 PERCEPTOR.RETEN_PRACT"}},
        {"negative amounts beyond their fields",
         todos({A, I("CANT_NO_INTEG", "-100000000000"), I("GAS_SEG_SOC", "-100000000000"),
                I("PENS_COMP_CONY", "-100000000000")}),
         {"99 PERCEPTOR.CANT_NO_INTEG", "54 PERCEPTOR.MARCAGASTOS", "99 PERCEPTOR.GAS_SEG_SOC",
          "99 PERCEPTOR.PENS_COMP_CONY"}},
        {"negative payments on account beyond their fields",
         todos({I("ING_CUEN_EFEC", "-200000000000"), I("ING_CUEN_REP", "-300000000000")}),
         {"99 PERCEPTOR.ING_CUEN_EFEC", "99 PERCEPTOR.ING_CUEN_REP"}},
        {"negative payment on account, none passed on", I("ING_CUEN_EFEC", "-10"), {"28 PERCEPTOR.ING_CUEN_REP"}},
        {"passed on above a negative one made", todos({I("ING_CUEN_EFEC", "-20"), I("ING_CUEN_REP", "-10")}),
         {"28 PERCEPTOR.ING_CUEN_REP"}},
        {"passed on below a negative one made", todos({I("ING_CUEN_EFEC", "-10"), I("ING_CUEN_REP", "-20")}), {}},
        {"negative descendants", todos({A, L("TOTAL_DESCEND", -1)}), {"64 PERCEPTOR.TOTAL_DESCEND"}},
        {"negative expenses with a positive total", I("GAS_SEG_SOC", "-10"), {}},
        {"negative expenses without a positive total",
         todos({A, T("MARCAGASTOS", u""), I("IMP_PERC_INT", "-100"), L("EJ_DEVENGO", 2010), I("GAS_SEG_SOC", "-10")}),
         {"57 PERCEPTOR.GAS_SEG_SOC"}},
        {"negative expenses of key G without a positive total",
         todos({I("IMP_PERC_INT", "-100"), L("EJ_DEVENGO", 2010), I("GAS_SEG_SOC", "-10")}),
         {"57 PERCEPTOR.GAS_SEG_SOC"}},
        {"key L/12 at its ceiling", todos({Lk, L("SUBCLAVE", 12), I("IMP_PERC_INT", "30050.61")}), {}},
        {"key L/12 above its ceiling", todos({Lk, L("SUBCLAVE", 12), I("IMP_PERC_INT", "30050.62")}),
         {"37 PERCEPTOR.IMP_PERC_INT"}},
        {"key L/15 above its ceiling", todos({Lk, L("SUBCLAVE", 15), I("IMP_PERC_INT", "60101.22")}),
         {"38 PERCEPTOR.IMP_PERC_INT"}},
        {"negative payment of a past year", todos({I("IMP_PERC_INT", "-100"), L("EJ_DEVENGO", 2010)}), {}},
        {"negative payment of the year", todos({I("IMP_PERC_INT", "-100"), L("EJ_DEVENGO", 2011), I("RETEN_PRACT", "10")}),
         {"36 PERCEPTOR.IMP_PERC_INT", "30 PERCEPTOR.RETEN_PRACT"}},
        {"no payment", I("IMP_PERC_INT", "0"), {"33 PERCEPTOR.IMP_PERC_INT"}},
        {"no payment with an amount not integrated", todos({A, I("IMP_PERC_INT", "0"), I("CANT_NO_INTEG", "5")}),
         {"33 PERCEPTOR.IMP_PERC_INT", "49 PERCEPTOR.CANT_NO_INTEG"}},
        {"withholding equal to the payment", I("RETEN_PRACT", "1000"), {"30 PERCEPTOR.RETEN_PRACT"}},
        {"payment on account equal to the valuation",
         todos({I("IMP_PERC_INT", "0"), I("VAL_PERC_ESP", "500"), I("ING_CUEN_EFEC", "500")}),
         {"29 PERCEPTOR.ING_CUEN_EFEC"}},
        {"passed on equal to made", todos({I("VAL_PERC_ESP", "500"), I("ING_CUEN_EFEC", "100"), I("ING_CUEN_REP", "100")}), {}},
        {"passed on above made", todos({I("VAL_PERC_ESP", "500"), I("ING_CUEN_EFEC", "100"), I("ING_CUEN_REP", "100.01")}),
         {"28 PERCEPTOR.ING_CUEN_REP"}},
        {"40 descendants", todos({A, L("TOTAL_DESCEND", 40)}), {}},
        {"41 descendants", todos({A, L("TOTAL_DESCEND", 41)}), {"46 PERCEPTOR.TOTAL_DESCEND"}},
        {"descendants with key G", L("TOTAL_DESCEND", 1), {"98 PERCEPTOR.TOTAL_DESCEND"}},
        {"75 % of the payment", todos({A, I("RETEN_PRACT", "200"), I("CANT_NO_INTEG", "750")}), {}},
        {"above 75 %", todos({A, I("RETEN_PRACT", "200"), I("CANT_NO_INTEG", "750.01")}), {"49 PERCEPTOR.CANT_NO_INTEG"}},
        {"with the withholding above the payment", todos({A, I("RETEN_PRACT", "300.01"), I("CANT_NO_INTEG", "700")}),
         {"50 PERCEPTOR.CANT_NO_INTEG"}},
        {"exactly 75 % of a small payment",
         todos({A, I("IMP_PERC_INT", "1.24"), I("CANT_NO_INTEG", "0.93")}), {}},
        {"65 % with key M",
         todos({A, T("CLAVE_PER", u"M"), I("CANT_NO_INTEG", "650")}), {}},
        {"above 65 % with key M", todos({A, T("CLAVE_PER", u"M"), I("CANT_NO_INTEG", "650.01")}),
         {"101 PERCEPTOR.CANT_NO_INTEG"}},
        {"share of a payment in kind",
         todos({A, I("IMP_PERC_INT", "0"), I("VAL_PERC_ESP", "1000"), I("ING_CUEN_EFEC", "300"), I("CANT_NO_INTEG", "700")}),
         {}},
        {"with the payment on account above the valuation",
         todos({A, I("IMP_PERC_INT", "0"), I("VAL_PERC_ESP", "1000"), I("ING_CUEN_EFEC", "300"), I("CANT_NO_INTEG", "700.01")}),
         {"51 PERCEPTOR.CANT_NO_INTEG"}},
        {"share rule first",
         todos({A, I("IMP_PERC_INT", "0"), I("VAL_PERC_ESP", "1000"), I("ING_CUEN_EFEC", "300"), I("CANT_NO_INTEG", "750.01")}),
         {"49 PERCEPTOR.CANT_NO_INTEG"}},
        {"both payments", todos({A, I("VAL_PERC_ESP", "100"), I("CANT_NO_INTEG", "1")}), {"48 PERCEPTOR.CANT_NO_INTEG"}},
        {"key L with an amount not integrated", todos({Lk, L("SUBCLAVE", 1), I("CANT_NO_INTEG", "5")}),
         {"31 PERCEPTOR.CANT_NO_INTEG", "98 PERCEPTOR.CANT_NO_INTEG"}},
        {"key G with an amount not integrated", I("CANT_NO_INTEG", "5"), {"98 PERCEPTOR.CANT_NO_INTEG"}},
        {"key a in small letters", todos({T("CLAVE_PER", u"a"), T("MARCAGASTOS", u" s "), I("PENS_COMP_CONY", "10")}),
         {"53 PERCEPTOR.MARCAGASTOS"}},
        {"key A without mark or expenses", todos({A, T("MARCAGASTOS", u"")}), {"55 PERCEPTOR.MARCAGASTOS"}},
        {"mark with expenses", todos({A, I("GAS_SEG_SOC", "10")}), {"54 PERCEPTOR.MARCAGASTOS"}},
        {"expenses with key L/5", todos({Lk, L("SUBCLAVE", 5), I("GAS_SEG_SOC", "10")}), {}},
        {"expenses with key L/6", todos({Lk, L("SUBCLAVE", 6), I("GAS_SEG_SOC", "10")}), {"108 PERCEPTOR.GAS_SEG_SOC"}},
        {"expenses with key G", I("GAS_SEG_SOC", "10"), {"108 PERCEPTOR.GAS_SEG_SOC"}},
        {"expenses without payments",
         todos({A, T("MARCAGASTOS", u""), I("IMP_PERC_INT", "0"), I("GAS_SEG_SOC", "10")}),
         {"33 PERCEPTOR.IMP_PERC_INT", "57 PERCEPTOR.GAS_SEG_SOC"}},
        {"expenses above the payments", todos({A, T("MARCAGASTOS", u""), I("IMP_PERC_INT", "5"), I("GAS_SEG_SOC", "10")}),
         {"56 PERCEPTOR.GAS_SEG_SOC"}},
        {"expenses equal to the payments",
         todos({A, T("MARCAGASTOS", u""), I("IMP_PERC_INT", "10"), I("GAS_SEG_SOC", "10")}), {}},
        {"payment in kind for key L/4", todos({Lk, L("SUBCLAVE", 4), I("VAL_PERC_ESP", "1")}),
         {"39 PERCEPTOR.VAL_PERC_ESP"}},
        {"payment on account with key C", todos({T("CLAVE_PER", u"C"), I("ING_CUEN_EFEC", "1")}),
         {"29 PERCEPTOR.ING_CUEN_EFEC", "44 PERCEPTOR.ING_CUEN_EFEC"}},
        {"pension with key G", I("PENS_COMP_CONY", "1"), {"98 PERCEPTOR.PENS_COMP_CONY"}},
    };
    // Equality is judged rule by rule: a withholding of 1000 on a payment of 1000 gets code 30,
    // but expenses of 10 on 10 pass, as does 100 passed on out of 100 made. Negative amounts
    // compare by value, not by size: with -20 made, -10 passed on is the larger and gets code 28.
    correr(casos, [this](vb::Collection& p, vb::Collection& r) { return val.booValidarImportes(p, r, *lista); });
}

// correr cannot serve here: it ties a refusal to an expected code and forbids boxes, and this
// failure brings a refusal and a box but no code.
TEST_F(Perceptor, AMissingKeyListRejectsTheRecordWithoutACode) {
    auto l = listas();
    // The record keeps the valid key G from base(), so the refusal comes from the missing list and
    // not from the payee's data.
    l->Remove(QStringLiteral("CLAVEPERCEPCION"));
    val.colListas(l);
    vb::Collection per, ret;
    base(per, ret);
    EXPECT_FALSE(val.booValidarClavePercepcion(per, *lista));
    EXPECT_EQ(errores(), Codigos{});
    // An ASSERT, because with nothing recorded sink.last() would have no entry to read.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Validar Clave Percepción"));
}

// This mixes a failed calculation with ordinary codes. The box it expects would make correr fail,
// so the validator is called directly.
TEST_F(Perceptor, ASumBeyondTheRangeOfAnAmountIsAFailureNotARule) {
    // The share of 600 billion against 900 billion is within 75 %; the sum with
    // the withholding does not fit an amount: its box, no code of the sum rule,
    // and the rules after it still run.
    vb::Collection per, ret;
    base(per, ret);
    // 600000000000000 is two thirds of 900000000000000, so the 75 % rule passes. Adding the
    // withholding gives 1500000000000000, past the end of a VB Currency near 922337203685477,
    // although each amount alone still fits.
    todos({T("CLAVE_PER", u"A"), L("SUBCLAVE", 0), T("MARCAGASTOS", u"S"), I("IMP_PERC_INT", "900000000000000"),
           I("RETEN_PRACT", "900000000000000"), I("CANT_NO_INTEG", "600000000000000"), I("PENS_COMP_CONY", "20000000000")})(
        per, ret);
    EXPECT_FALSE(val.booValidarImportes(per, ret, *lista));
    // The 99 on PENS_COMP_CONY belongs to a rule after the failed sum and shows that the validator
    // went on. Code 30 appears because the withholding equals the payment. Code 50 must stay
    // absent, as there was no sum to compare.
    EXPECT_EQ(errores(), (Codigos{"99 PERCEPTOR.IMP_PERC_INT", "99 PERCEPTOR.RETEN_PRACT", "99 PERCEPTOR.CANT_NO_INTEG",
                                  "30 PERCEPTOR.RETEN_PRACT", "99 PERCEPTOR.PENS_COMP_CONY"}));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Validar Importes"));
}

// A second booInicializar that fails must leave the first one in force. Only the manager is null;
// the other arguments are the ones that succeed elsewhere in these tests, so the refusal is due to
// the manager.
TEST_F(Perceptor, ARefusedManagerLeavesTheRulesTheirCurrentOne) {
    EXPECT_FALSE(val.booInicializar(nullptr, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                    QStringLiteral("DEC_Q73"), QStringLiteral("PERCEPTOR"), QStringLiteral("DEC_6RK"),
                                    QStringLiteral("OTROS"), QStringLiteral("Titulo")));
    vb::Collection per, ret;
    base(per, ret);
    poner(per, "PERCEPTOR", "EJ_DEVENGO", qint32(2012));
    EXPECT_FALSE(val.booValidarEjDevengo(per, *lista));
    // The code is checked besides the refusal, since false alone could also mean that the rule
    // broke down, as it does with a missing key list.
    EXPECT_EQ(errores(), Codigos{"35 PERCEPTOR.EJ_DEVENGO"});
}

namespace {
// The program's validator, but for which the withholder "B12345674" is a
// public body's.
struct ValidadorDeOrganismos : rules::ValidadorNif {
    // The wrapper owns this validator and hands each question on to it, so the two kinds of
    // validator can differ in the public-body answer and in nothing else.
    std::unique_ptr<rules::ValidadorNif> real = rules::crearValidadorNif();
    // Kept beside the value given to real, for booPJOrganismoEstatalLocal to compare with.
    QString valor;
    void intAppRevision(qint16 r) override { real->intAppRevision(r); }
    // Has to come before the questions and must feed both sides: without the forwarding, real
    // would answer for an earlier identifier; without the copy, the exception for B12345674 would
    // not apply.
    void strValor(const QString& v) override {
        valor = v;
        real->strValor(v);
    }
    bool booVal_Correcto() const override { return real->booVal_Correcto(); }
    bool booPF() const override { return real->booPF(); }
    bool booPJ() const override { return real->booPJ(); }
    bool booPFMenorDeEdad() const override { return real->booPFMenorDeEdad(); }
    bool booPFExtranjeroConNie() const override { return real->booPFExtranjeroConNie(); }
    bool booPFExtranjeroConNieNoResidente() const override { return real->booPFExtranjeroConNieNoResidente(); }
    bool booPFExtranjeroSinNie() const override { return real->booPFExtranjeroSinNie(); }
    bool booPJComunidadDeBienes() const override { return real->booPJComunidadDeBienes(); }
    bool booPJAsociacion() const override { return real->booPJAsociacion(); }
    bool booPJSociedadCivil() const override { return real->booPJSociedadCivil(); }
    bool booPJComunidadDePropietarios() const override { return real->booPJComunidadDePropietarios(); }
    bool booPJEntidadNoResidente() const override { return real->booPJEntidadNoResidente(); }
    // The match is exact, letter case and blanks included, so "b12345674" is left to real. Before
    // a first strValor the copy is empty and real decides as well.
    bool booPJOrganismoEstatalLocal() const override {
        return valor == u"B12345674" || real->booPJOrganismoEstatalLocal();
    }
};
}  // namespace

// Whether the withholder is a public body is asked for every payee (a key C
// payment needs one): the same withholder asked again answers as a check of
// its own, and the answer follows another withholder and another validator.
TEST_F(Perceptor, PublicBodyOfTheWithholderAskedAgain) {
    // Both arms are converted to FabricaValidadorNif explicitly, since a lambda and a function
    // pointer with different return types give the conditional operator no common type.
    auto fabrica = [](bool organismos) {
        return organismos ? rules::FabricaValidadorNif([] { return std::make_unique<ValidadorDeOrganismos>(); })
                          : rules::FabricaValidadorNif(&rules::crearValidadorNif);
    };
    const Codigos noEsOrganismo = {"61 PERCEPTOR.CLAVE_PER"};
    // The order matters, for val answers each row after those above it. Repeated rows ask the same
    // question twice; P2000000, one character short, must not inherit the yes of P2000000F; and
    // B12345674 goes from code 61 to accepted and back to 61 by a change of validator alone.
    const struct {
        const char16_t* nif;
        bool organismos;  // the validator for which B12345674 is a public body's
        Codigos esperado;
    } casos[] = {
        {u"P2000000F", false, {}},           {u"P2000000F", false, {}},
        {u"B12345674", false, noEsOrganismo}, {u"B12345674", false, noEsOrganismo},
        {u"P2000000", false, noEsOrganismo},  {u"", false, noEsOrganismo},
        {u"B12345674", true, {}},             {u"B12345674", true, {}},
        {u"B12345674", false, noEsOrganismo}, {u"p2000000f", false, {}},
    };
    // Remembers which factory val holds. Starting at false relies on the fixture's val using the
    // program's own validator.
    bool organismos = false;
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.nif).toStdString() + (c.organismos ? " (B12345674 a public body)" : ""));
        // val gets a factory only when the kind changes, at the seventh and ninth rows. Setting it
        // in every row would put a new factory before each repeated question, and asking again
        // under the same one would go untested.
        if (c.organismos != organismos) {
            organismos = c.organismos;
            val.setFabricaValidadorNif(fabrica(organismos));
        }
        // Created anew in each row, so it has been asked nothing before; val, which has been
        // through the earlier rows, must give the same answer.
        rules::clsGesValQ73 nuevo;
        nuevo.setFabricaValidadorNif(fabrica(organismos));
        Gestores& g = Gestores::get();
        ASSERT_TRUE(nuevo.booInicializar(g.objetos, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                         QStringLiteral("DEC_Q73"), QStringLiteral("PERCEPTOR"),
                                         QStringLiteral("DEC_6RK"), QStringLiteral("OTROS"), QStringLiteral("Titulo")));
        // Each validator gets its own error list and records, so the second cannot see codes or
        // values left by the first.
        for (rules::clsGesValQ73* v : {&val, &nuevo}) {
            lista = g.errores->objCrearListaErrores();
            vb::Collection per, ret;
            base(per, ret);
            // Key C goes with subkey 0 in place of base()'s 1, as in RecordRules, so that the
            // public-body question alone decides the row.
            poner(per, "PERCEPTOR", "CLAVE_PER", u"C");
            poner(per, "PERCEPTOR", "SUBCLAVE", qint32(0));
            poner(ret, "RETENEDOR", "NIF", QString::fromUtf16(c.nif));
            EXPECT_EQ(v->booValidarPerceptor(per, ret, QStringLiteral("C"), *lista, 0), c.esperado.empty());
            EXPECT_EQ(errores(), c.esperado);
        }
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// The checks of a payee's identifiers (valid, of an entity, a natural
// person's, a foreigner's, a company's) answer for one payee after another as
// they answer for a payee checked alone: the same codes, whatever came before.
TEST_F(Perceptor, IdentifierChecksOfOnePayeeAfterAnother) {
    // Neighbouring rows share part of their data: 12345678Z comes twice and then with the wrong
    // letter A, and B12345674 first without and then with a representative. Both return at the
    // end, after other kinds of payee. The withholder stays the one of base(), so B12345674 is
    // also a payee equal to the withholder.
    const struct {
        const char16_t* nif;
        const char16_t* nifRep;
        const char16_t* nombre;
    } casos[] = {
        {u"12345678Z", u"", u"GARCIA LOPEZ JUAN"}, {u"12345678Z", u"", u"GARCIA LOPEZ JUAN"},
        {u"12345678A", u"", u"GARCIA LOPEZ JUAN"}, {u"B12345674", u"", u"TALLERES SA"},
        {u"B12345674", u"12345678Z", u"TALLERES SA"}, {u"X1234567L", u"", u"SMITH JOHN"},
        {u"E12345674", u"", u"COMUNIDAD"},         {u"12345678Z", u"12345678Z", u"GARCIA"},
        {u"", u"12345678Z", u"MENOR"},             {u"12345678Z", u"", u"GARCIA LOPEZ JUAN"},
        {u"B12345674", u"", u"TALLERES SA"},
    };
    Gestores& g = Gestores::get();
    int rechazados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.nif).toStdString() + " / " + QString::fromUtf16(c.nifRep).toStdString());
        rules::clsGesValQ73 nuevo;
        ASSERT_TRUE(nuevo.booInicializar(g.objetos, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                         QStringLiteral("DEC_Q73"), QStringLiteral("PERCEPTOR"),
                                         QStringLiteral("DEC_6RK"), QStringLiteral("OTROS"), QStringLiteral("Titulo")));
        std::vector<Codigos> codigos;
        // In both vectors index 0 is val and index 1 is nuevo, which follows from the order of the
        // loop below.
        std::vector<bool> validos;
        for (rules::clsGesValQ73* v : {&val, &nuevo}) {
            lista = g.errores->objCrearListaErrores();
            vb::Collection per, ret;
            base(per, ret);
            poner(per, "PERCEPTOR", "NIF", QString::fromUtf16(c.nif));
            poner(per, "PERCEPTOR", "NIF_REP", QString::fromUtf16(c.nifRep));
            poner(per, "PERCEPTOR", "NOMBRE", QString::fromUtf16(c.nombre));
            validos.push_back(v->booValidarPerceptor(per, ret, QStringLiteral("C"), *lista, 0));
            codigos.push_back(errores());
        }
        // Only agreement is tested, not the codes themselves: a rule that went wrong in both
        // validators would pass here and has to be caught by RecordRules.
        EXPECT_EQ(codigos[0], codigos[1]);
        EXPECT_EQ(validos[0], validos[1]);
        if (!validos[0]) ++rechazados;
    }
    // Both outcomes are met along the way.
    EXPECT_GE(rechazados, 3);
    // With eleven rows, 3 to 8 refusals are allowed. By the rules tested above at least six are
    // refused: the wrong letter, the three payees equal to the withholder, the one who represents
    // himself and the minor with a single name. The three rows of GARCIA LOPEZ JUAN with 12345678Z
    // pass. Without these bounds, a change that refused or accepted all rows alike would satisfy
    // the comparisons.
    EXPECT_LE(rechazados, int(std::size(casos)) - 3);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}
