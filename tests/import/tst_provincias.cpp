// A payee imported in one language and validated in the other: the import
// names the province of its code in the import's language, whole, and the
// stored payee stays valid when the user switches the language.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRet = u"A48111116"_s;
const QString kPer = u"12345678Z"_s;

// Entity data: texts under the keys of the properties they feed.
vb::CollectionRef datos(std::initializer_list<std::tuple<const char16_t*, const char16_t*, QString>> campos) {
    auto& go = *shell::gPrograma().goGestorObjetos;
    auto d = vb::Collection::create();
    for (const auto& [obj, prop, valor] : campos)
        d->Add(vb::Variant(valor),
               u"K_"_s + QString::number(go.lngContador(QString::fromUtf16(obj), QString::fromUtf16(prop))));
    return d;
}

vb::Collection entidad(const QString& p_strProvinciaCod, bool p_booConPerceptor) {
    vb::Collection e;
    e.Add(vb::Variant(datos({{u"RETENEDOR", u"NIF", kRet},
                             {u"RETENEDOR", u"NOMBRE", u"TALLERES SA"_s},
                             {u"RETENEDOR", u"CP", u"01001"_s},
                             {u"RETENEDOR", u"PROVINCIA_COD", u"01"_s},
                             {u"RETENEDOR", u"NOM_CONTACTO", u"LOPEZ PEREZ JON"_s},
                             {u"RETENEDOR", u"TEL_CONTACTO", u"945000000"_s}})),
          u"RETENEDOR"_s);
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

}  // namespace

class TstProvinciasImportadas : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', 'B20000006', "
            "'RUIZ GIL ANA');"_s);
    }
    void cleanup() { p.reset(); }

    void importadoEnUnIdiomaValidadoEnElOtro_data() {
        QTest::addColumn<QString>("importadoEn");
        QTest::addColumn<QString>("validadoEn");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("provincia");
        QTest::newRow("castellano, validado en euskera") << u"C"_s << u"E"_s << u"01"_s << u"Álava"_s;
        QTest::newRow("euskera, validado en castellano") << u"E"_s << u"C"_s << u"01"_s << u"Araba"_s;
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
        const int cajas = p->sink.count();
        QVERIFY2(model::clsPerceptor(g).booValidar(grupo, prop, validadoEn), qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QCOMPARE(prop, QString());
    }
};

REGISTRAR_PRUEBA(TstProvinciasImportadas);
#include "tst_provincias.moc"
