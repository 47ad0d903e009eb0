// The main program's rules and the print module's rules on the same returns:
// a return the main program accepts is filed without a rule's finding by the
// print module, and one it refuses is refused by the print module too. The
// data file is written by the main program's own data classes, with the
// presenter's records in front when the case has a presenter.
#include "Entorno.h"
#include "Principal.h"
#include "clsGestorProgreso.h"
#include "model/CargaGlobales.h"
#include "model/Globales.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "ui/MessageSink.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every code the print module's rules write.
const QSet<QString> kReglas{
    u"095"_s, u"834"_s, u"862"_s, u"012"_s, u"013"_s, u"014"_s, u"802"_s, u"810"_s, u"811"_s, u"832"_s, u"833"_s,
    u"934"_s, u"935"_s, u"936"_s, u"937"_s, u"938"_s, u"939"_s, u"942"_s, u"944"_s, u"995"_s, u"818"_s, u"827"_s,
    u"829"_s, u"831"_s, u"926"_s, u"945"_s, u"946"_s, u"999"_s, u"835"_s, u"836"_s, u"927"_s, u"947"_s, u"948"_s,
    u"950"_s, u"951"_s, u"952"_s, u"953"_s, u"954"_s, u"955"_s, u"956"_s, u"957"_s, u"958"_s, u"959"_s, u"960"_s,
    u"962"_s, u"963"_s, u"964"_s, u"965"_s, u"966"_s, u"967"_s, u"968"_s, u"969"_s, u"970"_s, u"971"_s, u"972"_s,
    u"973"_s, u"837"_s, u"838"_s, u"839"_s, u"841"_s, u"847"_s};

struct Caso {
    const char* nombre;
    std::vector<std::pair<const char*, vb::Variant>> perceptor;    // changes to a good payee
    bool aceptada = false;                                          // the main program's verdict
    bool conPresentador = false;                                    // a presenter files the return
    std::vector<std::pair<const char*, vb::Variant>> presentador{};  // changes to a good presenter
    const char* hallazgo = nullptr;  // a code the print module must find, if any
    const char* propiedad = nullptr;  // the property the main program must name, if any
    std::vector<std::pair<const char*, vb::Variant>> retenedor{};  // changes to a good withholder
};

// Each case in both languages of the programs: the main program validates
// in it and the print module runs in it.
class Acuerdo : public ::testing::TestWithParam<std::tuple<Caso, const char*>> {
protected:
    const Caso& caso() const { return std::get<0>(GetParam()); }
    QString idioma() const { return QString::fromLatin1(std::get<1>(GetParam())); }
    void SetUp() override {
        bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, inst.raiz());
        g.strCarpetaTrabajo = inst.raiz();
        ui::ScopedSink scoped(sink);
        ASSERT_TRUE(model::booCargarGlobales(g, QStringLiteral(TDQ_DIST_DIR), bd)) << sink.summary().join(u'\n').toStdString();
    }
    void TearDown() override {
        if (g.goBDEscritura) g.goBDEscritura->CerrarBD();
    }
    vb::CollectionRef objeto(const QString& tipo, const std::vector<std::pair<const char*, vb::Variant>>& valores) {
        auto o = vb::Collection::create();
        EXPECT_TRUE(g.goGestorObjetos->booCrearObjeto(tipo, *o));
        for (const auto& [p, v] : valores)
            EXPECT_TRUE(g.goGestorObjetos->AsignarValor(tipo, QString::fromLatin1(p), v, *o)) << p;
        return o;
    }
    static vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> objetos) {
        vb::Collection c;
        for (const auto& [k, o] : objetos) c.Add(vb::Variant(o), k);
        return c;
    }
    pmtest::Instalacion inst;
    QString bd;
    model::Globales g;
    ui::RecordingSink sink;
};

TEST_P(Acuerdo, BothRuleSetsAgree) {
    ui::ScopedSink scoped(sink);
    std::vector<std::pair<const char*, vb::Variant>> datosRet{{"NIF", u"B12345674"_s},
                                                              {"NOMBRE", u"TALLERES UNIDOS SL"_s},
                                                              {"TIPO_CONTACTO", u"P"_s},
                                                              {"NOM_CONTACTO", u"ANA PEREZ"_s},
                                                              {"TEL_CONTACTO", u"943000000"_s}};
    for (const auto& c : caso().retenedor) datosRet.push_back(c);
    auto ret = objeto(u"RETENEDOR"_s, datosRet);
    std::vector<std::pair<const char*, vb::Variant>> valores{{"NIF", u"12345678Z"_s},
                                                             {"NOMBRE", u"GARCIA LOPEZ JUAN"_s},
                                                             {"PROVINCIA", u"GIPUZKOA"_s},
                                                             {"PROVINCIA_COD", u"20"_s},
                                                             {"CLAVE_PER", u"G"_s},
                                                             {"SUBCLAVE", qint32(1)},
                                                             {"IMP_PERC_INT", vb::Currency::parse(u"1000"_s)},
                                                             {"RETEN_PRACT", vb::Currency::parse(u"150"_s)}};
    for (const auto& c : caso().perceptor) valores.push_back(c);
    auto per = objeto(u"PERCEPTOR"_s, valores);
    auto dec = objeto(u"DEC_Q73"_s, {});
    // What the filing run does to a payee between its rules and its record:
    // a negative payment is written as its sign and its size, and an accrual
    // in the return's own year as none.
    const auto comoEnLaPresentacion = [&](vb::Collection& p) {
        for (const auto& [importe, signo] : {std::pair{u"IMP_PERC_INT"_s, u"SIGNO_PERC_INT"_s},
                                             std::pair{u"VAL_PERC_ESP"_s, u"SIGNO_PERC_ESP"_s}}) {
            vb::Currency c;
            g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, importe, c, p);
            g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, importe, c.isNegative() ? -c : c, p);
            g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, signo, c.isNegative() ? u"N"_s : QString(), p);
        }
        qint32 ejercicio = 0;
        g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"EJ_DEVENGO"_s, ejercicio, p);
        if (ejercicio == 2011) g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"EJ_DEVENGO"_s, qint32(0), p);
    };
    // The return of a withholder: its records and the payee's. As the
    // filing run does, the withholder's province code is the first two
    // characters of its postal code.
    const auto declaracion = [&](const vb::CollectionRef& retenedor, const QString& nif, vb::Collection& registros) {
        QString cp;
        g.goGestorObjetos->RecuperarValor(u"RETENEDOR"_s, u"CP"_s, cp, *retenedor);
        g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"PROVINCIA_COD"_s, cp.left(2), *retenedor);
        auto otros = objeto(u"OTROS"_s, {{"REF_1", nif},
                                          {"TOT_PER", qint32(1)},
                                          {"IMP_TOT_PER_IMPORTE", vb::Currency::parse(u"1000"_s)},
                                          {"IMP_TOT_RET_ING_CUENTA", vb::Currency::parse(u"150"_s)},
                                          {"FIRMA_LOC", u"DONOSTIA"_s},
                                          {"FIRMA_DIA", u"15"_s},
                                          {"FIRMA_MES", u"ENERO"_s},
                                          {"FIRMA_ANO", u"2012"_s}});
        return model::clsRetenedor(g).booObtenerRegistros(*retenedor, *dec, *otros, registros) &&
               model::clsPerceptor(g).booObtenerRegistroPerceptor(*retenedor, *per, *otros, registros);
    };
    // The main program's verdict.
    QString prop;
    vb::Collection grpRet = grupo({{u"RETENEDOR"_s, ret}});
    QString propRet;
    const bool retOk = model::clsRetenedor(g).booValidar(grpRet, propRet, idioma());
    vb::Collection grpPer = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
    bool principal = model::clsPerceptor(g).booValidar(grpPer, prop, idioma());
    if (!retOk) {
        principal = false;
        prop = propRet;
    }
    vb::Collection registros;
    QStringList hallazgos;  // what the filing finds: the print module's codes, or a record not written
    const int cajas = sink.count();
    if (caso().conPresentador) {
        std::vector<std::pair<const char*, vb::Variant>> datos{{"NIF", u"87654321X"_s},
                                                               {"NOMBRE", u"PEREZ PEREZ ANA"_s},
                                                               {"CP", u"20001"_s},
                                                               {"PROVINCIA", u"GIPUZKOA"_s},
                                                               {"PROVINCIA_COD", u"20"_s},
                                                               {"TIPO_CONTACTO", u"P"_s},
                                                               {"NOM_CONTACTO", u"PEREZ PEREZ ANA"_s},
                                                               {"TEL_CONTACTO", u"943000000"_s}};
        for (const auto& c : caso().presentador) datos.push_back(c);
        auto pre = objeto(u"PRESENTADOR"_s, datos);
        vb::Collection grpPre = grupo({{u"PRESENTADOR"_s, pre}});
        QString propPre;
        if (!model::clsPresentador(g).booValidar(grpPre, propPre, idioma())) {
            principal = false;
            prop = propPre;
        }
        auto otrosPre = objeto(u"OTROS"_s, {{"REF_6", u"87654321X"_s},
                                             {"TOT_RETENEDORES", qint32(2)},
                                             {"TOT_PERCEPTORES", qint32(2)},
                                             {"FIRMA_LOC", u"DONOSTIA"_s},
                                             {"FIRMA_DIA", u"15"_s},
                                             {"FIRMA_MES", u"ENERO"_s},
                                             {"FIRMA_ANO", u"2012"_s}});
        if (!model::clsPresentador(g).booObtenerRegistros(*pre, *otrosPre, registros)) hallazgos << u"formato"_s;
    }
    EXPECT_EQ(principal, caso().aceptada) << prop.toStdString();
    // The data file as the main program writes it, and the print module's
    // verdict. A payee whose record cannot be written is one the filing run
    // stops on (its box shown): the filing refuses it as surely.
    comoEnLaPresentacion(*per);
    if (hallazgos.isEmpty() && !declaracion(ret, u"B12345674"_s, registros)) {
        EXPECT_GT(sink.count(), cajas) << "a record not written says why";
        hallazgos << u"formato"_s;
    }
    if (caso().conPresentador) {
        // A presenter files two returns at least: a second withholder with the same payee.
        auto otro = objeto(u"RETENEDOR"_s, {{"NIF", u"B76543214"_s},
                                            {"NOMBRE", u"TALLERES OTROS SL"_s},
                                            {"TIPO_CONTACTO", u"P"_s},
                                            {"NOM_CONTACTO", u"ANA PEREZ"_s},
                                            {"TEL_CONTACTO", u"943000000"_s}});
        if (hallazgos.isEmpty()) {
            ASSERT_TRUE(declaracion(otro, u"B76543214"_s, registros));
        }
    }
    if (hallazgos.isEmpty()) {
        QStringList lineas;
        for (int i = 1; i <= registros.Count(); ++i) lineas << registros.Text(i);
        inst.escribirDatos(lineas);
        inst.escribirParametros({{u"IDIOMA"_s, idioma()}});
        auto progreso =
            std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
        printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (kReglas.contains(l.codigo) && (l.tipo == u"GRV"_s)) hallazgos << l.codigo;
    }
    EXPECT_EQ(principal, hallazgos.isEmpty()) << caso().nombre << ' ' << idioma().toStdString() << ": main " << principal << ", print module "
                                              << hallazgos.join(u' ').toStdString() << " (" << prop.toStdString()
                                              << ')';
    if (caso().hallazgo) {
        EXPECT_TRUE(hallazgos.contains(QString::fromLatin1(caso().hallazgo))) << hallazgos.join(u' ').toStdString();
    }
    if (caso().propiedad) {
        EXPECT_EQ(prop, QString::fromLatin1(caso().propiedad));
    }
}

// One definition of how large an amount may be: the capacity of its field in
// the data file. The print module's object definitions (whose length sets
// its amount caps) and the main program's (whose length sets what its forms
// and records take) give every amount of the data file as many digits as
// its field holds.
TEST(Capacidades, EveryAmountHasTheDigitsOfItsRecordField) {
    auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    ASSERT_TRUE(db);
    jet::Recordset campos = db->openRecordset(
        u"SELECT F.TIPO_REG, F.NOMBRE, F.TIPO_DATO, F.LONGITUD, F.CONTADOR, M.NUM FROM MI_FORMATO_ENTRADA F "
        "INNER JOIN MI_OBJETOS M ON M.OBJETO = F.OBJETO AND M.CAMPO = F.PROPIEDAD "
        "WHERE F.TIPO_REG IN ('0', '6', '1', '8', '2') AND M.TIPO_DATO = 'IMPORTE'"_s);
    int importes = 0;
    for (; !campos.eof(); campos.moveNext(), ++importes) {
        const QString campo = campos.text(0) + u'.' + campos.text(1);
        const qint32 cifras = qint32(campos.text(3).toLong()) - (campos.text(2).endsWith(u"+-"_s) ? 1 : 0);
        EXPECT_EQ(qint32(campos.text(5).toLong()), cifras) << "print module, " << campo.toStdString();
        jet::Recordset principal = db->openRecordset(
            u"SELECT OBJETO, CAMPO, NUM FROM OBJETOS WHERE CONTADOR = ? AND TIPO_DATO = 'IMPORTE'"_s,
            {vb::Variant(qint32(campos.text(4).toLong()))});
        ASSERT_FALSE(principal.eof()) << "main program, " << campo.toStdString();
        for (; !principal.eof(); principal.moveNext())
            EXPECT_EQ(qint32(principal.text(2).toLong()), cifras)
                << "main program, " << campo.toStdString() << " from " << principal.text(0).toStdString()
                << '.' << principal.text(1).toStdString();
    }
    // The declared totals, the monthly amounts and the payee's eight amounts.
    EXPECT_EQ(importes, 2 + 13 + 8);
}

INSTANTIATE_TEST_SUITE_P(
    Devoluciones, Acuerdo,
    ::testing::Combine(::testing::Values(Caso{"Good", {}, true}, Caso{"BadPayeeNif", {{"NIF", u"12345678A"_s}}},
                      Caso{"WithheldAllIncome", {{"RETEN_PRACT", vb::Currency::parse(u"1000"_s)}}},
                      // The largest amount the main program accepts.
                      Caso{"LargestAmount", {{"IMP_PERC_INT", vb::Currency::parse(u"10000000000"_s)}}, true},
                      Caso{"PayeeIsTheWithholder", {{"NIF", u"B12345674"_s}, {"NOMBRE", u"TALLERES UNIDOS SL"_s}}},
                      Caso{"AccrualYearTooOld", {{"EJ_DEVENGO", qint32(1999)}}},
                      Caso{"UnknownProvinceCode", {{"PROVINCIA_COD", u"60"_s}}},
                      Caso{"ProvinceCodeWithoutLeadingZero", {{"PROVINCIA_COD", u"1"_s}}, true},
                      // A payee's province left out on the form, or a code 0
                      // that names no province (as an import brings it).
                      Caso{"PayeeWithoutProvince", {{"PROVINCIA", u""_s}, {"PROVINCIA_COD", u""_s}}, false, false, {}, "829", "PROVINCIA"},
                      Caso{"PayeeProvinceCodeZero", {{"PROVINCIA", u""_s}, {"PROVINCIA_COD", u"00"_s}}, false, false, {}, "829", "PROVINCIA"},
                      Caso{"GoodWithPresenter", {}, true, true},
                      Caso{"PresenterWithoutProvince", {}, false, true, {{"PROVINCIA", u""_s}, {"PROVINCIA_COD", u""_s}}, "831", "PROVINCIA"},
                      Caso{"PresenterProvinceCodeZero", {}, false, true, {{"PROVINCIA", u""_s}, {"PROVINCIA_COD", u"00"_s}}, "831", "PROVINCIA"},
                      Caso{"PresenterUnknownProvinceCode", {}, false, true, {{"PROVINCIA_COD", u"60"_s}}, "831", "PROVINCIA_COD"}),
                       ::testing::Values("C", "E")));

// Where the two once judged apart: what the main program accepts the filing
// takes, and what the filing refuses (or cannot write) the main program
// refuses, naming the field.
const vb::Variant kSinNif{QString()};
INSTANTIATE_TEST_SUITE_P(
    Acuerdos, Acuerdo,
    ::testing::Combine(::testing::Values(
        // Disability grades of keys C and M, as of A and B.
        Caso{"DisabilityWithKeyM", {{"CLAVE_PER", u"M"_s}, {"SUBCLAVE", qint32(0)}, {"DISCAPACIDAD", u"2"_s},
                                    {"MARCAGASTOS", u"S"_s}}, true},
        // A minor without an identifier, known by the representative's.
        Caso{"MinorKnownByTheRepresentative", {{"NIF", kSinNif}, {"NIF_REP", u"12345678Z"_s}}, true},
        Caso{"MinorRepresentedByTheWithholder", {{"NIF", kSinNif}, {"NIF_REP", u"B12345674"_s}}, false, false, {},
             "995", "NIF_REP"},
        Caso{"MinorWithAOneWordName", {{"NIF", kSinNif}, {"NIF_REP", u"12345678Z"_s}, {"NOMBRE", u"JUAN"_s}}, false,
             false, {}, "012", "NOMBRE"},
        Caso{"NameWithALoneComma", {{"NOMBRE", u"GARCIA , JUAN"_s}}, false, false, {}, "012", "NOMBRE"},
        Caso{"NoIdentifierAtAll", {{"NIF", kSinNif}, {"NIF_REP", kSinNif}}, false, false, {}, "942", "NIF"},
        Caso{"RepresentativeOfNoOne", {{"NIF_REP", u"X0000000T"_s}}, false, false, {}, "938", "NIF_REP"},
        // Payments on account of either sign: none passed on above the one made.
        Caso{"NegativePaymentOnAccount", {{"ING_CUEN_EFEC", vb::Currency::parse(u"-10"_s)}}, false, false, {}, "965",
             "ING_CUEN_REP"},
        Caso{"PassedOnAboveANegativeOne", {{"ING_CUEN_EFEC", vb::Currency::parse(u"-20"_s)},
                                           {"ING_CUEN_REP", vb::Currency::parse(u"-10"_s)}}, false, false, {}, "965",
             "ING_CUEN_REP"},
        Caso{"PassedOnBelowANegativeOne", {{"ING_CUEN_EFEC", vb::Currency::parse(u"-10"_s)},
                                           {"ING_CUEN_REP", vb::Currency::parse(u"-20"_s)}}, true},
        // Negative amounts as far as their fields hold them.
        Caso{"NegativeWithholdingInItsField", {{"RETEN_PRACT", vb::Currency::parse(u"-20000000000"_s)}}, true},
        Caso{"NegativeWithholdingBeyondItsField", {{"RETEN_PRACT", vb::Currency::parse(u"-200000000000"_s)}}, false,
             false, {}, "formato", "RETEN_PRACT"},
        Caso{"NegativePaymentsOnAccountBeyondTheirField",
             {{"ING_CUEN_EFEC", vb::Currency::parse(u"-200000000000"_s)},
              {"ING_CUEN_REP", vb::Currency::parse(u"-300000000000"_s)}}, false, false, {}, "formato"},
        // Social-security expenses of either sign need a positive total.
        Caso{"NegativeExpensesWithAPositiveTotal", {{"GAS_SEG_SOC", vb::Currency::parse(u"-10"_s)}}, true},
        Caso{"NegativeExpensesWithoutAPositiveTotal",
             {{"CLAVE_PER", u"A"_s}, {"SUBCLAVE", qint32(0)}, {"EJ_DEVENGO", qint32(2010)},
              {"IMP_PERC_INT", vb::Currency::parse(u"-100"_s)}, {"RETEN_PRACT", vb::Currency()},
              {"GAS_SEG_SOC", vb::Currency::parse(u"-10"_s)}}, false, false, {}, "972", "GAS_SEG_SOC"},
        Caso{"NegativeDescendants", {{"CLAVE_PER", u"A"_s}, {"SUBCLAVE", qint32(0)}, {"MARCAGASTOS", u"S"_s},
                                     {"TOTAL_DESCEND", qint32(-1)}}, false, false, {}, "formato", "TOTAL_DESCEND"},
        // A province code is a listed province's number.
        Caso{"ProvinceCodeOfLetters", {{"PROVINCIA_COD", u"AB"_s}}, false, false, {}, "formato", "PROVINCIA_COD"},
        Caso{"ProvinceCodeWithALetter", {{"PROVINCIA_COD", u"2A"_s}}, false, false, {}, "formato", "PROVINCIA_COD"},
        Caso{"ProvinceCodeWithASign", {{"PROVINCIA_COD", u"+2"_s}}, false, false, {}, "formato", "PROVINCIA_COD"},
        Caso{"ProvinceCodeZeroWithAName", {{"PROVINCIA_COD", u"0"_s}}, false, false, {}, "829", "PROVINCIA_COD"},
        Caso{"ProvinceCodeOfThreeDigits", {{"PROVINCIA_COD", u"020"_s}}, true},
        Caso{"PresenterProvinceCodeZeroWithAName", {}, false, true, {{"PROVINCIA_COD", u"0"_s}}, "831",
             "PROVINCIA_COD"},
        Caso{"PresenterProvinceCodeOfLetters", {}, false, true, {{"PROVINCIA_COD", u"AB"_s}}, "formato",
             "PROVINCIA_COD"},
        // Postal codes and street numbers as the data file holds them.
        Caso{"PresenterPostalCodeOfSixDigits", {}, false, true, {{"CP", u"200011"_s}}, "formato", "CP"},
        Caso{"PresenterNegativeStreetNumber", {}, false, true,
             {{"SIGLAS", u"CL"_s}, {"VIA", u"MAYOR"_s}, {"NUMERO", qint32(-5)}}, "formato", "NUMERO"},
        Caso{"WithholderPostalCodeWithALetter", {}, false, false, {}, "formato", "CP", {{"CP", u"2000A"_s}}},
        Caso{"WithholderPostalCodeOfSixDigits", {}, false, false, {}, "formato", "CP", {{"CP", u"200011"_s}}},
        Caso{"WithholderPostalCode", {}, true, false, {}, nullptr, nullptr, {{"CP", u"20001"_s}}},
        Caso{"WithholderNegativeStreetNumber", {}, false, false, {}, "formato", "NUMERO", {{"NUMERO", qint32(-5)}}}),
                       ::testing::Values("C", "E")));

}  // namespace
