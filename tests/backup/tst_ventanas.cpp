// The two file choosers and the content report with its sorting: texts in
// both languages, what Accept returns, the presenter line, the declarants'
// list and count, the column widths kept between reports. Each window is
// saved as a picture in both languages (capturas/ in the test's folder).
#include "ClsLLamarInforme.h"
#include "F_ELEGIR.h"
#include "F_GUARDAR.h"
#include "F_INFORME_CS.h"
#include "Fixture.h"
#include "Pruebas.h"
#include "clsOrdenacion.h"
#include "platform/IniFile.h"
#include "platform/Regional.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The folder is relative to the working directory, and a later run overwrites pictures of the same
// name. Neither result is looked at, so a picture that cannot be written does not fail the test
// that takes it.
void captura(QWidget* w, const QString& nombre) {
    QDir().mkpath(QStringLiteral("capturas"));
    w->grab().save(QStringLiteral("capturas/") + nombre + QStringLiteral(".png"));
}

// Makes one row in the form the sorting takes: a collection of texts without keys, whose first
// value is at position 1.
vb::CollectionRef fila(const QStringList& valores) {
    auto f = vb::Collection::create();
    for (const QString& v : valores) f->Add(v);
    return f;
}

// Reads one cell of every row in the present order, so a whole sort can be compared in one step.
// The column counts from 1: with rows {"1", "b"}, column 2 gives "b".
QStringList columna(const vb::Collection& filas, int c) {
    QStringList r;
    for (const auto& e : filas.entries()) r << e.value.asCollection()->Text(c);
    return r;
}

}  // namespace

// The test functions share one object, and with it the temporary folder and the message sink.
// Databases made by one test are found and used again by later ones, so a test must not change the
// contents of "trabajo"; one that needs other data uses a folder of its own.
class PruebasVentanas : public QObject {
    Q_OBJECT

    testsupport::TempConfig config_;
    // Lives as long as the test object, not for one test. The settings file in it also lasts, so
    // column widths saved by one report reach the next unless the file is removed first.
    QTemporaryDir dir_;
    // Takes the place of real message boxes while a ScopedSink is in force: it records each
    // message and gives back the answers queued beforehand, so no test stops to wait for a user.
    ui::RecordingSink sink_;

    // Can be called again in the same folder, because mkpath accepts one that exists. The three
    // names are chosen for the filter: two endings that differ only in letter case and one that
    // does not match. The path comes back without a final slash; callers add it.
    QString carpetaConFicheros() {
        const QString c = dir_.path() + QStringLiteral("/copias");
        QDir().mkpath(c + QStringLiteral("/sub"));
        // Opening for writing is enough to create an empty file; the temporary QFile closes it
        // when the statement's object is destroyed.
        for (const char* n : {"a.ZNV", "b.znv", "c.txt"}) QFile(c + u'/' + QLatin1String(n)).open(QIODevice::WriteOnly);
        return c;
    }

    // The report of a user database, shown directly (by default the one of
    // folder "trabajo", made with 12 withholders when missing).
    std::unique_ptr<backup::F_INFORME_CS> informe(const QString& idioma, const QStringList& consultas,
                                                  const QString& copia = QString(),
                                                  const QString& carpeta = QStringLiteral("trabajo")) {
        const QString trabajo = dir_.path() + u'/' + carpeta;
        QDir().mkpath(trabajo);
        // The database is built once per folder and then reused, so the 12 applies only to the
        // call that creates it. A folder filled beforehand by a test keeps its own number of
        // withholders.
        if (!QFileInfo::exists(trabajo + QStringLiteral("/TDQ73W11.MDB"))) fixture::crearBaseUsuario(trabajo, 12);
        auto v = std::make_unique<backup::F_INFORME_CS>();
        v->strBDE = trabajo + QStringLiteral("/TDQ73W11.MDB");
        v->strBDL = testsupport::distFile(QStringLiteral("TDQ73R11.MDB"));
        // All reports of this class use the same settings file, which lets one window find the
        // widths another one saved.
        v->strConfiguracion = dir_.path() + QStringLiteral("/TDQ73_2011.INI");
        // This is the path the window displays. The data come from strBDE, so a test can show the
        // path of another file without changing the list.
        v->strRutaCs = copia.isEmpty() ? trabajo + QStringLiteral("/TDQ73W11.MDB") : copia;
        v->setStrIdioma(idioma);
        v->colConsultas = vb::Collection::create();
        // Each query name is both value and key, so an entry can be found by its name. A name left
        // out changes the window: without RESUMEN_PRESENTADOR the presenter line is hidden, and
        // without RESUMEN_DECLARANTES a message is given.
        for (const QString& c : consultas) v->colConsultas->Add(c, c);
        // Everything above must be set before this call: the tests read the filled labels and list
        // as soon as the function returns, without running the event loop in between.
        v->show();
        return v;
    }

private slots:
    // Qt Test runs this before every data row, so message counts start at zero in each one.
    void init() { sink_.clear(); }
    // Runs after every row, also a failed one, so that a wait for a window registered through the
    // fixture is not left for the next row.
    void cleanup() { fixture::cancelarEsperas(); }

    void elegirTextosYExtensiones_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("extensiones");
        QTest::addColumn<QString>("cancelar");
        QTest::newRow("C") << QStringLiteral("C")
                           << QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar")
                           << QStringList{QStringLiteral("Copia de seguridad (*.ZNV)"),
                                          QStringLiteral("Todos los archivos (*.*)")}
                           << QStringLiteral("&Cancelar");
        // The two spaces in "Segurtasun  kopia" are intended: the test passes the same text to
        // AddExtension, and the window must show it unchanged.
        QTest::newRow("E") << QStringLiteral("E")
                           << QStringLiteral("Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia")
                           << QStringList{QStringLiteral("Segurtasun  kopia (*.ZNV)"),
                                          QStringLiteral("Artxibo Guztiak (*.*)")}
                           << QStringLiteral("&Ezeztatu");
    }
    // The window builds each line as description, space and pattern in brackets, taking the second
    // argument of AddExtension for "C" and the third for "E". The line for all files is added by
    // the window itself, after those of the caller.
    void elegirTextosYExtensiones() {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QStringList, extensiones);
        QFETCH(QString, cancelar);
        ui::ScopedSink s(sink_);
        const QString carpeta = carpetaConFicheros();
        backup::F_ELEGIR d;
        d.strIdioma = idioma;
        d.strPathDefecto = carpeta;
        d.AddExtension(QStringLiteral("*.ZNV"), QStringLiteral("Copia de seguridad"), QStringLiteral("Segurtasun  kopia"));
        d.show();
        QCOMPARE(d.windowTitle(), titulo);
        QCOMPARE(d.cmd(1)->text(), cancelar);
        QStringList lineas;
        for (int i = 0; i < d.cboExtension()->count(); ++i) lineas << d.cboExtension()->itemText(i);
        QCOMPARE(lineas, extensiones);
        // The backup pattern ignores letter case; the other files are not listed.
        QCOMPARE(d.Archivo()->count(), 2);
        // Accept stays disabled while no file is chosen, even though the list has entries.
        QVERIFY(!d.cmd(0)->isEnabled());
        captura(&d, QStringLiteral("F_ELEGIR_") + idioma);
        // Index 1 is the line for all files. The count goes from 2 to 3 with c.txt; the folder
        // "sub" is not counted among the files.
        d.cboExtension()->setCurrentIndex(1);
        QCOMPARE(d.Archivo()->count(), 3);
        QCOMPARE(sink_.count(), 0);
    }

    // Follows the choice through its states: choosing a file enables Accept, changing folder
    // disables it, and only the click on Accept fills the returned path.
    void elegirAceptarDevuelveElFichero() {
        ui::ScopedSink s(sink_);
        const QString carpeta = carpetaConFicheros();
        backup::F_ELEGIR d;
        d.strPathDefecto = carpeta;
        d.show();
        QCOMPARE(d.cboExtension()->count(), 1);  // only the entry for all files
        QCOMPARE(d.cboExtension()->itemText(0), QStringLiteral("Todos los archivos (*.*)"));
        QVERIFY(d.booSeleccionarArchivo(QStringLiteral("a.ZNV")));
        QVERIFY(d.cmd(0)->isEnabled());
        // Opening another folder takes the chosen file back.
        d.AbrirCarpeta(carpeta + QStringLiteral("/sub"));
        QVERIFY(!d.cmd(0)->isEnabled());
        d.AbrirCarpeta(carpeta);
        QVERIFY(d.booSeleccionarArchivo(QStringLiteral("b.znv")));
        // A selected file is not yet a result. The path must stay empty until Accept, so that a
        // caller cannot take a mere selection for a decision.
        QCOMPARE(d.strArchivoEscogido(), QString());
        d.cmd(0)->click();
        QVERIFY(d.booAceptar);
        QCOMPARE(d.strArchivoEscogido(), carpeta + QStringLiteral("/b.znv"));
    }

    void elegirUnaUnidadQueNoEsta_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("No se ha encontrado la Ruta: /no/montada");
        QTest::newRow("E") << QStringLiteral("E") << QStringLiteral("Ez da aurkitu bidea.: /no/montada");
    }
    // Goes through the whole exchange for a drive that cannot be opened: first message, Retry, a
    // second attempt that fails, second message, Cancel. Afterwards the window must be on the same
    // drive and folder as before.
    void elegirUnaUnidadQueNoEsta() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        ui::ScopedSink s(sink_);
        const QString carpeta = carpetaConFicheros();
        backup::F_ELEGIR d;
        d.strIdioma = idioma;
        d.strPathDefecto = carpeta;
        d.show();
        // Kept before the change, since the name of the first drive depends on the machine.
        const QString unidad = d.Unidad()->currentText();
        // Retry asks again; Cancel puts the drive list back on the folder's drive.
        sink_.answer(ui::Answer::Retry);
        sink_.answer(ui::Answer::Cancel);
        d.Unidad()->addItem(QStringLiteral("/no/montada"));
        // Selecting the entry starts the attempt, and both messages are answered inside this call.
        // The answers therefore have to be queued earlier; adding the entry alone leaves the
        // current drive selected.
        d.Unidad()->setCurrentIndex(d.Unidad()->count() - 1);
        QCOMPARE(sink_.count(), 2);
        QCOMPARE(sink_.last().text, texto);
        QCOMPARE(sink_.last().shownTitle(), QStringLiteral("Unidad Change"));
        QCOMPARE(sink_.last().buttons, ui::Buttons::RetryCancel);
        QCOMPARE(sink_.last().icon, ui::Icon::Critical);
        QCOMPARE(d.Unidad()->currentText(), unidad);
        QCOMPARE(d.strCarpetaActual(), carpeta);
    }

    // A default folder that does not exist gives one message while the window loads, and the
    // window then falls back to the root. Closing it without Accept must leave both results at
    // their "nothing chosen" values.
    void elegirUnaCarpetaQueNoExiste() {
        ui::ScopedSink s(sink_);
        backup::F_ELEGIR d;
        d.strPathDefecto = dir_.path() + QStringLiteral("/no/existe");
        d.show();
        QCOMPARE(sink_.count(), 1);
        QCOMPARE(sink_.last().shownTitle(), QStringLiteral("Form Load"));
        QCOMPARE(d.strCarpetaActual(), QStringLiteral("/"));
        d.close();
        QVERIFY(!d.booAceptar);
        QCOMPARE(d.strArchivoEscogido(), QString());
    }

    void guardarNombres_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("copia") << QStringLiteral("copia") << QStringLiteral("copia.ZNV");
        QTest::newRow("copia.bak") << QStringLiteral("copia.bak") << QStringLiteral("copia.ZNV");
        // Shows both rules at once. The outer spaces are removed, and the name is cut at its first
        // dot, not its last: " copia.2011.bak " becomes "copia", and with the extension
        // "copia.ZNV".
        QTest::newRow("copia.2011.bak") << QStringLiteral(" copia.2011.bak ") << QStringLiteral("copia.ZNV");
        // The cut at the first dot leaves nothing here, so only the extension remains as the name.
        QTest::newRow("starts with a dot") << QStringLiteral(".x") << QStringLiteral(".ZNV");
    }
    void guardarNombres() {
        QFETCH(QString, tecleado);
        QFETCH(QString, nombre);
        const QString carpeta = carpetaConFicheros();
        backup::F_GUARDAR d;
        d.strPathDefecto = carpeta;
        d.show();
        d.txtArchivo()->setText(tecleado);
        d.cmd(0)->click();
        QVERIFY(d.booAceptar);
        QCOMPARE(d.strArchivoEscogido(), carpeta + u'/' + nombre);
    }

    void guardarTextosYAceptar_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("aceptar");
        QTest::newRow("C") << QStringLiteral("C")
                           << QStringLiteral("Indicar el nombre del fichero donde crear la copia de seguridad")
                           << QStringLiteral("&Aceptar");
        QTest::newRow("E") << QStringLiteral("E")
                           << QStringLiteral("Adierazi segurtasun kopia gordeko den fitxategiaren izena")
                           << QStringLiteral("&Onartu");
    }
    // Covers the proposed name, shown without an extension, then a name of spaces only with
    // Cancel, and last a second window where no name is proposed.
    void guardarTextosYAceptar() {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, aceptar);
        const QString carpeta = carpetaConFicheros();
        backup::F_GUARDAR d;
        d.strIdioma = idioma;
        d.strPathDefecto = carpeta;
        d.strArchivoDefecto = QStringLiteral("Copia Seguridad Q73 2011");
        d.show();
        QCOMPARE(d.windowTitle(), titulo);
        QCOMPARE(d.cmd(0)->text(), aceptar);
        QCOMPARE(d.txtArchivo()->text(), QStringLiteral("Copia Seguridad Q73 2011"));
        captura(&d, QStringLiteral("F_GUARDAR_") + idioma);
        // Spaces alone count as no name once the text has been changed, so Accept is disabled.
        d.txtArchivo()->setText(QStringLiteral("   "));
        QVERIFY(!d.cmd(0)->isEnabled());
        d.cmd(1)->click();
        QVERIFY(!d.booAceptar);
        QCOMPARE(d.strArchivoEscogido(), QString());

        // Empty proposed name: Accept is enabled and gives the folder.
        backup::F_GUARDAR d2;
        d2.strPathDefecto = carpeta;
        d2.show();
        QVERIFY(d2.cmd(0)->isEnabled());
        d2.cmd(0)->click();
        // No extension is added to the untouched empty name: the result is the folder with its
        // slash, unlike a typed ".x", which ends as ".ZNV".
        QCOMPARE(d2.strArchivoEscogido(), carpeta + u'/');
    }

    void informeTextosYDatos_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("columna2");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("Informe de la Copia de Seguridad")
                           << QStringLiteral("Nº Declarantes: 12") << QStringLiteral("Nombre");
        QTest::newRow("E") << QStringLiteral("E") << QStringLiteral("Segurtasun-kopiaren txostena")
                           << QStringLiteral("Aitortzaileen kop.: 12") << QStringLiteral("Izena");
        // Another code: Spanish window texts, Basque column titles.
        QTest::newRow("X") << QStringLiteral("X") << QStringLiteral("Informe de la Copia de Seguridad")
                           << QStringLiteral("Nº Declarantes: 12") << QStringLiteral("Izena");
    }
    // An empty summary is checked first, so a message given while loading is reported by its text
    // instead of showing up later as a wrong label or count.
    void informeTextosYDatos() {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, cuenta);
        QFETCH(QString, columna2);
        ui::ScopedSink s(sink_);
        auto v = informe(idioma, {QStringLiteral("RESUMEN_DECLARANTES"), QStringLiteral("RESUMEN_PRESENTADOR")});
        QCOMPARE(sink_.summary(), QStringList());
        QVERIFY(v->BooActivo);
        QCOMPARE(v->windowTitle(), titulo);
        QCOMPARE(v->Lbl(4)->text(), cuenta);
        QCOMPARE(v->LblDato(2)->text(), QStringLiteral("A00000001  Presentador Uno"));
        QCOMPARE(v->LblDato(0)->toolTip(), v->strRutaCs);
        QVERIFY(!v->LblDato(1)->text().isEmpty());
        QCOMPARE(v->LtCS()->topLevelItemCount(), 12);
        // Tree columns count from 0, so index 1 is the second column, the one the test data call
        // columna2.
        QCOMPARE(v->LtCS()->headerItem()->text(1), columna2);
        // Amounts in the system's notation with two decimals, whatever the
        // machine's locale (the tests run under C).
        QCOMPARE(v->LtCS()->topLevelItem(0)->text(3), QStringLiteral("1.000,50"));
        captura(v.get(), QStringLiteral("F_INFORME_CS_") + idioma);
        v->close();
        QVERIFY(!v->BooActivo);
    }

    // The payees column is a count: a whole number with the thousands point,
    // never an amount with decimals; the total beside it keeps its two
    // decimals. Both in the system's notation, whatever separators the
    // machine's regional settings use.
    void informeCuentasEnterasEImportesConDecimales_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("miles");
        QTest::addColumn<QStringList>("perceptores");
        QTest::addColumn<QStringList>("totales");
        // The two rows differ in language and in the machine's separators, yet expect the same
        // figures. A value formatted with the regional settings would show as "1,000.50" in this
        // row and fail.
        QTest::newRow("C, point decimals")
            << QStringLiteral("C") << QChar(u'.') << QChar(u',')
            << QStringList{QStringLiteral("1"), QStringLiteral("10.000"), QStringLiteral("0")}
            << QStringList{QStringLiteral("1.000,50"), QStringLiteral("2.001,00"), QStringLiteral("1.234.567,89")};
        QTest::newRow("E, comma decimals")
            << QStringLiteral("E") << QChar(u',') << QChar(u'.')
            << QStringList{QStringLiteral("1"), QStringLiteral("10.000"), QStringLiteral("0")}
            << QStringList{QStringLiteral("1.000,50"), QStringLiteral("2.001,00"), QStringLiteral("1.234.567,89")};
    }
    void informeCuentasEnterasEImportesConDecimales() {
        QFETCH(QString, idioma);
        QFETCH(QChar, decimal);
        QFETCH(QChar, miles);
        QFETCH(QStringList, perceptores);
        QFETCH(QStringList, totales);
        ui::ScopedSink s(sink_);
        // Has to be in force before the report is shown, because the cells are formatted while it
        // loads.
        platform::ScopedRegional regional(decimal, miles);
        // "Retenedor 1" with one payee, "Retenedor 2" with 10,000 and a
        // third withholder with none.
        const QString carpeta = QStringLiteral("cuentas");
        // A folder of its own, so the 12 withholders that other tests count in "trabajo" stay as
        // they are.
        const QString bd = dir_.path() + u'/' + carpeta + QStringLiteral("/TDQ73W11.MDB");
        // The first data row builds the database and the second finds it ready; inserting the same
        // people again would spoil the counts.
        if (!QFileInfo::exists(bd)) {
            QDir().mkpath(QFileInfo(bd).path());
            fixture::crearBaseUsuario(QFileInfo(bd).path(), 2);
            auto db = jet::Database::open(bd);
            jet::Transaction tx(*db);
            // Counts from 1 to 9998: the last step starts at 9997, because the condition is I <
            // 9998. The expected 10.000 payees of B00000002 are these 9998 plus two that the
            // fixture's database already holds.
            const QString numeros =
                QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 9998) ");
            // The codes are padded to seven digits, from P0000001 to P0009998. The next statement
            // builds them with the same format, so each payee has its person.
            db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) ") + numeros +
                        QStringLiteral("SELECT printf('P%07d', I), 'Perceptor' FROM N"));
            db->execute(QStringLiteral("INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER) ") +
                        numeros + QStringLiteral("SELECT 'B00000002', printf('P%07d', I), '0', 100 + I, 'A' FROM N"));
            db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B00000009', 'Retenedor sin "
                                       "perceptores')"));
            // The total is stored as text with a decimal point and no thousands mark. The report
            // must read it that way even when the machine's decimal separator is a comma, and show
            // it as "1.234.567,89".
            db->execute(QStringLiteral("INSERT INTO RETENEDOR (NIF, EJERCICIO, TOTAL) VALUES ('B00000009', 2011, "
                                       "'1234567.89')"));
            // The commit and the close come before the report is opened, so that it finds the
            // finished data.
            tx.commit();
            db->close();
        }
        auto v = informe(idioma, {QStringLiteral("RESUMEN_DECLARANTES"), QStringLiteral("RESUMEN_PRESENTADOR")},
                         QString(), carpeta);
        QCOMPARE(sink_.summary(), QStringList());
        QCOMPARE(v->LtCS()->topLevelItemCount(), 3);
        QStringList nifs, cuentas, importes;
        for (int i = 0; i < v->LtCS()->topLevelItemCount(); ++i) {
            nifs << v->LtCS()->topLevelItem(i)->text(0);
            cuentas << v->LtCS()->topLevelItem(i)->text(2);
            importes << v->LtCS()->topLevelItem(i)->text(3);
        }
        QCOMPARE(nifs, (QStringList{QStringLiteral("B00000001"), QStringLiteral("B00000002"),
                                    QStringLiteral("B00000009")}));
        QCOMPARE(cuentas, perceptores);
        QCOMPARE(importes, totales);
        // The rows keep their raw values for sorting.
        QCOMPARE(columna(*v->colRegistros(), 3),
                 (QStringList{QStringLiteral("1"), QStringLiteral("10000"), QStringLiteral("0")}));
        captura(v.get(), QStringLiteral("F_INFORME_CS_cuentas_") + idioma);
        v->close();
    }

    // The backup's path shows whole when it fits and otherwise keeps its
    // start and its file name with an ellipsis between, never cut at the
    // window's edge; the tooltip holds it whole.
    void informeMuestraLaRutaEnteraOAbreviada_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("carpeta");
        QTest::newRow("short C") << QStringLiteral("C") << QStringLiteral("c");
        QTest::newRow("long C") << QStringLiteral("C")
                                << QStringLiteral(
                                       "Copias de seguridad del ejercicio 2011/Declaraciones anuales "
                                       "de retenciones del modelo 73");
        QTest::newRow("long E") << QStringLiteral("E")
                                << QStringLiteral(
                                       "2011ko ekitaldiko segurtasun-kopiak/73 ereduko atxikipenen "
                                       "urteko aitorpenak");
    }
    // Whether a path fits depends on the temporary folder and the font, so the branch is chosen by
    // measuring and not by the row's name. A "short" row that does not fit is still checked by the
    // rules for shortened paths.
    void informeMuestraLaRutaEnteraOAbreviada() {
        QFETCH(QString, idioma);
        QFETCH(QString, carpeta);
        ui::ScopedSink s(sink_);
        const QString copia = dir_.path() + u'/' + carpeta + QStringLiteral("/COPIA_Q73.CSG");
        QDir().mkpath(QFileInfo(copia).path());
        // The content is plain text, not a database: the file only lends its path, and the list is
        // still filled from the user database.
        QVERIFY(fixture::escribir(copia, "copia"));
        auto v = informe(
            idioma, {QStringLiteral("RESUMEN_DECLARANTES"), QStringLiteral("RESUMEN_PRESENTADOR")}, copia);
        QCOMPARE(sink_.summary(), QStringList());
        QLabel* ruta = v->LblDato(0);
        // Measured with the label's own font; another font would give widths that do not match
        // what is drawn.
        const QFontMetrics fm(ruta->font());
        const QString texto = ruta->text();
        QCOMPARE(ruta->toolTip(), copia);
        QVERIFY2(fm.horizontalAdvance(texto) <= ruta->width(), qPrintable(texto));
        // The text fitting in the label is not enough: a label reaching past the window's edge
        // would still cut it.
        QVERIFY(ruta->geometry().right() < v->width());
        if (fm.horizontalAdvance(copia) <= ruta->width()) {
            QCOMPARE(texto, copia);
        } else {
            // The ellipsis is one character, not three points. The position must be above 0, which
            // rejects both a missing ellipsis (-1) and a text that keeps nothing of the path's
            // start.
            const qsizetype puntos = texto.indexOf(QChar(0x2026));
            QVERIFY2(puntos > 0, qPrintable(texto));
            QVERIFY(copia.startsWith(texto.left(puntos)));
            // The + 1 skips the ellipsis. In "/tmp/Co…/COPIA_Q73.CSG" it stands at 7, so "/tmp/Co"
            // must begin the real path and "/COPIA_Q73.CSG" must end it.
            QVERIFY(copia.endsWith(texto.mid(puntos + 1)));
            QVERIFY(texto.endsWith(QStringLiteral("/COPIA_Q73.CSG")));
        }
        captura(v.get(),
                QStringLiteral("F_INFORME_CS_ruta_") + QString(QTest::currentDataTag()).replace(u' ', u'_'));
        v->close();
    }

    // A click on a column sorts it ascending, and each further click on the same one reverses the
    // order. The column number passed counts from 1, so 4 is the total read as text(3).
    void informeOrdenarPorCabecera() {
        ui::ScopedSink s(sink_);
        auto v = informe(QStringLiteral("C"), {QStringLiteral("RESUMEN_DECLARANTES")});
        // Amounts by value: 1000.5, 2001, ..., 12006.
        v->LtCS_ColumnClick(4);
        QCOMPARE(v->LtCS()->topLevelItem(0)->text(0), QStringLiteral("B00000001"));
        // The last row tells values from texts: compared as texts, 12006 would come before 2001
        // and B00000012 could not be last.
        QCOMPARE(v->LtCS()->topLevelItem(11)->text(0), QStringLiteral("B00000012"));
        v->LtCS_ColumnClick(4);
        QCOMPARE(v->LtCS()->topLevelItem(0)->text(0), QStringLiteral("B00000012"));
        v->LtCS_ColumnClick(4);
        QCOMPARE(v->LtCS()->topLevelItem(0)->text(0), QStringLiteral("B00000001"));
        // Names as texts: "Retenedor 10" before "Retenedor 2".
        v->LtCS_ColumnClick(2);
        // Also shows that a newly clicked column starts ascending. The order begins "Retenedor 1",
        // "Retenedor 10"; descending, the second row would be "Retenedor 8".
        QCOMPARE(v->LtCS()->topLevelItem(1)->text(1), QStringLiteral("Retenedor 10"));
        QCOMPARE(sink_.count(), 0);
        v->close();
    }

    void informeSinPresentadorNiDeclarantes() {
        ui::ScopedSink s(sink_);
        auto v = informe(QStringLiteral("C"), {QStringLiteral("RESUMEN_DECLARANTES")});
        // The list title and the list move up into the presenter line's place.
        QVERIFY(v->LblDato(2)->isHidden());
        QCOMPARE(v->Lbl(2)->y(), v->Lbl(3)->y());
        // Positions are written in twips, at 15 to the pixel: 1590 / 15 = 106.
        QCOMPARE(v->LtCS()->y(), 1590 / 15);
        // 3225 / 15 = 215 pixels plus 285 / 15 = 19 taken from the hidden line, 234 in all.
        QCOMPARE(v->LtCS()->height(), 3225 / 15 + 285 / 15);
        captura(v.get(), QStringLiteral("F_INFORME_CS_sin_presentador"));
        v->close();

        // Without any query the window still opens, with an empty list and a count label that has
        // no number. The single message in the summary also proves that the first report, which
        // lacked only the presenter's query, gave none.
        auto w = informe(QStringLiteral("C"), {});
        QCOMPARE(sink_.summary(),
                 QStringList{QStringLiteral("KZ11_GCS|Falta la Consulta RESUMEN_DECLARANTES en la base de Datos")});
        QCOMPARE(w->LtCS()->topLevelItemCount(), 0);
        QCOMPARE(w->Lbl(4)->text(), QStringLiteral("Nº Declarantes:"));
        w->close();
    }

    void informeGuardaLosAnchos() {
        ui::ScopedSink s(sink_);
        const QString ini = dir_.path() + QStringLiteral("/TDQ73_2011.INI");
        // Reports closed by earlier tests write to the same file; removing it makes sure that the
        // widths read below come from this window.
        QFile::remove(ini);
        auto v = informe(QStringLiteral("C"), {QStringLiteral("RESUMEN_DECLARANTES")});
        // Section 1 counts from 0 and is saved as "Columna2", which counts from 1. The width is
        // stored in twips: 150 * 15 = 2250.
        v->LtCS()->header()->resizeSection(1, 150);
        // The widths are written on closing, so the file can only be checked after this line.
        v->close();
        QCOMPARE(platform::IniFile::value(ini, QStringLiteral("LtCS - Configuracion"), QStringLiteral("Columnas")),
                 std::optional<QString>(QStringLiteral("4")));
        QCOMPARE(platform::IniFile::value(ini, QStringLiteral("LtCS - Columna2"), QStringLiteral("Ancho")),
                 std::optional<QString>(QStringLiteral("2250")));
        // A new window on the same settings file must turn the 2250 back into 150 pixels.
        auto w = informe(QStringLiteral("C"), {QStringLiteral("RESUMEN_DECLARANTES")});
        QCOMPARE(w->LtCS()->header()->sectionSize(1), 150);
        w->close();
    }

    void llamarInformeAceptarONo_data() {
        QTest::addColumn<int>("boton");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("accept, yes") << 0 << int(ui::Answer::Yes) << true;
        QTest::newRow("accept, no") << 0 << int(ui::Answer::No) << false;
        // A 0 in the second value means that no answer is queued, since Cancel asks for no
        // confirmation.
        QTest::newRow("cancel") << 1 << 0 << false;
    }
    // Drives the report through its calling class. Accept counts only when the question that
    // follows is answered with Yes; No and Cancel both leave booAceptar false.
    void llamarInformeAceptarONo() {
        QFETCH(int, boton);
        QFETCH(int, respuesta);
        QFETCH(bool, aceptado);
        ui::ScopedSink s(sink_);
        sink_.clear();
        const QString trabajo = dir_.path() + QStringLiteral("/trabajo");
        QDir().mkpath(trabajo);
        if (!QFileInfo::exists(trabajo + QStringLiteral("/TDQ73W11.MDB"))) fixture::crearBaseUsuario(trabajo, 12);
        if (respuesta) sink_.answer(ui::Answer(respuesta));
        backup::ClsLLamarInforme l;
        l.strBDE = trabajo + QStringLiteral("/TDQ73W11.MDB");
        l.strBDL = testsupport::distFile(QStringLiteral("TDQ73R11.MDB"));
        l.setStrRutaCs(l.strBDE);
        QVERIFY(l.booAgregarConsultas(QStringLiteral("RESUMEN_DECLARANTES")));
        // The same query cannot be added twice: the second call returns false and gives a message,
        // and the report below still works with the first one.
        QVERIFY(!l.booAgregarConsultas(QStringLiteral("RESUMEN_DECLARANTES")));
        QCOMPARE(sink_.last().shownTitle(), QStringLiteral("Agregar Consultas"));
        // Replaces the usual "Nº Declarantes:" in front of the count.
        l.strTituloNumElementos = QStringLiteral("Retenedores:");
        QString cuenta;
        // Must be registered before the window is opened, because MostrarFormularioInforme returns
        // only when the report has been closed. The label is copied before the click, which can
        // close the window. If no window appeared, cuenta would stay empty and the last comparison
        // would fail.
        fixture::alAparecer<backup::F_INFORME_CS>([boton, &cuenta](backup::F_INFORME_CS* v) {
            cuenta = v->Lbl(4)->text();
            v->Cmd(boton)->click();
        });
        l.MostrarFormularioInforme();
        QCOMPARE(l.booAceptar, aceptado);
        QCOMPARE(cuenta, QStringLiteral("Retenedores: 12"));
    }

    void ordenacion_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("empty") << QStringLiteral("TEXTO") << false << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringLiteral("TEXTO") << false << QStringList{QStringLiteral("x")}
                             << QStringList{QStringLiteral("x")};
        QTest::newRow("amounts 10, 9") << QStringLiteral("IMPORTE") << false
                                       << QStringList{QStringLiteral("10"), QStringLiteral("9")}
                                       << QStringList{QStringLiteral("9"), QStringLiteral("10")};
        QTest::newRow("texts 10, 9") << QStringLiteral("TEXTO") << false
                                     << QStringList{QStringLiteral("9"), QStringLiteral("10")}
                                     << QStringList{QStringLiteral("10"), QStringLiteral("9")};
        // Comma and point are both read as the decimal mark, so 1234.5 comes before 1234,56, and
        // the empty text counts as 0 between -3 and them. The cells keep their original writing;
        // only the comparison uses the number.
        QTest::newRow("amounts with comma, empty as 0")
            << QStringLiteral("IMPORTE") << false
            << QStringList{QStringLiteral("1234,56"), QString(), QStringLiteral("-3"), QStringLiteral("1234.5")}
            << QStringList{QStringLiteral("-3"), QString(), QStringLiteral("1234.5"), QStringLiteral("1234,56")};
        // Texts compare by character code, not alphabetically: "B" is 66, "a" is 97 and "c" is 99.
        QTest::newRow("upper case first") << QStringLiteral("TEXTO") << false
                                          << QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")}
                                          << QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("c")};
        QTest::newRow("descending amounts")
            << QStringLiteral("IMPORTE") << true
            << QStringList{QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("7"), QStringLiteral("0,5"),
                           QStringLiteral("12"), QStringLiteral("3")}
            << QStringList{QStringLiteral("50"), QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("5"),
                           QStringLiteral("3"), QStringLiteral("0,5")};
    }
    void ordenacion() {
        QFETCH(QString, tipo);
        QFETCH(bool, descendente);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, esperado);
        ui::ScopedSink s(sink_);
        vb::Collection filas;
        int n = 0;
        // Each row carries its original number in column 1 and the value to sort in column 2. The
        // keys K1, K2 and so on are there only to see what the sort does with them.
        for (const QString& v : valores) filas.Add(fila({QString::number(++n), v}), QStringLiteral("K%1").arg(n));
        backup::clsOrdenacion().Ordenar(filas, tipo, 2, descendente);
        QCOMPARE(columna(filas, 2), esperado);
        // Rows that moved lose their keys; a single row is left as it was.
        if (filas.Count() > 1)
            for (int i = 1; i <= filas.Count(); ++i) QCOMPARE(filas.KeyAt(i), QString());
        QCOMPARE(sink_.count(), 0);
    }

    // The second row has no column 2, so the comparison fails while sorting. The sort must report
    // it as a message and still leave both rows in the collection.
    void ordenacionConUnaFilaCorta() {
        ui::ScopedSink s(sink_);
        vb::Collection filas;
        filas.Add(fila({QStringLiteral("1"), QStringLiteral("b")}));
        filas.Add(fila({QStringLiteral("2")}));
        backup::clsOrdenacion().Ordenar(filas, QStringLiteral("TEXTO"), 2, false);
        QCOMPARE(filas.Count(), 2);
        // The number of messages is left open, as it depends on how often the sort touches the
        // short row; only the first one's title is fixed.
        QVERIFY(sink_.count() >= 1);
        QCOMPARE(sink_.boxes()[0].shownTitle(), QStringLiteral("Método de ordenación del montículo:Criba"));
    }
};

// Makes the class known to the test program. The moc output is included after it because a class
// with Q_OBJECT defined in a .cpp needs its generated code in the same translation unit.
REGISTRAR_PRUEBA(PruebasVentanas)
#include "tst_ventanas.moc"
