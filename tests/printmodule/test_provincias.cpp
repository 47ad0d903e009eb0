// A return entered in one language and filed in the other: the presenter and
// the payee saved through the main program's data classes with a province
// name of the language of their day, read back, accepted by the main
// program's rules in the other language and filed by the print module in that
// language without a finding, also under a Spanish name that the list
// writes under the official one. A name in neither list is refused by the
// main program on its province.
#include "Entorno.h"
#include "LecturaFicheroErrores.h"
#include "Principal.h"
#include "clsGestorProgreso.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/CargaGlobales.h"
#include "model/Globales.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "ui/MessageSink.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table at the end of the file. The province under test goes either to the payee or
// to the presenter, and the other one gets a fixed valid province.
struct Caso {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* nombre;
    const char* quien;  // "PERCEPTOR" or "PRESENTADOR": whose province
    // The code is also the start of the presenter's postcode: "01" gives CP "01001".
    QString provincia, codigo;
    // Both are "C" or "E". The first goes to the booMEM_BAS calls, the second to booValidar and to
    // the print module's IDIOMA parameter.
    QString guardado, presentado;  // the languages of the save and of the filing
    // When false, the rules must stop on PROVINCIA and the test ends before the print module runs.
    bool aceptada;
};

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// googletest builds a new fixture for each row, so no saved presenter, withholder or payee passes
// from one case to the next.
class Provincias : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        // The saves go to a copy inside this case's own folder, so the distributed database stays
        // as it was.
        bd = testsupport::copyDist(u"TDQ73W11.MDB"_s, inst.raiz());
        g.strCarpetaTrabajo = inst.raiz();
        ui::ScopedSink scoped(sink);
        ASSERT_TRUE(model::booCargarGlobales(g, QStringLiteral(TDQ_DIST_DIR), bd)) << sink.summary().join(u'\n').toStdString();
        // The page backgrounds of the built program folder, so that the forms print.
        ASSERT_TRUE(QFile::link(QStringLiteral(TDQ_DIST_DIR "/_WMF"), inst.raiz() + u"/_WMF"_s));
    }
    // googletest calls this even after a fatal failure in SetUp, when the write database may not
    // have been opened yet, hence the test of the pointer.
    void TearDown() override {
        if (g.goBDEscritura) g.goBDEscritura->CerrarBD();
    }
    // Checks with EXPECT because googletest's ASSERT macros return without a value and do not
    // compile in a method that returns one. A refused property is reported by its name and the
    // rest are still assigned.
    vb::CollectionRef objeto(const QString& tipo, std::initializer_list<std::pair<const char*, vb::Variant>> valores) {
        auto o = vb::Collection::create();
        EXPECT_TRUE(g.goGestorObjetos->booCrearObjeto(tipo, *o));
        for (const auto& [p, v] : valores)
            EXPECT_TRUE(g.goGestorObjetos->AsignarValor(tipo, QString::fromLatin1(p), v, *o)) << p;
        return o;
    }
    // The data classes receive their objects in one collection keyed by object type. A payee's
    // group carries its withholder as well.
    static vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> objetos) {
        vb::Collection c;
        for (const auto& [k, o] : objetos) c.Add(vb::Variant(o), k);
        return c;
    }
    // The run's own values for the records of a withholder or of the presenter.
    vb::CollectionRef otros(std::initializer_list<std::pair<const char*, vb::Variant>> valores) {
        // The month of signature is written in the language of the filing: URTARRILA for "E",
        // ENERO otherwise.
        auto o = objeto(u"OTROS"_s, {{"FIRMA_LOC", u"DONOSTIA"_s},
                                      {"FIRMA_DIA", u"15"_s},
                                      {"FIRMA_MES", GetParam().presentado == u"E" ? u"URTARRILA"_s : u"ENERO"_s},
                                      {"FIRMA_ANO", u"2012"_s}});
        // Assigned after the signature values, so a caller that names one of those replaces it.
        for (const auto& [p, v] : valores) g.goGestorObjetos->AsignarValor(u"OTROS"_s, QString::fromLatin1(p), v, *o);
        return o;
    }
    // Declared first and so destroyed last: the folder holding the database copy outlives the
    // globals that work on it.
    pmtest::Instalacion inst;
    QString bd;
    model::Globales g;
    ui::RecordingSink sink;
};

TEST_P(Provincias, EnteredInOneLanguageFiledInTheOther) {
    const Caso& c = GetParam();
    // Any value other than "PERCEPTOR" puts the province under test on the presenter.
    const bool delPerceptor = QLatin1String(c.quien) == u"PERCEPTOR";
    ui::ScopedSink scoped(sink);
    // Used for whichever of the two is not under test, so that a refusal can only come from the
    // province of the case.
    const QString otraProvincia = u"GIPUZKOA"_s, otroCodigo = u"20"_s;

    // Saved in the language of their day.
    auto pre = objeto(u"PRESENTADOR"_s, {{"COD_PRESENTADOR", u"PRESENTADOR"_s},
                                          {"NIF", u"87654321X"_s},
                                          {"NOMBRE", u"PEREZ PEREZ ANA"_s},
                                          {"CP", (delPerceptor ? otroCodigo : c.codigo) + u"001"_s},
                                          {"PROVINCIA", delPerceptor ? otraProvincia : c.provincia},
                                          {"PROVINCIA_COD", delPerceptor ? otroCodigo : c.codigo},
                                          {"TIPO_CONTACTO", u"P"_s},
                                          {"TEL_CONTACTO", u"943000000"_s}});
    model::clsPresentador(g).Calcular(*pre);
    vb::Collection gpre = grupo({{u"PRESENTADOR"_s, pre}});
    // Asserted for the refused cases too: "Atlantida" must be saved without complaint and is only
    // turned down later, by booValidar.
    ASSERT_TRUE(model::clsPresentador(g).booMEM_BAS(gpre, true, c.guardado, false)) << sink.summary().join(u'\n').toStdString();
    // Two returns, one payee each.
    const QStringList retenedores{u"B12345674"_s, u"B76543214"_s}, perceptores{u"12345678Z"_s, u"11111111H"_s};
    // Pairs by index: B12345674 pays 12345678Z and B76543214 pays 11111111H. The presenter's
    // totals of 2 and 2 below must follow any change here.
    for (int i = 0; i < 2; ++i) {
        const QString& nif = retenedores[i];
        auto ret = objeto(u"RETENEDOR"_s, {{"NIF", nif},
                                            {"NOMBRE", u"TALLERES UNIDOS SL"_s},
                                            {"TIPO_CONTACTO", u"P"_s},
                                            {"NOM_CONTACTO", u"ANA PEREZ"_s},
                                            {"TEL_CONTACTO", u"943000000"_s}});
        vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, c.guardado, false));
        // With one payee per return, the 1000 and 150 given here are also the return's totals,
        // repeated below as IMP_TOT_PER_IMPORTE and IMP_TOT_RET_ING_CUENTA.
        auto per = objeto(u"PERCEPTOR"_s, {{"NIF", perceptores[i]},
                                            {"NOMBRE", u"GARCIA LOPEZ JUAN"_s},
                                            {"PROVINCIA", delPerceptor ? c.provincia : otraProvincia},
                                            {"PROVINCIA_COD", delPerceptor ? c.codigo : otroCodigo},
                                            {"CLAVE_PER", u"G"_s},
                                            {"SUBCLAVE", qint32(1)},
                                            {"IMP_PERC_INT", vb::Currency::parse(u"1000"_s)},
                                            {"RETEN_PRACT", vb::Currency::parse(u"150"_s)}});
        model::clsPerceptor(g).Calcular(*per, *ret);
        vb::Collection gp = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gp, true, c.guardado, false, false))
            << sink.summary().join(u'\n').toStdString();
    }

    // Read back and judged by the main program in the filing's language.
    sink.clear();
    auto leidoPre = vb::Collection::create();
    ASSERT_TRUE(model::clsPresentador(g).booBAS_MEM(leidoPre));
    QString prop;
    vb::Collection vpre = grupo({{u"PRESENTADOR"_s, leidoPre}});
    // Starts with the presenter's verdict; a payee that fails in the loop below can only turn it
    // to false.
    bool principal = model::clsPresentador(g).booValidar(vpre, prop, c.presentado);
    // Gathers the records of the whole filing. The calls must keep this order, presenter first and
    // then each withholder followed by its payee, because the lines are written in the order of
    // the collection.
    vb::Collection registros;
    ASSERT_TRUE(model::clsPresentador(g).booObtenerRegistros(
        *leidoPre, *otros({{"REF_6", u"87654321X"_s}, {"TOT_RETENEDORES", qint32(2)}, {"TOT_PERCEPTORES", qint32(2)}}),
        registros));
    for (int i = 0; i < 2; ++i) {
        const QString& nif = retenedores[i];
        auto ret = vb::Collection::create();
        ASSERT_TRUE(model::clsRetenedor(g).booBAS_MEM(ret, nif));
        auto per = vb::Collection::create();
        // booBAS_MEM needs the payee's COD_PER, which the test did not choose, so it is looked up
        // by the pair of withholder and payee.
        auto cod = g.goBDEscritura->Dtb()->openRecordset(u"SELECT COD_PER FROM PERCEPTOR WHERE NIF_RET = ? AND NIF = ?"_s,
                                                          {vb::Variant(nif), vb::Variant(perceptores[i])});
        ASSERT_FALSE(cod.eof());
        ASSERT_TRUE(model::clsPerceptor(g).booBAS_MEM(per, ret, perceptores[i], u"0"_s, cod.text(0).toInt(), false));
        QString provincia;
        g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"PROVINCIA"_s, provincia, *per);
        // The name must come back as typed, not translated to the other language nor cut. "Santa
        // Cruz de Tenerife" and "Santa Cruz Tenerifekoa", 22 characters each, try the length.
        EXPECT_EQ(provincia, delPerceptor ? c.provincia : otraProvincia) << "kept whole";
        vb::Collection vper = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
        // A separate variable, copied to prop only on failure, so that a payee that passes cannot
        // disturb what the presenter's validation reported.
        QString propPer;
        if (!model::clsPerceptor(g).booValidar(vper, propPer, c.presentado)) {
            principal = false;
            prop = propPer;
        }
        auto dec = objeto(u"DEC_Q73"_s, {});
        auto o = otros({{"REF_1", nif},
                        {"TOT_PER", qint32(1)},
                        {"IMP_TOT_PER_IMPORTE", vb::Currency::parse(u"1000"_s)},
                        {"IMP_TOT_RET_ING_CUENTA", vb::Currency::parse(u"150"_s)}});
        // The records are built before the verdict is looked at, so this and the next call must
        // succeed in the refused cases as well.
        ASSERT_TRUE(model::clsRetenedor(g).booObtenerRegistros(*ret, *dec, *o, registros));
        ASSERT_TRUE(model::clsPerceptor(g).booObtenerRegistroPerceptor(*ret, *per, *o, registros));
    }
    EXPECT_EQ(principal, c.aceptada) << prop.toStdString() << sink.summary().join(u'\n').toStdString();
    // An accepted case needs prop still empty at the end; a refused one must name the province and
    // not some other property.
    EXPECT_EQ(prop, c.aceptada ? QString() : u"PROVINCIA"_s);
    if (!c.aceptada) return;

    // Filed by the print module in the filing's language.
    QStringList lineas;
    // These collections count from 1, as in Visual Basic, so the last index is Count() itself.
    for (int i = 1; i <= registros.Count(); ++i) lineas << registros.Text(i);
    inst.escribirDatos(lineas);
    inst.escribirParametros({{u"IDIOMA"_s, c.presentado}});
    auto progreso = std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
    const int estado = printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
    QStringList codigos;
    // Read before the checks so that a failure shows the code, type and text of each entry in the
    // error file.
    for (const auto& l : pmtest::leerErrores(inst.errores())) codigos << l.codigo + u' ' + l.tipo + u' ' + l.texto;
    EXPECT_EQ(estado, 0) << codigos.join(u'\n').toStdString();
    // The exit status alone is not enough: the error file must also be judged correct, and that
    // reading takes the rules database.
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    EXPECT_TRUE(printsupport::LeerFicheroErrores(inst.errores(), *reglas).booEjecucionCorrecta())
        << codigos.join(u'\n').toStdString();
}

// "Atlantida" goes with code 01, which the Álava and Araba rows show to be accepted, so in the
// refused cases only the name is wrong.
INSTANTIATE_TEST_SUITE_P(
    Idiomas, Provincias,
    ::testing::Values(
        Caso{"PayeeSpanishFiledInBasque", "PERCEPTOR", u"Álava"_s, u"01"_s, u"C"_s, u"E"_s, true},
        Caso{"PayeeBasqueFiledInSpanish", "PERCEPTOR", u"Araba"_s, u"01"_s, u"E"_s, u"C"_s, true},
        Caso{"PayeeLongestNameInSpanish", "PERCEPTOR", u"Santa Cruz de Tenerife"_s, u"38"_s, u"C"_s, u"C"_s, true},
        Caso{"PayeeLongestNameFiledInBasque", "PERCEPTOR", u"Santa Cruz de Tenerife"_s, u"38"_s, u"C"_s, u"E"_s, true},
        Caso{"PayeeLongestBasqueName", "PERCEPTOR", u"Santa Cruz Tenerifekoa"_s, u"38"_s, u"E"_s, u"E"_s, true},
        Caso{"PayeeSpanishNameTheListDoesNotWrite", "PERCEPTOR", u"Vizcaya"_s, u"48"_s, u"C"_s, u"E"_s, true},
        Caso{"PayeeInNeitherList", "PERCEPTOR", u"Atlantida"_s, u"01"_s, u"C"_s, u"E"_s, false},
        Caso{"PresenterSpanishFiledInBasque", "PRESENTADOR", u"Álava"_s, u"01"_s, u"C"_s, u"E"_s, true},
        Caso{"PresenterBasqueFiledInSpanish", "PRESENTADOR", u"Araba"_s, u"01"_s, u"E"_s, u"C"_s, true},
        Caso{"PresenterLongestName", "PRESENTADOR", u"Santa Cruz de Tenerife"_s, u"38"_s, u"C"_s, u"E"_s, true},
        Caso{"PresenterSpanishNameTheListDoesNotWrite", "PRESENTADOR", u"Lérida"_s, u"25"_s, u"E"_s, u"C"_s, true},
        Caso{"PresenterInNeitherList", "PRESENTADOR", u"Atlantida"_s, u"01"_s, u"E"_s, u"C"_s, false}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
