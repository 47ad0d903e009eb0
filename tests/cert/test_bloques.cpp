// The six income blocks of the certificate: which payee records each block
// keeps, and the exact sums it writes into the certificate's fields.
#include "model/ClsActividadesEc.h"
#include "model/ClsAtrasos.h"
#include "model/ClsPremios.h"
#include "model/ClsRetribucionesDin.h"
#include "model/ClsRetribucionesEsp.h"
#include "model/ClsRetribucionesExe.h"
#include "Entorno.h"

#include <functional>

using namespace certtest;

namespace {

// One table entry: the rows handed to a block and the fields expected afterwards. esperado is
// compared with what Rellenos returns, so it must follow definition order and leave out each field
// that ends at zero. ejercicio stands last so that a case can omit it and get 2011.
struct Caso {
    const char* nombre;
    std::vector<Fila> filas;
    Campos esperado;
    qint32 ejercicio = 2011;
};

// Runs tables of cases against one block type. Every amount goes in through a Fila and comes back
// as "FIELD=value" texts, so the cases need no database rows of their own.
class BloquesTest : public ::testing::Test {
protected:
    // The manager is loaded once and shared between tests. The blocks reach it through g, and
    // Nuevo and Rellenos use the same instance, so both sides work from the same object
    // definitions.
    BloquesTest() { g.goGestorObjetos = GestorObjetos(); }

    // Hands every row to the block, then has it total into a new certificate.
    Campos Totalizar(model::ClsBloque6RK& bloque, const std::vector<Fila>& filas, qint32 ejercicio,
                     const vb::CollectionRef& m6rk) {
        // booAñadirRegistro must return true even for a row the block does not take: being passed
        // over is a normal result, and it shows only as a missing amount in the totals. False is
        // kept for failures.
        for (const Fila& f : filas) EXPECT_TRUE(bloque.booAñadirRegistro(GrupoDe(u"PERCEPTOR", Perceptor(f)), ejercicio));
        EXPECT_TRUE(bloque.booObtenerDatos6RK(GrupoDe(u"DEC_6RK", m6rk)));
        return Rellenos(*m6rk);
    }

    // Bloque is a concrete block class that can be built from g.
    template <class Bloque>
    void Comprobar(const std::vector<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // A new block and a new certificate for each case: a block keeps its records and
            // totals are added to what the certificate holds, so reusing either would carry
            // amounts into the next case.
            Bloque bloque(g);
            EXPECT_EQ(Totalizar(bloque, c.filas, c.ejercicio, Nuevo("DEC_6RK")), c.esperado);
        }
        // Checked once for the whole table: no case, not even one whose rows are all passed over,
        // may have raised a message.
        EXPECT_TRUE(sink.summary().isEmpty()) << sink.summary().join(u'\n').toStdString();
    }

    ui::RecordingSink sink;
    // Declared after sink so that it is destroyed first and never refers to a sink that is already
    // gone.
    ui::ScopedSink scoped{sink};
    model::Globales g;
};

}  // namespace

// Pay falls into up to three groups: pay with a non-included amount, plain pay, and a non-included
// amount alone. Groups that occur are numbered in that order without gaps, whatever the row order,
// so plain pay is group 1 alone but group 2 beside a mixed record. In each group RAI is RI less
// CNI and stops at zero: 1000 - 200 gives 800, while 100 - 150 leaves RAI out of the expected
// list.
TEST_F(BloquesTest, MonetaryPayGroups) {
    const Fila plano1{0, "A", 0, "1000.00", "150.00"};
    // Year 2011 and the empty year 0 of plano1 both count for a 2011 certificate, hence 1000.00 +
    // 500.50 = 1500.5 and 150.00 + 50.25 = 200.25.
    const Fila plano2{2011, "B", 0, "500.50", "50.25"};
    const Fila mixto{0, "A", 0, "1000.00", "100.00", "", "", "", "200.00"};
    // It has a value in kind (300.00), so only its 40.00 of non-included amount is taken; the
    // 999.00 of pay and 30.00 of withholding must not turn up in any group.
    const Fila soloNoIntegrada{0, "L", 0, "999.00", "30.00", "300.00", "", "", "40.00"};
    Comprobar<model::ClsRetribucionesDin>({
        {"plain records only: group 1",
         {plano1, plano2},
         {"M6RK_RI_1=1500.5", "M6RK_RAI_1=1500.5", "M6RK_RET_1=200.25"}},
        {"mixed then plain", {mixto, plano2},
         {"M6RK_RI_1=1000", "M6RK_CNI_1=200", "M6RK_RAI_1=800", "M6RK_RET_1=100", "M6RK_RI_2=500.5",
          "M6RK_RAI_2=500.5", "M6RK_RET_2=50.25"}},
        {"plain then mixed: the mixed group is still 1", {plano2, mixto},
         {"M6RK_RI_1=1000", "M6RK_CNI_1=200", "M6RK_RAI_1=800", "M6RK_RET_1=100", "M6RK_RI_2=500.5",
          "M6RK_RAI_2=500.5", "M6RK_RET_2=50.25"}},
        {"all three kinds: mixed 1, plain 2, non-included only 3",
         {soloNoIntegrada, plano1, mixto},
         {"M6RK_RI_1=1000", "M6RK_CNI_1=200", "M6RK_RAI_1=800", "M6RK_RET_1=100", "M6RK_RI_2=1000",
          "M6RK_RAI_2=1000", "M6RK_RET_2=150", "M6RK_CNI_3=40"}},
        {"in kind with non-included amounts counts under any key, without its pay",
         {{0, "K", 1, "700.00", "70.00", "50.00", "", "", "12.34"}},
         {"M6RK_CNI_1=12.34"}},
        {"no pay and no in-kind case: withholding alone adds nothing", {{0, "A", 0, "", "99.00"}}, {}},
        {"gross below the non-included amount: pay to include 0",
         {{0, "A", 0, "100.00", "", "", "", "", "150.00"}},
         {"M6RK_RI_1=100", "M6RK_CNI_1=150"}},
        {"negative pay is summed exactly",
         {{0, "A", 0, "-20.01", "-1.00"}, {0, "A", 0, "120.02", "11.00"}},
         {"M6RK_RI_1=100.01", "M6RK_RAI_1=100.01", "M6RK_RET_1=10"}},
        {"key F only with sub-key 1", {{0, "F", 1, "10.00"}, {0, "F", 2, "20.00"}},
         {"M6RK_RI_1=10", "M6RK_RAI_1=10"}},
        {"keys outside the pay keys", {{0, "G", 0, "10.00"}, {0, "D", 0, "10.00"}, {0, "L", 1, "10.00"}}, {}},
        {"lower-case key counts, a key with blanks does not", {{0, "c", 0, "10.00"}, {0, " A", 0, "20.00"}},
         {"M6RK_RI_1=10", "M6RK_RAI_1=10"}},
        {"earlier and later accrual years are not taken",
         {{2009, "A", 0, "10.00"}, {2012, "A", 0, "20.00"}, {2011, "A", 0, "1.00"}},
         {"M6RK_RI_1=1", "M6RK_RAI_1=1"}},
        {"a certificate of 2009 takes 2009 and empty years", {{2009, "A", 0, "10.00"}, {0, "A", 0, "5.00"}, {2011, "A", 0, "1.00"}},
         {"M6RK_RI_1=15", "M6RK_RAI_1=15"}, 2009},
    });
}

// VAL is the value in kind, IACR the payment on account passed on, and IACNR the payment made less
// the part passed on: 19.00 - 4.00 = 15. One or two records get a slot each; with three they are
// all summed in slot 1, where IACNR is 19 + 38 - 13 = 44.
TEST_F(BloquesTest, PayInKindSlots) {
    const Fila a{0, "A", 0, "", "", "100.00", "19.00", "4.00"};
    const Fila b{0, "B", 0, "", "", "200.00", "38.00", "8.00"};
    // Nothing paid on account but 1.00 passed on, which gives IACNR = 0 - 1 = -1: the difference
    // is not cut off at zero as RAI is.
    const Fila c{2011, "E", 0, "", "", "0.01", "", "1.00"};
    Comprobar<model::ClsRetribucionesEsp>({
        {"one record: slot 1", {a}, {"M6RK_VAL_1=100", "M6RK_IACR_1=4", "M6RK_IACNR_1=15"}},
        {"two records: slots 1 and 2 in record order", {b, a},
         {"M6RK_VAL_1=200", "M6RK_IACR_1=8", "M6RK_IACNR_1=30", "M6RK_VAL_2=100", "M6RK_IACR_2=4",
          "M6RK_IACNR_2=15"}},
        {"three records: all in slot 1", {a, b, c},
         {"M6RK_VAL_1=300.01", "M6RK_IACR_1=13", "M6RK_IACNR_1=44"}},
        {"passed on more than paid: not passed on goes negative", {c}, {"M6RK_VAL_1=0.01", "M6RK_IACR_1=1", "M6RK_IACNR_1=-1"}},
        {"no value in kind, wrong key or wrong sub-key: nothing",
         {{0, "A", 0, "100.00", "", "", "5.00"}, {0, "G", 0, "", "", "50.00"}, {0, "F", 2, "", "", "50.00"}},
         {}},
        {"key F with sub-key 1 and a lower-case key", {{0, "F", 1, "", "", "50.00"}, {0, "m", 0, "", "", "5.00"}},
         {"M6RK_VAL_1=50", "M6RK_VAL_2=5"}},
        {"an earlier year is not pay in kind", {{2010, "A", 0, "", "", "50.00"}}, {}},
    });
}

// Contributions are taken from records of the certificate's year under any key. Key L amounts add
// pay and value in kind, then go by sub-key: 1 to DIET (10.00 + 1.50 = 11.5), 5 to INDEM, 3 to
// RESTO. For an earlier year the sub-key no longer matters: in the 2009 case the 2005 row with
// sub-key 5 lands in RESTO, the 2009 one in INDEM.
TEST_F(BloquesTest, ExemptPayAndContributions) {
    Comprobar<model::ClsRetribucionesExe>({
        {"contributions of the year under any key", {{0, "G", 0, "", "", "", "", "", "", "61.23"}, {2011, "A", 0, "", "", "", "", "", "", "0.77"}},
         {"M6RK_COTIZ=62"}},
        {"key L of the year by sub-key",
         {{0, "L", 1, "10.00", "", "1.50", "", "", "", "3.00"},
          {0, "l", 5, "20.00", "", "2.50"},
          {0, "L", 3, "30.00", "", "3.50"}},
         {"M6RK_COTIZ=3", "M6RK_DIET=11.5", "M6RK_INDEM=22.5", "M6RK_RESTO=33.5"}},
        {"key L of an earlier year goes to the rest, without its contributions",
         {{2008, "L", 1, "40.00", "", "0.40", "", "", "", "9.00"}},
         {"M6RK_RESTO=40.4"}},
        {"later years add nothing", {{2012, "L", 1, "40.00", "", "", "", "", "", "9.00"}}, {}},
        {"earlier key L for a certificate of 2009", {{2005, "L", 5, "1.00"}, {2009, "L", 5, "2.00"}},
         {"M6RK_INDEM=2", "M6RK_RESTO=1"}, 2009},
    });
}

// The amount of a year is pay plus value in kind less the non-included amount, and its withholding
// includes the payment on account. For 2009 that is (100 + 5 - 1) + (200 - 4) = 300 and (10 + 2) +
// (20 + 3) = 35. There are two year slots; a third year makes all of them share slot 1, and AAD
// stays zero because no single year would fit.
TEST_F(BloquesTest, ArrearsByYear) {
    Comprobar<model::ClsAtrasos>({
        {"two years: one slot each, in order of first appearance",
         {{2009, "A", 0, "100.00", "10.00", "5.00", "2.00", "", "1.00"},
          {2008, "B", 0, "50.00", "5.00"},
          {2009, "E", 0, "200.00", "20.00", "", "3.00", "", "4.00"}},
         {"M6RK_AAD_1=2009", "M6RK_AIMP_1=300", "M6RK_ARET_1=35", "M6RK_AAD_2=2008", "M6RK_AIMP_2=50",
          "M6RK_ARET_2=5"}},
        {"three years: everything in slot 1 and no year written",
         {{2009, "A", 0, "1.00"}, {2008, "A", 0, "2.00"}, {2007, "A", 0, "4.00", "0.50"}},
         {"M6RK_AIMP_1=7", "M6RK_ARET_1=0.5"}},
        {"empty year, the certificate's year and later years are no arrears",
         {{0, "A", 0, "1.00"}, {2011, "A", 0, "2.00"}, {2012, "A", 0, "4.00"}},
         {}},
        {"pay keys only, F with sub-key 1", {{2010, "G", 0, "1.00"}, {2010, "F", 2, "2.00"}, {2010, "f", 1, "4.00"}},
         {"M6RK_AAD_1=2010", "M6RK_AIMP_1=4"}},
        {"non-included amounts make the arrears negative", {{2010, "A", 0, "1.00", "", "", "", "", "3.00"}},
         {"M6RK_AAD_1=2010", "M6RK_AIMP_1=-2"}},
    });
}

// Each kind sums pay and value in kind into IMP, and withholding and payment on account into RET:
// 100 + 1 + 10 = 111 and 15 + 0.15 + 1 = 16.15. Sub-key 4 moves an H record from the agricultural
// fields to the other activities, where 30 + 5 = 35.
TEST_F(BloquesTest, EconomicActivities) {
    Comprobar<model::ClsActividadesEc>({
        {"professional: G and F with sub-key 2",
         {{0, "G", 1, "100.00", "15.00", "1.00", "0.15"}, {0, "F", 2, "10.00", "1.00"}, {0, "F", 1, "99.00", "9.00"}},
         {"M6RK_PROF_IMP=111", "M6RK_PROF_RET=16.15"}},
        {"agricultural H, other activities I and H with sub-key 4",
         {{0, "H", 1, "20.00", "0.40"}, {0, "h", 4, "30.00", "0.60"}, {2011, "i", 0, "5.00", "1.00", "", "0.25"}},
         {"M6RK_AGRIC_IMP=20", "M6RK_AGRIC_RET=0.4", "M6RK_OTRAS_IMP=35", "M6RK_OTRAS_RET=1.85"}},
        {"other keys and other years", {{0, "A", 0, "20.00"}, {2010, "G", 0, "20.00"}}, {}},
    });
    // A record of the kind with every amount zero is kept all the same.
    model::ClsActividadesEc bloque(g);
    // Totals could not show this, since zero fields are left out of Rellenos, so the kept entries
    // are counted directly.
    EXPECT_TRUE(bloque.booAñadirRegistro(GrupoDe(u"PERCEPTOR", Perceptor({0, "I"})), 2011));
    EXPECT_EQ(bloque.Registros->Count(), 1);
}

// Money and in-kind prizes stay apart: pay and withholding go to the DIN fields, value in kind and
// payment on account to the ESP fields. Blanks around the key are accepted here, unlike in the pay
// block, where " A" is not counted.
TEST_F(BloquesTest, Prizes) {
    Comprobar<model::ClsPremios>({
        {"key K with sub-key 1, blanks around the key allowed",
         {{0, "K", 1, "100.00", "19.00", "50.00", "9.50"}, {0, " k ", 1, "1.00", "0.19"}},
         {"M6RK_PR_DIN_IMP=101", "M6RK_PR_DIN_RET=19.19", "M6RK_PR_ESP_IMP=50", "M6RK_PR_ESP_RET=9.5"}},
        {"other sub-keys, keys and years", {{0, "K", 2, "100.00"}, {0, "A", 1, "100.00"}, {2009, "K", 1, "100.00"}},
         {}},
    });
}

TEST_F(BloquesTest, SumsAccumulateOnWhatTheCertificateHolds) {
    model::ClsRetribucionesDin bloque(g);
    auto m6rk = Nuevo("DEC_6RK");
    // A starting amount shows that the block adds to a field instead of replacing it. RAI follows
    // the whole RI held by the certificate, so it becomes 10.01 and not the record's 10.00.
    Poner(*m6rk, "DEC_6RK", "M6RK_RI_1", eur("0.01"));
    // Twice without emptying: every amount counts twice.
    EXPECT_EQ(Totalizar(bloque, {{0, "A", 0, "10.00", "1.00"}}, 2011, m6rk),
              (Campos{"M6RK_RI_1=10.01", "M6RK_RAI_1=10.01", "M6RK_RET_1=1"}));
    // Totalling does not use up the kept records, so a second call adds 10.00 and 1.00 again.
    // Callers must total once per certificate if amounts are to count once.
    EXPECT_TRUE(bloque.booObtenerDatos6RK(GrupoDe(u"DEC_6RK", m6rk)));
    EXPECT_EQ(Rellenos(*m6rk), (Campos{"M6RK_RI_1=20.01", "M6RK_RAI_1=20.01", "M6RK_RET_1=2"}));
    EXPECT_EQ(bloque.Registros->Count(), 1);

    // Nothing kept: nothing written.
    model::ClsPremios vacio(g);
    auto otro = Nuevo("DEC_6RK");
    // An empty block is a success, not a failure: true is returned and the certificate stays at
    // zero.
    EXPECT_TRUE(vacio.booObtenerDatos6RK(GrupoDe(u"DEC_6RK", otro)));
    EXPECT_EQ(Rellenos(*otro), Campos{});
}

TEST_F(BloquesTest, FailuresAreReportedUnderTheBlockTitle) {
    using Fabrica = std::function<std::unique_ptr<model::ClsBloque6RK>()>;
    // The titles are compared letter by letter with those in the message boxes and do not all
    // match the class names. The factories return the base type, so one loop can drive all six
    // blocks.
    const std::vector<std::pair<QString, Fabrica>> bloques = {
        {QStringLiteral("ClsRetribucionesDin"), [this] { return std::make_unique<model::ClsRetribucionesDin>(g); }},
        {QStringLiteral("ClsRetribucionsEsp"), [this] { return std::make_unique<model::ClsRetribucionesEsp>(g); }},
        {QStringLiteral("ClsRetribucionesExe"), [this] { return std::make_unique<model::ClsRetribucionesExe>(g); }},
        {QStringLiteral("ClsAtraso"), [this] { return std::make_unique<model::ClsAtrasos>(g); }},
        {QStringLiteral("ClsActividadEc"), [this] { return std::make_unique<model::ClsActividadesEc>(g); }},
        {QStringLiteral("ClsPremios"), [this] { return std::make_unique<model::ClsPremios>(g); }},
    };
    for (const auto& [titulo, crear] : bloques) {
        SCOPED_TRACE(titulo.toStdString());
        // The count below is per block, so boxes left by the previous one must go first.
        sink.clear();
        auto bloque = crear();
        // A group without the payee record, a group without the certificate.
        EXPECT_FALSE(bloque->booAñadirRegistro(GrupoDe(u"RETENEDOR", Nuevo("RETENEDOR")), 2011));
        // A refused group must leave no half-added entry behind.
        EXPECT_EQ(bloque->Registros->Count(), 0);
        // An entry is put in directly because a block with nothing kept can succeed without
        // needing the certificate; with one present, the missing DEC_6RK object has to be noticed.
        bloque->Registros->Add(vb::Collection::create());
        EXPECT_FALSE(bloque->booObtenerDatos6RK(GrupoDe(u"PERCEPTOR", Nuevo("PERCEPTOR"))));
        // Fatal on purpose: the lines after it index boxes 0 and 1, which must exist.
        ASSERT_EQ(sink.count(), 2);
        EXPECT_EQ(sink.boxes()[0].shownTitle(), titulo + QStringLiteral(":AñadirRegistro"));
        EXPECT_EQ(sink.boxes()[1].shownTitle(), titulo + QStringLiteral(":ObtenerDatos6RK"));
        EXPECT_EQ(sink.boxes()[0].icon, ui::Icon::Information);
        // The block empties its entries when it ends.
        vb::CollectionRef registros = bloque->Registros;
        // registros holds its own reference, so the collection outlives the block and a count of 0
        // proves that it was emptied, not just released.
        bloque.reset();
        EXPECT_EQ(registros->Count(), 0);
    }
    sink.clear();
}
