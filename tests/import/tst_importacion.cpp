// The import of withholders and payees: the layout of the import file, the
// importer's validation and storing of entities, and whole runs through the
// import window opened from the main window's command.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "DiscoLlenoSQLite.h"
#include "Formularios.h"
#include "LineasImportacion.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "import/F_IMPORTACION.h"
#include "import/RegistroImportacion.h"
#include "import/clsGestorImportacion.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Cp1252.h"

using namespace Qt::StringLiterals;
using pruebas::escribir;
using pruebas::lineaIdentificacion;
using pruebas::lineaPerceptor;
using pruebas::lineaRetenedor;

namespace {

// The first two are stored in many tests, whose expected rows rely on kRet1 sorting before kRet2.
// Changing the last digit of kRet1 from 6 to 7 gives the incorrect NIF of validarRetenedor.
const QString kRet1 = u"A48111116"_s;
const QString kRet2 = u"B95222220"_s;
const QString kRet3 = u"A20000006"_s;

// The manager as the importer sees it: a result tree and scripted answers.
struct GestorPrueba : importacion::IGestorArbolImportacion {
    importacion::clsArbolImportacion arbol;
    // Answers are taken from the front, one per question. 6 stands for yes and 7 for no, as
    // preguntaGastos uses them.
    QList<int> respuestas;
    QStringList preguntas;
    importacion::clsArbolImportacion& Arbol() override { return arbol; }
    int intPreguntar(const QString& p_strTexto) override {
        preguntas << p_strTexto;
        // With no answer left the reply is no, so an unplanned question does not stop a test; it
        // stays recorded in preguntas, where the tests can count it.
        return respuestas.isEmpty() ? 7 : respuestas.takeFirst();
    }
};

QString clave(const char16_t* obj, const char16_t* prop) {
    return u"K_"_s + QString::number(shell::gPrograma().goGestorObjetos->lngContador(
                         QString::fromUtf16(obj), QString::fromUtf16(prop)));
}

// Entity data: texts under the keys of the properties they feed.
vb::CollectionRef datos(std::initializer_list<std::tuple<const char16_t*, const char16_t*, QString>> campos) {
    // A shared reference is returned rather than a value, because the validation writes its marks
    // into this same collection and the tests read them back through the reference they kept.
    auto d = vb::Collection::create();
    for (const auto& [obj, prop, valor] : campos) d->Add(vb::Variant(valor), clave(obj, prop));
    return d;
}

// A complete withholder, contact and telephone included, so that with a correct NIF the validation
// finds nothing to report. Tests vary the NIF and the name and leave the rest alone.
vb::CollectionRef retenedor(const QString& nif, const QString& nombre = u"TALLERES SA"_s) {
    return datos({{u"RETENEDOR", u"NIF", nif},
                  {u"RETENEDOR", u"NOMBRE", nombre},
                  {u"RETENEDOR", u"SIGLAS", u"CL"_s},
                  {u"RETENEDOR", u"VIA", u"MAYOR"_s},
                  {u"RETENEDOR", u"CP", u"01001"_s},
                  {u"RETENEDOR", u"MUNICIPIO", u"VITORIA"_s},
                  {u"RETENEDOR", u"PROVINCIA_COD", u"01"_s},
                  {u"RETENEDOR", u"NOM_CONTACTO", u"LOPEZ PEREZ JON"_s},
                  {u"RETENEDOR", u"TEL_CONTACTO", u"945000000"_s}});
}

vb::CollectionRef perceptor(const QString& nifRet, const QString& nif, const QString& nifRep = QString(),
                            const QString& claveper = u"A"_s, const QString& gastos = u"0"_s) {
    // Identity fields go under REG_PERCEPTOR and amounts under PERCEPTOR. The amount 0000001000000
    // is 10000.00 with two implied decimals. Key A with the default expenses of 0 is the
    // combination that raises the expenses question, so tests that want no question pass an amount
    // for expenses.
    return datos({{u"REG_PERCEPTOR", u"NIF_RET", nifRet},
                  {u"REG_PERCEPTOR", u"NIF_PER", nif},
                  {u"REG_PERCEPTOR", u"NIF_REP", nifRep},
                  {u"REG_PERCEPTOR", u"NOMBRE", u"GARCIA LOPEZ JUAN"_s},
                  {u"REG_PERCEPTOR", u"PROVINCIA_COD", u"01"_s},
                  {u"PERCEPTOR", u"CLAVE_PER", claveper},
                  {u"PERCEPTOR", u"IMP_PERC_INT", u"0000001000000"_s},
                  {u"PERCEPTOR", u"GAS_SEG_SOC", gastos},
                  {u"PERCEPTOR", u"EJ_DEVENGO", u"0000"_s},
                  {u"PERCEPTOR", u"DISCAPACIDAD", u"0"_s}});
}

// The entity refers to the given collections under the type names the importer looks for. A
// payee's entity carries its withholder too; a null payee is left out instead of being added
// empty.
vb::Collection entidad(const vb::CollectionRef& ret, const vb::CollectionRef& per = nullptr) {
    vb::Collection e;
    e.Add(vb::Variant(ret), u"RETENEDOR"_s);
    if (per) e.Add(vb::Variant(per), u"PERCEPTOR"_s);
    return e;
}

// Runs the query on the program's user database and gives one text per row, its columns joined by
// a bar, such as "A48111116|2011". The collections count from 1, hence both loops. Queries of
// several rows need an ORDER BY to compare reliably.
QStringList columna(const QString& sql, const jet::Params& params = {}) {
    vb::Collection filas;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(sql, params, filas, false);
    QStringList r;
    for (int i = 1; i <= filas.Count(); ++i) {
        QStringList c;
        for (int j = 1; j <= filas.Sub(i)->Count(); ++j) c << filas.Sub(i)->Text(j);
        r << c.join(u'|');
    }
    return r;
}

}  // namespace

class TstImportacion : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    void presentador() {
        // The presenter's name lives in PERSONAS and PRESENTADOR refers to it by NIF, so both rows
        // are written, the person first.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', "
            "'B20000006', "
            "'RUIZ GIL ANA');"_s);
    }

    // Stores a withholder and one payee through the importer itself.
    void guardar(const QString& nif, const QString& nifPer) {
        // The rows come from the importer and not from SQL, so they have the shape a real import
        // leaves. A failed check here leaves just this helper, and the calling test goes on.
        importacion::clsImportador imp(shell::gPrograma());
        vb::Collection errores;
        vb::Collection e = entidad(retenedor(nif));
        // Of the last two flags, the first asks to delete the stored payees and the second to
        // store the entity; here it is stored and nothing deleted. The withholder goes in before
        // its payee, which is tied to it by NIF_RET.
        QVERIFY(imp.booImportar(e, u"RETENEDOR"_s, nullptr, {}, false, false, true, errores));
        vb::Collection ep = entidad(retenedor(nif), perceptor(nif, nifPer));
        QVERIFY(imp.booImportar(ep, u"PERCEPTOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(errores.Count(), 0);
    }

    // The import manager of the program on a file in the common format,
    // read and validated, with its two withholders' blocks marked to import.
    void leerYValidar(importacion::clsGestorImportacion& gestor, const QString& fichero) {
        // The calls follow the order the manager needs: importer and configuration, then the
        // layout database, then the format taken from it, and after that the file is read and
        // validated.
        gestor.AsignarImportador(std::make_shared<importacion::clsImportador>(shell::gPrograma()));
        gestor.AsignarConfiguracion(p->ini(), u"C"_s, u"Q73"_s);
        QVERIFY(gestor.booInicializar(p->carpeta.filePath(u"TDQ73R11.MDB"_s)));
        QVERIFY(gestor.booAgregarFormato(u"GZL2004"_s, u"MI_FORMATO_ENTRADA"_s, u"T"_s, 0, {}));
        QVERIFY(gestor.booLeerFichero(fichero));
        gestor.booValidar();
        // The callers reach blocks by index, so their files must hold exactly two withholders.
        // Since a failed check here does not stop the caller, each one asks currentTestFailed() on
        // return.
        QCOMPARE(int(gestor.Bloques().size()), 2);
        // The mark is set by hand whatever the validation decided, so the storing tests do not
        // depend on which blocks come ticked.
        for (auto& b : gestor.Bloques()) b.booImportar = true;
    }

private slots:
    void init() {
        // The program is built anew for each case and has to be running before presentador(),
        // which writes through its open user database.
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        presentador();
    }
    void cleanup() { p.reset(); }

    // Every field of the layout travels under the key of the property it
    // feeds, and every record type has the layout's one length.
    void disenoDelFichero() {
        auto& go = *shell::gPrograma().goGestorObjetos;
        auto db = jet::Database::open(p->carpeta.filePath(u"TDQ73R11.MDB"_s), false, true);
        // The asterisk is the wildcard as Jet writes it. The columns are read by position below: 0
        // record type, 1 object, 2 property, 3 counter, 4 length, 5 data type.
        auto rs = db->openRecordset(
            u"SELECT TIPO_REG, OBJETO, PROPIEDAD, CONTADOR, LONGITUD, TIPO_DATO FROM "
            "MI_FORMATO_ENTRADA WHERE TIPO_REG LIKE 'GZL2004*' ORDER BY TIPO_REG, ORDEN"_s);
        QMap<QString, int> longitudes;
        int campos = 0;
        for (const auto& f : rs.allTexts()) {
            longitudes[f[0]] += f[4].toInt();
            QVERIFY(QStringList({u"TXT"_s, u"NUM"_s}).contains(f[5]));
            // A field with no object feeds no property and must have counter 0. Its length was
            // added above all the same, because it takes up room in the line.
            if (f[1].isEmpty()) {
                QCOMPARE(f[3], u"0"_s);
                continue;
            }
            ++campos;
            // The counter in the layout must be the one the object manager gives. Equality alone
            // would also pass with 0 on both sides, so the next check asks for a positive number.
            QCOMPARE(f[3].toInt(), go.lngContador(f[1], f[2]));
            QVERIFY2(f[3].toInt() > 0, qPrintable(f[1] + u'.' + f[2]));
        }
        // A QMap gives its keys in order, so the list is I, P, R whatever order the rows came in.
        QCOMPARE(longitudes.keys(), (QList<QString>{u"GZL2004_I"_s, u"GZL2004_P"_s, u"GZL2004_R"_s}));
        // The field lengths of each record type add up to 250, the same number the wrong-length
        // message reports in the runs below.
        for (int l : longitudes) QCOMPARE(l, 250);
        // Keeps the test from passing on a layout whose fields mostly name no object, since the
        // loop skips those before the counter checks.
        QVERIFY(campos > 30);
        // The four keys the importer reads by name are keys of counters.
        importacion::clsImportador imp(shell::gPrograma());
        for (const auto& [o, pr] :
             {std::pair{u"RETENEDOR"_s, u"NIF"_s}, std::pair{u"REG_PERCEPTOR"_s, u"NIF_RET"_s},
              std::pair{u"PERCEPTOR"_s, u"MARCAGASTOS"_s}, std::pair{u"PERCEPTOR"_s, u"MARCA"_s}})
            QCOMPARE(imp.strClave(o, pr), u"K_"_s + QString::number(go.lngContador(o, pr)));
        QCOMPARE(p->sink.count(), 0);
    }

    void validarRetenedor_data() {
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("correccion");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<bool>("rechazar");
        QTest::addColumn<int>("nodos");
        // A blank NIF rejects the withholder, yet the result is true and no node is added:
        // rejection is told through its own flag, while a false result means findings to show.
        QTest::newRow("sin NIF") << u"  "_s << QString() << true << true << 0;
        // Three nodes are the withholder's own, the group for its payees and the group for
        // expenses. They appear for a withholder without faults too.
        QTest::newRow("valido") << kRet1 << QString() << true << false << 3;
        QTest::newRow("con correcciones") << kRet1 << u"NOMBRE recortado"_s << false << false << 3;
        QTest::newRow("NIF incorrecto") << u"A48111117"_s << QString() << false << false << 3;
    }
    void validarRetenedor() {
        QFETCH(QString, nif);
        QFETCH(QString, correccion);
        QFETCH(bool, resultado);
        QFETCH(bool, rechazar);
        QFETCH(int, nodos);
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"C"_s;
        GestorPrueba g;
        vb::Collection e = entidad(retenedor(nif));
        // Corrections made earlier to the data are handed in here. One is enough to turn the
        // result false, and its text must appear among the lines of the withholder's node.
        vb::Collection modif;
        if (!correccion.isEmpty()) modif.Add(vb::Variant(correccion));
        bool rech = false, existe = false;
        QCOMPARE(imp.booValidar(e, u"RETENEDOR"_s, g, u"R1"_s, QString(), rech, existe, modif), resultado);
        QCOMPARE(rech, rechazar);
        // Rejecting a withholder also sets the importer's booRechazarTodo, unlike rejecting a
        // payee, which leaves it false in validarPerceptor.
        QCOMPARE(imp.booRechazarTodo, rechazar);
        QVERIFY(!existe);
        QCOMPARE(int(g.arbol.Nodos().size()), nodos);
        if (nodos) {
            QCOMPARE(g.arbol.Nodos()[0].strTexto, u"Retenedor: TALLERES SA"_s);
            // The group keys are built from the key passed in: "R1" gives "R1_PER" and "R1_GAS".
            // Payee nodes are later hung from the first by that name.
            QCOMPARE(g.arbol.Nodos()[1].strClave, u"R1_PER"_s);
            QCOMPARE(g.arbol.Nodos()[2].strClave, u"R1_GAS"_s);
            QCOMPARE(g.arbol.Nodos()[2].strTipo, u"GRUPO"_s);
            if (!correccion.isEmpty()) QVERIFY(g.arbol.Nodos()[0].lineas.contains(correccion));
            // With no corrections handed in, a false result has to come with a reason, so the node
            // of the incorrect NIF must have lines.
            if (!resultado && correccion.isEmpty()) QVERIFY(!g.arbol.Nodos()[0].lineas.isEmpty());
        }
        QCOMPARE(p->sink.count(), 0);
    }

    // A withholder already stored is reported as existing.
    void validarRetenedorExistente() {
        // Stored first through the importer, so the withholder validated next, with the same NIF,
        // meets its own row in the database.
        guardar(kRet1, u"12345678Z"_s);
        importacion::clsImportador imp(shell::gPrograma());
        GestorPrueba g;
        vb::Collection e = entidad(retenedor(kRet1));
        vb::Collection modif;
        bool rech = false, existe = false;
        // The result is left unread: the test is about the two flags, a withholder found as
        // existing and still not rejected.
        imp.booValidar(e, u"RETENEDOR"_s, g, u"R1"_s, QString(), rech, existe, modif);
        QVERIFY(existe);
        QVERIFY(!rech);
    }

    void validarPerceptor_data() {
        QTest::addColumn<QString>("nifRet");  // the payee's withholder
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("nifRep");
        QTest::addColumn<bool>("rechazar");
        QTest::addColumn<int>("nodo");  // 1 a node, 0 none, -1 as the rules find
        QTest::addColumn<QString>("marca");
        // The entity's withholder is kRet1 while the payee names kRet2, so the payee is rejected
        // and gets no node.
        QTest::newRow("de otro retenedor") << kRet2 << u"12345678Z"_s << QString() << true << 0 << QString();
        QTest::newRow("sin NIF ni representante")
            << kRet1 << QString() << QString() << true << 0 << QString();
        // A payee with nothing to report adds no node, unlike a withholder, whose nodes appear
        // without faults too.
        QTest::newRow("valido") << kRet1 << u"12345678Z"_s << QString() << false << 0 << QString();
        QTest::newRow("solo representante")
            << kRet1 << QString() << u"87654321X"_s << false << -1 << QString();
        // The letter does not fit the number. The payee is not rejected, but it gets a node and
        // the mark "*" in its data.
        QTest::newRow("NIF incorrecto") << kRet1 << u"12345678A"_s << QString() << false << 1 << u"*"_s;
    }
    void validarPerceptor() {
        QFETCH(QString, nifRet);
        QFETCH(QString, nif);
        QFETCH(QString, nifRep);
        QFETCH(bool, rechazar);
        QFETCH(int, nodo);
        QFETCH(QString, marca);
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"C"_s;
        GestorPrueba g;
        // A payee's node hangs from "R1_PER", which the withholder's validation adds in a normal
        // run. Only the payee is validated here, so the test puts both parent nodes in place
        // itself.
        QVERIFY(g.arbol.booAgregarNodo(u"R"_s, u"R1"_s, {}, true, u"INFORMATIVO"_s));
        QVERIFY(g.arbol.booAgregarNodo(u"P"_s, u"R1_PER"_s, u"R1"_s, true, u"GRUPO"_s));
        // Expenses of 100, that is 1.00, keep the expenses question away, which the check for no
        // questions at the end relies on.
        auto per = perceptor(nifRet, nif, nifRep, u"A"_s, u"0000000000100"_s);
        vb::Collection e = entidad(retenedor(kRet1), per);
        vb::Collection modif;
        bool rech = false, existe = false;
        const bool r = imp.booValidar(e, u"PERCEPTOR"_s, g, u"R1_P1"_s, u"R1"_s, rech, existe, modif);
        QCOMPARE(rech, rechazar);
        QVERIFY(!imp.booRechazarTodo);
        // A rejected payee gives true, like a rejected withholder, so callers have to look at the
        // flag and not at the result alone.
        if (rechazar) QVERIFY(r);
        if (nodo >= 0) QCOMPARE(g.arbol.objNodo(u"R1_P1"_s) != nullptr, nodo == 1);
        // This part applies to any row that produced a node, the -1 row included: the node must
        // hang from the payee group, have lines, and go with a false result.
        if (g.arbol.objNodo(u"R1_P1"_s)) {
            QCOMPARE(g.arbol.objNodo(u"R1_P1"_s)->strClavePadre, u"R1_PER"_s);
            QVERIFY(g.arbol.objNodo(u"R1_P1"_s)->strTexto.startsWith(u"Perceptor: "_s));
            QVERIFY(!g.arbol.objNodo(u"R1_P1"_s)->lineas.isEmpty());
            QVERIFY(!r);
        }
        const QString claveMarca = clave(u"PERCEPTOR", u"MARCA");
        // The mark is looked for in the payee's own data, the collection that is stored later. An
        // absent key counts as an empty mark.
        if (nodo >= 0) QCOMPARE(per->Contains(claveMarca) ? per->Text(claveMarca) : QString(), marca);
        QVERIFY(g.preguntas.isEmpty());
        QCOMPARE(p->sink.count(), 0);
    }

    // The social-security-expenses question: asked once per run, its answer
    // applies to every payee it concerns.
    void preguntaGastos_data() {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("marca");
        QTest::newRow("si") << 6 << u"S"_s;
        QTest::newRow("no") << 7 << QString();
    }
    void preguntaGastos() {
        QFETCH(int, respuesta);
        QFETCH(QString, marca);
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"E"_s;
        GestorPrueba g;
        // One answer is queued for two payees. Were the question asked again, the second reply
        // would be the default 7, and in the "si" row the second payee would lack its S.
        g.respuestas << respuesta;
        const QString claveGastos = clave(u"PERCEPTOR", u"MARCAGASTOS");
        // Both payees have key A, an amount and no expenses, so the question concerns both. The
        // same importer validates them, since it is the importer that remembers the answer.
        for (const QString& nif : {u"12345678Z"_s, u"87654321X"_s}) {
            auto per = perceptor(kRet1, nif);
            vb::Collection e = entidad(retenedor(kRet1), per);
            vb::Collection modif;
            bool rech = false, existe = false;
            imp.booValidar(e, u"PERCEPTOR"_s, g, u"R1_P"_s + nif, u"R1"_s, rech, existe, modif);
            QCOMPARE(per->Contains(claveGastos) ? per->Text(claveGastos) : QString(), marca);
        }
        QCOMPARE(g.preguntas.size(), 1);
        // The importer works in E here, and the expected text is fetched in that same language, so
        // a question put in another one would not match.
        QCOMPARE(g.preguntas[0],
                 model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"PAN"_s, 54, u"E"_s));
    }

    void objetoNoReconocido() {
        // An unknown type is no failure for the caller: validating and importing both return true,
        // and each shows its own message, hence two equal boxes.
        importacion::clsImportador imp(shell::gPrograma());
        GestorPrueba g;
        vb::Collection e = entidad(retenedor(kRet1));
        vb::Collection modif, errores;
        bool rech = false, existe = false;
        QVERIFY(imp.booValidar(e, u"OTRO"_s, g, u"X"_s, {}, rech, existe, modif));
        QVERIFY(imp.booImportar(e, u"OTRO"_s, nullptr, {}, false, true, true, errores));
        QCOMPARE(p->cajas(),
                 (QStringList{u"Retenciones e ingresos a cuenta|Objeto no reconocido"_s,
                              u"Retenciones e ingresos a cuenta|Objeto no reconocido"_s}));
    }

    // Storing: a new withholder with its summary; an existing one reported;
    // payees deleted only on request, and only those of that NIF.
    void importarRetenedor() {
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"C"_s;
        vb::Collection errores;
        vb::Collection e = entidad(retenedor(kRet1));
        QVERIFY(imp.booImportar(e, u"RETENEDOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(errores.Count(), 0);
        // The entity carries no year, so the 2011 comes from the program and not from the imported
        // data.
        QCOMPARE(columna(u"SELECT NIF, EJERCICIO FROM RETENEDOR"_s), QStringList{kRet1 + u"|2011"_s});
        QCOMPARE(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(kRet1)}),
                 QStringList{u"TALLERES SA"_s});

        // Once more: nothing written, the NIF reported.
        e = entidad(retenedor(kRet1, u"OTRO NOMBRE"_s));
        // The second try has another name on purpose: an overwrite would show in PERSONAS. The
        // call still returns true, and the existing NIF is reported through errores instead of a
        // message box.
        QVERIFY(imp.booImportar(e, u"RETENEDOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(errores.Count(), 1);
        QCOMPARE(errores.Text(1), kRet1 + u" (Ya existe un retenedor con ese NIF.)"_s);
        QCOMPARE(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(kRet1)}),
                 QStringList{u"TALLERES SA"_s});
        QCOMPARE(p->sink.count(), 0);
    }

    void reemplazarPerceptores() {
        guardar(kRet1, u"12345678Z"_s);
        // A withholder whose NIF holds a quote: its payees stay when another
        // NIF's are deleted.
        const QString conComilla = u"X' OR '1"_s;
        // Quotes are doubled inside SQL, so the stored NIF is X' OR '1. It has to reach the DELETE
        // as a value: joined into the statement's text it would make the condition true for every
        // row, and the payee of kRet1 would go too.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('X'' OR ''1', 'Q');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('X'' OR ''1', 2011);"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('11111111H', 'P');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('X'' OR ''1', '11111111H', '0', 900);"_s);
        importacion::clsImportador imp(shell::gPrograma());
        vb::Collection errores;
        // Replace without importing: only the payees go.
        vb::Collection e = entidad(retenedor(conComilla));
        // The flags ask for deletion without storing. The payee of X' OR '1 goes, the one of kRet1
        // stays, and both withholders remain in RETENEDOR.
        QVERIFY(imp.booImportar(e, u"RETENEDOR"_s, nullptr, {}, false, true, false, errores));
        QCOMPARE(columna(u"SELECT NIF_RET FROM PERCEPTOR ORDER BY NIF_RET"_s), QStringList{kRet1});
        QCOMPARE(columna(u"SELECT COUNT(*) FROM RETENEDOR"_s), QStringList{u"2"_s});
        // Without payees: nothing to delete, nothing fails.
        QVERIFY(imp.booImportar(e, u"RETENEDOR"_s, nullptr, {}, false, true, false, errores));
        // A payee not importable is not stored.
        vb::Collection ep = entidad(retenedor(kRet1), perceptor(kRet1, u"87654321X"_s));
        QVERIFY(imp.booImportar(ep, u"PERCEPTOR"_s, nullptr, {}, false, false, false, errores));
        // The one payee left is that of kRet1 from guardar; 87654321X was not written because its
        // import flag was false.
        QCOMPARE(columna(u"SELECT COUNT(*) FROM PERCEPTOR"_s), QStringList{u"1"_s});
        QCOMPARE(errores.Count(), 0);
        QCOMPARE(p->cajas(), QStringList{});
    }

    // The marks the validation adds to a payee's data are stored with it.
    void marcasGuardadas() {
        // Stores the withholder together with a different payee, so the payee under test is new
        // while its withholder is known.
        guardar(kRet1, u"87654321X"_s);
        importacion::clsImportador imp(shell::gPrograma());
        imp.strIdioma = u"C"_s;
        GestorPrueba g;
        g.respuestas << 6;
        QVERIFY(g.arbol.booAgregarNodo(u"R"_s, u"R1"_s, {}, true, u"INFORMATIVO"_s));
        QVERIFY(g.arbol.booAgregarNodo(u"P"_s, u"R1_PER"_s, u"R1"_s, true, u"GRUPO"_s));
        // This payee earns both marks: the wrong letter gives "*", and key A with no expenses
        // raises the question, whose queued answer 6 gives "S".
        vb::Collection e = entidad(retenedor(kRet1), perceptor(kRet1, u"12345678A"_s));
        vb::Collection modif, errores;
        bool rech = false, existe = false;
        QVERIFY(!imp.booValidar(e, u"PERCEPTOR"_s, g, u"R1_P1"_s, u"R1"_s, rech, existe, modif));
        // The payee's own NIF is not stored yet; it is its withholder that already is.
        QVERIFY(existe);
        // The same entity goes from validation to storing. A fresh one built from the same texts
        // would not have the marks that the validation wrote into it.
        QVERIFY(imp.booImportar(e, u"PERCEPTOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(columna(u"SELECT MARCA, MARCAGASTOS FROM PERCEPTOR WHERE NIF = '12345678A'"_s),
                 QStringList{u"*|S"_s});
    }

    // A payee of an identification-only withholder is stored under the NIF
    // of its first item.
    void perceptorDeIdentificacion() {
        // The withholder has to be in the database already, since the call below stores just the
        // payee.
        guardar(kRet2, u"87654321X"_s);
        importacion::clsImportador imp(shell::gPrograma());
        vb::Collection errores;
        // An identification record brings two items, the NIF first and then the name. The payee
        // must end up under that first item, beside the one stored before.
        auto ret = datos({{u"RETENEDOR", u"NIF", kRet2}, {u"RETENEDOR", u"NOMBRE", u"x"_s}});
        vb::Collection ep = entidad(ret, perceptor(kRet2, u"12345678Z"_s));
        QVERIFY(imp.booImportar(ep, u"PERCEPTOR"_s, nullptr, {}, false, false, true, errores));
        QCOMPARE(columna(u"SELECT NIF FROM PERCEPTOR WHERE NIF_RET = ? ORDER BY NIF"_s, {vb::Variant(kRet2)}),
                 (QStringList{u"12345678Z"_s, u"87654321X"_s}));
    }

    // A whole run from the main window's command: two withholders with their
    // payees are stored; a third with a faulty line is reported line by line
    // and nothing of it is stored; a payee before any withholder and a line
    // of no known type are reported with the file.
    void ejecucionCompleta_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << u"C"_s;
        QTest::newRow("E") << u"E"_s;
    }
    void ejecucionCompleta() {
        QFETCH(QString, idioma);
        // The import window has to be registered before the command runs, because it is the
        // command that opens it.
        importacion::RegistrarImportacion();
        // The language is changed through the menu before the window opens, so the window, the
        // importer and the messages compared below all use the same one.
        if (idioma == u"E") p->mdi->accion(u"mnuIdEus"_s)->trigger();
        const QString fichero = p->carpeta.filePath(u"retenedores.txt"_s);
        escribir(fichero, {lineaPerceptor(kRet1, u"11111111H"_s, u"SUELTO"_s, 100),
                           u"Z esto no es un registro"_s, lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000000, u"A"_s, 0),
                           lineaPerceptor(kRet1, u"87654321X"_s, u"RUIZ PEREZ ANE"_s, 2000000),
                           lineaIdentificacion(kRet2, u"HIERROS SL"_s),
                           lineaPerceptor(kRet2, u"11111111H"_s, u"ETXEBERRIA ARANA MIREN"_s, 500000),
                           lineaRetenedor(kRet3, u"MALOS SA"_s),
                           lineaPerceptor(kRet3, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 100).left(200),
                           lineaPerceptor(kRet3, u"87654321X"_s, u"RUIZ PEREZ ANE"_s, 100)});
        p->sink.answer(ui::Answer::Yes);  // the expenses question
        QStringList arbol;
        QList<bool> importar, reemplazar;
        // This handler takes the place of showing the window modally, so everything in it runs
        // inside the trigger() below. Windows of other classes are passed over.
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = qobject_cast<importacion::F_IMPORTACION*>(w);
            if (!f) return;
            f->txtFichero()->setText(fichero);
            f->Leer();
            for (const QString& k : {u"R1"_s, u"R2"_s, u"R3"_s}) {
                QTreeWidgetItem* i = f->itemBloque(k);
                importar << (i && i->checkState(importacion::F_IMPORTACION::kColImportar) == Qt::Checked);
                // A null check state means the item has no box in that column. No withholder of
                // this file is stored yet, so replacing is offered for none of them.
                reemplazar << (i && !i->data(importacion::F_IMPORTACION::kColReemplazar, Qt::CheckStateRole)
                                         .isNull());
            }
            // The texts are copied while the window is there, since the checks on the tree come
            // after the command has finished.
            for (QTreeWidgetItemIterator it(f->Arbol()); *it; ++it) arbol << (*it)->text(0);
            // The identification-only withholder breaks a rule (its contact):
            // the user takes it all the same.
            if (QTreeWidgetItem* i = f->itemBloque(u"R2"_s))
                i->setCheckState(importacion::F_IMPORTACION::kColImportar, Qt::Checked);
            f->show();
            f->adjustSize();
            f->resize(900, 560);
            pruebas::captura(*f, u"F_IMPORTACION_"_s + idioma);
            pruebas::pulsar(f, u"cmdImportar"_s, 0);
        };
        p->mdi->accion(u"MnuImportacion"_s)->trigger();
        // These are the ticks as found after reading, before the handler changes any: R1 is fine,
        // R2 breaks the contact rule and R3 has a faulty line.
        QVERIFY2(importar == (QList<bool>{true, false, false}),
                 qPrintable(arbol.join(u'\n') + p->cajas().join(u'\n')));
        QCOMPARE(reemplazar, (QList<bool>{false, false, false}));
        const auto msg = [&](qint32 n) {
            return model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"IMPORTAR"_s, n, idioma);
        };
        const QString linea = msg(29);
        QVERIFY2(arbol.contains(linea + u" 1: "_s + msg(32)), qPrintable(arbol.join(u'\n')));
        QVERIFY2(arbol.contains(linea + u" 2: "_s + msg(30)), qPrintable(arbol.join(u'\n')));
        // The message takes the length found and the length expected: 200 for the cut line against
        // the 250 of the layout.
        QVERIFY(arbol.contains(linea + u" 9: "_s + msg(31).arg(200).arg(250)));
        QVERIFY(arbol.contains(msg(43)));
        // Stored: the two withholders, their summaries, their three payees;
        // the expenses mark on the payee the question concerned.
        QCOMPARE(columna(u"SELECT NIF, EJERCICIO FROM RETENEDOR ORDER BY NIF"_s),
                 (QStringList{kRet1 + u"|2011"_s, kRet2 + u"|2011"_s}));
        QCOMPARE(
            columna(u"SELECT NIF_RET, NIF, MARCAGASTOS FROM PERCEPTOR ORDER BY NIF_RET, NIF"_s),
            (QStringList{kRet1 + u"|12345678Z|S"_s, kRet1 + u"|87654321X|"_s, kRet2 + u"|11111111H|"_s}));
        QCOMPARE(columna(u"SELECT NOMBRE FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(kRet2)}),
                 QStringList{u"HIERROS SL"_s});
        // The file holds 1000000; with two implied decimals the stored amount is 10000.
        QCOMPARE(columna(u"SELECT IMP_PERC_INT FROM PERCEPTOR WHERE NIF = '12345678Z'"_s),
                 QStringList{u"10000"_s});
        const QStringList cajas = p->cajas();
        // Two boxes in the whole run: the expenses question and the closing message, which counts
        // 2 withholders and 3 payees. The faulty lines are told in the tree and raise no box.
        QVERIFY2(cajas.size() == 2, qPrintable(cajas.join(u'\n')));
        QVERIFY(cajas[0].endsWith(
            model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"PAN"_s, 54, idioma)));
        QVERIFY(cajas[1].contains(msg(36).arg(2).arg(3)));
        // The user database is shared again after the run.
        QVERIFY(!shell::gPrograma().goBDEscritura->Dtb()->isExclusive());
        QVERIFY(p->mdi->isEnabled());
        // The window registry is shared through a single instance, so the window is taken out
        // before the next row registers it again.
        shell::RegistroVentanas::instancia().quitar(shell::Ventana::Importacion);
    }

    // A store that fails takes back everything of its withholder; the other
    // withholders of the file are stored.
    void fallo_de_grabacion_deshace_el_retenedor() {
        // The trigger refuses just the second payee of kRet1. By then the withholder and its first
        // payee have been written, so there is something to take back.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"CREATE TRIGGER FALLA BEFORE INSERT ON PERCEPTOR WHEN NEW.NIF = '87654321X' "
            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"_s);
        const QString fichero = p->carpeta.filePath(u"fallo.txt"_s);
        escribir(fichero, {lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000),
                           lineaPerceptor(kRet1, u"87654321X"_s, u"RUIZ PEREZ ANE"_s, 1000),
                           lineaRetenedor(kRet2, u"HIERROS SL"_s),
                           lineaPerceptor(kRet2, u"11111111H"_s, u"ETXEBERRIA ARANA MIREN"_s, 1000)});
        importacion::clsGestorImportacion gestor(shell::gPrograma());
        leerYValidar(gestor, fichero);
        // A failed check inside leerYValidar returns from that helper alone. Without this line the
        // test would go on with a file that was not read or with missing blocks.
        if (QTest::currentTestFailed()) return;
        QStringList avisos;
        int retenedores = 0, perceptores = 0;
        // The result is false as soon as one withholder fails, although the other was stored. The
        // counts tell what went in, and the notice names the NIF that did not.
        QVERIFY(!gestor.booImportarDatos(avisos, retenedores, perceptores));
        QCOMPARE(avisos, QStringList{gestor.strMensaje(37).arg(kRet1)});
        QCOMPARE(retenedores, 1);
        QCOMPARE(perceptores, 1);
        QCOMPARE(columna(u"SELECT NIF FROM RETENEDOR"_s), QStringList{kRet2});
        QCOMPARE(columna(u"SELECT NIF_RET, NIF FROM PERCEPTOR"_s), QStringList{kRet2 + u"|11111111H"_s});
        // The undo reaches PERSONAS as well: neither the withholder nor the payee written before
        // the failure leaves a row there.
        QCOMPARE(columna(u"SELECT COUNT(*) FROM PERSONAS WHERE NIF IN (?, ?)"_s,
                         {vb::Variant(kRet1), vb::Variant(u"12345678Z"_s)}),
                 QStringList{u"0"_s});
    }

    // A disk that fills up as the withholder's data reach it: its line says
    // why, naming the file, as a save of a payee does; nothing of it is
    // stored, and the withholder before it is.
    void discoLlenoNombraLaCausa() {
        // The engine's files watched from the start, before the user database opens.
        p.reset();
        // The watch has to be in place before the user database opens, and init has already opened
        // it. So that program is closed first, and a new one is started with its presenter after
        // the installation.
        testsupport::DiscoLlenoSQLite::instalar("TDQ73W11.MDB");
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        presentador();
        const QString fichero = p->carpeta.filePath(u"lleno.txt"_s);
        escribir(fichero, {lineaRetenedor(kRet2, u"HIERROS SL"_s),
                           lineaPerceptor(kRet2, u"11111111H"_s, u"ETXEBERRIA ARANA MIREN"_s, 1000),
                           lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000)});
        importacion::clsGestorImportacion gestor(shell::gPrograma());
        leerYValidar(gestor, fichero);
        if (QTest::currentTestFailed()) return;
        // The first withholder goes in; the disk is full for the second.
        gestor.Bloques()[1].booImportar = false;
        QStringList avisos;
        int retenedores = 0, perceptores = 0;
        // kRet2 comes first in the file and is block 0. Storing it in a run of its own, before the
        // disk fills, makes sure that what the second run undoes is kRet1 alone.
        QVERIFY(gestor.booImportarDatos(avisos, retenedores, perceptores));
        gestor.Bloques()[1].booImportar = true;
        testsupport::DiscoLlenoSQLite::llenar();
        const bool importado = gestor.booImportarDatos(avisos, retenedores, perceptores);
        // Room is given back right after the call and before any check: a failing QVERIFY leaves
        // the function at once and would leave the disk full for the tests that follow.
        testsupport::DiscoLlenoSQLite::vaciar();
        QVERIFY(!importado);
        // The cause goes into the notice of the withholder, so no message box is expected on top
        // of it.
        QVERIFY2(p->sink.count() == 0, qPrintable(p->sink.summary().join(u'\n')));
        const QString bd = shell::gPrograma().goBDEscritura->Dtb()->path();
        // Message 37 with the NIF comes first and the cause follows, with the full path of the
        // database.
        QCOMPARE(avisos, QStringList{gestor.strMensaje(37).arg(kRet1) +
                                     u" No queda espacio en el disco para grabar «"_s + bd + u"»."_s});
        // Each run sets the counts anew: the withholder stored by the first run is not counted in
        // the second.
        QCOMPARE(retenedores, 0);
        QCOMPARE(columna(u"SELECT NIF FROM RETENEDOR"_s), QStringList{kRet2});
        QCOMPARE(columna(u"SELECT NIF_RET, NIF FROM PERCEPTOR"_s), QStringList{kRet2 + u"|11111111H"_s});
    }

    // Files that give nothing to import, and the layout's own faults.
    void ficherosSinDatos_data() {
        QTest::addColumn<QStringList>("lineas");  // none: no file at all
        QTest::addColumn<bool>("leido");
        // Each fault: "line|message number|arguments..." (line 0: of the
        // file as a whole; number 0: a field fault told by the record engine).
        QTest::addColumn<QStringList>("errores");
        QTest::newRow("no existe") << QStringList{} << false << QStringList{};
        // One empty line, so the file exists and is read. That differs from the row before, where
        // an empty list means no file is written at all.
        QTest::newRow("vacio") << QStringList{u""_s} << true << QStringList{u"0|39"_s};
        QTest::newRow("solo perceptores") << QStringList{lineaPerceptor(kRet1, u"12345678Z"_s, u"A B C"_s, 1)}
                                          << true << QStringList{u"1|32"_s};
        // One character more than the layout's 250 gives 251 in the message, the found length
        // first.
        QTest::newRow("linea larga") << QStringList{lineaRetenedor(kRet1, u"T"_s) + u"X"_s} << true
                                     << QStringList{u"1|31|251|250"_s};
        QTest::newRow("numero con letras")
            << QStringList{lineaRetenedor(kRet1, u"T"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"A B C"_s, 1).replace(90, 3, u"1X2"_s)}
            << true << QStringList{u"2|0"_s, u"2|0"_s};
        // A control character, which no XML file can carry, keeps its line out.
        QTest::newRow("nombre con caracter de control")
            << QStringList{lineaRetenedor(kRet1, u"TALLERES\u0001SA"_s)} << true
            << QStringList{u"1|186|19|1"_s};
        QTest::newRow("perceptor con caracter de control")
            << QStringList{lineaRetenedor(kRet1, u"T"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA\u001fLOPEZ"_s, 1)}
            << true << QStringList{u"2|186|35|31"_s};
    }
    void ficherosSinDatos() {
        QFETCH(QStringList, lineas);
        QFETCH(bool, leido);
        QFETCH(QStringList, errores);
        const QString fichero = p->carpeta.filePath(u"f.txt"_s);
        if (!lineas.isEmpty()) escribir(fichero, lineas);
        auto imp = std::make_shared<importacion::clsImportador>(shell::gPrograma());
        importacion::clsGestorImportacion gestor(shell::gPrograma());
        gestor.AsignarImportador(imp);
        QVERIFY(gestor.booInicializar(p->carpeta.filePath(u"TDQ73R11.MDB"_s)));
        QVERIFY(gestor.booAgregarFormato(u"GZL2004"_s, u"MI_FORMATO_ENTRADA"_s, u"T"_s, 0, {}));
        QCOMPARE(gestor.booLeerFichero(fichero), leido);
        // A file that cannot be read gives a single message box and no faults to list, so this row
        // ends here.
        if (!leido) {
            QCOMPARE(p->sink.count(), 1);
            QVERIFY(p->sink.last().text.startsWith(gestor.strMensaje(42)));
            return;
        }
        gestor.booValidar();
        // The faults are gathered with those of the file first and those of each block after, so
        // the rows must list theirs in that order. No block of these files may be importable.
        QStringList todos = gestor.ErroresFichero();
        for (const auto& b : gestor.Bloques()) {
            todos += b.erroresLinea;
            QVERIFY(!b.booImportable());
        }
        QVERIFY2(todos.size() == errores.size(), qPrintable(todos.join(u'\n')));
        for (int i = 0; i < errores.size(); ++i) {
            const QStringList e = errores[i].split(u'|');
            QString texto = gestor.strMensaje(e[1].toInt());
            // Each arg() fills the lowest numbered place still open, so the arguments in a row
            // follow the order of the places in the message.
            for (int k = 2; k < e.size(); ++k) texto = texto.arg(e[k]);
            const QString prefijo = e[0] == u"0" ? QString() : gestor.strMensaje(29) + u' ' + e[0] + u": "_s;
            // The wording of these faults is not fixed here. It is enough that the line number
            // leads and that more than five characters follow it.
            if (e[1] == u"0")
                QVERIFY2(todos[i].startsWith(prefijo) && todos[i].size() > prefijo.size() + 5,
                         qPrintable(todos[i]));
            else
                QCOMPARE(todos[i], prefijo + texto);
        }
        QCOMPARE(p->sink.count(), 0);
    }

    // A file that an older program ended with the DOS end-of-file byte
    // (Ctrl-Z): the byte ends the file, and its last withholder is read,
    // validated and stored like the others.
    void finDeFicheroDOS_data() {
        QTest::addColumn<QByteArray>("final");  // what follows the last record
        QTest::newRow("solo en la ultima linea") << QByteArray("\r\n\x1A\r\n");
        QTest::newRow("tras el ultimo CR LF") << QByteArray("\r\n\x1A");
        // With the byte stuck to the last record that line would measure 251 characters, so it has
        // to be dropped before the length is checked.
        QTest::newRow("pegado al ultimo registro") << QByteArray("\x1A");
    }
    void finDeFicheroDOS() {
        QFETCH(QByteArray, final);
        const QString fichero = p->carpeta.filePath(u"dos.txt"_s);
        const QStringList lineas{lineaRetenedor(kRet1, u"TALLERES SA"_s),
                                 lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000),
                                 lineaRetenedor(kRet2, u"HIERROS SL"_s),
                                 lineaPerceptor(kRet2, u"11111111H"_s, u"ETXEBERRIA ARANA MIREN"_s, 1000)};
        // Written byte by byte instead of with escribir, because the ending is what matters.
        // Without the Text flag Qt does not translate line ends, so the bytes reach the disk as
        // given.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The join puts CR LF between the records but not after the last, so what follows it is
        // decided by the row alone.
        QVERIFY(f.write(platform::toCp1252(lineas.join(u"\r\n"_s)) + final) > 0);
        // Closing writes out what is still buffered, which has to happen before the manager reads
        // the file.
        f.close();
        importacion::clsGestorImportacion gestor(shell::gPrograma());
        leerYValidar(gestor, fichero);
        if (QTest::currentTestFailed()) return;
        // The end byte must leave no trace as a fault of the file, such as a line of unknown type.
        QVERIFY2(gestor.ErroresFichero().isEmpty(), qPrintable(gestor.ErroresFichero().join(u'\n')));
        for (const auto& b : gestor.Bloques()) {
            QVERIFY2(b.booImportable(), qPrintable(b.strNif + u' ' + b.erroresLinea.join(u'\n')));
            QCOMPARE(int(b.perceptores.size()), 1);
        }
        // The block next to the end byte is the one that could be lost, so its NIF is checked by
        // name.
        QCOMPARE(gestor.Bloques().back().strNif, kRet2);
        QStringList avisos;
        int retenedores = 0, perceptores = 0;
        QVERIFY2(gestor.booImportarDatos(avisos, retenedores, perceptores), qPrintable(avisos.join(u'\n')));
        QCOMPARE(retenedores, 2);
        QCOMPARE(perceptores, 2);
        // The join with PERSONAS shows the names too, so a last record that was cut or altered
        // would be noticed.
        QCOMPARE(columna(u"SELECT P.NIF_RET, P.NIF, S.NOMBRE FROM PERCEPTOR P JOIN PERSONAS S ON S.NIF = P.NIF "
                         "ORDER BY P.NIF_RET"_s),
                 (QStringList{kRet1 + u"|12345678Z|GARCIA LOPEZ JUAN"_s,
                              kRet2 + u"|11111111H|ETXEBERRIA ARANA MIREN"_s}));
        QCOMPARE(p->sink.count(), 0);
    }

    // The run needs the user database to itself: while another connection
    // holds it, the window is not shown.
    void baseDeDatosOcupada() {
        importacion::RegistrarImportacion();
        // This second connection lives to the end of the function and so is still open when the
        // command asks for the database.
        auto otra = jet::Database::open(shell::gPrograma().goBDEscritura->Dtb()->path(), false, false);
        int ventanas = 0;
        shell::mostrarModal() = [&](QWidget* w) {
            ventanas += qobject_cast<importacion::F_IMPORTACION*>(w) != nullptr;
        };
        p->mdi->accion(u"MnuImportacion"_s)->trigger();
        QCOMPARE(ventanas, 0);
        // The refusal is told in a single box with message 19, and the main window must be usable
        // again afterwards.
        QCOMPARE(p->cajas(),
                 QStringList{u"Valdriako Zenvora|"_s + model::TDQ73_MAIN::strObtenerTextoMensaje(
                                                           shell::gPrograma(), u"PAN"_s, 19, u"C"_s)});
        QVERIFY(p->mdi->isEnabled());
        shell::RegistroVentanas::instancia().quitar(shell::Ventana::Importacion);
    }

    // Replacing a known withholder's stored payees goes only with importing
    // the file's: the choice is there only while the withholder is ticked for
    // import, and set alone it chooses nothing and deletes nothing.
    void reemplazarSoloConImportar() {
        // The stored payee differs from the one in the file, so the final query shows whether
        // anything was deleted or imported.
        guardar(kRet1, u"11111111H"_s);
        importacion::RegistrarImportacion();
        const QString fichero = p->carpeta.filePath(u"otra.txt"_s);
        escribir(fichero, {lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000000)});
        // The checks inside the handler do not run if the window never opens, and the test would
        // then pass for nothing. This flag is checked after the command to rule that out.
        bool visto = false;
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = qobject_cast<importacion::F_IMPORTACION*>(w);
            if (!f) return;
            visto = true;
            f->txtFichero()->setText(fichero);
            f->Leer();
            QTreeWidgetItem* i = f->itemBloque(u"R1"_s);
            QVERIFY(i);
            const int importar = importacion::F_IMPORTACION::kColImportar;
            const int reemplazar = importacion::F_IMPORTACION::kColReemplazar;
            // Offered means that the item has a check state in the column at all, ticked or not;
            // with none, no box is drawn.
            auto ofrecido = [&] { return !i->data(reemplazar, Qt::CheckStateRole).isNull(); };
            auto* cmdImportar = pruebas::control<QPushButton>(f, u"cmdImportar"_s, 0);
            QVERIFY(!ofrecido());
            // Set alone, as a click where the box would be: nothing is chosen.
            i->setCheckState(reemplazar, Qt::Checked);
            QVERIFY(!ofrecido());
            QVERIFY(!cmdImportar->isEnabled());
            // Pressed although the button is disabled: no payee may be deleted through it, which
            // the query at the end confirms.
            pruebas::pulsar(f, u"cmdImportar"_s, 0);
            // Ticked for import, the choice comes, unticked.
            i->setCheckState(importar, Qt::Checked);
            QVERIFY(ofrecido());
            QCOMPARE(i->checkState(reemplazar), Qt::Unchecked);
            QVERIFY(cmdImportar->isEnabled());
            // Ticked so that the next steps can show it is forgotten: once import is unticked and
            // ticked again, the box must come back unticked.
            i->setCheckState(reemplazar, Qt::Checked);
            // Unticking the import takes the choice away with it.
            i->setCheckState(importar, Qt::Unchecked);
            QVERIFY(!ofrecido());
            QVERIFY(!cmdImportar->isEnabled());
            i->setCheckState(importar, Qt::Checked);
            QCOMPARE(i->checkState(reemplazar), Qt::Unchecked);
            // Left unticked before the last press, so the whole visit to the window chooses
            // nothing, stores nothing and shows no box.
            i->setCheckState(importar, Qt::Unchecked);
            pruebas::pulsar(f, u"cmdImportar"_s, 0);
        };
        p->mdi->accion(u"MnuImportacion"_s)->trigger();
        QVERIFY(visto);
        QCOMPARE(columna(u"SELECT NIF FROM PERCEPTOR WHERE NIF_RET = ?"_s, {vb::Variant(kRet1)}),
                 QStringList{u"11111111H"_s});
        QCOMPARE(p->cajas(), QStringList{});
        shell::RegistroVentanas::instancia().quitar(shell::Ventana::Importacion);
    }

    // The same file again: nothing is ticked; keeping leaves the stored
    // payees, replacing puts the file's in their place.
    void importacionRepetida_data() {
        QTest::addColumn<bool>("reemplazar");
        QTest::newRow("conservar") << false;
        QTest::newRow("reemplazar") << true;
    }
    void importacionRepetida() {
        QFETCH(bool, reemplazar);
        guardar(kRet1, u"11111111H"_s);
        importacion::RegistrarImportacion();
        const QString fichero = p->carpeta.filePath(u"otra.txt"_s);
        escribir(fichero, {lineaRetenedor(kRet1, u"TALLERES SA"_s),
                           lineaPerceptor(kRet1, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s, 1000000)});
        // marcado starts at the value that fails, so the test cannot pass if the handler does not
        // run or finds no block.
        bool marcado = true, importable = false;
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = qobject_cast<importacion::F_IMPORTACION*>(w);
            if (!f) return;
            if (reemplazar) {
                f->txtFichero()->setText(fichero);
                f->Leer();
            } else {
                // Chosen through the file dialog, the file is read at once.
                p->sink.answerFile(fichero);
                // The answer for the file dialog is queued before the button is pressed. Leer() is
                // not called in this branch, since choosing the file has to read it by itself.
                pruebas::pulsar(f, u"cmdExaminar"_s, 0);
                QCOMPARE(f->txtFichero()->text(), fichero);
            }
            QTreeWidgetItem* i = f->itemBloque(u"R1"_s);
            QVERIFY(i);
            // Read before anything is ticked: a withholder already stored starts with neither box
            // ticked, and with no other block in the file the import button stays disabled.
            marcado = i->checkState(importacion::F_IMPORTACION::kColImportar) == Qt::Checked ||
                      i->checkState(importacion::F_IMPORTACION::kColReemplazar) == Qt::Checked;
            importable = pruebas::control<QPushButton>(f, u"cmdImportar"_s, 0)->isEnabled();
            if (reemplazar) {
                // Import is ticked first, because the replace box does not exist until then and a
                // tick set on it alone is not kept.
                i->setCheckState(importacion::F_IMPORTACION::kColImportar, Qt::Checked);
                i->setCheckState(importacion::F_IMPORTACION::kColReemplazar, Qt::Checked);
                pruebas::pulsar(f, u"cmdImportar"_s, 0);
            }
        };
        p->mdi->accion(u"MnuImportacion"_s)->trigger();
        QVERIFY(!marcado);
        QVERIFY(!importable);
        // Replacing leaves just the file's payee, and keeping leaves just the stored one; in
        // neither case may both be there.
        QCOMPARE(columna(u"SELECT NIF FROM PERCEPTOR WHERE NIF_RET = ?"_s, {vb::Variant(kRet1)}),
                 QStringList{reemplazar ? u"12345678Z"_s : u"11111111H"_s});
        if (reemplazar) {
            // Even when its payees are replaced the withholder itself is not written again, so the
            // closing box still says that the NIF exists.
            QVERIFY2(p->sink.count() == 1, qPrintable(p->cajas().join(u'\n')));
            QVERIFY(p->sink.last().text.contains(kRet1 + u" (Ya existe un retenedor con ese NIF.)"_s));
        } else {
            QCOMPARE(p->cajas(), QStringList{});
        }
        shell::RegistroVentanas::instancia().quitar(shell::Ventana::Importacion);
    }
};

REGISTRAR_PRUEBA(TstImportacion);

#include "tst_importacion.moc"
