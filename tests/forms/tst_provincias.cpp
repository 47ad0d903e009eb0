// The province of the presenter and of a payee, saved in one language and
// opened in the other: the form shows the province of the stored code in
// its own language, and accepted as it stands the stored name and its code
// stay; leaving the box writes the same province in the form's language.
// A Spanish name that the list writes under the official name, typed in
// either language, gives the list's name and its code. The longest
// province name fits its box and is stored whole.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_PRESENTADOR.h"
#include "jet/Database.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRet = u"A20000002"_s;
const QString kPer = u"12345678Z"_s;

vb::CollectionRef objeto(const QString& p_strTipo, std::initializer_list<std::pair<QString, vb::Variant>> p_Valores) {
    auto& g = shell::gPrograma();
    auto o = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(p_strTipo, *o);
    for (const auto& [prop, valor] : p_Valores) g.goGestorObjetos->AsignarValor(p_strTipo, prop, valor, *o);
    return o;
}

vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> p_Objetos) {
    vb::Collection c;
    for (const auto& [k, o] : p_Objetos) c.Add(vb::Variant(o), k);
    return c;
}

// One stored column of the presenter, or of the payee and its person.
QString guardado(const QString& p_strSQL) {
    jet::Recordset rs = shell::gPrograma().goBDEscritura->Dtb()->openRecordset(p_strSQL);
    return rs.eof() ? u"<ninguno>"_s : rs.text(0);
}

// The presenter, as a user saved it in a language.
void guardarPresentador(const QString& p_strProvincia, const QString& p_strIdioma,
                        const QString& p_strCodigo = u"01"_s) {
    auto& g = shell::gPrograma();
    auto pre = objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                          {u"NIF"_s, u"87654321X"_s},
                                          {u"NOMBRE"_s, u"PEREZ PEREZ ANA"_s},
                                          {u"CP"_s, u"01001"_s},
                                          {u"MUNICIPIO"_s, u"GASTEIZ"_s},
                                          {u"PROVINCIA"_s, p_strProvincia},
                                          {u"PROVINCIA_COD"_s, p_strCodigo},
                                          {u"TIPO_CONTACTO"_s, u"P"_s},
                                          {u"TEL_CONTACTO"_s, u"945000000"_s}});
    model::clsPresentador(g).Calcular(*pre);
    vb::Collection gp = grupo({{u"PRESENTADOR"_s, pre}});
    QVERIFY(model::clsPresentador(g).booMEM_BAS(gp, true, p_strIdioma, false));
}

// The withholder, and a payee with the province as a user saved it in a language.
void guardarPerceptor(const QString& p_strProvincia, const QString& p_strIdioma,
                      const QString& p_strCodigo = u"01"_s) {
    auto& g = shell::gPrograma();
    auto ret = objeto(u"RETENEDOR"_s, {{u"NIF"_s, kRet},
                                        {u"NOMBRE"_s, u"TALLERES SA"_s},
                                        {u"TIPO_CONTACTO"_s, u"P"_s},
                                        {u"NOM_CONTACTO"_s, u"ANA PEREZ"_s},
                                        {u"TEL_CONTACTO"_s, u"943000000"_s}});
    vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
    QVERIFY(model::clsRetenedor(g).booMEM_BAS(gr, true, p_strIdioma, false));
    auto per = objeto(u"PERCEPTOR"_s, {{u"NIF"_s, kPer},
                                        {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                        {u"PROVINCIA"_s, p_strProvincia},
                                        {u"PROVINCIA_COD"_s, p_strCodigo},
                                        {u"CLAVE_PER"_s, u"G"_s},
                                        {u"SUBCLAVE"_s, qint32(1)},
                                        {u"IMP_PERC_INT"_s, vb::Currency::parse(u"1000"_s)},
                                        {u"RETEN_PRACT"_s, vb::Currency::parse(u"150"_s)}});
    model::clsPerceptor(g).Calcular(*per, *ret);
    vb::Collection gp = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
    QVERIFY(model::clsPerceptor(g).booMEM_BAS(gp, true, p_strIdioma, false, false));
}

std::unique_ptr<forms::F_PRESENTADOR> presentador(const QString& p_strIdioma) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<forms::F_PRESENTADOR>(g);
    auto p = vb::Collection::create();
    model::clsPresentador(g).booBAS_MEM(p);
    f->strIdioma = p_strIdioma;
    f->Datos->Add(vb::Variant(p), u"PRESENTADOR"_s);
    f->Form_Load();
    return f;
}

std::unique_ptr<forms::F_PERCEPTOR> perceptor(bool p_booAlta, const QString& p_strIdioma) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<forms::F_PERCEPTOR>();
    auto r = vb::Collection::create();
    model::clsRetenedor(g).booBAS_MEM(r, kRet);
    auto d = vb::Collection::create();
    model::clsDeclaracion(g).booBAS_MEM(d, r);
    auto per = vb::Collection::create();
    model::clsPerceptor(g).booBAS_MEM(per, r, p_booAlta ? QString() : kPer, u"0"_s, 1, true);
    f->strIdioma = p_strIdioma;
    f->booAlta = p_booAlta;
    f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
    f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
    f->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
    return f;
}

}  // namespace

class TstProvincias : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
    }
    void cleanup() { p.reset(); }

    void presentadorEnElOtroIdioma_data() {
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("guardadoEn");
        QTest::addColumn<QString>("abiertoEn");
        QTest::addColumn<QString>("alSalir");
        // Stored as a user types them: in capitals, the boxes taking no
        // accents. Left, the box shows the list's name, as the list writes it.
        QTest::newRow("castellano abierto en euskera") << u"ALAVA"_s << u"C"_s << u"E"_s << u"ARABA"_s;
        QTest::newRow("euskera abierto en castellano") << u"ARABA"_s << u"E"_s << u"C"_s << u"ÁLAVA"_s;
    }
    // Opened, the box shows the province in the form's language; accepted
    // as it stands, the stored name and its code stay; left, the box shows
    // the same province in the form's language.
    void presentadorEnElOtroIdioma() {
        QFETCH(QString, provincia);
        QFETCH(QString, guardadoEn);
        QFETCH(QString, abiertoEn);
        QFETCH(QString, alSalir);
        guardarPresentador(provincia, guardadoEn);
        auto f = presentador(abiertoEn);
        pruebas::mostrar(*f);
        QCOMPARE(f->Txt(10)->Text(), alSalir);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(guardado(u"SELECT S.PROVINCIA_COD FROM PRESENTADOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), u"01"_s);
        QCOMPARE(guardado(u"SELECT S.PROVINCIA FROM PRESENTADOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), provincia);

        auto otra = presentador(abiertoEn);
        pruebas::mostrar(*otra);
        pruebas::teclear(*otra, 10, provincia);
        QCOMPARE(otra->Txt(10)->Text(), alSalir);
    }

    void perceptorEnElOtroIdioma_data() { presentadorEnElOtroIdioma_data(); }
    void perceptorEnElOtroIdioma() {
        QFETCH(QString, provincia);
        QFETCH(QString, guardadoEn);
        QFETCH(QString, abiertoEn);
        QFETCH(QString, alSalir);
        guardarPerceptor(provincia, guardadoEn);
        auto f = perceptor(false, abiertoEn);
        pruebas::mostrar(*f);
        QCOMPARE(f->Txt(4)->Text(), alSalir);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(guardado(u"SELECT S.PROVINCIA_COD FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), u"01"_s);
        QCOMPARE(guardado(u"SELECT S.PROVINCIA FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), provincia);

        auto otra = perceptor(false, abiertoEn);
        pruebas::mostrar(*otra);
        pruebas::teclear(*otra, 4, provincia);
        QCOMPARE(otra->Txt(4)->Text(), alSalir);
    }

    // A Spanish name typed in a form of either language gives the list's
    // name in the form's language and is stored with its code; the list's
    // own names keep working; a text that names no province empties the
    // box and leaves no code.
    void nombreCastellano_data() {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("codigo");
        const struct {
            const char* nombre;
            const char16_t *idioma, *tecleado, *mostrado, *codigo;
        } casos[] = {
            {"vizcaya", u"C", u"vizcaya", u"BIZKAIA", u"48"},
            {"vizcaya en euskera", u"E", u" Vizcaya ", u"BIZKAIA", u"48"},
            {"guipuzcoa", u"C", u"GUIPUZCOA", u"GIPUZKOA", u"20"},
            {"guipuzcoa en euskera", u"E", u"guipuzcoa", u"GIPUZKOA", u"20"},
            {"gerona", u"C", u"gerona", u"GIRONA", u"17"},
            {"lerida en euskera", u"E", u"lerida", u"LLEIDA", u"25"},
            {"orense", u"C", u"Orense", u"OURENSE", u"32"},
            {"la coruña en euskera", u"E", u"la coruña", u"A CORUÑA", u"15"},
            {"la coruna sin eñe", u"C", u"LA CORUNA", u"A CORUÑA", u"15"},
            {"islas baleares", u"C", u"islas baleares", u"ILLES BALEARS", u"07"},
            {"baleares en euskera", u"E", u"baleares", u"BALEAR UHARTEAK", u"07"},
            {"nombre de la lista", u"C", u"bizkaia", u"BIZKAIA", u"48"},
            {"nombre en euskera en castellano", u"C", u"araba", u"ÁLAVA", u"01"},
            {"nombre en castellano en euskera", u"E", u"alava", u"ARABA", u"01"},
        };
        for (const char* formulario : {"perceptor", "presentador"})
            for (const auto& c : casos)
                QTest::newRow((std::string(formulario) + ", " + c.nombre).c_str())
                    << QString::fromLatin1(formulario) << QString::fromUtf16(c.idioma) << QString::fromUtf16(c.tecleado)
                    << QString::fromUtf16(c.mostrado) << QString::fromUtf16(c.codigo);
    }
    void nombreCastellano() {
        QFETCH(QString, formulario);
        QFETCH(QString, idioma);
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        QFETCH(QString, codigo);
        const bool delPerceptor = formulario == u"perceptor";
        std::unique_ptr<forms::FormularioEntrada> f;
        if (delPerceptor) {
            guardarPerceptor(u"SORIA"_s, u"C"_s, u"42"_s);
            f = perceptor(false, idioma);
        } else {
            guardarPresentador(u"SORIA"_s, u"C"_s, u"42"_s);
            f = presentador(idioma);
        }
        const int caja = delPerceptor ? 4 : 10;
        const QString tabla = delPerceptor ? u"PERCEPTOR"_s : u"PRESENTADOR"_s;
        pruebas::mostrar(*f);
        pruebas::teclear(*f, caja, tecleado);
        QCOMPARE(f->Txt(caja)->Text(), mostrado);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        const QString persona = u" FROM "_s + tabla + u" P JOIN PERSONAS S ON S.NIF = P.NIF"_s;
        QCOMPARE(guardado(u"SELECT S.PROVINCIA"_s + persona), mostrado);
        QCOMPARE(guardado(u"SELECT S.PROVINCIA_COD"_s + persona), codigo);
    }

    // The province the record names, typed again in the form's language:
    // the box shows it so, and the stored name keeps its own wording.
    void mismaProvinciaEnElOtroIdioma() {
        guardarPerceptor(u"ALAVA"_s, u"C"_s);
        auto f = perceptor(false, u"E"_s);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 4, u"alava"_s);
        QCOMPARE(f->Txt(4)->Text(), u"ARABA"_s);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(guardado(u"SELECT S.PROVINCIA FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), u"ALAVA"_s);
        QCOMPARE(guardado(u"SELECT S.PROVINCIA_COD FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), u"01"_s);
    }

    void sinProvincia_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("comienzo de un nombre castellano") << u"C"_s << u"vizcay"_s;
        QTest::newRow("nombre castellano con mas") << u"E"_s << u"vizcayas"_s;
        QTest::newRow("ninguna, en euskera") << u"E"_s << u"atlantida"_s;
    }
    void sinProvincia() {
        QFETCH(QString, idioma);
        QFETCH(QString, tecleado);
        guardarPerceptor(u"ALAVA"_s, u"C"_s);
        auto f = perceptor(false, idioma);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 4, tecleado);
        QCOMPARE(f->Txt(4)->Text(), QString());
        auto presentadorF = presentador(idioma);
        pruebas::mostrar(*presentadorF);
        pruebas::teclear(*presentadorF, 10, tecleado);
        QCOMPARE(presentadorF->Txt(10)->Text(), QString());
    }

    // The longest province name, typed in either language, fills the box
    // whole and is stored whole, with its code.
    void nombreMasLargo_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("castellano") << u"C"_s << u"SANTA CRUZ DE TENERIFE"_s;
        QTest::newRow("euskera") << u"E"_s << u"SANTA CRUZ TENERIFEKOA"_s;
    }
    void nombreMasLargo() {
        QFETCH(QString, idioma);
        QFETCH(QString, nombre);
        guardarPerceptor(u"ARABA"_s, u"E"_s);
        auto f = perceptor(false, idioma);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 4, u"santa"_s);
        QCOMPARE(f->Txt(4)->Text(), nombre);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(guardado(u"SELECT S.PROVINCIA_COD FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), u"38"_s);
        QCOMPARE(guardado(u"SELECT S.PROVINCIA FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s), nombre);
    }
};

REGISTRAR_PRUEBA(TstProvincias);
#include "tst_provincias.moc"
