// The print-options dialog: loading from ZNV.INI, validation on accept, the
// remembered options, the check-box group and the "PDF file" printer.
#include "F_IMPRESORA.h"
#include "Pruebas.h"
#include "TeclasX.h"
#include "TestSupport.h"
#include "printfile/Impresoras.h"
#include "ui/FicheroPDF.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using filing::F_IMPRESORA;

namespace {
// A missing key and a missing file both come back as an empty string, so an empty result can stand
// for "nothing was remembered". Each call opens its own QSettings, and the slash in the key
// separates the INI section from the entry.
QString iniValor(const testsupport::TempConfig& cfg, const QString& clave) {
    QSettings s(cfg.file(QStringLiteral("ZNV.INI")), QSettings::IniFormat);
    return s.value(QStringLiteral("OPCIONES IMPRESION/") + clave).toString();
}
// Writes raw bytes rather than going through QSettings, so a test decides the exact text, blanks
// around a value included. The file is closed, and so flushed, on return; call this before the
// dialog loads. A failed QVERIFY here leaves just this helper, not the test that called it.
void escribirIni(const testsupport::TempConfig& cfg, const QByteArray& texto) {
    QFile f(cfg.file(QStringLiteral("ZNV.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}
QString hoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

// Most tests follow one pattern. The sink takes the place of the message boxes and file dialogs:
// answers are queued before the click that will use them. The mostrarModal hook runs inside
// Mostrar() in place of the modal loop and plays the user. Txt holds place, copies for the
// interested party, copies for the administration and date, in that order; Cmd[0] accepts and
// Cmd[1] cancels. The dialog is declared after the sink, so it is destroyed first.
class PruebasImpresora : public QObject {
    Q_OBJECT
private slots:
    void primeraVezSinIni() {
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        dlg.Cargar();
        // Without an INI the place is empty, both copy counts are 1 and the date is today's.
        QCOMPARE(dlg.Txt[0]->text(), QString());
        QCOMPARE(dlg.Txt[1]->text(), QStringLiteral("1"));
        QCOMPARE(dlg.Txt[2]->text(), QStringLiteral("1"));
        QCOMPARE(dlg.Txt[3]->text(), hoy());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Opciones de Impresión"));
        // The "PDF file" entry is always offered, last.
        QVERIFY(dlg.cboImpresoras->count() >= 1);
        QCOMPARE(dlg.cboImpresoras->itemText(dlg.cboImpresoras->count() - 1), QStringLiteral("Archivo PDF"));
        // Accept is expected to be enabled even on a machine with no printer installed, because
        // the PDF entry can still be chosen.
        QVERIFY(dlg.Cmd[0]->isEnabled());
        QCOMPARE(sink.count(), 0);
    }

    // One row per way an accept can end: the typed values, the box shown (""
    // none), the field that gets the focus, and what the caller then reads.
    void aceptar_data() {
        // The last three columns are compared just for rows with an empty "mensaje", and "foco"
        // just for the others, so -1 and "" in those places are fillers. A -1 must not reach the
        // Txt index.
        QTest::addColumn<bool>("administracion");
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("interesado");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("foco");
        QTest::addColumn<QString>("loc");
        QTest::addColumn<QString>("int_");
        QTest::addColumn<QString>("adm");
        // The place is trimmed and put in capitals: " bilbao " is handed back as "BILBAO".
        QTest::newRow("valido") << true << " bilbao " << "01/03/2012" << "2" << "1" << "" << -1 << "BILBAO" << "2" << "1";
        // A place made of blanks counts as missing, and so does a blank date in the next row,
        // which gets the "missing" text and not the "wrong date" one.
        QTest::newRow("sin lugar") << true << "  " << "01/03/2012" << "1" << "1" << "Falta dato obligatorio" << 0 << "" << "" << "";
        QTest::newRow("sin fecha") << true << "X" << " " << "1" << "1" << "Falta dato obligatorio" << 3 << "" << "" << "";
        // The text has the right shape but names no real day, so the check has to go through the
        // calendar and not just the pattern.
        QTest::newRow("31 de febrero") << true << "X" << "31/02/2012" << "1" << "1" << "Fecha incorrecta" << 3 << "" << "" << "";
        // The copies are judged by their sum: 0 + 0 is refused with the focus on the first count,
        // while 0 + 1 in the next row passes.
        QTest::newRow("cero copias") << true << "X" << "01/03/2012" << "0" << "0" << "El número de copias no puede ser 0" << 1 << "" << "" << "";
        QTest::newRow("cero y una") << true << "X" << "01/03/2012" << "0" << "1" << "" << -1 << "X" << "0" << "1";
        // A count is read from its leading digits: "1A" gives 1 and "B" gives 0. The sum is 1, so
        // it is accepted, and the cleaned numbers are what the caller reads.
        QTest::newRow("numero inicial") << true << "X" << "01/03/2012" << "1A" << "B" << "" << -1 << "X" << "1" << "0";
        // The hidden administration count still counts and is remembered.
        QTest::newRow("sin administracion, oculto 0") << false << "X" << "01/03/2012" << "0" << "0" << "El número de copias no puede ser 0" << 1 << "" << "" << "";
        QTest::newRow("sin administracion, oculto 1") << false << "X" << "01/03/2012" << "0" << "1" << "" << -1 << "X" << "0" << "1";
    }
    void aceptar() {
        QFETCH(bool, administracion);
        QFETCH(QString, lugar);
        QFETCH(QString, fecha);
        QFETCH(QString, interesado);
        QFETCH(QString, admin);
        QFETCH(QString, mensaje);
        QFETCH(int, foco);
        QFETCH(QString, loc);
        QFETCH(QString, int_);
        QFETCH(QString, adm);
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        dlg.booAdministracion = administracion;
        // The fields are filled inside the hook because Mostrar() loads them first; values set
        // before the call would be overwritten. A failed check in the lambda ends the lambda
        // alone, and the test goes on after Mostrar().
        dlg.mostrarModal = [&](QDialog&) {
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // isVisible() is true for a child only once its window is shown, hence the show()
            // above. With no administration copies the remaining count takes a neutral caption.
            QCOMPARE(dlg.Txt[2]->isVisible(), administracion);
            QCOMPARE(dlg.Lbl[1]->text(), administracion ? QStringLiteral("Copias Interesado") : QStringLiteral("Número de copias"));
            dlg.Txt[0]->setText(lugar);
            dlg.Txt[3]->setText(fecha);
            dlg.Txt[1]->setText(interesado);
            dlg.Txt[2]->setText(admin);
            // An installed printer, when there is one; else the PDF file.
            dlg.cboImpresoras->setCurrentIndex(0);
            // A count of 1 means that the PDF entry is the sole choice, and accepting it asks for
            // a file. File requests are kept apart from messages, so they do not alter
            // sink.count().
            if (dlg.cboImpresoras->count() == 1) sink.answerFile(cfg.file(QStringLiteral("salida.pdf")));
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        if (mensaje.isEmpty()) {
            // On failure the recorded messages are printed, which tells which box appeared
            // unexpectedly.
            QVERIFY2(sink.count() == 0, qPrintable(sink.summary().join(u';')));
            QVERIFY(dlg.booAceptarPulsado);
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.strValorParametro(QStringLiteral("LOC")), loc);
            QCOMPARE(dlg.strValorParametro(QStringLiteral("INT")), int_);
            QCOMPARE(dlg.strValorParametro(QStringLiteral("ADM")), adm);
            QCOMPARE(dlg.strValorParametro(QStringLiteral("FEC")), fecha.trimmed());
            // What is remembered is the cleaned value and not the typed one, so the INI must agree
            // with what strValorParametro returns.
            QCOMPARE(iniValor(cfg, QStringLiteral("Localidad")), loc);
            QCOMPARE(iniValor(cfg, QStringLiteral("Interesado")), int_);
            QCOMPARE(iniValor(cfg, QStringLiteral("Administracion")), adm);
            QCOMPARE(iniValor(cfg, QStringLiteral("Impresora")), dlg.strValorParametro(QStringLiteral("IMP")));
            QVERIFY(!dlg.strValorParametro(QStringLiteral("IMP")).isEmpty());
        } else {
            // The hook has returned but a refused accept does not close the dialog, so its state
            // can still be examined here.
            QCOMPARE(sink.count(), 1);
            QCOMPARE(sink.last().text, mensaje);
            QCOMPARE(sink.last().shownTitle(), QStringLiteral("Opciones de Impresión"));
            QVERIFY(!dlg.booAceptarPulsado);
            QVERIFY(dlg.isVisible());  // stays open
            // QCOMPARE wants both sides of the same type, hence the cast to QWidget*.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.Txt[foco]));
            // A refused accept must leave no trace: the INI did not exist before and must not be
            // created.
            QVERIFY(!QFile::exists(cfg.file(QStringLiteral("ZNV.INI"))));
            // Cancel closes the dialog that the refused accept left open.
            dlg.Cmd[1]->click();
        }
    }

    void opcionesRecordadasYCancelar() {
        testsupport::TempConfig cfg;
        // The blanks around GETXO must be gone after loading, and a stored 0 must stay 0 rather
        // than fall back to the default of 1. The printer name stands for one that is no longer in
        // the list.
        escribirIni(cfg, "[OPCIONES IMPRESION]\nLocalidad=  GETXO \nInteresado=3\nAdministracion=0\nImpresora=NoInstalada\n");
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        // Counts the calls of the hook. Its comparisons prove nothing if it does not run, so the
        // count is checked at the end.
        int veces = 0;
        dlg.mostrarModal = [&](QDialog&) {
            ++veces;
            QCOMPARE(dlg.Txt[0]->text(), QStringLiteral("GETXO"));
            QCOMPARE(dlg.Txt[1]->text(), QStringLiteral("3"));
            QCOMPARE(dlg.Txt[2]->text(), QStringLiteral("0"));
            QCOMPARE(dlg.Txt[3]->text(), hoy());
            // Typed values that must be lost: the same hook runs for both showings, so its opening
            // comparisons fail the second time if any of this survives.
            dlg.Txt[0]->setText(QStringLiteral("OTRO"));
            dlg.Txt[3]->setText(QStringLiteral("01/01/2000"));
            dlg.Cmd[1]->click();
        };
        dlg.Mostrar();
        QVERIFY(!dlg.booAceptarPulsado);
        // A second showing starts again from today and the INI, not from what was typed.
        dlg.Mostrar();
        QCOMPARE(veces, 2);
        // Cancelling writes nothing, so the INI still holds the earlier place and not "OTRO".
        QCOMPARE(iniValor(cfg, QStringLiteral("Localidad")), QStringLiteral("GETXO"));
    }

    void ficheroPdfComoImpresora() {
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        // The proposed file name is built from this text, with ".pdf" added.
        dlg.strDocumento = QStringLiteral("Modelo Q73 2011 12345678Z");
        const QString pdf = cfg.file(QStringLiteral("hoja.pdf"));
        bool cancelado = false;
        dlg.mostrarModal = [&](QDialog&) {
            dlg.Txt[0]->setText(QStringLiteral("BILBAO"));
            dlg.cboImpresoras->setCurrentIndex(dlg.cboImpresoras->count() - 1);
            sink.answerFile(QString());  // the user cancels the file: no accept
            dlg.Cmd[0]->click();
            // Kept in a flag at once, since the second click changes booAceptarPulsado.
            cancelado = !dlg.booAceptarPulsado;
            sink.answerFile(pdf);
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QVERIFY(cancelado);
        QVERIFY(dlg.booAceptarPulsado);
        // The "PDF:" prefix is what tells a file from a printer name, both in the IMP parameter
        // and in the remembered printer.
        QCOMPARE(dlg.strValorParametro(QStringLiteral("IMP")), QStringLiteral("PDF:") + pdf);
        QCOMPARE(iniValor(cfg, QStringLiteral("Impresora")), QStringLiteral("PDF:") + pdf);
        // One request was cancelled and one answered. Requests pile up over the whole test, so the
        // later checks use running totals and fixed positions.
        QCOMPARE(int(sink.fileRequests().size()), 2);
        // The name says what is printed; the first time, the home folder.
        QCOMPARE(sink.fileRequests().front().fileName, QStringLiteral("Modelo Q73 2011 12345678Z.pdf"));
        QCOMPARE(sink.fileRequests().front().kind, ui::FileRequest::Kind::Save);
        QCOMPARE(sink.fileRequests().front().title, QStringLiteral("Archivo PDF"));
        // The dialog just picks the name and does not create the file. It is created here so that
        // the next showing finds the name taken.
        QFile(pdf).open(QIODevice::WriteOnly);  // the print wrote it

        // Next time the "PDF file" entry stays chosen, but its file is asked
        // again, in the folder of the last one; an existing file is replaced
        // only when the user says so.
        dlg.strDocumento = QStringLiteral("Hoja informativa");
        const QString otro = cfg.file(QStringLiteral("otra.pdf"));
        dlg.mostrarModal = [&](QDialog&) {
            QCOMPARE(dlg.cboImpresoras->currentIndex(), dlg.cboImpresoras->count() - 1);
            // One click uses up the whole queue in order: the taken name, the No to replacing it,
            // then the new name.
            sink.answerFile(pdf);
            sink.answer(ui::Answer::No);  // keep the earlier file: asked again
            sink.answerFile(otro);
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QVERIFY(dlg.booAceptarPulsado);
        QCOMPARE(dlg.strValorParametro(QStringLiteral("IMP")), QStringLiteral("PDF:") + otro);
        // Two earlier requests plus two from this click. Position 2 is the first question of this
        // showing and position 3 the one after the No.
        QCOMPARE(int(sink.fileRequests().size()), 4);
        QCOMPARE(sink.fileRequests()[2].folder, cfg.path());
        QCOMPARE(sink.fileRequests()[2].fileName, QStringLiteral("Hoja informativa.pdf"));
        QCOMPARE(sink.last().text, QStringLiteral("El fichero «%1» ya existe.\n¿Desea reemplazarlo?").arg(pdf));
        QCOMPARE(sink.last().buttons, ui::Buttons::YesNo);
        // The file asked again proposes what was refused, to be renamed.
        QCOMPARE(sink.fileRequests()[3].fileName, QStringLiteral("hoja.pdf"));

        // Replacing, when the user says yes.
        dlg.mostrarModal = [&](QDialog&) {
            // The same taken name again, now with a Yes: it is accepted without a further file
            // request, so the total goes from 4 to 5.
            sink.answerFile(pdf);
            sink.answer(ui::Answer::Yes);
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QVERIFY(dlg.booAceptarPulsado);
        QCOMPARE(dlg.strValorParametro(QStringLiteral("IMP")), QStringLiteral("PDF:") + pdf);
        QCOMPARE(int(sink.fileRequests().size()), 5);
    }

    // A link at the chosen name, also one that points nowhere, is a name
    // taken: the user is asked before it is replaced, for the PDF file and
    // for the internet file alike.
    void unEnlaceEnElNombreSePregunta() {
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        const QString pdf = cfg.file(QStringLiteral("hoja.pdf"));
        // The first argument is the target, which is not created, so the link dangles.
        // QFile::exists() follows links and answers false for it, which is why a check by that
        // call alone would miss the taken name.
        QVERIFY(QFile::link(cfg.file(QStringLiteral("no-existe.pdf")), pdf));
        F_IMPRESORA dlg;
        dlg.mostrarModal = [&](QDialog&) {
            dlg.Txt[0]->setText(QStringLiteral("BILBAO"));
            dlg.cboImpresoras->setCurrentIndex(dlg.cboImpresoras->count() - 1);
            sink.answerFile(pdf);
            sink.answer(ui::Answer::Yes);
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QVERIFY(dlg.booAceptarPulsado);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().text, QStringLiteral("El fichero «%1» ya existe.\n¿Desea reemplazarlo?").arg(pdf));

        const QString internet = cfg.file(QStringLiteral("2011A00i12345678.Q73"));
        QVERIFY(QFile::link(cfg.file(QStringLiteral("otro.Q73")), internet));
        F_IMPRESORA net;
        // With booImpresion off the dialog prepares the internet file, whose path is given
        // beforehand in FIN.
        net.booImpresion = false;
        net.setStrValorParametro(QStringLiteral("FIN"), internet);
        // This No is meant for the question about the internet file. The PDF name offered below is
        // a new one, so it raises no question that would take the answer first.
        sink.answer(ui::Answer::No);
        net.mostrarModal = [&](QDialog&) {
            net.cboImpresoras->setCurrentIndex(0);
            if (net.cboImpresoras->count() == 1) sink.answerFile(cfg.file(QStringLiteral("hoja2.pdf")));
            net.Cmd[0]->click();
        };
        net.Mostrar();
        QVERIFY(!net.booAceptarPulsado);
        // The sink is shared by both halves: one question for the PDF file and one for the
        // internet file.
        QCOMPARE(sink.count(), 2);
        QCOMPARE(sink.last().text, QStringLiteral("El Fichero ya existe ¿Desea sobreescribirlo?"));
    }

    // A name without an extension gets ".pdf"; the proposed name holds no
    // character a file name cannot hold; in Basque, the Basque captions.
    void nombreDelFicheroPdf() {
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        dlg.strIdioma = QStringLiteral("E");
        // In this mode the accept goes through with the place left empty. The FIN file does not
        // exist either, so no overwrite question gets in the way.
        dlg.booImpresion = false;
        dlg.setStrValorParametro(QStringLiteral("FIN"), cfg.file(QStringLiteral("2011A00i12345678.Q73")));
        dlg.mostrarModal = [&](QDialog&) {
            dlg.cboImpresoras->setCurrentIndex(dlg.cboImpresoras->count() - 1);
            sink.answerFile(cfg.file(QStringLiteral("orria")));
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QVERIFY(dlg.booAceptarPulsado);
        QCOMPARE(dlg.strValorParametro(QStringLiteral("IMP")), QStringLiteral("PDF:") + cfg.file(QStringLiteral("orria.pdf")));
        QCOMPARE(sink.fileRequests().front().title, QStringLiteral("PDF fitxategia"));
        // With strDocumento left unset, the proposed name falls back to a default in the dialog's
        // language.
        QCOMPARE(sink.fileRequests().front().fileName, QStringLiteral("Informazio orria.pdf"));
        // The outer blanks are trimmed and each forbidden character becomes one hyphen: the colon,
        // the slash, the backslash, and "*?" as "--". Inner blanks stay.
        QCOMPARE(ui::strNombreFicheroPDF(QStringLiteral(" Listado: a/b\\c *?  "), QStringLiteral("C")),
                 QStringLiteral("Listado- a-b-c --.pdf"));
        // An empty title still has to give a usable name.
        QCOMPARE(ui::strNombreFicheroPDF(QString(), QStringLiteral("C")), QStringLiteral("Documento.pdf"));
        // Leading dots are dropped, since a name that starts with a dot is a hidden file on Unix
        // systems.
        QCOMPARE(ui::strNombreFicheroPDF(QStringLiteral("..oculto"), QStringLiteral("E")), QStringLiteral("oculto.pdf"));
    }

    void modoInternet_data() {
        QTest::addColumn<bool>("existe");
        // The answer travels as an int and is turned back into ui::Answer in the test. The 0 of
        // the first row is a filler: no answer is queued when the file does not exist.
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("nuevo") << false << 0 << true;
        QTest::newRow("existe, si") << true << int(ui::Answer::Yes) << true;
        QTest::newRow("existe, no") << true << int(ui::Answer::No) << false;
    }
    void modoInternet() {
        QFETCH(bool, existe);
        QFETCH(int, respuesta);
        QFETCH(bool, aceptado);
        testsupport::TempConfig cfg;
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        const QString fichero = cfg.file(QStringLiteral("2011A00i12345678.Q73"));
        if (existe) {
            // An empty file is enough to make the name taken; it is closed at the end of this
            // block, before the dialog looks for it.
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::WriteOnly));
            sink.answer(ui::Answer(respuesta));
        }
        F_IMPRESORA dlg;
        dlg.booImpresion = false;
        dlg.setStrValorParametro(QStringLiteral("FIN"), fichero);
        dlg.mostrarModal = [&](QDialog&) {
            // The path is shown for information: it comes from FIN and cannot be edited in the
            // dialog.
            QCOMPARE(dlg.txtFichero->text(), fichero);
            QVERIFY(dlg.txtFichero->isReadOnly());
            dlg.cboImpresoras->setCurrentIndex(0);
            if (dlg.cboImpresoras->count() == 1) sink.answerFile(cfg.file(QStringLiteral("hoja.pdf")));
            dlg.Cmd[0]->click();
        };
        dlg.Mostrar();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Obtener fichero para presentar por Internet"));
        QCOMPARE(dlg.booAceptarPulsado, aceptado);
        // One question at most. The PDF name offered above is new, so it adds none of its own to
        // the count.
        QCOMPARE(sink.count(), existe ? 1 : 0);
        if (existe) QCOMPARE(sink.last().text, QStringLiteral("El Fichero ya existe ¿Desea sobreescribirlo?"));
        if (aceptado) QCOMPARE(dlg.strValorParametro(QStringLiteral("FIN")), fichero);
    }

    void grupoDeCasillas() {
        testsupport::TempConfig cfg;
        F_IMPRESORA dlg;
        // The options are switched on before Cargar(), as in the other tests that set them, so
        // that loading sees them.
        dlg.booHabilDeudaAplaza = true;
        dlg.booHabilCompleSustit = true;
        dlg.booHabilImpHojasInternas = true;
        dlg.Cargar();
        // Ticking box 0 must untick box 3: the boxes exclude each other although they are check
        // boxes and not radio buttons.
        dlg.Chk[3]->click();
        dlg.Chk[0]->click();
        QVERIFY(!dlg.Chk[3]->isChecked());
        // Box 2 clears all the other numbered boxes. It is clicked three times in this test (on,
        // off, on), so it ends ticked for the accept below.
        dlg.Chk[2]->click();  // Sustitutiva
        for (int i : {0, 1, 3, 4}) QVERIFY(!dlg.Chk[i]->isChecked());
        // The preview box stands outside the group: it stays ticked while box 2 goes off and on
        // again, and PREV ends as "X".
        dlg.ChkPreVi->click();
        dlg.Chk[2]->click();  // unticking leaves the rest alone
        QVERIFY(dlg.ChkPreVi->isChecked());
        dlg.Chk[2]->click();
        // The place is the one obligatory field still empty; the date and the copies already have
        // their defaults from Cargar().
        dlg.Txt[0]->setText(QStringLiteral("X"));
        dlg.Cmd[0]->setEnabled(true);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        dlg.cboImpresoras->setCurrentIndex(0);
        if (dlg.cboImpresoras->count() == 1) sink.answerFile(cfg.file(QStringLiteral("a.pdf")));
        dlg.Aceptar();
        // The marks differ by key: SUS gives "S" when ticked, while an unticked box reads as a
        // blank in COM and HJS but as "N" in APL.
        QCOMPARE(dlg.strValorParametro(QStringLiteral("SUS")), QStringLiteral("S"));
        QCOMPARE(dlg.strValorParametro(QStringLiteral("COM")), QStringLiteral(" "));
        QCOMPARE(dlg.strValorParametro(QStringLiteral("APL")), QStringLiteral("N"));
        QCOMPARE(dlg.strValorParametro(QStringLiteral("PREV")), QStringLiteral("X"));
        QCOMPARE(dlg.strValorParametro(QStringLiteral("HJS")), QStringLiteral(" "));
    }

    void tamanoSinPrevisualizacion() {
        testsupport::TempConfig cfg;
        F_IMPRESORA con, sin;
        sin.booHabilPrevisualizacion = false;
        con.Cargar();
        sin.Cargar();
        // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips and 420 twips are 28
        // pixels. The dialog shrinks by that height and the controls below the preview frame move
        // up by the same amount, which leaves no gap.
        QCOMPARE(con.height() - sin.height(), 28);  // 420 twips
        QCOMPARE(con.Cmd[0]->y() - sin.Cmd[0]->y(), 28);
        QCOMPARE(con.cboImpresoras->y() - sin.cboImpresoras->y(), 28);
        // isHidden() and not isVisible(): neither dialog has been shown, so isVisible() would be
        // false for both and prove nothing.
        QVERIFY(sin.Fra[5]->isHidden());
    }

    void clavesDesconocidas() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_IMPRESORA dlg;
        // An unknown key gives an empty string and a message rather than stopping the program,
        // both on reading and on writing.
        QCOMPARE(dlg.strValorParametro(QStringLiteral("XYZ")), QString());
        dlg.setStrValorParametro(QStringLiteral("XYZ"), QStringLiteral("1"));
        QCOMPARE(sink.summary(), (QStringList{QStringLiteral("Get Parametros|No existe la clave: XYZ"),
                                              QStringLiteral("Let Parametro|Intentaba insertar una Clave XYZ incorrecta")}));
        sink.clear();
        // The refused write must not have created the key, so it still reads as empty, whereas a
        // known key already holds a blank before anything is loaded.
        QCOMPARE(dlg.strValorParametro(QStringLiteral("XYZ")), QString());
        QCOMPARE(dlg.strValorParametro(QStringLiteral("SUS")), QStringLiteral(" "));
    }

    void minusculasYFoco() {
        testsupport::TempConfig cfg;
        F_IMPRESORA dlg;
        dlg.Cargar();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.Txt[0]->setFocus();
        dlg.Txt[0]->clear();
        // Real key presses, because this is about the conversion while typing; the accept test
        // covers text that is set directly.
        QTest::keyClicks(dlg.Txt[0], QStringLiteral("san sebastian"));
        QCOMPARE(dlg.Txt[0]->text(), QStringLiteral("SAN SEBASTIAN"));
        dlg.Txt[1]->setFocus();
        // setText() leaves "1A" as it is; the count is cut down to its leading number when the
        // focus moves to the next field.
        dlg.Txt[1]->setText(QStringLiteral("1A"));
        dlg.Txt[2]->setFocus();
        QCOMPARE(dlg.Txt[1]->text(), QStringLiteral("1"));
        dlg.Cmd[1]->click();
    }

    // Enter presses the button that has the focus, as a click on it would:
    // on the cancel button it cancels (nothing remembered, no file asked),
    // from a text field it still reaches the accept button.
    void introEnElBotonConElFoco() {
        testsupport::TempConfig cfg;
        // With a place remembered, the accept passes validation and gets as far as asking for the
        // file. "Interesado" is left out on purpose, for the check below.
        escribirIni(cfg, "[OPCIONES IMPRESION]\nLocalidad=GETXO\n");
        for (const bool enCancelar : {true, false}) {
            ui::RecordingSink sink;
            ui::ScopedSink s(sink);
            F_IMPRESORA dlg;
            dlg.booHabilPrevisualizacion = false;
            dlg.Cargar();
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // The two branches have different pointer types, so one is cast to give the
            // conditional a common type.
            QWidget* foco = enCancelar ? static_cast<QWidget*>(dlg.Cmd[1]) : dlg.Txt[0];
            foco->setFocus();
            QCOMPARE(QApplication::focusWidget(), foco);
            if (!enCancelar) sink.answerFile(QString());  // no file: the dialog stays
            testsupport::pulsarTeclaX(foco, Qt::Key_Return, QStringLiteral("\r"));
            // Cancel closes the dialog; the accept without a file leaves it open. Neither counts
            // as accepted.
            QCOMPARE(dlg.isVisible(), !enCancelar);
            QVERIFY(!dlg.booAceptarPulsado);
            // The accept asks the "PDF file" printer's file; the cancel asks nothing.
            QCOMPARE(int(sink.fileRequests().size()), enCancelar ? 0 : 1);
            // The INI had no such entry, so a value here would mean that the options had been
            // saved.
            QCOMPARE(iniValor(cfg, QStringLiteral("Interesado")), QString());
            if (enCancelar) {
                // The next showing starts at the place field, where Enter accepts.
                dlg.Cargar();
                dlg.show();
                // Waits for the window to be active and not just exposed, as focusWidget() gives
                // null while no window of the program is active. The focus was last on the cancel
                // button, so loading has to move it.
                QVERIFY(QTest::qWaitForWindowActive(&dlg));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.Txt[0]));
            }
            dlg.close();
        }
    }

    // In both languages and modes, as the filing and the certificate runs
    // show it (the preview offered, copies for the administration or not),
    // each caption reads whole inside the dialog.
    void textosEnteros() {
        testsupport::TempConfig cfg;
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            // Mode 0 prints with copies for the administration, mode 1 prints without them and
            // mode 2 is the internet file. With two languages that makes six dialogs.
            for (int modo = 0; modo < 3; ++modo) {
                const bool impresion = modo < 2;
                F_IMPRESORA dlg;
                dlg.strIdioma = idioma;
                dlg.booImpresion = impresion;
                dlg.booAdministracion = modo != 1;
                dlg.booHabilDeudaAplaza = false;
                dlg.booHabilPrevisualizacion = true;
                dlg.Cargar();
                dlg.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dlg));
                for (QWidget* w : dlg.findChildren<QWidget*>()) {
                    QString texto;
                    if (auto* c = qobject_cast<QCheckBox*>(w)) texto = c->text();
                    else if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
                    // Word-wrapped labels are left out because they may take several lines, so
                    // their hinted width does not say whether the text fits. Hidden widgets are
                    // not seen by the user.
                    if (texto.isEmpty() || !w->isVisible() || (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->wordWrap()))
                        continue;
                    // Tells which caption failed, for example "C P: Copias Interesado" for Spanish
                    // in print mode.
                    const QString donde = idioma + (impresion ? QStringLiteral(" P: ") : QStringLiteral(" I: ")) + texto;
                    // Two checks: the widget is wide enough for its text, and the right end of
                    // that text, converted from the widget's place in its frame to dialog
                    // coordinates, does not pass the edge of the dialog.
                    QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(donde));
                    QVERIFY2(w->mapTo(&dlg, QPoint(w->sizeHint().width(), 0)).x() <= dlg.width(), qPrintable(donde));
                }
                dlg.Cmd[1]->click();
            }
        }
    }

    // Saves one picture for each language and mode, four in all, such as F_IMPRESORA_imp_C.png.
    // Nothing is compared; it fails if a window is not exposed or a picture cannot be written, for
    // instance when the folder does not exist.
    void capturas() {
        testsupport::TempConfig cfg;
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            for (bool impresion : {true, false}) {
                F_IMPRESORA dlg;
                dlg.strIdioma = idioma;
                dlg.booImpresion = impresion;
                dlg.booHabilDeudaAplaza = impresion;
                dlg.booHabilImpHojasInternas = true;
                // A fixed path, so the pictures do not change with the temporary folder. The
                // dialog is cancelled, so no accept acts on it.
                dlg.setStrValorParametro(QStringLiteral("FIN"), QStringLiteral("/home/usuario/Pordalia/2011A00i12345678.Q73"));
                dlg.Cargar();
                dlg.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dlg));
                QVERIFY(dlg.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_IMPRESORA_") + (impresion ? "imp_" : "int_") +
                                        idioma + QStringLiteral(".png")));
                dlg.Cmd[1]->click();
            }
        }
    }
};

REGISTRAR_PRUEBA(PruebasImpresora)
#include "tst_impresora.moc"
