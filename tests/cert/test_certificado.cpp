// The per-payee certificate: the years that need one, which records each
// certificate takes, the stored row, validation and the derived amounts.
#include "Certificado.h"

#include "clsGestorConexSQL.h"

using namespace certtest;

namespace {
// kRet is the withholder, kPer and kOtro are two of its payees, and k0 is the representative code
// that the tests store with a record unless they need another.
const QString kRet = QStringLiteral("A20000001");
const QString kPer = QStringLiteral("12345678Z");
const QString kOtro = QStringLiteral("87654321X");
const QString k0 = QStringLiteral("0");
}  // namespace

// Four payees are run through the same question: which years need a certificate. 2011 is expected
// first in each of them, even without records. An earlier year follows, newest first, when one of
// its records carries expenses other than zero; 2010 with an amount of 1.00 and no expenses gives
// no entry.
TEST_F(CertificadoTest, YearsThatNeedACertificate) {
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        QStringList esperado;
    };
    // The tenth value of a Fila is the expenses. In the third case 0.01 on one of the two 2009
    // records is enough for K_2009, and -3.00 gives K_2007, so what counts is being different from
    // zero and not being positive.
    const std::vector<Caso> casos = {
        {"records of 2011 and without year", {{0, "A", 0, "1.00"}, {2011, "A", 0, "2.00", "", "", "", "", "", "5.00"}},
         {QStringLiteral("K_2011")}},
        {"2009 with expenses, 2010 without",
         {{2009, "A", 0, "1.00", "", "", "", "", "", "7.00"}, {2010, "A", 0, "1.00"}, {2011, "A", 0, "1.00"}},
         {QStringLiteral("K_2011"), QStringLiteral("K_2009")}},
        {"one of two 2009 records with expenses, negative expenses count",
         {{2009, "A", 0, "1.00"}, {2009, "A", 0, "1.00", "", "", "", "", "", "0.01"}, {2007, "L", 0, "", "", "", "", "", "", "-3.00"}},
         {QStringLiteral("K_2011"), QStringLiteral("K_2009"), QStringLiteral("K_2007")}},
        {"no records at all", {}, {QStringLiteral("K_2011")}},
    };
    Retenedor(kRet);
    // Runs on through the four cases, so that no record code is used twice under the withholder.
    qint32 codigo = 0;
    model::ClsM6RK m6rk(g);
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        // PER0 to PER3: a payee of its own for each case keeps the records of one case out of the
        // next, although they share one database. PER1 is asked for again below.
        const QString nif = QStringLiteral("PER%1").arg(i);
        for (const Fila& f : casos[i].filas) Registro(kRet, nif, k0, ++codigo, f);
        vb::Collection anos;
        EXPECT_TRUE(m6rk.booObtenerEjerciciosII(kRet, nif, k0, anos));
        EXPECT_EQ(Claves(anos), casos[i].esperado);
        // Asked again on the same list: no year twice, nothing shown.
        EXPECT_TRUE(m6rk.booObtenerEjerciciosII(kRet, nif, k0, anos));
        EXPECT_EQ(Claves(anos), casos[i].esperado);
        // Collections count from 1, and the entry holds the year as a number while its key is the
        // text K_2011.
        EXPECT_EQ(anos.Item(1).asLong(), 2011);
    }
    // The list is added to, not emptied.
    vb::Collection anos;
    // The entry put in beforehand keeps its place, and the years of PER1 are added behind it:
    // 2005, then 2011 and 2009.
    anos.Add(qint32(2005), QStringLiteral("K_2005"));
    EXPECT_TRUE(m6rk.booObtenerEjerciciosII(kRet, QStringLiteral("PER1"), k0, anos));
    EXPECT_EQ(Claves(anos), (QStringList{QStringLiteral("K_2005"), QStringLiteral("K_2011"), QStringLiteral("K_2009")}));
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// Looks up the record code of a payee. Three outcomes have to be told apart: found (True and the
// code), not found (False and 0, without a box) and not asked because a value is blank (True and
// 0).
TEST_F(CertificadoTest, RecordCodeOfAPayee) {
    Retenedor(kRet);
    Registro(kRet, kPer, k0, 17, {0, "A"});
    // Stored second but with the lower code: 12 has to win over 17, so neither the order of
    // storing nor the first record decides.
    Registro(kRet, kPer, k0, 12, {0, "B"});
    model::ClsM6RK m6rk(g);
    qint32 codigo = -1;
    // Blanks around the values and a lower-case letter still find 12345678Z.
    EXPECT_TRUE(m6rk.booCodPer(kRet, QStringLiteral(" 12345678z "), QStringLiteral(" 0"), codigo));
    EXPECT_EQ(codigo, 12);
    // codigo still holds 12 from the call before, so the 0 that follows shows that a failed search
    // clears the output.
    EXPECT_FALSE(m6rk.booCodPer(kRet, kOtro, k0, codigo));
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();

    // A blank value runs no query: it answers True and 0 even without a database.
    g.goBDEscritura->CerrarBD();
    // One value is left blank in each round: the representative code, then the payee, then the
    // withholder.
    for (const auto& [ret, per, rep] : {std::tuple{kRet, kPer, QStringLiteral("  ")}, std::tuple{kRet, QString(), k0},
                                        std::tuple{QStringLiteral(" "), kPer, k0}}) {
        // Set to -1 again before the call, because a 0 left from the round before would hide an
        // output that was not written.
        codigo = -1;
        EXPECT_TRUE(m6rk.booCodPer(ret, per, rep, codigo));
        EXPECT_EQ(codigo, 0);
    }
    EXPECT_TRUE(Cajas().isEmpty());
    // With values, the query runs and fails (the storage layer reports it).
    codigo = -1;
    EXPECT_FALSE(m6rk.booCodPer(kRet, kPer, k0, codigo));
    EXPECT_EQ(codigo, 0);
    EXPECT_FALSE(Cajas().isEmpty());
}

// Seven records are spread over two certificates. A record of year 0 counts for 2011. An earlier
// year without expenses is declared in the 2011 certificate as arrears, and an earlier year with
// expenses gets a certificate to itself.
TEST_F(CertificadoTest, EachYearTakesItsRecords) {
    Retenedor(kRet);
    Registro(kRet, kPer, k0, 1, {2011, "A", 0, "1000.00", "150.00", "", "", "", "", "63.50"});
    // No expenses in 2010, so this record must turn up as arrears of the 2011 certificate: year
    // 2010, amount 400, withheld 40.
    Registro(kRet, kPer, k0, 2, {2010, "A", 0, "400.00", "40.00"});
    Registro(kRet, kPer, k0, 3, {2009, "A", 0, "300.00", "30.00", "", "", "", "", "20.00"});
    // It has no expenses of its own, but record 3 already gives 2009 a certificate, so this one
    // goes there too: 300 + 100 = 400.
    Registro(kRet, kPer, k0, 4, {2009, "A", 0, "100.00"});
    Registro(kRet, kPer, k0, 5, {0, "K", 1, "50.00", "9.50"});
    // Another payee of the same withholder and the same payee under another
    // representative code stay out.
    Registro(kRet, kOtro, k0, 6, {0, "A", 0, "7.00"});
    Registro(kRet, kPer, QStringLiteral("1"), 7, {0, "A", 0, "9.00"});

    model::ClsM6RK m6rk(g);
    // The 2011 certificate draws on records 1, 2 and 5, the 2009 one on records 3 and 4. Rellenos
    // lists the filled amounts without trailing zeros and leaves the year out, which is why
    // EJERCICIO is checked apart. CNI is empty here, so the net amount RAI equals RI.
    const std::vector<std::pair<qint32, Campos>> esperados = {
        {2011,
         {"M6RK_RI_1=1000", "M6RK_RAI_1=1000", "M6RK_RET_1=150", "M6RK_COTIZ=63.5", "M6RK_AAD_1=2010",
          "M6RK_AIMP_1=400", "M6RK_ARET_1=40", "M6RK_PR_DIN_IMP=50", "M6RK_PR_DIN_RET=9.5"}},
        {2009, {"M6RK_RI_1=400", "M6RK_RAI_1=400", "M6RK_RET_1=30", "M6RK_COTIZ=20"}},
    };
    for (const auto& [ano, campos] : esperados) {
        SCOPED_TRACE(ano);
        vb::Collection grupo;
        // No stored row: computed all the same.
        EXPECT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, kPer, k0, 1, ano, grupo));
        // The order of the keys is compared as well as their presence.
        ASSERT_EQ(grupo.Keys(), (QStringList{QStringLiteral("DEC_6RK"), QStringLiteral("RETENEDOR"), QStringLiteral("PERCEPTOR")}));
        m6rk.Calcular(grupo);
        EXPECT_EQ(Rellenos(M6RK(grupo)), campos);
        EXPECT_EQ(M6RK(grupo).Item(QStringLiteral("EJERCICIO")).asLong(), ano);
        EXPECT_EQ(grupo.Sub(QStringLiteral("RETENEDOR"))->Text(QStringLiteral("NOMBRE")), QStringLiteral("TALLERES ARRATE SL"));
        // The payee is loaded from the record code handed in, 1, also for 2009, whose amounts come
        // from records 3 and 4.
        EXPECT_EQ(grupo.Sub(QStringLiteral("PERCEPTOR"))->Item(QStringLiteral("COD_PER")).asLong(), 1);
    }
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();

    // A withholder that cannot be loaded leaves the group empty.
    vb::Collection grupo;
    // Something to lose: without this entry an untouched group would also count 0 after the
    // failure.
    grupo.Add(QStringLiteral("previo"));
    EXPECT_FALSE(m6rk.booCalcularDeclaraciones6RK(QStringLiteral("B99999999"), kPer, k0, 1, 2011, grupo));
    EXPECT_EQ(grupo.Count(), 0);
}

// Calcular sets the net amount RAI to RI less CNI with 0 as the floor. The three groups of fields
// cover a negative result (100 - 150), an exact zero (80.01 - 80.01) and a positive one (1000 -
// 0.01 = 999.99).
TEST_F(CertificadoTest, NetAmountsNeverBelowZero) {
    model::ClsM6RK m6rk(g);
    auto dec = Nuevo("DEC_6RK");
    Poner(*dec, "DEC_6RK", "M6RK_RI_1", eur("100.00"));
    Poner(*dec, "DEC_6RK", "M6RK_CNI_1", eur("150.00"));
    // An old net amount, here and in the second group. It must be replaced by 0 and so drop out of
    // the list of filled fields; if Calcular skipped results that are not positive, 99 would stay.
    Poner(*dec, "DEC_6RK", "M6RK_RAI_1", eur("99.00"));
    Poner(*dec, "DEC_6RK", "M6RK_RI_2", eur("80.01"));
    Poner(*dec, "DEC_6RK", "M6RK_CNI_2", eur("80.01"));
    Poner(*dec, "DEC_6RK", "M6RK_RAI_2", eur("5.00"));
    Poner(*dec, "DEC_6RK", "M6RK_RI_3", eur("1000.00"));
    Poner(*dec, "DEC_6RK", "M6RK_CNI_3", eur("0.01"));
    vb::Collection grupo = GrupoDe(u"DEC_6RK", dec);
    m6rk.Calcular(grupo);
    // The group shares the certificate with dec and holds no copy, so what Calcular did to the
    // group is read through dec.
    EXPECT_EQ(Rellenos(*dec), (Campos{"M6RK_RI_1=100", "M6RK_CNI_1=150", "M6RK_RI_2=80.01", "M6RK_CNI_2=80.01",
                                      "M6RK_RI_3=1000", "M6RK_CNI_3=0.01", "M6RK_RAI_3=999.99"}));
    // With nothing filled in, the calculation must not make a field appear.
    auto cero = Nuevo("DEC_6RK");
    vb::Collection otro = GrupoDe(u"DEC_6RK", cero);
    m6rk.Calcular(otro);
    EXPECT_EQ(Rellenos(*cero), Campos{});
    EXPECT_TRUE(Cajas().isEmpty());
}

// Follows one certificate through saving as new, loading, a refused second insert and an update.
// The order matters, since each step relies on the row that the one before left in the table.
TEST_F(CertificadoTest, StoredRowSavedAndReadOverTheComputedAmounts) {
    Retenedor(kRet);
    Registro(kRet, kPer, k0, 1, {0, "A", 0, "1000.00", "150.00"});
    model::ClsM6RK m6rk(g);
    vb::Collection grupo;
    ASSERT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, kPer, k0, 1, 2011, grupo));
    // No record feeds this amount in the test, so finding 12.5 after loading proves that the
    // stored row was read.
    Poner(M6RK(grupo), "DEC_6RK", "M6RK_COOP", eur("12.50"));

    // The second argument chooses the statement: true inserts a new row, false updates the
    // existing one.
    EXPECT_TRUE(m6rk.booMEM_BAS(grupo, true, QStringLiteral("C")));
    // Reads the whole table without a filter, so comparing with a list of one text also proves
    // that there is no second row.
    auto filas = [this] {
        QStringList r;
        auto rs = Usuario().openRecordset(QStringLiteral("SELECT M6RK_RET_NIF, M6RK_PER_NIF, M6RK_COD_REP, EJERCICIO,"
                                                         " M6RK_COOP FROM M6RK"));
        for (; !rs.eof(); rs.moveNext()) r << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(u'|');
        return r;
    };
    EXPECT_EQ(filas(), QStringList{QStringLiteral("A20000001|12345678Z|0|2011|12.5")});

    // Loaded again: the amounts are computed, the stored fields read over them.
    auto dec = vb::Collection::create();
    // True tells that a stored row was found. Without one the amounts are still computed but the
    // answer is False, as the test of the payee without identifier shows.
    EXPECT_TRUE(m6rk.booBAS_MEM(dec, grupo.Sub(QStringLiteral("RETENEDOR")), grupo.Sub(QStringLiteral("PERCEPTOR")), 2011));
    EXPECT_EQ(Rellenos(*dec), (Campos{"M6RK_RI_1=1000", "M6RK_RAI_1=1000", "M6RK_RET_1=150", "M6RK_COOP=12.5"}));

    // The same certificate once more as new: message CLS 8, nothing changes.
    Poner(M6RK(grupo), "DEC_6RK", "M6RK_COOP", eur("99.00"));
    EXPECT_FALSE(m6rk.booMEM_BAS(grupo, true, QStringLiteral("C")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
    EXPECT_EQ(sink.last().text, QStringLiteral("Ya existe un certificado de ese perceptor para ese ejercicio."));
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("A20000001|12345678Z|0|2011|12.5")});

    // An update changes the row.
    sink.clear();
    // The amount of 99.00 that the refused insert left in memory is now written, over the same
    // key.
    EXPECT_TRUE(m6rk.booMEM_BAS(grupo, false, QStringLiteral("E")));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("A20000001|12345678Z|0|2011|99")});
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// Saving must refuse to run when the mappings give more than one statement. Neither the insert nor
// the update may write part of the certificate, and no box is shown.
TEST_F(CertificadoTest, SaveNeedsExactlyOneStatement) {
    // The certificate's connection mapping a second table gives two statements.
    const QString reglas = dir.filePath(QStringLiteral("programa/TDQ73R11.MDB"));
    g.goBDLectura->CerrarBD();
    {
        auto db = jet::Database::open(reglas);
        db->execute(QStringLiteral("INSERT INTO INTERFACES_BAS (CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS)"
                                   " VALUES ('DATOS_M6RK', 'M6RK_BIS', 'EJERCICIO', 'S', 'DEC_6RK', 'EJERCICIO', 'NUM')"));
        // Closed before the file is opened again for reading, so that the new mapping row is there
        // to be read.
        db->close();
    }
    storage::clsInterfazAlmacDAO36 lectura;
    ASSERT_TRUE(lectura.booConectar(reglas, false, true));
    // The mappings are loaded into a new object, which takes the place of the one filled before
    // the extra table was added.
    g.goGestorConexSQL = std::make_shared<storage::clsGestorConexSQL>();
    ASSERT_TRUE(g.goGestorConexSQL->booCargarConexiones(lectura));

    Retenedor(kRet);
    Registro(kRet, kPer, k0, 1, {0, "A", 0, "10.00"});
    model::ClsM6RK m6rk(g);
    vb::Collection grupo;
    // Gathering the amounts is not affected by the second table; it is the saving that fails.
    ASSERT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, kPer, k0, 1, 2011, grupo));
    EXPECT_FALSE(m6rk.booMEM_BAS(grupo, true, QStringLiteral("C")));
    EXPECT_FALSE(m6rk.booMEM_BAS(grupo, false, QStringLiteral("C")));
    auto rs = Usuario().openRecordset(QStringLiteral("SELECT COUNT(*) FROM M6RK"));
    EXPECT_EQ(rs.text(0), QStringLiteral("0"));
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// A payee with no NIF is stored under an internal one. In memory NIF stays empty and NIF_INTERNO
// carries the key, and the searches, the stored row and a second loading have to work with the
// internal value.
TEST_F(CertificadoTest, PayeeWithoutTaxIdentifier) {
    const QString interno = QStringLiteral("~~0000007");
    Retenedor(kRet);
    Registro(kRet, interno, QStringLiteral("1"), 7, {0, "A", 0, "700.00", "70.00"}, QStringLiteral("MENOR SIN NIF"));
    Registro(kRet, interno, QStringLiteral("1"), 8, {2008, "A", 0, "80.00", "", "", "", "", "", "8.00"},
             QStringLiteral("MENOR SIN NIF"));
    model::ClsM6RK m6rk(g);
    vb::Collection anos;
    ASSERT_TRUE(m6rk.booObtenerEjerciciosII(kRet, interno, QStringLiteral("1"), anos));
    // The 2008 record has expenses of 8.00, so that year gets a certificate of its own.
    EXPECT_EQ(Claves(anos), (QStringList{QStringLiteral("K_2011"), QStringLiteral("K_2008")}));

    vb::Collection grupo;
    ASSERT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, interno, QStringLiteral("1"), 7, 2011, grupo));
    const vb::Collection& perceptor = *grupo.Sub(QStringLiteral("PERCEPTOR"));
    EXPECT_EQ(perceptor.Text(QStringLiteral("NIF")), QString());
    EXPECT_EQ(perceptor.Text(QStringLiteral("NIF_INTERNO")), interno);
    // 700 and not 780: the record of 2008 stays out of the 2011 certificate.
    EXPECT_EQ(Rellenos(M6RK(grupo)), (Campos{"M6RK_RI_1=700", "M6RK_RAI_1=700", "M6RK_RET_1=70"}));

    // Stored and found again under the internal NIF; the payee keeps its empty NIF.
    EXPECT_TRUE(m6rk.booMEM_BAS(grupo, true, QStringLiteral("C")));
    auto rs = Usuario().openRecordset(QStringLiteral("SELECT M6RK_PER_NIF FROM M6RK"));
    EXPECT_EQ(rs.text(0), interno);
    // Saving needs the internal NIF as key but must not leave it in the payee's own NIF.
    EXPECT_EQ(perceptor.Text(QStringLiteral("NIF")), QString());
    auto dec = vb::Collection::create();
    // The certificate of 2008 takes the record of 2008; it has no stored row.
    EXPECT_FALSE(m6rk.booBAS_MEM(dec, grupo.Sub(QStringLiteral("RETENEDOR")), grupo.Sub(QStringLiteral("PERCEPTOR")), 2008));
    EXPECT_EQ(Rellenos(*dec), (Campos{"M6RK_RI_1=80", "M6RK_RAI_1=80", "M6RK_COTIZ=8"}));
    EXPECT_TRUE(Cajas().isEmpty()) << Cajas().join(u'\n').toStdString();
}

// One m6rk object makes two certificates, and the first gathering breaks half way. The amounts
// already taken must reach neither that certificate nor the next.
TEST_F(CertificadoTest, AFailedGatheringLeavesNothingForTheNextCertificate) {
    Retenedor(kRet);
    Registro(kRet, kPer, k0, 1, {0, "A", 0, "1000.00", "100.00"});
    // A stored record code that does not fit a long breaks the gathering
    // after the first record was taken.
    Usuario().execute(QStringLiteral("INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, IMP_PERC_INT)"
                                     " VALUES (?, ?, '0', 99999999999, 'A', 5)"),
                      {kRet, kPer});
    Registro(kRet, kOtro, k0, 2, {0, "A", 0, "10.00", "1.00"});

    model::ClsM6RK m6rk(g);
    vb::Collection primero;
    // The call still answers True. The failure shows in the empty certificate, without the 1000.00
    // of the first record, and in the box.
    EXPECT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, kPer, k0, 1, 2011, primero));
    EXPECT_EQ(Rellenos(M6RK(primero)), Campos{});
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Funciones generales de colecciones booRecuperardatos6RK"));

    vb::Collection segundo;
    EXPECT_TRUE(m6rk.booCalcularDeclaraciones6RK(kRet, kOtro, k0, 2, 2011, segundo));
    // With amounts left over from the first payee this would give 1010 instead of 10.
    EXPECT_EQ(Rellenos(M6RK(segundo)), (Campos{"M6RK_RI_1=10", "M6RK_RAI_1=10", "M6RK_RET_1=1"}));
}

// A valid certificate leaves the property name as it was and shows nothing; an invalid one names
// the field at fault and shows one warning.
TEST_F(CertificadoTest, ValidationShowsTheFirstError) {
    model::ClsM6RK m6rk(g);
    auto dec = Nuevo("DEC_6RK");
    vb::Collection grupo = GrupoDe(u"DEC_6RK", dec);
    QString prop = QStringLiteral("sin cambio");
    EXPECT_TRUE(m6rk.booValidar(grupo, prop, QStringLiteral("C")));
    EXPECT_EQ(prop, QStringLiteral("sin cambio"));
    EXPECT_TRUE(Cajas().isEmpty());

    Poner(*dec, "DEC_6RK", "M6RK_RI_2", eur("100.00"));
    Poner(*dec, "DEC_6RK", "M6RK_RAI_2", eur("100.00"));
    // One cent more withheld than the 100.00 it is taken from, the smallest excess that an amount
    // in cents can have.
    Poner(*dec, "DEC_6RK", "M6RK_RET_2", eur("100.01"));
    EXPECT_FALSE(m6rk.booValidar(grupo, prop, QStringLiteral("C")));
    EXPECT_EQ(prop, QStringLiteral("M6RK_RET_2"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Valdriako Zenvora"));
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    // The certificate itself is left as it was.
    EXPECT_EQ(Rellenos(*dec), (Campos{"M6RK_RI_2=100", "M6RK_RAI_2=100", "M6RK_RET_2=100.01"}));
}

// booNUEVO empties the collection it is given before filling it, so a foreign entry is gone
// afterwards. The year starts as 2011 and no amount is filled.
TEST_F(CertificadoTest, NewCertificateHasTheDefinitionsDefaults) {
    model::ClsM6RK m6rk(g);
    vb::Collection dec;
    dec.Add(QStringLiteral("resto"), QStringLiteral("OTRA_COSA"));
    EXPECT_TRUE(m6rk.booNUEVO(dec));
    EXPECT_FALSE(dec.Contains(QStringLiteral("OTRA_COSA")));
    EXPECT_EQ(dec.Item(QStringLiteral("EJERCICIO")).asLong(), 2011);
    EXPECT_EQ(Rellenos(dec), Campos{});
}
