// Rules that depend on the object definitions (field lengths, data types,
// negatives admitted, fields the manager cannot deliver), run against small
// definition tables of their own. The error list keeps the shipped
// definitions, so the fields used are real fields of their kinds.
#include "Entorno.h"

#include <QTemporaryDir>

using namespace rulestest;

namespace {

struct Fila {
    const char* objeto;
    const char* campo;
    const char* num;
    const char* tipo;       // memory type
    const char* tipoDato;   // data type
    const char* admiteNeg;  // "S" or "N"
};

class DefinicionesPropias : public ReglasTest {
protected:
    // Loads a manager from the given rows and hands it to the rule library.
    void definir(std::initializer_list<Fila> filas) {
        ASSERT_TRUE(dir.isValid());
        auto db = jet::Database::create(dir.filePath(QStringLiteral("objetos%1.db").arg(++n)));
        db->execute(QStringLiteral(
            "CREATE TABLE OBJETOS (OBJETO TEXT, CAMPO TEXT, ORDEN INTEGER, NUM TEXT, LON_EXT TEXT, LON_SAL TEXT, "
            "CONTADOR INTEGER, CONTADOR_ALTERNATIVO INTEGER, TIPO TEXT, TIPO_DATO TEXT, TIPO_EXT TEXT, TIPO_SAL TEXT, "
            "MODALIDAD TEXT, TAG TEXT, OBLIGATORIO TEXT, ADMITE_NEG TEXT, DES_CAS TEXT, DES_EUS TEXT, VAL_DEF TEXT, "
            "PARTIDA TEXT, SUBPARTIDA TEXT, DECIMALES TEXT, VAR_XML TEXT)"));
        int orden = 0;
        for (const Fila& f : filas)
            db->execute(QStringLiteral("INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN, NUM, CONTADOR, CONTADOR_ALTERNATIVO, "
                                       "TIPO, TIPO_DATO, OBLIGATORIO, ADMITE_NEG, DES_CAS, DES_EUS) "
                                       "VALUES (?, ?, ?, ?, 0, 0, ?, ?, 'N', ?, ?, ?)"),
                        {vb::Variant(QString::fromLatin1(f.objeto)), vb::Variant(QString::fromLatin1(f.campo)),
                         vb::Variant(qint32(++orden)), vb::Variant(QString::fromLatin1(f.num)),
                         vb::Variant(QString::fromLatin1(f.tipo)), vb::Variant(QString::fromLatin1(f.tipoDato)),
                         vb::Variant(QString::fromLatin1(f.admiteNeg)), vb::Variant(QString::fromLatin1(f.campo)),
                         vb::Variant(QString::fromLatin1(f.campo))});
        gestor = std::make_shared<objects::clsgestorObjetos>();
        ASSERT_TRUE(gestor->booCargarGestorObjetos(*db, QStringLiteral("OBJETOS")));
        ASSERT_TRUE(val.booInicializar(gestor, listas(), QStringLiteral("PRESENTADOR"), QStringLiteral("RETENEDOR"),
                                       QStringLiteral("DEC_Q73"), QStringLiteral("PERCEPTOR"), QStringLiteral("DEC_6RK"),
                                       QStringLiteral("OTROS"), QStringLiteral("Titulo")));
    }
    vb::Collection objeto(const char* tipo, std::initializer_list<std::pair<const char*, vb::Variant>> valores) {
        vb::Collection o;
        EXPECT_TRUE(gestor->booCrearObjeto(QString::fromLatin1(tipo), o));
        for (const auto& [campo, v] : valores)
            EXPECT_TRUE(gestor->AsignarValor(QString::fromLatin1(tipo), QString::fromLatin1(campo), v, o)) << campo;
        return o;
    }

    QTemporaryDir dir;
    int n = 0;
    std::shared_ptr<objects::clsgestorObjetos> gestor;
};

}  // namespace

TEST_F(DefinicionesPropias, ComputedTotalBoundFollowsTheFieldLength) {
    // The bound is n - 2 nines and ".99"; under 3 digits only the cents are
    // left, and a bound beyond the range of an amount refuses nothing.
    struct {
        const char* num;
        const char* importe;
        bool excede;
    } casos[] = {
        {"2", "0.99", false},
        {"2", "1", true},
        {"1", "1", true},
        {"16", "99999999999999.99", false},
        {"16", "100000000000000", true},
        {"17", "922337203685477.5807", false},
        {"25", "922337203685477.5807", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.num) + " " + c.importe);
        definir({{"OTROS", "IMP_TOT_PER_IMPORTE", c.num, "CUR", "IMPORTE", "N"},
                 {"OTROS", "IMP_TOT_RET_ING_CUENTA", "13", "CUR", "IMPORTE", "S"}});
        lista = Gestores::get().errores->objCrearListaErrores();
        vb::Collection o = objeto("OTROS", {{"IMP_TOT_PER_IMPORTE", eur(c.importe)}});
        EXPECT_EQ(val.booValidarTotCalculados(o, QStringLiteral("C"), *lista), !c.excede);
        EXPECT_EQ(errores(), c.excede ? Codigos{"68 OTROS.IMP_TOT_PER_IMPORTE"} : Codigos{});
    }
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

TEST_F(DefinicionesPropias, OnlyPositiveOnlyAmountsMustNotBeNegative) {
    // Negative everywhere: a plain amount, a positive amount that admits
    // negatives, then two that do not; only the first of those is reported.
    definir({{"DEC_6RK", "M6RK_RI_1", "13", "CUR", "IMPORTE", "N"},
             {"DEC_6RK", "M6RK_CNI_1", "13", "CUR", "IMPORTE+", "S"},
             {"DEC_6RK", "M6RK_RAI_1", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_RET_1", "13", "CUR", " IMPORTE+ ", "N"}});
    vb::Collection m = objeto("DEC_6RK", {{"M6RK_RI_1", eur("-1")},
                                          {"M6RK_CNI_1", eur("-1")},
                                          {"M6RK_RAI_1", eur("-1")},
                                          {"M6RK_RET_1", eur("-1")}});
    EXPECT_FALSE(val.booValidarM6RK(m, QStringLiteral("C"), *lista));
    EXPECT_EQ(errores(), Codigos{"100 DEC_6RK.M6RK_RAI_1"});

    lista = Gestores::get().errores->objCrearListaErrores();
    m = objeto("DEC_6RK", {{"M6RK_RI_1", eur("-1")}, {"M6RK_CNI_1", eur("-1")}});
    // A plain amount and one that admits negatives are not refused for their sign.
    EXPECT_TRUE(val.booValidarM6RK(m, QStringLiteral("C"), *lista));
    EXPECT_EQ(errores(), Codigos{});
}

TEST_F(DefinicionesPropias, AnUndeliveredCertificateFieldKeepsThePreviousGroupsValue) {
    // M6RK_RI_2 and the whole third group are not defined: their variables keep
    // the first group's gross amount, against which group 2's and group 3's
    // amounts not included are judged.
    definir({{"DEC_6RK", "M6RK_RI_1", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_CNI_1", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_RAI_1", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_RET_1", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_CNI_2", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_RAI_2", "13", "CUR", "IMPORTE+", "N"},
             {"DEC_6RK", "M6RK_RET_2", "13", "CUR", "IMPORTE+", "N"}});
    vb::Collection m = objeto("DEC_6RK", {{"M6RK_RI_1", eur("100")},
                                          {"M6RK_CNI_1", eur("50")},
                                          {"M6RK_RAI_1", eur("50")},
                                          {"M6RK_CNI_2", eur("100.01")}});
    EXPECT_FALSE(val.booValidarM6RK(m, QStringLiteral("C"), *lista));
    EXPECT_EQ(errores(), (Codigos{"27 DEC_6RK.M6RK_CNI_2", "27 DEC_6RK.M6RK_CNI_3"}));
    // The manager reported each field it could not deliver.
    EXPECT_FALSE(cajas().isEmpty());
}
