// Return summary, computed totals and certificate rules.
#include "Entorno.h"

#include <functional>

using namespace rulestest;

namespace {
// One row of a table-driven test. The name goes into the trace, so a failure tells which row
// broke.
struct Caso {
    const char* nombre;
    // Applied to a newly created object, so a row states only the fields that differ from the
    // defaults.
    std::function<void(vb::Collection&)> cambios;
    // Each entry is the error number, a space and object.field. An empty list also means that the
    // validation must return true.
    Codigos esperado;
};
}  // namespace

TEST_F(ReglasTest, SummaryTypeAgainstTheMonths) {
    // The closures keep the bare pointers, which is fine for string literals, and use the fixture
    // through this, so they must not outlive the test body.
    auto M = [this](const char* mes, const char* v) {
        return [this, mes, v](vb::Collection& o) { poner(o, "DEC_Q73", mes, eur(v)); };
    };
    auto T = [this](const char16_t* v) {
        return [this, v](vb::Collection& o) { poner(o, "DEC_Q73", "TIPO_RESUMEN", QString::fromUtf16(v)); };
    };
    // Merges two changes into the single function a row holds, a first and then b.
    auto dos = [](auto a, auto b) { return [a, b](vb::Collection& o) { a(o); b(o); }; };
    // A negative month counts as an amount: -50 with N gives 103, just as 5 does. Lower case s is
    // taken as S, but " S" is taken neither as S (no 102) nor as blank (no 104). The month limit
    // is compared to four decimals, so 999999999.9901 is refused while 999999999.99 passes. An
    // excess is reported alone: 1000000000 in ABRIL with N gives 66 without the 103.
    const std::vector<Caso> casos = {
        {"no amounts, N", T(u"N"), {}},
        {"no amounts, n", T(u"n"), {}},
        {"no amounts, S", T(u"s"), {"102 DEC_Q73.$GENERAL"}},
        {"no amounts, blank", T(u"  "), {"104 DEC_Q73.TIPO_RESUMEN"}},
        {"no amounts, S after a blank", T(u" S"), {}},
        {"one month, N", dos(M("ENERO", "5"), T(u"N")), {"103 DEC_Q73.TIPO_RESUMEN"}},
        {"one month, S", dos(M("ENERO", "5"), T(u"S")), {}},
        {"one month, blank", M("ENERO", "5"), {}},
        {"negative month, N", dos(M("MARZO", "-50"), T(u"N")), {"103 DEC_Q73.TIPO_RESUMEN"}},
        {"month at the limit", dos(M("ABRIL", "999999999.99"), T(u"S")), {}},
        {"month above the limit stops the type rules", dos(M("ABRIL", "1000000000"), T(u"N")),
         {"66 DEC_Q73.ABRIL"}},
        {"two months above", dos(M("MAYO", "1000000000"), M("DICIEMBRE", "999999999.9901")),
         {"66 DEC_Q73.MAYO", "66 DEC_Q73.DICIEMBRE"}},
        {"total above", dos([this](vb::Collection& o) { poner(o, "DEC_Q73", "TOTAL", eur("1000000000")); }, T(u"S")),
         {"67 DEC_Q73.TOTAL"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new list for each row, or the codes of earlier rows would add up in the comparison
        // below.
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection d = nuevo("DEC_Q73");
        c.cambios(d);
        EXPECT_EQ(val.booValidarDeclaracion(d, *meses(), QStringLiteral("C"), *lista), c.esperado.empty());
        EXPECT_EQ(errores(), c.esperado);
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(ReglasTest, MonthListWithoutAMonthFailsWithoutTheTypeRules) {
    vb::Collection d = nuevo("DEC_Q73");
    auto m = meses();
    // Takes one month out by its key, so the validation meets an incomplete list.
    m->Remove(QStringLiteral("K_07"));
    EXPECT_FALSE(val.booValidarDeclaracion(d, *m, QStringLiteral("C"), *lista));
    // False with no codes tells this failure apart from a refused return: it is reported only
    // through the message sink.
    EXPECT_EQ(errores(), Codigos{});
    // Must stop the test here if it fails, because the next line reads the last message.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Validar Declaracion"));
}

TEST_F(ReglasTest, ComputedTotalsAgainstTheirFieldLength) {
    // Both totals are defined with 13 digits: eleven nines and ".99".
    const std::vector<std::pair<const char*, Codigos>> casos = {
        {"99999999999.99", {}},
        {"100000000000", {"68 OTROS.IMP_TOT_PER_IMPORTE", "68 OTROS.IMP_TOT_RET_ING_CUENTA"}},
    };
    // 100000000000 is one cent above the first row's amount. Both totals exceed the bound together
    // and both codes are expected, so the first error must not end the check.
    for (const auto& [importe, esperado] : casos) {
        SCOPED_TRACE(importe);
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection o = nuevo("OTROS");
        poner(o, "OTROS", "IMP_TOT_PER_IMPORTE", eur(importe));
        poner(o, "OTROS", "IMP_TOT_RET_ING_CUENTA", eur(importe));
        EXPECT_EQ(val.booValidarTotCalculados(o, QStringLiteral("C"), *lista), esperado.empty());
        EXPECT_EQ(errores(), esperado);
    }
}

TEST_F(ReglasTest, CertificateBlocksFormAChain) {
    auto C = [this](const char* campo, const char* v) {
        return [this, campo, v](vb::Collection& o) { poner(o, "DEC_6RK", campo, eur(v)); };
    };
    // Years go in as integers, not through eur like the amounts.
    auto Y = [this](const char* campo, qint32 v) {
        return [this, campo, v](vb::Collection& o) { poner(o, "DEC_6RK", campo, v); };
    };
    // Holds its own copy of the functions, since the row runs them long after this call has
    // returned. They run in the order given.
    auto todos = [](std::vector<std::function<void(vb::Collection&)>> fs) {
        return [fs](vb::Collection& o) {
            for (auto& f : fs) f(o);
        };
    };
    // The boundaries differ by rule. Not integrated may equal gross, and is not compared when
    // gross is zero, whereas payments on account must stay below the valuation: 60 + 40 against
    // 100 gives 25, 60 + 39.99 passes. Within a block errors accumulate, so groups 1 and 3 both
    // give 27, but the 2012 arrears year then goes unreported. A negative amount ends everything
    // at once: RI_2 gives 100, and neither RET_3 nor the year is reported.
    const std::vector<Caso> casos = {
        {"all zero", [](vb::Collection&) {}, {}},
        {"not integrated without gross", C("M6RK_CNI_1", "100"), {}},
        {"not integrated equal to gross", todos({C("M6RK_RI_1", "100"), C("M6RK_CNI_1", "100")}), {}},
        {"not integrated above gross", todos({C("M6RK_RI_1", "100"), C("M6RK_CNI_1", "100.01")}),
         {"27 DEC_6RK.M6RK_CNI_1"}},
        {"withholding equal to net", todos({C("M6RK_RAI_2", "50"), C("M6RK_RET_2", "50")}), {}},
        {"withholding above net", todos({C("M6RK_RAI_2", "50"), C("M6RK_RET_2", "50.01")}),
         {"26 DEC_6RK.M6RK_RET_2"}},
        {"payments on account equal the valuation",
         todos({C("M6RK_VAL_3", "100"), C("M6RK_IACR_3", "60"), C("M6RK_IACNR_3", "40")}), {"25 DEC_6RK.M6RK_IACR_3"}},
        {"payments on account below the valuation",
         todos({C("M6RK_VAL_3", "100"), C("M6RK_IACR_3", "60"), C("M6RK_IACNR_3", "39.99")}), {}},
        {"arrears of 2010", Y("M6RK_AAD_1", 2010), {}},
        {"arrears of 2011", Y("M6RK_AAD_1", 2011), {"24 DEC_6RK.M6RK_AAD_1"}},
        {"arrears withholding above amount", todos({C("M6RK_ARET_2", "10"), C("M6RK_AIMP_2", "9.99")}),
         {"23 DEC_6RK.M6RK_ARET_2"}},
        {"prize withholding above amount", todos({C("M6RK_PR_ESP_RET", "1"), C("M6RK_PR_ESP_IMP", "0.5")}),
         {"21 DEC_6RK.M6RK_PR_ESP_RET"}},
        {"an error in monetary pay hides the later blocks",
         todos({C("M6RK_RI_1", "1"), C("M6RK_CNI_1", "2"), C("M6RK_RI_3", "1"), C("M6RK_CNI_3", "2"),
                Y("M6RK_AAD_2", 2012)}),
         {"27 DEC_6RK.M6RK_CNI_1", "27 DEC_6RK.M6RK_CNI_3"}},
        {"only the first negative amount", todos({C("M6RK_RI_2", "-1"), C("M6RK_RET_3", "-1"), Y("M6RK_AAD_1", 2012)}),
         {"100 DEC_6RK.M6RK_RI_2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection m = nuevo("DEC_6RK");
        c.cambios(m);
        // The result and the list are checked separately, so a false without a code fails the row
        // too.
        EXPECT_EQ(val.booValidarM6RK(m, QStringLiteral("C"), *lista), c.esperado.empty());
        EXPECT_EQ(errores(), c.esperado);
    }
    // Checked once after the loop: a rule that is broken must go to the error list and not raise a
    // message.
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}
