// The importer's conversion of imported entities (field texts keyed by the
// properties' counters) into withholder and payee objects.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "import/clsImportador.h"
#include "jet/Database.h"

using namespace Qt::StringLiterals;

namespace {

// Asks the object manager to fill an empty collection with the properties of the given type. Its
// result is not looked at, so an object that could not be built shows up later, in the caller's
// own checks.
vb::CollectionRef objeto(const QString& tipo) {
    auto o = vb::Collection::create();
    shell::gPrograma().goGestorObjetos->booCrearObjeto(tipo, *o);
    return o;
}

// The first argument is not used; callers pass the type for the reader's sake, or {}. A property
// that is absent gives "<ninguno>", so a comparison can tell it from one that is present with an
// empty text.
QString leer(const QString&, const QString& prop, const vb::Collection& o) {
    return o.Contains(prop) ? o.Text(prop) : u"<ninguno>"_s;
}

// Entity data: texts under "K_" + the property's counter.
vb::Collection datos(std::initializer_list<std::tuple<const char16_t*, const char16_t*, QString>> campos) {
    vb::Collection d;
    auto& go = *shell::gPrograma().goGestorObjetos;
    // The counter is looked up for each field by object and property name, so no test depends on
    // the numbers themselves. A property with counter 12 would travel under "K_12".
    for (const auto& [obj, prop, valor] : campos)
        d.Add(vb::Variant(valor), u"K_"_s + QString::number(go.lngContador(QString::fromUtf16(obj), QString::fromUtf16(prop))));
    return d;
}

}  // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included at its end; without it the class does
// not link.
class TstConversionImportacion : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        // Qt Test runs init before each test function and each data row, so a case starts with its
        // own program and stored data and cannot see what another left.
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // The contact is stored in small letters with blanks around it on purpose: the row
        // "contacto del presentador" brings "RUIZ GIL ANA", and the two match just when blanks and
        // case are set aside.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', 'B20000001', "
            "' ruiz gil ana ');"_s);
    }
    void cleanup() { p.reset(); }

    // Each row feeds one text to one property and gives the text read back, so the property's own
    // type decides the conversion.
    void objetoDesdeMAC_data() {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor");
        // The last two digits are the decimals and leading zeros drop out: 000012345 is 12345
        // hundredths, 123.45.
        QTest::newRow("importe con dos decimales implícitos") << u"IMP_PERC_INT"_s << u"000012345"_s << u"123.45"_s;
        QTest::newRow("entero entre blancos") << u"SUBCLAVE"_s << u" 7 "_s << u"7"_s;
        QTest::newRow("entero vacío") << u"SUBCLAVE"_s << QString() << u"0"_s;
        QTest::newRow("entero con decimales, redondeado") << u"SUBCLAVE"_s << u"7.6"_s << u"8"_s;
        // An exact half goes to the even neighbour, so 2.5 gives 2 and not 3, while 7.6 above goes
        // to the nearest integer, 8.
        QTest::newRow("entero con la mitad, al par") << u"SUBCLAVE"_s << u" 2.5"_s << u"2"_s;
        // A text property keeps its blanks in this step. Trimming and capitals come later, as
        // formatoRetenedor shows for the name.
        QTest::newRow("texto tal cual") << u"CLAVE_PER"_s << u" a "_s << u" a "_s;
    }
    void objetoDesdeMAC() {
        QFETCH(QString, propiedad);
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        importacion::clsImportador imp(shell::gPrograma());
        auto per = objeto(u"PERCEPTOR"_s);
        auto& go = *shell::gPrograma().goGestorObjetos;
        vb::Collection d;
        d.Add(vb::Variant(texto), u"K_"_s + QString::number(go.lngContador(u"PERCEPTOR"_s, propiedad)));
        QVERIFY(imp.booObtenerObjetoDesdeMAC(d, *per, u"PERCEPTOR"_s));
        QCOMPARE(leer(u"PERCEPTOR"_s, propiedad, *per), valor);
        // Blank, empty or fractional input is converted without any message to the user.
        QCOMPARE(p->sink.count(), 0);
    }

    void formatoRetenedor_data() {
        QTest::addColumn<QString>("contacto");
        QTest::addColumn<QString>("complementaria");
        QTest::addColumn<QString>("sustitutiva");
        QTest::addColumn<QString>("tipoContacto");
        QTest::addColumn<QString>("tipo");
        // The contact has two blanks inside and the name one at its end, yet both come to
        // "TALLERES SA", hence R. With both marks given, C from COMPLEMENTARIA wins over S from
        // SUSTITUTIVA.
        QTest::newRow("contacto el propio retenedor") << u" talleres  sa"_s << u"C"_s << u"S"_s << u"R"_s << u"C"_s;
        // No complementary mark here, so the S of SUSTITUTIVA decides the type. With neither mark,
        // as in the next row, the type is N, and a contact matching nobody gives O.
        QTest::newRow("contacto del presentador") << u"RUIZ GIL ANA"_s << QString() << u"S"_s << u"P"_s << u"S"_s;
        QTest::newRow("otro contacto") << u"LOPEZ PEREZ JON"_s << QString() << QString() << u"O"_s << u"N"_s;
    }
    void formatoRetenedor() {
        QFETCH(QString, contacto);
        QFETCH(QString, complementaria);
        QFETCH(QString, sustitutiva);
        QFETCH(QString, tipoContacto);
        QFETCH(QString, tipo);
        importacion::clsImportador imp(shell::gPrograma());
        const vb::Collection d = datos({{u"RETENEDOR", u"NIF", u"A20000002"_s},
                                        {u"RETENEDOR", u"NOMBRE", u"talleres sa "_s},
                                        {u"RETENEDOR", u"NOM_CONTACTO", contacto},
                                        {u"OTROS", u"COMPLEMENTARIA", complementaria},
                                        {u"OTROS", u"SUSTITUTIVA", sustitutiva}});
        vb::Collection objs;
        // The objects are keyed by their type name, which is how the formatting finds them. OTROS
        // has to be there too, because the withholder's TIPO comes from its two marks.
        objs.Add(vb::Variant(objeto(u"RETENEDOR"_s)), u"RETENEDOR"_s);
        objs.Add(vb::Variant(objeto(u"OTROS"_s)), u"OTROS"_s);
        // Both objects are filled from the same data before the formatting, which works on values
        // already converted. Each call picks out the fields of its own type by their keys.
        QVERIFY(imp.booObtenerObjetoDesdeMAC(d, *objs.Sub(u"RETENEDOR"_s), u"RETENEDOR"_s));
        QVERIFY(imp.booObtenerObjetoDesdeMAC(d, *objs.Sub(u"OTROS"_s), u"OTROS"_s));
        QVERIFY2(imp.booDarFormatoRetenedor(d, objs, false), qPrintable(p->sink.summary().join(u'\n')));
        const vb::Collection& r = *objs.Sub(u"RETENEDOR"_s);
        QCOMPARE(leer(u"RETENEDOR"_s, u"NOMBRE"_s, r), u"TALLERES SA"_s);
        QCOMPARE(leer(u"RETENEDOR"_s, u"TIPO_CONTACTO"_s, r), tipoContacto);
        QCOMPARE(leer(u"RETENEDOR"_s, u"TIPO"_s, r), tipo);
    }

    // Only the NIF and the name, by position.
    void formatoRetenedorIdentificacion() {
        // With the last argument true the data carry no keys: item 1 is the NIF and item 2 the
        // name. No OTROS object is needed, and nothing is converted beforehand; the formatting
        // itself fills both properties.
        importacion::clsImportador imp(shell::gPrograma());
        vb::Collection d;
        d.Add(vb::Variant(u"A20000002"_s));
        d.Add(vb::Variant(u" talleres sa "_s));
        vb::Collection objs;
        objs.Add(vb::Variant(objeto(u"RETENEDOR"_s)), u"RETENEDOR"_s);
        QVERIFY(imp.booDarFormatoRetenedor(d, objs, true));
        QCOMPARE(leer(u"RETENEDOR"_s, u"NIF"_s, *objs.Sub(u"RETENEDOR"_s)), u"A20000002"_s);
        QCOMPARE(leer(u"RETENEDOR"_s, u"NOMBRE"_s, *objs.Sub(u"RETENEDOR"_s)), u"TALLERES SA"_s);
    }

    void formatoPerceptor_data() {
        QTest::addColumn<QString>("nifPer");
        QTest::addColumn<QString>("nifRep");
        QTest::addColumn<QString>("codRep");
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("provinciaCod");
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("importe");
        // The amount 10000 is 100.00 with its two implied decimals, and the sign "n", read without
        // blanks or case, makes it -100. Province code 01 gives its name.
        QTest::newRow("propio NIF, signo n") << u"12345678Z"_s << QString() << u"0"_s << u"12345678Z"_s << u"01"_s
                                             << u"Álava"_s << u"-100"_s;
        // Without a NIF of its own the payee keeps it empty and COD_REP becomes 1, which marks the
        // representative's NIF as the one in use. Code 99 has no province name, so that text stays
        // empty.
        QTest::newRow("solo representante") << QString() << u"87654321X"_s << u"1"_s << QString() << u"99"_s
                                            << QString() << u"-100"_s;
    }
    void formatoPerceptor() {
        QFETCH(QString, nifPer);
        QFETCH(QString, nifRep);
        QFETCH(QString, codRep);
        QFETCH(QString, nif);
        QFETCH(QString, provinciaCod);
        QFETCH(QString, provincia);
        QFETCH(QString, importe);
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"C"_s;
        // The name, the NIFs and the province arrive in REG_PERCEPTOR, the amount and its sign in
        // PERCEPTOR. The double blank and the comma in the name must both be gone in the result.
        const vb::Collection d = datos({{u"REG_PERCEPTOR", u"NIF_PER", nifPer},
                                        {u"REG_PERCEPTOR", u"NIF_REP", nifRep},
                                        {u"REG_PERCEPTOR", u"NOMBRE", u"garcia  lopez, juan"_s},
                                        {u"REG_PERCEPTOR", u"PROVINCIA_COD", provinciaCod},
                                        {u"PERCEPTOR", u"SIGNO_PERC_INT", u" n "_s},
                                        {u"PERCEPTOR", u"IMP_PERC_INT", u"10000"_s}});
        vb::Collection objs;
        objs.Add(vb::Variant(objeto(u"PERCEPTOR"_s)), u"PERCEPTOR"_s);
        objs.Add(vb::Variant(objeto(u"REG_PERCEPTOR"_s)), u"REG_PERCEPTOR"_s);
        QVERIFY(imp.booObtenerObjetoDesdeMAC(d, *objs.Sub(u"PERCEPTOR"_s), u"PERCEPTOR"_s));
        QVERIFY(imp.booObtenerObjetoDesdeMAC(d, *objs.Sub(u"REG_PERCEPTOR"_s), u"REG_PERCEPTOR"_s));
        // The order matters: both objects are filled, then the formatting carries the
        // REG_PERCEPTOR values over to PERCEPTOR, and the completion runs last on PERCEPTOR alone.
        QVERIFY2(imp.booDarFormatoPerceptor(objs), qPrintable(p->sink.summary().join(u'\n')));
        QVERIFY(imp.booCompletarDatosPerceptor(u"PERCEPTOR"_s, *objs.Sub(u"PERCEPTOR"_s)));
        const vb::Collection& per = *objs.Sub(u"PERCEPTOR"_s);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"COD_REP"_s, per), codRep);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"NIF"_s, per), nif);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"NIF_REP"_s, per), nifRep);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"NOMBRE"_s, per), u"GARCIA LOPEZ JUAN"_s);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s, per), provinciaCod);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"PROVINCIA"_s, per), provincia);
        QCOMPARE(leer(u"PERCEPTOR"_s, u"IMP_PERC_INT"_s, per), importe);
        // No field supplies this property, so the 0 is the value it has when the import brings
        // nothing.
        QCOMPARE(leer(u"PERCEPTOR"_s, u"DISCAPACIDAD"_s, per), u"0"_s);
    }

    // The Ceuta-or-Melilla mark an import brings: 0 and 1 stay, anything
    // above 1 becomes 0.
    void ceutaMelilla_data() {
        QTest::addColumn<QString>("importado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("no") << u"0"_s << u"0"_s;
        QTest::newRow("sí") << u"1"_s << u"1"_s;
        QTest::newRow("fuera de rango") << u"2"_s << u"0"_s;
    }
    void ceutaMelilla() {
        QFETCH(QString, importado);
        QFETCH(QString, guardado);
        importacion::clsImportador imp(shell::gPrograma());
        auto per = objeto(u"PERCEPTOR"_s);
        QVERIFY(imp.booObtenerObjetoDesdeMAC(datos({{u"PERCEPTOR", u"CEUTAMELILLA", importado}}), *per, u"PERCEPTOR"_s));
        QVERIFY(imp.booCompletarDatosPerceptor(u"PERCEPTOR"_s, *per));
        // Read after both steps, conversion and completion, so the test holds whichever of them
        // brings the 2 down to 0.
        QCOMPARE(leer({}, u"CEUTAMELILLA"_s, *per), guardado);
    }

    void errorSS_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("gastos");
        QTest::addColumn<int>("devengo");
        QTest::addColumn<bool>("error");
        // The fault needs all of this together: key A or M, an amount, no expenses, and a year of
        // accrual other than 2010. The last four rows break one condition each.
        QTest::newRow("A sin gastos") << u"A"_s << u"100"_s << u"0"_s << 0 << true;
        QTest::newRow("M sin gastos, 2011") << u" M "_s << u"100"_s << u"0"_s << 2011 << true;
        QTest::newRow("con gastos") << u"A"_s << u"100"_s << u"5"_s << 0 << false;
        QTest::newRow("sin importe") << u"A"_s << u"0"_s << u"0"_s << 0 << false;
        QTest::newRow("atraso 2010") << u"A"_s << u"100"_s << u"0"_s << 2010 << false;
        QTest::newRow("otra clave") << u"B"_s << u"100"_s << u"0"_s << 0 << false;
    }
    void errorSS() {
        QFETCH(QString, clave);
        QFETCH(QString, importe);
        QFETCH(QString, gastos);
        QFETCH(int, devengo);
        QFETCH(bool, error);
        auto& go = *shell::gPrograma().goGestorObjetos;
        importacion::clsImportador imp(shell::gPrograma());
        auto per = objeto(u"PERCEPTOR"_s);
        // The values are assigned with their own types, currency and integer, so this test does
        // not depend on the text conversion. The key is still given with blanks in one row, " M ",
        // and has to match.
        go.AsignarValor(u"PERCEPTOR"_s, u"CLAVE_PER"_s, vb::Variant(clave), *per);
        go.AsignarValor(u"PERCEPTOR"_s, u"IMP_PERC_INT"_s, vb::Variant(vb::Currency::parse(importe)), *per);
        go.AsignarValor(u"PERCEPTOR"_s, u"GAS_SEG_SOC"_s, vb::Variant(vb::Currency::parse(gastos)), *per);
        go.AsignarValor(u"PERCEPTOR"_s, u"EJ_DEVENGO"_s, vb::Variant(qint32(devengo)), *per);
        QCOMPARE(imp.booTestErrorSS(u"PERCEPTOR"_s, *per), error);
        // The same object that may have just been found faulty gives false under another type
        // name: the check concerns payees.
        QVERIFY(!imp.booTestErrorSS(u"RETENEDOR"_s, *per));
        QCOMPARE(p->sink.count(), 0);
    }

    void marcaError() {
        importacion::clsImportador imp(shell::gPrograma());
        auto per = objeto(u"PERCEPTOR"_s);
        vb::Collection datos;
        // The mark goes to two places, the object and the payee's sub-collection in the data, so
        // that sub-collection has to exist under the type's name.
        datos.Add(vb::Variant(vb::Collection::create()), u"PERCEPTOR"_s);
        QVERIFY(imp.booActualizarMarcaError(u"PERCEPTOR"_s, *per, datos, u"*"_s));
        // A second mark replaces the first in both places: the object reads "@" and the data still
        // hold a single item.
        QVERIFY(imp.booActualizarMarcaError(u"PERCEPTOR"_s, *per, datos, u"@"_s));
        QCOMPARE(leer({}, u"MARCA"_s, *per), u"@"_s);
        // Under the key of the property the mark is stored in.
        const qint32 contador = shell::gPrograma().goGestorObjetos->lngContador(u"PERCEPTOR"_s, u"MARCA"_s);
        // A counter of 0 would belong to no property, and the key check below would then prove
        // nothing.
        QVERIFY(contador > 0);
        QCOMPARE(datos.Sub(u"PERCEPTOR"_s)->Count(), 1);
        QCOMPARE(datos.Sub(u"PERCEPTOR"_s)->Text(u"K_"_s + QString::number(contador)), u"@"_s);
        QVERIFY(!imp.booActualizarMarcaError(u"RETENEDOR"_s, *per, datos, u"*"_s));
    }
};

REGISTRAR_PRUEBA(TstConversionImportacion);

#include "tst_conversion.moc"
