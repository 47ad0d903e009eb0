// A payee imported in one language and validated in the other: the import
// names the province of its code in the import's language, whole, and the
// stored payee stays valid when the user switches the language. Opened in
// the other language, the payee form and the certificate form show the
// province of the stored code in their own language, and what is stored
// stays as the import wrote it.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "cert/F_M6RK.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "forms/F_PERCEPTOR.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/ClsM6RK.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;

namespace {

// The imports, the reloads and guardado all use these two NIFs, so every check reads the rows that
// the import under test wrote.
const QString kRet = u"A48111116"_s;
const QString kPer = u"12345678Z"_s;

// Entity data: texts under the keys of the properties they feed.
vb::CollectionRef datos(std::initializer_list<std::tuple<const char16_t*, const char16_t*, QString>> campos) {
    // lngContador gives the number of a property within its object, and that number after "K_" is
    // the key. A text is therefore found by property number and not by name, and the object
    // manager must already be up, which init sees to before any test calls this.
    auto& go = *shell::gPrograma().goGestorObjetos;
    auto d = vb::Collection::create();
    for (const auto& [obj, prop, valor] : campos)
        d->Add(vb::Variant(valor),
               u"K_"_s + QString::number(go.lngContador(QString::fromUtf16(obj), QString::fromUtf16(prop))));
    return d;
}

// Only province codes go in, never a name, so a name found in storage later can only come from the
// import. p_strProvinciaCod is the payee's and has no effect when p_booConPerceptor is false; the
// withholder's code is the last argument, "01" unless given.
vb::Collection entidad(const QString& p_strProvinciaCod, bool p_booConPerceptor,
                       const QString& p_strProvinciaRetenedor = u"01"_s) {
    vb::Collection e;
    e.Add(vb::Variant(datos({{u"RETENEDOR", u"NIF", kRet},
                             {u"RETENEDOR", u"NOMBRE", u"TALLERES SA"_s},
                             {u"RETENEDOR", u"CP", u"01001"_s},
                             {u"RETENEDOR", u"PROVINCIA_COD", p_strProvinciaRetenedor},
                             {u"RETENEDOR", u"NOM_CONTACTO", u"LOPEZ PEREZ JON"_s},
                             {u"RETENEDOR", u"TEL_CONTACTO", u"945000000"_s}})),
          u"RETENEDOR"_s);
    // The payee's texts come from two objects, REG_PERCEPTOR and PERCEPTOR, but share one
    // collection. NIF_RET repeats the withholder's NIF to tie the payee to it.
    if (p_booConPerceptor)
        e.Add(vb::Variant(datos({{u"REG_PERCEPTOR", u"NIF_RET", kRet},
                                 {u"REG_PERCEPTOR", u"NIF_PER", kPer},
                                 {u"REG_PERCEPTOR", u"NOMBRE", u"GARCIA LOPEZ JUAN"_s},
                                 {u"REG_PERCEPTOR", u"PROVINCIA_COD", p_strProvinciaCod},
                                 {u"PERCEPTOR", u"CLAVE_PER", u"G"_s},
                                 {u"PERCEPTOR", u"SUBCLAVE", u"01"_s},
                                 {u"PERCEPTOR", u"IMP_PERC_INT", u"0000000100000"_s},
                                 {u"PERCEPTOR", u"EJ_DEVENGO", u"0000"_s},
                                 {u"PERCEPTOR", u"DISCAPACIDAD", u"0"_s}})),
              u"PERCEPTOR"_s);
    return e;
}

// The province and its code as stored for the person of a NIF.
QString guardado(const QString& p_strNif) {
    // IFNULL keeps a missing half visible: in SQL, joining a NULL with || makes the whole result
    // NULL. A payee with code 28 imported in Basque reads "Madril|28".
    jet::Recordset rs = shell::gPrograma().goBDEscritura->Dtb()->openRecordset(
        u"SELECT IFNULL(PROVINCIA, 'NULL') || '|' || IFNULL(PROVINCIA_COD, 'NULL') FROM PERSONAS WHERE NIF = ?"_s,
        {vb::Variant(p_strNif)});
    // A NIF without a row gives a text of its own, so it cannot be mistaken for a person whose
    // province is empty, which reads "NULL|NULL".
    return rs.eof() ? u"sin persona"_s : rs.text(0);
}

// The stored payee in its form, as the payee list opens it.
std::unique_ptr<forms::F_PERCEPTOR> formularioPerceptor(const QString& p_strIdioma) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<forms::F_PERCEPTOR>();
    // The withholder is loaded first because the declaration and the payee are both looked up
    // through it. Each call reads storage again, so a second form starts from what the first one
    // left there.
    auto r = vb::Collection::create();
    model::clsRetenedor(g).booBAS_MEM(r, kRet);
    auto d = vb::Collection::create();
    model::clsDeclaracion(g).booBAS_MEM(d, r);
    auto per = vb::Collection::create();
    model::clsPerceptor(g).booBAS_MEM(per, r, kPer, u"0"_s, 1, true);
    f->strIdioma = p_strIdioma;
    f->booAlta = false;
    f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
    f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
    f->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
    return f;
}

// The payee's certificate in its form, as the certificate way opens it.
std::unique_ptr<cert::F_M6RK> formularioCertificado(const QString& p_strIdioma) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<cert::F_M6RK>(g);
    auto r = vb::Collection::create();
    model::clsRetenedor(g).booBAS_MEM(r, kRet);
    auto per = vb::Collection::create();
    model::clsPerceptor(g).booBAS_MEM(per, r, kPer, u"0"_s, 1, true);
    // The certificate for 2011 is built from the withholder and the payee, so both must be loaded
    // before it.
    auto certificado = vb::Collection::create();
    model::ClsM6RK(g).booBAS_MEM(certificado, r, per, 2011);
    f->strIdioma = p_strIdioma;
    f->booAlta = true;
    f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
    f->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
    f->Datos->Add(vb::Variant(certificado), u"DEC_6RK"_s);
    // The language and the three groups of Datos are in place before this call, as the load is run
    // here and not left to the caller.
    f->Form_Load();
    return f;
}

}  // namespace

// Each data row runs between its own init and cleanup, on a Programa of its own, so no row depends
// on what another imported. The first test checks the stored payee through the model, the second
// through the forms.
class TstProvinciasImportadas : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // The presenter needs a row in PERSONAS for its name and one in PRESENTADOR, joined by the
        // same NIF. It is neither kRet nor kPer, so guardado never reads it.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', 'B20000006', "
            "'RUIZ GIL ANA');"_s);
    }
    // Releasing the program here ends it before the next init builds another; assigning over a
    // live pointer would have both alive at once.
    void cleanup() { p.reset(); }

    void importadoEnUnIdiomaValidadoEnElOtro_data() {
        QTest::addColumn<QString>("importadoEn");
        QTest::addColumn<QString>("validadoEn");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("provincia");
        QTest::newRow("castellano, validado en euskera") << u"C"_s << u"E"_s << u"01"_s << u"Álava"_s;
        QTest::newRow("euskera, validado en castellano") << u"E"_s << u"C"_s << u"01"_s << u"Araba"_s;
        // Both long names have 22 characters, and the test compares the whole text, so a name cut
        // short on its way to storage fails.
        QTest::newRow("el nombre mas largo, castellano") << u"C"_s << u"E"_s << u"38"_s << u"Santa Cruz de Tenerife"_s;
        QTest::newRow("el nombre mas largo, euskera") << u"E"_s << u"C"_s << u"38"_s << u"Santa Cruz Tenerifekoa"_s;
    }
    void importadoEnUnIdiomaValidadoEnElOtro() {
        QFETCH(QString, importadoEn);
        QFETCH(QString, validadoEn);
        QFETCH(QString, codigo);
        QFETCH(QString, provincia);
        auto& g = shell::gPrograma();
        importacion::clsImportador imp(g);
        imp.strIdioma = importadoEn;
        vb::Collection errores;
        // The withholder is imported alone first, then the payee with the withholder's data beside
        // it. Both calls share errores, so the count of zero covers the two imports.
        vb::Collection r = entidad(codigo, false);
        QVERIFY(imp.booImportar(r, u"RETENEDOR"_s, nullptr, {}, false, false, true, errores));
        vb::Collection e = entidad(codigo, true);
        QVERIFY(imp.booImportar(e, u"PERCEPTOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(errores.Count(), 0);

        auto ret = vb::Collection::create();
        QVERIFY(model::clsRetenedor(g).booBAS_MEM(ret, kRet));
        auto per = vb::Collection::create();
        QVERIFY(model::clsPerceptor(g).booBAS_MEM(per, ret, kPer, u"0"_s, 1, false));
        QString guardada, codigoGuardado;
        g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"PROVINCIA"_s, guardada, *per);
        g.goGestorObjetos->RecuperarValor(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s, codigoGuardado, *per);
        QCOMPARE(guardada, provincia);
        QCOMPARE(codigoGuardado, codigo);
        vb::Collection grupo;
        grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
        grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
        QString prop;
        // Boxes shown up to here are counted so that a failure message lists only those raised by
        // this validation.
        const int cajas = p->sink.count();
        QVERIFY2(model::clsPerceptor(g).booValidar(grupo, prop, validadoEn), qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(prop, QString());
    }

    // The payee and the withholder imported in one language, opened in the
    // other: each form shows the province of the stored code in its own
    // language; closing or accepting the payee as it stands leaves the
    // stored name and code as the import wrote them.
    void abiertoEnElOtroIdioma_data() {
        // "guardada" is in the import's language and spelling, "mostrada" in the form's language
        // and in capitals: code 28 imported in Basque is stored as Madril and shown as MADRID in
        // Spanish. BIZKAIA is no payee's province in these rows, so it tells the two provinces of
        // the certificate apart.
        QTest::addColumn<QString>("importadoEn");
        QTest::addColumn<QString>("abiertoEn");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<QString>("mostradaRetenedor");  // the withholder's province, code 48
        QTest::newRow("euskera, abierto en castellano") << u"E"_s << u"C"_s << u"28"_s << u"Madril"_s << u"MADRID"_s << u"BIZKAIA"_s;
        QTest::newRow("castellano, abierto en euskera") << u"C"_s << u"E"_s << u"28"_s << u"Madrid"_s << u"MADRIL"_s << u"BIZKAIA"_s;
        QTest::newRow("euskera, abierto en castellano, con tilde") << u"E"_s << u"C"_s << u"01"_s << u"Araba"_s << u"ÁLAVA"_s << u"BIZKAIA"_s;
        // With one language throughout, the shown and stored names differ only in case, so writing
        // the box's text back would still be caught.
        QTest::newRow("castellano, abierto en castellano") << u"C"_s << u"C"_s << u"38"_s << u"Santa Cruz de Tenerife"_s
                                                           << u"SANTA CRUZ DE TENERIFE"_s << u"BIZKAIA"_s;
    }
    void abiertoEnElOtroIdioma() {
        QFETCH(QString, importadoEn);
        QFETCH(QString, abiertoEn);
        QFETCH(QString, codigo);
        QFETCH(QString, guardada);
        QFETCH(QString, mostrada);
        QFETCH(QString, mostradaRetenedor);
        auto& g = shell::gPrograma();
        importacion::clsImportador imp(g);
        imp.strIdioma = importadoEn;
        vb::Collection errores;
        vb::Collection r = entidad(codigo, false, u"48"_s);
        QVERIFY(imp.booImportar(r, u"RETENEDOR"_s, nullptr, {}, false, false, true, errores));
        vb::Collection e = entidad(codigo, true, u"48"_s);
        QVERIFY(imp.booImportar(e, u"PERCEPTOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(errores.Count(), 0);
        // Built in the form guardado answers, for example "Madril|28", and checked before any form
        // opens, so a later difference comes from a form.
        const QString comoImportado = guardada + u'|' + codigo;
        QCOMPARE(guardado(kPer), comoImportado);
        // The withholder's row is kept as found and compared at the end.
        const QString retenedorImportado = guardado(kRet);

        auto f = formularioPerceptor(abiertoEn);
        pruebas::mostrar(*f);
        QCOMPARE(f->Txt(4)->Text(), mostrada);
        pruebas::pulsar(f.get(), u"Cmd"_s, 1);
        QCOMPARE(guardado(kPer), comoImportado);

        // A new form is loaded for the accept, since the first was closed by its button.
        auto otra = formularioPerceptor(abiertoEn);
        pruebas::mostrar(*otra);
        const int cajas = p->sink.count();
        pruebas::pulsar(otra.get(), u"Cmd"_s, 0);
        // Without this check, an unchanged row could merely mean that the form refused to accept.
        QVERIFY2(otra->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(guardado(kPer), comoImportado);

        // Loaded after the accept, so the certificate works from the payee as the form saved it.
        auto certificado = formularioCertificado(abiertoEn);
        pruebas::mostrar(*certificado);
        QCOMPARE(certificado->Txt(2)->Text(), mostrada);
        QCOMPARE(certificado->Txt(5)->Text(), mostradaRetenedor);
        certificado->close();
        QCOMPARE(guardado(kPer), comoImportado);
        QCOMPARE(guardado(kRet), retenedorImportado);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in this .cpp and not
// in a header.
REGISTRAR_PRUEBA(TstProvinciasImportadas);
#include "tst_provincias.moc"
