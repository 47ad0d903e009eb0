// The parameter dialog, the folder dialog and the progress window. Each test
// also saves a picture of its window (both languages where the window has
// them) beside the test program, for a person to look at.
#include "B_Controles.h"
#include "ClsGestorErrores.h"
#include "F_SELECDIRECT.h"
#include "FuncionesBasicas.h"
#include "Impresoras.h"
#include "TestSupport.h"
#include "VentanasModales.h"
#include "clsFicherosSalida.h"
#include "clsGestorMensajes.h"
#include "clsGestorProgreso.h"
#include "frmCargarParametros.h"
#include "frmProgreso.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <unistd.h>

using screens::twipsAPixeles;

namespace {

// Draws the widget into a picture by itself, so the window need not be uncovered on the screen.
// The PNG goes to the folder of the test program, not to the test's temporary folder, so it
// outlasts the run. The result of the save is not checked: the picture is for a person and decides
// no test.
void foto(QWidget& w, const QString& nombre) {
    w.grab().save(QCoreApplication::applicationDirPath() + "/" + nombre + ".png");
}

// Builds the template collection a parameter dialog reads, one inner collection per row, from text
// with five fields between bars. Empty fields survive the split:
// "F_DATOS|Parametros|FICHERODATOS||SFC" gives an empty default in c[3] and SFC in c[4]. A row
// needs all five fields, since c[0] to c[4] are read without a check.
vb::CollectionRef plantilla(const QStringList& filas) {
    // NOMBRE|SECCION|ENTRADA|DEFECTO|TIPO_CONTROL
    auto col = vb::Collection::create();
    int n = 0;
    for (const QString& f : filas) {
        const QStringList c = f.split('|');
        auto fila = vb::Collection::create();
        fila->Add(c[0], "NOMBRE");
        // The sequence starts at 1, because n is raised before it is used, and goes in as text.
        // The tests number the dialog's rows in the same way, with ctlEntrada(1) as the first.
        fila->Add(QString::number(++n), "SECUENCIA");
        fila->Add(c[1], "SECCION_INI");
        fila->Add(c[2], "ENTRADA_INI");
        fila->Add(c[3], "VALOR_DEFECTO");
        fila->Add(c[4], "TIPO_CONTROL_PANTALLA");
        // The row's NOMBRE is also its key in the outer collection, so give the rows of one
        // template different names.
        col->Add(fila, c[0]);
    }
    return col;
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that
// compares contents needs a source with something in it.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads the messages from the MI_MENSAJES table of the test database. QVERIFY cannot be used here,
// as it leaves the function with a plain return, so a failed load is handed back as a null
// pointer.
std::shared_ptr<printsupport::clsGestorMensajes> mensajes() {
    auto db = jet::Database::open(testsupport::distFile("TDQ73R11.MDB"), false, true);
    auto m = std::make_shared<printsupport::clsGestorMensajes>();
    if (!m->booCargarMensajes(*db, "MI_MENSAJES")) return nullptr;
    return m;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot that has a partner
// ending in _data runs once for each row of it. The order matters for the last test, which changes
// the program's language.
class Ventanas : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so answers queued or boxes recorded by one never
    // reach the next. The recording sink plays the user: a test queues the answers first, calls
    // the code that asks, then looks at what was asked.
    void init() {
        sink_ = std::make_unique<ui::RecordingSink>();
        ambito_ = std::make_unique<ui::ScopedSink>(*sink_);
    }
    // Runs after a test even when one of its checks failed and returned early. The scope goes
    // first, because it was built on the sink and must not outlive it. The program folder is reset
    // too: the temporary folder a test set there was a local of that test and is already deleted.
    void cleanup() {
        ambito_.reset();
        sink_.reset();
        platform::Folders::setProgram(QString());
    }

    // Follows one template through the dialog's whole life: values read from the INI file,
    // controls laid out, a file chosen, Cancel, then OK. The later blocks open new dialogs on the
    // same INI file, so each depends on what the one before it wrote.
    void dialogoDeParametros() {
        QTemporaryDir dir;
        platform::Folders::setProgram(dir.path());
        // The call hands back the printer source that was in place. It is kept to the end because
        // the source is replaced a second time further down.
        auto antes = printsupport::setFuenteImpresoras(
            {[] { return QStringList{"Oficina", "Planta 2"}; }, [] { return QString("Oficina"); }});
        QStringList filas = {"F_DATOS|Parametros|FICHERODATOS||SFC", "F_ERRORES|Parametros|FICHEROERRORES||SFC",
                             "IMPRESORA|Parametros|IMPRESORA|$(PRINTER)|PRI", "IDIOMA|Parametros|IDIOMA|C|TXT"};
        // One arg fills all three marks, since arg replaces every occurrence of %1: for i = 5 the
        // row is "P5|Otros|ENTRADA_5|d5|TXT". With the four rows above this makes nine.
        for (int i = 5; i <= 9; ++i) filas << QString("P%1|Otros|ENTRADA_%1|d%1|TXT").arg(i);
        const QString ini = QDir(dir.path()).filePath("~FicPar.ini");
        // Kept with spaces and in lower case on purpose for the check below, where the row must
        // still select the installed "Planta 2".
        FuncionesBasicas::intEscribirCadenaIni(ini, "Parametros", "IMPRESORA", "  planta 2 ");
        // Differs from the row's default, C, so the check on row 4 shows that a kept value wins
        // over the default.
        FuncionesBasicas::intEscribirCadenaIni(ini, "Parametros", "IDIOMA", "E");
        printsupport::frmCargarParametros d;
        // The dialog works out the INI path itself when it is constructed, so setProgram has to
        // come before it.
        QCOMPARE(d.strFicheroINI, ini);
        d.colPlantillaForm = plantilla(filas);
        d.booValdef = true;
        // The controls are made from colPlantillaForm and booValdef, so both must be set before
        // this call.
        QVERIFY(d.booCrearControles());
        QCOMPARE(d.intFilas(), 9);
        // The rows are evenly spaced: from 200 to 2800 twips is 2600 over eight steps, or 325 a
        // row. A label sits 10 twips lower than its box.
        QCOMPARE(d.ctlEntrada(1)->y(), twipsAPixeles(200));
        QCOMPARE(d.ctlEntrada(9)->y(), twipsAPixeles(2800));
        QCOMPARE(d.lblEntradaTexto(9)->y(), twipsAPixeles(2810));
        // With nine rows the buttons keep their distance from the bottom edge: 3625 - 2175 = 1450
        // twips for OK and 3625 - 2625 = 1000 for Cancel.
        QCOMPARE(d.height(), twipsAPixeles(3625));
        QCOMPARE(d.cmdAceptar()->y(), twipsAPixeles(2175));
        QCOMPARE(d.cmdCancelar()->y(), twipsAPixeles(2625));
        // The dialog has not been shown yet, so isVisible would be false for everything in it.
        // isVisibleTo tells whether the button would appear once d is shown. Of the three rows
        // checked, only the SFC one has the "..." button; the PRI and TXT rows have it hidden.
        QVERIFY(d.cmdEscogerFichero(1)->isVisibleTo(&d));
        QVERIFY(!d.cmdEscogerFichero(3)->isVisibleTo(&d));
        QVERIFY(!d.cmdEscogerFichero(4)->isVisibleTo(&d));
        // The list shows the installed printer's own spelling, not the "  planta 2 " read from the
        // file.
        QCOMPARE(static_cast<QComboBox*>(d.ctlEntrada(3))->currentText(), QString("Planta 2"));
        QCOMPARE(static_cast<QLineEdit*>(d.ctlEntrada(4))->text(), QString("E"));
        QCOMPARE(static_cast<QLineEdit*>(d.ctlEntrada(5))->text(), QString("d5"));  // empty: the default
        QVERIFY(d.lblEntradaTexto(1)->text().startsWith("FICHERODATOS . . ."));
        sink_->answerFile("/datos/ZNVDAT.TXT");
        // Takes the file answer queued just before and puts it in the box of row 1; nothing
        // reaches the INI file yet, as the check after Cancel shows.
        d.cmdEscogerFichero_Click(1);
        QCOMPARE(sink_->fileRequests().back().title, QString("Seleccione un Archivo"));
        QCOMPARE(static_cast<QLineEdit*>(d.ctlEntrada(1))->text(), QString("/datos/ZNVDAT.TXT"));
        d.show();
        foto(d, "frmCargarParametros");
        // Cancel writes nothing; OK writes every row.
        d.cmdCancelar_Click();
        QVERIFY(!d.booAceptar);
        // The "-" is the value to return when the entry does not exist, so getting it back proves
        // that nothing was written. The other reads of the INI file use it in the same way.
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "FICHERODATOS", "-"), QString("-"));
        // The same dialog object is used after Cancel: its boxes still hold their values, and
        // calling the handler directly does not need the window to be open.
        d.cmdAceptar_Click();
        QVERIFY(d.booAceptar);
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "FICHERODATOS", "-"),
                 QString("/datos/ZNVDAT.TXT"));
        // OK writes back the text of the selected entry, so the kept "  planta 2 " becomes "Planta
        // 2". Rows nobody touched are written as well: P9 had only its default, and ENTRADA_9 now
        // holds d9.
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "IMPRESORA", "-"), QString("Planta 2"));
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Otros", "ENTRADA_9", "-"), QString("d9"));
        // Without printers the list holds the "PDF file" entry alone; choosing it
        // asks for the file and writes "PDF:<path>", which is offered again next time.
        printsupport::setFuenteImpresoras({[] { return QStringList{}; }, [] { return QString(); }});
        {
            printsupport::frmCargarParametros vacio;
            vacio.colPlantillaForm = plantilla({"IMPRESORA|Parametros|IMPRESORA||PRI"});
            QVERIFY(vacio.booCrearControles());
            auto* cbo = static_cast<QComboBox*>(vacio.ctlEntrada(1));
            QCOMPARE(cbo->count(), 1);
            QCOMPARE(cbo->currentText(), QString("Archivo PDF"));
            sink_->answerFile("/salida/formularios.pdf");
            // The PDF entry has no path yet, so OK has to ask for one and takes the answer queued
            // above. Without a queued answer there would be no path to write.
            vacio.cmdAceptar_Click();
            QVERIFY(vacio.booAceptar);
            QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "IMPRESORA", "-"),
                     QString("PDF:/salida/formularios.pdf"));
        }
        {
            // A new dialog reads the INI file again. The kept "PDF:/salida/formularios.pdf"
            // becomes an entry of its own, selected, and the general PDF entry moves to second
            // place, so the user can keep the file or choose another.
            printsupport::frmCargarParametros otra;
            otra.colPlantillaForm = plantilla({"IMPRESORA|Parametros|IMPRESORA||PRI"});
            QVERIFY(otra.booCrearControles());
            auto* cbo = static_cast<QComboBox*>(otra.ctlEntrada(1));
            QCOMPARE(cbo->count(), 2);
            QCOMPARE(cbo->currentText(), QString("PDF:/salida/formularios.pdf"));
            QCOMPARE(cbo->itemText(1), QString("Archivo PDF"));
        }
        printsupport::frmCargarParametros malo;
        // CHK is a control type the dialog does not take: building stops with false, and the box
        // shown carries the name of the method as its title.
        malo.colPlantillaForm = plantilla({"X|S|E||CHK"});
        sink_->answer(ui::Answer::Ok);
        QVERIFY(!malo.booCrearControles());
        QCOMPARE(sink_->last().shownTitle(), QString("booCrearControles"));
        // Puts back the source from before the first change, not the empty list set in between.
        printsupport::setFuenteImpresoras(antes);
    }

    // A printer row whose value names no installed printer (nothing kept, the
    // "$(PRINTER)" default as stored, a printer no longer installed) proposes
    // the system's default printer; a value that names one, compared trimmed
    // and in any case, selects it; with no default printer, the first one.
    void filaDeImpresora_data() {
        QTest::addColumn<QString>("predeterminada");
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<bool>("valdef");
        QTest::addColumn<QString>("elegida");
        // The test installs "Oficina" and then "Planta 2". With "Planta 2" as the default printer,
        // a fallback to the first of the list would give a different result, so the two fallbacks
        // cannot be confused.
        QTest::newRow("nada guardado") << "Planta 2" << "" << false << "Planta 2";
        QTest::newRow("$(PRINTER) como defecto") << "Planta 2" << "" << true << "Planta 2";
        // The only row where the kept value wins: " oficina " trimmed and compared in any case is
        // "Oficina", although the default printer is another.
        QTest::newRow("otra guardada") << "Planta 2" << " oficina " << false << "Oficina";
        QTest::newRow("guardada ya no instalada") << "Planta 2" << "Sotano" << true << "Planta 2";
        QTest::newRow("sin predeterminada") << "" << "" << false << "Oficina";
    }
    void filaDeImpresora() {
        QFETCH(QString, predeterminada);
        QFETCH(QString, guardada);
        QFETCH(bool, valdef);
        QFETCH(QString, elegida);
        QTemporaryDir dir;
        platform::Folders::setProgram(dir.path());
        // The name is captured by copy, since the function is stored and called later, when the
        // controls are built.
        auto antes = printsupport::setFuenteImpresoras(
            {[] { return QStringList{"Oficina", "Planta 2"}; }, [predeterminada] { return predeterminada; }});
        // With nothing to keep, the entry is left out altogether instead of being written empty,
        // so the dialog meets an INI file without it.
        if (!guardada.isEmpty())
            FuncionesBasicas::intEscribirCadenaIni(QDir(dir.path()).filePath("~FicPar.ini"), "Parametros",
                                                   "IMPRESORA", guardada);
        printsupport::frmCargarParametros d;
        d.colPlantillaForm = plantilla({"IMPRESORA|Parametros|IMPRESORA|$(PRINTER)|PRI"});
        d.booValdef = valdef;
        QVERIFY(d.booCrearControles());
        auto* cbo = static_cast<QComboBox*>(d.ctlEntrada(1));
        QStringList entradas;
        for (int i = 0; i < cbo->count(); ++i) entradas << cbo->itemText(i);
        // Put back before the comparisons, because a failed QCOMPARE leaves the method at once.
        // The entries have been copied by then, and the combo box still belongs to d, which is
        // alive until the end.
        printsupport::setFuenteImpresoras(antes);
        // The PDF entry is offered after the installed printers, whichever of them is selected.
        QCOMPARE(entradas, (QStringList{"Oficina", "Planta 2", "Archivo PDF"}));
        QCOMPARE(cbo->currentText(), elegida);
    }

    // OK with the "PDF file" entry chosen asks for the file before anything is
    // written: a cancelled question writes no row, even rows OK passed before
    // the printer's, and the Cancel that follows writes nothing either.
    void dialogoDeParametrosPdfCancelado() {
        QTemporaryDir dir;
        platform::Folders::setProgram(dir.path());
        auto antes = printsupport::setFuenteImpresoras({[] { return QStringList{}; }, [] { return QString(); }});
        const QString ini = QDir(dir.path()).filePath("~FicPar.ini");
        FuncionesBasicas::intEscribirCadenaIni(ini, "Parametros", "IDIOMA", "C");
        // Inside this test the name hides the file reader at the top: it reads an entry of the INI
        // file and gives "-" when there is none.
        auto leer = [&](const char* seccion, const char* entrada) {
            return FuncionesBasicas::strLeerCadenaIni(ini, seccion, entrada, "-");
        };
        printsupport::frmCargarParametros d;
        // The printer is the third of four rows, so there are rows on both sides of it that must
        // stay unwritten when its question is cancelled.
        d.colPlantillaForm = plantilla({"F_DATOS|Parametros|FICHERODATOS||SFC", "IDIOMA|Parametros|IDIOMA||TXT",
                                        "IMPRESORA|Parametros|IMPRESORA||PRI", "COPIAS|Otros|COPIAS||TXT"});
        QVERIFY(d.booCrearControles());
        d.show();
        static_cast<QLineEdit*>(d.ctlEntrada(1))->setText("/datos/ZNVDAT.TXT");
        // The box now says E while the INI file still says C. The Basque file name proposed below
        // can therefore come only from the box, not from the file.
        static_cast<QLineEdit*>(d.ctlEntrada(2))->setText("E");
        static_cast<QLineEdit*>(d.ctlEntrada(4))->setText("2");
        QCOMPARE(static_cast<QComboBox*>(d.ctlEntrada(3))->currentText(), QString("Archivo PDF"));
        sink_->answerFile(QString());  // the file question cancelled
        d.cmdAceptar_Click();
        QCOMPARE(int(sink_->fileRequests().size()), 1);
        // The name proposed is the form the run prints, in the run's
        // language (the IDIOMA row), not the dialog's caption.
        QCOMPARE(sink_->fileRequests().front().fileName, QString("Q73 eredua.pdf"));
        // Only the box changes, and the second question proposes the Castilian name: the language
        // is read anew at each OK.
        static_cast<QLineEdit*>(d.ctlEntrada(2))->setText("C");
        sink_->answerFile(QString());
        d.cmdAceptar_Click();
        QCOMPARE(int(sink_->fileRequests().size()), 2);
        QCOMPARE(sink_->fileRequests().back().fileName, QString("Modelo Q73.pdf"));
        // Back to E, which differs from the C kept in the file; if the Cancel below wrote this
        // row, the check on IDIOMA would show it.
        static_cast<QLineEdit*>(d.ctlEntrada(2))->setText("E");
        QVERIFY(!d.booAceptar);
        // A cancelled file question does not close the dialog, so the user can choose another
        // printer or try again.
        QVERIFY(d.isVisible());
        QCOMPARE(leer("Parametros", "FICHERODATOS"), QString("-"));
        QCOMPARE(leer("Parametros", "IDIOMA"), QString("C"));
        QCOMPARE(leer("Parametros", "IMPRESORA"), QString("-"));
        QCOMPARE(leer("Otros", "COPIAS"), QString("-"));
        d.cmdCancelar_Click();
        QVERIFY(!d.booAceptar);
        QVERIFY(!d.isVisible());
        QCOMPARE(leer("Parametros", "FICHERODATOS"), QString("-"));
        QCOMPARE(leer("Parametros", "IDIOMA"), QString("C"));
        QCOMPARE(leer("Parametros", "IMPRESORA"), QString("-"));
        QCOMPARE(leer("Otros", "COPIAS"), QString("-"));
        // Answered, the same OK writes every row.
        sink_->answerFile("/salida/formularios.pdf");
        // Cancel has hidden the dialog, but its boxes keep what was typed, so the handler can
        // still accept them.
        d.cmdAceptar_Click();
        QVERIFY(d.booAceptar);
        QCOMPARE(leer("Parametros", "FICHERODATOS"), QString("/datos/ZNVDAT.TXT"));
        QCOMPARE(leer("Parametros", "IDIOMA"), QString("E"));
        QCOMPARE(leer("Parametros", "IMPRESORA"), QString("PDF:/salida/formularios.pdf"));
        QCOMPARE(leer("Otros", "COPIAS"), QString("2"));
        printsupport::setFuenteImpresoras(antes);
    }

    // By keyboard: the dialog opens in the first row, Tab walks the rows (a
    // file row's "..." button after its box) before OK and Cancel, and Enter
    // in a row accepts what was typed.
    void dialogoDeParametrosPorTeclado() {
        QTemporaryDir dir;
        platform::Folders::setProgram(dir.path());
        auto antes = printsupport::setFuenteImpresoras(
            {[] { return QStringList{"Oficina"}; }, [] { return QString("Oficina"); }});
        const QString ini = QDir(dir.path()).filePath("~FicPar.ini");
        printsupport::frmCargarParametros d;
        d.colPlantillaForm = plantilla({"F_DATOS|Parametros|FICHERODATOS||SFC", "IMPRESORA|Parametros|IMPRESORA||PRI",
                                        "IDIOMA|Parametros|IDIOMA||TXT"});
        QVERIFY(d.booCrearControles());
        d.show();
        // Qt gives the focus to a widget only in the active window. Without this wait focusWidget
        // could be null and the keys would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Six stops for three rows: only the first is a file row, so only it adds a button between
        // its box and the next row.
        const std::vector<QWidget*> esperado = {d.ctlEntrada(1), d.cmdEscogerFichero(1), d.ctlEntrada(2),
                                                d.ctlEntrada(3), d.cmdAceptar(), d.cmdCancelar()};
        QCOMPARE(QApplication::focusWidget(), esperado[0]);
        QTest::keyClicks(QApplication::focusWidget(), "/datos/ZNVDAT.TXT");
        for (size_t i = 1; i < esperado.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), esperado[i]);
        }
        // From Cancel, Tab goes round to the first box again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), esperado[0]);
        // Three steps back from the first box: Cancel, OK, and the box of row 3, where the text
        // for IDIOMA is typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), d.ctlEntrada(3));
        QTest::keyClicks(QApplication::focusWidget(), "E");
        // Enter is pressed in a text box, not on the OK button, and must still write the rows and
        // close the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(d.booAceptar);
        QVERIFY(!d.isVisible());
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "FICHERODATOS", "-"),
                 QString("/datos/ZNVDAT.TXT"));
        // The printer row was only passed through with Tab, and its proposed printer is written
        // all the same.
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "IMPRESORA", "-"), QString("Oficina"));
        QCOMPARE(FuncionesBasicas::strLeerCadenaIni(ini, "Parametros", "IDIOMA", "-"), QString("E"));
        printsupport::setFuenteImpresoras(antes);
    }

    void dialogoDeCarpetas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("crear");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("castellano") << "C" << "Crear Carpeta" << "Unidad o carpeta destino:";
        QTest::newRow("euskera") << "E" << "Sortu Karpeta" << "Destinoko unitatea edo karpeta:";
    }
    void dialogoDeCarpetas() {
        QFETCH(QString, idioma);
        QFETCH(QString, crear);
        QFETCH(QString, titulo);
        auto db = jet::Database::open(testsupport::distFile("TDQ73R11.MDB"), false, true);
        auto mensajes = std::make_shared<printsupport::clsGestorMensajes>();
        QVERIFY(mensajes->booCargarMensajes(*db, "MI_MENSAJES"));
        QTemporaryDir dir;
        // Long enough that the path cannot fit in the label, and with accented letters, so both
        // the shortening and the folder handling are put to work.
        const QString hondo = dir.filePath("una carpeta larga/otra carpeta larga/y otra más larga aún");
        QVERIFY(QDir().mkpath(hondo));
        printsupport::F_SELECDIRECT d;
        d.GestorMensajes = mensajes;
        d.strIdioma = idioma;
        // The messages, the language and the folder to open at are set before show, because the
        // checks right after it expect the texts and the list to follow them.
        d.strArchivoDefecto = hondo;
        d.show();
        QCOMPARE(d.windowTitle(), mensajes->strMensaje("301", "MEN", idioma));
        QCOMPARE(d.cmdAceptar()->text(), mensajes->strMensaje("302", "MEN", idioma));
        QCOMPARE(d.cmdCrearCarpeta()->text(), crear);
        QCOMPARE(d.strCarpetaActual(), hondo);
        // The label drops the front of the path, marks the cut with "../" and keeps the end, so
        // the folder's own name stays readable within 3075 twips.
        QVERIFY(d.lblRuta()->text().contains("../"));
        QVERIFY(d.lblRuta()->text().endsWith("y otra más larga aún"));
        QVERIFY(d.lblRuta()->width() <= twipsAPixeles(3075));
        QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        foto(d, "F_SELECDIRECT_" + idioma);
        // A new folder is made and entered; a second time is no error.
        sink_->answerText("Nueva");
        d.CmdCrearCarpeta_Click();
        QCOMPARE(d.strCarpetaActual(), hondo + "/Nueva");
        QCOMPARE(sink_->textRequests().back().title, crear);
        // Goes back to the parent first; otherwise the second "Nueva" would be made inside the
        // first and the case of a folder that already exists would not be reached.
        d.Dir_Click(hondo);
        sink_->answerText("Nueva");
        d.CmdCrearCarpeta_Click();
        QCOMPARE(d.strCarpetaActual(), hondo + "/Nueva");
        // A name that would leave the folder is refused.
        sink_->answerText("../fuera");
        // The name is checked before anything is made: a box is shown, no folder appears beside
        // the current one, and the list stays where it was. This is the first of the three boxes
        // counted at the end.
        d.CmdCrearCarpeta_Click();
        QCOMPARE(sink_->last().shownTitle(), QString("CmdCrearCarpeta_Click"));
        QVERIFY(!QDir(hondo + "/../fuera").exists());
        QCOMPARE(d.strCarpetaActual(), hondo + "/Nueva");
        // A drive that does not answer: the retry box; Cancel stays where it was.
        // The run's wait cursor, under the box's normal one, is still there after it.
        sink_->answer(ui::Answer::Retry);
        // The answers are used in the order they were queued: Retry tries the missing folder
        // again, which fails again, and Cancel ends the attempts. That makes two boxes.
        sink_->answer(ui::Answer::Cancel);
        // Override cursors form a stack. The wait cursor is put on here as a run would do, and the
        // dialog puts its own on top while the box is open.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        d.Drive_Change(dir.filePath("no-existe"));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Takes off the one cursor this test put on. If any were left after it, the dialog would
        // have put on more than it took off.
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(sink_->last().text, mensajes->strMensaje("307", "MEN", idioma) + ": " + dir.filePath("no-existe"));
        QCOMPARE(sink_->last().shownTitle(), QString("Drive Change"));
        QCOMPARE(sink_->last().buttons, ui::Buttons::RetryCancel);
        QCOMPARE(d.strCarpetaActual(), hondo + "/Nueva");
        // Clicking a level of the list moves there; accepting gives the full path.
        d.Dir_Click(dir.path());
        QCOMPARE(d.strCarpetaActual(), QDir(dir.path()).absolutePath());
        d.CmdAceptar_Click();
        QVERIFY(d.booAceptado);
        QCOMPARE(d.strPath, QDir(dir.path()).absolutePath());
        // One box for the refused name and two for the folder that does not answer; the other
        // steps show none.
        QCOMPARE(sink_->count(), 3);
    }

    // By keyboard: the window opens on "Seleccionar", Tab reaches the folder
    // list after the other buttons; there Down and Up highlight a folder and
    // Enter or Space moves the list into it, as a click does, without closing
    // the window; back on "Seleccionar", Enter accepts the folder moved into.
    void dialogoDeCarpetasPorTeclado_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    void dialogoDeCarpetasPorTeclado() {
        QFETCH(QString, idioma);
        QTemporaryDir dir;
        const QString raiz = QDir(dir.path()).absolutePath();
        // The list will show the opening folder with alfa and beta under it; gamma appears only
        // after moving into beta.
        for (const char* c : {"alfa", "beta/gamma"}) QVERIFY(QDir(raiz).mkpath(c));
        printsupport::F_SELECDIRECT d;
        d.GestorMensajes = mensajes();
        d.strIdioma = idioma;
        d.strArchivoDefecto = raiz;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.cmdAceptar()->text(), d.GestorMensajes->strMensaje("302", "MEN", idioma));
        QCOMPARE(QApplication::focusWidget(), d.cmdAceptar());
        // The target is looked up at each press, so the keys follow the focus as a real keyboard
        // would.
        const auto pulsar = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        // Each item keeps its full path in UserRole, so the checks compare paths and not the names
        // shown. With no current item the result is empty.
        const auto resaltada = [&d] {
            const QListWidgetItem* i = d.lstCarpetas()->currentItem();
            return i ? i->data(Qt::UserRole).toString() : QString();
        };
        for (QWidget* w : std::vector<QWidget*>{d.cmdCancelar(), d.cmdCrearCarpeta(), d.lstCarpetas()}) {
            pulsar(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        // The highlight begins on the folder the list is in. Two Downs then go from there to alfa
        // and on to beta.
        QCOMPARE(resaltada(), raiz);
        pulsar(Qt::Key_Down);
        pulsar(Qt::Key_Down);
        QCOMPARE(resaltada(), raiz + "/beta");
        // Moving the highlight alone does not change the folder; that takes Enter, Space or a
        // click.
        QCOMPARE(d.strCarpetaActual(), raiz);
        pulsar(Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(!d.booAceptado);
        QCOMPARE(d.strCarpetaActual(), raiz + "/beta");
        QVERIFY(d.lblRuta()->text().endsWith("/beta"));
        // After the move the highlight is on the folder just entered, so a single Down reaches
        // gamma, its child.
        QCOMPARE(resaltada(), raiz + "/beta");
        pulsar(Qt::Key_Down);
        QCOMPARE(resaltada(), raiz + "/beta/gamma");
        pulsar(Qt::Key_Space);
        QCOMPARE(d.strCarpetaActual(), raiz + "/beta/gamma");
        QVERIFY(d.lblRuta()->text().endsWith("/beta/gamma"));
        // Up highlights the level above; the keypad's Enter moves there.
        pulsar(Qt::Key_Up);
        QCOMPARE(resaltada(), raiz + "/beta");
        // Qt has separate codes for the two keys: Key_Return for the main one and Key_Enter for
        // the keypad. The list must take both.
        pulsar(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.strCarpetaActual(), raiz + "/beta");
        pulsar(Qt::Key_Down);
        pulsar(Qt::Key_Return);
        QCOMPARE(d.strCarpetaActual(), raiz + "/beta/gamma");
        QVERIFY(d.isVisible());
        QVERIFY(!d.booAceptado);
        // From the list, three steps back reach the accept button. Enter means "accept" only
        // there; in the list it means "move".
        for (QWidget* w : std::vector<QWidget*>{d.cmdCrearCarpeta(), d.cmdCancelar(), d.cmdAceptar()}) {
            pulsar(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        pulsar(Qt::Key_Return);
        QVERIFY(d.booAceptado);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.strPath, raiz + "/beta/gamma");
        QCOMPARE(sink_->count(), 0);
    }

    // A paper filing's disk file, its folder chosen by keys in the dialog the
    // output copy shows: it lands in the folder the list was moved into, not
    // in the one the dialog opened at.
    void copiaEnLaCarpetaElegidaPorTeclado_data() { dialogoDeCarpetasPorTeclado_data(); }
    void copiaEnLaCarpetaElegidaPorTeclado() {
        QFETCH(QString, idioma);
        QTemporaryDir dir;
        const QString raiz = QDir(dir.path()).absolutePath();
        // In the list alfa and beta come before trabajo, so two Downs from the opening folder stop
        // at beta.
        for (const char* c : {"alfa", "beta", "trabajo"}) QVERIFY(QDir(raiz).mkpath(c));
        const QString disco = raiz + "/trabajo/disco.tmp";
        // The INI writer is only a quick way to make a file with some content. It is read now
        // because the disk file is gone once the copy is made.
        FuncionesBasicas::intEscribirCadenaIni(disco, "X", "Y", "Z");
        const QByteArray contenido = leer(disco);
        printsupport::clsFicherosSalida s;
        s.GestorMensajes = mensajes();
        // A progress view without a window, so the only window that takes keys is the folder
        // dialog.
        s.GestorProgreso = std::make_shared<printsupport::clsGestorProgreso>(
            std::make_unique<printsupport::RegistroProgreso>());
        s.GestorErrores = std::make_shared<printsupport::ClsGestorErrores>();
        s.strFicheroDisco = disco;
        s.strFicheroSalida = "RT2011";
        s.strIdioma = idioma;
        // Replaces the way the output copy shows its dialog, and returns the former way so it can
        // be put back. The function refers to locals of this test, so it must not stay in place
        // after the test ends.
        auto antes = printsupport::clsFicherosSalida::setMostrarDialogo([&](printsupport::F_SELECDIRECT& d) {
            d.strArchivoDefecto = raiz;
            // Set up before exec, which does not return until the dialog closes; keys sent after
            // it would come too late.
            testsupport::alAbrirse<printsupport::F_SELECDIRECT>([&](printsupport::F_SELECDIRECT* w) {
                if (!QTest::qWaitForWindowActive(w)) return;
                // Three Tabs reach the list, two Downs highlight beta and Enter moves into it;
                // three Backtabs return to the accept button and the last Enter accepts.
                for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return,
                                  Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Return}) {
                    if (!w->isVisible()) break;
                    // If nothing has the focus the key goes to the window itself, so keyClick
                    // never gets a null widget.
                    QWidget* foco = QApplication::focusWidget();
                    QTest::keyClick(foco ? foco : w, k);
                }
                // A window still open after the keys is closed, so the test goes on.
                if (w->isVisible()) w->reject();
            });
            d.exec();
        });
        const bool hecho = s.booMostrar("", nullptr, false);
        // Put back before the result is checked, since a failed QVERIFY would leave the method
        // here.
        printsupport::clsFicherosSalida::setMostrarDialogo(antes);
        QVERIFY(hecho);
        QVERIFY(s.BooAceptar);
        QCOMPARE(s.strRutaSoporte, raiz + "/beta");
        QCOMPARE(leer(raiz + "/beta/RT2011"), contenido);
        // The opening folder must stay without the file, and the disk file must be gone, so the
        // result is a move into beta and not a second copy.
        QVERIFY(!QFile::exists(raiz + "/RT2011"));
        QVERIFY(!QFile::exists(disco));
        QCOMPARE(sink_->count(), 0);
    }

    // The run does not let window events run while it works: the window is
    // on the screen, drawn, as soon as it is shown, and each step reaches the
    // screen as it is set. The screen's picture of the window is what the
    // window draws.
    void ventanaDeProgresoSeVeSinEventos() {
        // The progress manager takes ownership through the unique_ptr on the next line. The plain
        // pointer is only for looking at the window: it is valid while g lives and must not be
        // deleted.
        auto* ventana = new printsupport::frmProgreso;
        printsupport::clsGestorProgreso g{std::unique_ptr<printsupport::VistaProgreso>(ventana)};
        g.strIdioma("C");
        g.strTituloProceso("Valdriako Zenvora (2011)");
        g.strProcesoEnCurso("Leyendo la declaración número 1");
        g.Mostrar();
        // No processEvents comes between Mostrar and this check, so the window must have been
        // brought to the screen by Mostrar itself.
        QVERIFY(ventana->windowHandle() && ventana->windowHandle()->isExposed());
        // Reads the pixels from the screen, while dibujo below asks the widget to draw itself
        // afresh. Both are turned into the same format without transparency, so only a difference
        // in what is seen makes them unequal.
        auto pantalla = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(ventana->winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        auto dibujo = [&] { return ventana->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        QCOMPARE(pantalla(), dibujo());
        g.strProcesoEnCurso("Leyendo la declaración número 2");
        g.curProgreso(vb::Currency::fromLong(40));
        g.strProcesoGeneral("A12345678-2011");
        // Three changes, step, bar and declaration, with no event loop in between. One that only
        // asked for a later repaint would be missing from the screen's picture.
        QCOMPARE(pantalla(), dibujo());
    }

    void ventanaDeProgreso_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("boton");
        // The "&" marks the letter that works with Alt; text() returns it with the rest, so it
        // belongs in the expected value.
        QTest::newRow("castellano") << "C" << "&Cancelar";
        QTest::newRow("euskera") << "E" << "&Ezeztatu";
    }
    void ventanaDeProgreso() {
        QFETCH(QString, idioma);
        QFETCH(QString, boton);
        auto* ventana = new printsupport::frmProgreso;
        printsupport::clsGestorProgreso g{std::unique_ptr<printsupport::VistaProgreso>(ventana)};
        g.strIdioma(idioma);
        g.strTituloProceso("Valdriako Zenvora (2011)");
        g.strProcesoEnCurso("Leyendo la declaración número 3");
        g.strProcesoGeneral("A12345678-2011");
        g.Mostrar();
        QCOMPARE(ventana->cmdCancelar()->text(), boton);
        g.curProgreso(vb::Currency::fromLong(0));
        // isVisible needs the window itself to be shown, so this says something only because
        // Mostrar came before. At 0 both the bar and its figure are hidden.
        QVERIFY(!ventana->lblProgreso()->isVisible());
        QVERIFY(!ventana->lblPorcentajeProgreso()->isVisible());
        g.curProgreso(vb::Currency::fromLong(3));
        QCOMPARE(ventana->lblPorcentajeProgreso()->text(), QString("3%"));
        // With a bar as short as 3% the figure starts at the bar's left edge instead of being
        // centred on it.
        QCOMPARE(ventana->lblPorcentajeProgreso()->x(), ventana->lblProgreso()->x());
        g.curProgreso(vb::Currency::fromLong(50));
        const int centro = ventana->lblProgreso()->x() + ventana->lblProgreso()->width() / 2;
        // At 50% the figure is centred on the bar. One pixel is allowed because halving whole
        // widths rounds.
        QVERIFY(qAbs(ventana->lblPorcentajeProgreso()->geometry().center().x() - centro) <= 1);
        QCOMPARE(ventana->lblProgreso()->width(), twipsAPixeles(2497));
        foto(*ventana, "frmProgreso_" + idioma);
        // Cancel asks; No changes nothing, Yes sets the flag for good.
        sink_->answer(ui::Answer::No);
        ventana->cmdCancelar_Click();
        QVERIFY(!g.booCancelado());
        // The same Castilian question is expected in both data rows: the row's language is given
        // to g, not to ui::setIdioma. The title of the box is the process title.
        QCOMPARE(sink_->last().text, QString("¿Está Vd. seguro que desea cancelar el proceso?"));
        QCOMPARE(sink_->last().shownTitle(), QString("Valdriako Zenvora (2011)"));
        // The user's close: No keeps the window, Yes cancels and closes it.
        sink_->answer(ui::Answer::No);
        // The user's close goes through the same question as the button; No makes the window
        // ignore the close.
        ventana->close();
        QVERIFY(ventana->isVisible());
        sink_->answer(ui::Answer::Yes);
        ventana->close();
        QVERIFY(!ventana->isVisible());
        QVERIFY(g.booCancelado());
        // The window is closed but not deleted, so the run can go on reporting until it looks at
        // the flag. Further progress is stored and does not clear the cancellation.
        g.curProgreso(vb::Currency::fromLong(100));
        QCOMPARE(g.curProgreso().toDouble(), 100.0);
        QVERIFY(g.booCancelado());
    }

    // A step, bar or text already shown is not drawn again; a change is drawn
    // at once, without the event loop.
    void ventanaDeProgresoSoloDibujaLoQueCambia() {
        auto* ventana = new printsupport::frmProgreso;
        printsupport::clsGestorProgreso g{std::unique_ptr<printsupport::VistaProgreso>(ventana)};
        g.Mostrar();
        // Lets the paints that follow the first showing finish before the filters go in, so the
        // counts start from a quiet window.
        QCoreApplication::processEvents();
        struct Contador : QObject {
            int pinturas = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++pinturas;
                // Returning false passes the event on, so the label still draws itself and the
                // count does not alter what is measured.
                return false;
            }
        };
        Contador proceso, general, barra;
        ventana->lblProceso()->installEventFilter(&proceso);
        ventana->lblProcesoGeneral()->installEventFilter(&general);
        ventana->lblProgreso()->installEventFilter(&barra);
        auto mostrar = [&](const QString& paso, const QString& declaracion, long porcentaje) {
            g.strProcesoEnCurso(paso);
            g.strProcesoGeneral(declaracion);
            g.curProgreso(vb::Currency::fromLong(porcentaje));
        };
        // Three identical rounds. The first changes both texts and the bar and draws each once;
        // the other two find nothing new, so the counts stay at 1.
        for (int i = 0; i < 3; ++i)
            mostrar("Leyendo la declaración número 1", "A12345678-2011", 40);
        QCOMPARE(proceso.pinturas, 1);
        QCOMPARE(general.pinturas, 1);
        QCOMPARE(barra.pinturas, 1);
        mostrar("Leyendo la declaración número 2", "B12345678-2011", 41);
        // There has been no processEvents since the filters went in, so these paints were made
        // directly by the calls that set the values.
        QCOMPARE(proceso.pinturas, 2);
        QCOMPARE(general.pinturas, 2);
        QCOMPARE(barra.pinturas, 2);
        QCOMPARE(ventana->lblProceso()->text(), QString("Leyendo la declaración número 2"));
        QCOMPARE(ventana->lblProcesoGeneral()->text(), QString("B12345678-2011"));
        QCOMPARE(ventana->lblPorcentajeProgreso()->text(), QString("41%"));
        // The width is 41% of kAnchoBarra, cut to whole twips by qint32 and only then turned into
        // pixels. Rounding in another order could be a pixel off.
        QCOMPARE(ventana->lblProgreso()->width(),
                 twipsAPixeles(qint32(41 * printsupport::clsGestorProgreso::kAnchoBarra / 100.0)));
        foto(*ventana, "frmProgreso_repetido");
    }

    // The output copy to a folder that takes no files, in a Basque run: the
    // box says why in Basque (the language the run sets for the program),
    // naming the folder or the target. Last: it changes the program's language.
    void copiaRechazadaEnEuskera() {
        ui::setIdioma("E");
        auto db = jet::Database::open(testsupport::distFile("TDQ73R11.MDB"), false, true);
        auto mensajes = std::make_shared<printsupport::clsGestorMensajes>();
        QVERIFY(mensajes->booCargarMensajes(*db, "MI_MENSAJES"));
        QTemporaryDir dir;
        const QString disco = dir.filePath("disco.tmp");
        FuncionesBasicas::intEscribirCadenaIni(disco, "X", "Y", "Z");
        printsupport::clsFicherosSalida s;
        s.GestorMensajes = mensajes;
        s.GestorProgreso = std::make_shared<printsupport::clsGestorProgreso>(
            std::make_unique<printsupport::RegistroProgreso>());
        s.GestorErrores = std::make_shared<printsupport::ClsGestorErrores>();
        s.strFicheroDisco = disco;
        s.strFicheroSalida = "RT2011";
        s.strIdioma = "E";
        // On Linux /proc takes no new files, not even from root, so the copy fails on any account.
        // The folder is passed in directly.
        QVERIFY(!s.booMostrar("/proc", nullptr, false));
        QCOMPARE(sink_->count(), 1);
        QCOMPARE(sink_->last().shownTitle(), QString("Generar Ficheros"));
        // Root passes the permission check on the folder, so the failure comes later, when the
        // target is written, and the box names /proc/RT2011. Other users are stopped at the
        // folder, and the box names /proc.
        QCOMPARE(sink_->last().text, ::geteuid() == 0
                                         ? QString("Diskoko errorea «/proc/RT2011» irakurtzean edo gordetzean.")
                                         : QString("«/proc» karpeta irakurtzeko soilik da: ezin da bertan ezer gorde."));
        // A refused copy must leave the disk file in place, as it is still the only one; it goes
        // only when the copy succeeds.
        QVERIFY(QFile::exists(disco));
        ui::setIdioma("C");
    }

private:
    // Declared before ambito_ so that, if cleanup has not run, the members are destroyed in the
    // right order: the scope first, then the sink it refers to.
    std::unique_ptr<ui::RecordingSink> sink_;
    std::unique_ptr<ui::ScopedSink> ambito_;
};

// Makes the main function, with the application object the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(Ventanas)
#include "tst_ventanas.moc"
