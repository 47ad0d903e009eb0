// The first-run dialogs: installation type and network folder, in both languages.
#include "TestSupport.h"
#include "install/F_RED.h"
#include "install/F_RUTA_BD.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// Drives the two dialogs through their own buttons and then reads their public results. The
// language comes from the INI file in the program folder and the Basque texts from the rules
// database beside it, so both must be in place before a dialog is built.
class DialogosInstalacion : public QObject {
    Q_OBJECT

    testsupport::TempConfig config_;
    // Stands for the program folder for the whole run; it holds the INI file and the copied
    // database.
    QTemporaryDir programa_;

    // Rewrites the whole INI file. A failed QVERIFY returns only from this helper, not from its
    // caller, though the test is still marked as failed.
    void Idioma(const char* idioma) {
        QFile f(programa_.filePath(QStringLiteral("TDQ73_2011.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Opciones]\r\nIdioma=") + idioma + "\r\n");
    }

private slots:
    void initTestCase() {
        platform::Folders::setProgram(programa_.path());
        testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), programa_.path());
        // QPixmap::save does not create folders, so the one for the pictures is made here.
        QDir().mkpath(QStringLiteral(TDQ_PICTURES_DIR));
    }
    // The program folder is a process-wide setting; it is cleared before programa_ goes and its
    // path stops existing.
    void cleanupTestCase() { platform::Folders::setProgram(QString()); }

    void tipoDeInstalacion() {
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        Idioma("C");
        {
            install::F_RED f;
            // Installation without a network is the choice when the user touches nothing.
            QVERIFY(f.optRed(0)->isChecked());
            QCOMPARE(f.optRed(0)->text(), QStringLiteral("Instalación NO de Red"));
            QCOMPARE(f.Cmd()->text(), QStringLiteral("Continuar"));
            f.Cmd()->click();
            QCOMPARE(f.booRed, false);
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        {
            install::F_RED f;
            f.optRed(1)->setChecked(true);
            f.Cmd()->click();
            QCOMPARE(f.booRed, true);
        }
        {
            install::F_RED f;
            f.optRed(1)->setChecked(true);
            // The selected option alone does not count: booRed becomes true only through the
            // button.
            f.reject();  // closed without "Continuar"
            QCOMPARE(f.booRed, false);
        }
        QCOMPARE(sink.count(), 0);
    }

    void carpetaDeRed() {
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        Idioma("C");
        QTemporaryDir raiz;
        // Empty: the box, the dialog stays.
        install::F_RUTA_BD f;
        // Blanks count as an empty path.
        f.Txt()->setText(QStringLiteral("   "));
        f.Cmd(1)->click();
        QCOMPARE(f.booAceptado, false);
        // Rejected is also the value of a dialog that has not been closed, so this agrees with the
        // dialog staying open.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().text, QStringLiteral("Debe especificar la ruta."));
        QCOMPARE(sink.last().shownTitle(), QString());
        // A folder under a file cannot be made.
        QFile fichero(raiz.filePath(QStringLiteral("fichero")));
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        fichero.close();
        // A path below a regular file: no folder can be made there, whatever the user's
        // permissions.
        const QString imposible = raiz.filePath(QStringLiteral("fichero/datos"));
        f.Txt()->setText(imposible);
        f.Cmd(1)->click();
        QCOMPARE(f.booAceptado, false);
        QCOMPARE(sink.last().text, QStringLiteral("No se ha podido crear la carpeta ") + imposible);
        QCOMPARE(sink.last().shownTitle(), QStringLiteral("Buscar Base de Datos"));
        // "Examinar" takes the chosen folder; "&Aceptar" creates every level.
        const QString nueva = raiz.filePath(QStringLiteral("red/datos/2011"));
        // The answer has blanks at both ends and a final slash. The text box drops the blanks and
        // keeps the slash; strRuta, after accepting, has neither.
        sink.answerFile(QStringLiteral("  ") + nueva + QStringLiteral("/ "));
        f.Cmd(0)->click();
        QCOMPARE(f.Txt()->text(), nueva + u'/');
        f.Cmd(1)->click();
        QCOMPARE(f.booAceptado, true);
        QCOMPARE(f.strRuta, nueva);
        QVERIFY(QDir(nueva).exists());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // "&Cancelar".
        install::F_RUTA_BD g;
        // The folder exists by now, so the path itself is acceptable and only the button explains
        // the refusal.
        g.Txt()->setText(nueva);
        g.Cmd(2)->click();
        QCOMPARE(g.booAceptado, false);
        QCOMPARE(g.result(), int(QDialog::Rejected));
    }

    // One row per language; the second column is the text expected on the network option, which
    // proves that the language was applied before the picture is taken.
    void dibujoEnLosDosIdiomas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("opcion");
        QTest::newRow("castellano") << QStringLiteral("C") << QStringLiteral("Instalación en Red");
        QTest::newRow("euskera") << QStringLiteral("E") << QStringLiteral("Sareko instalazioa");
    }
    void dibujoEnLosDosIdiomas() {
        QFETCH(QString, idioma);
        QFETCH(QString, opcion);
        Idioma(idioma.toLatin1().constData());
        install::F_RED red;
        QCOMPARE(red.optRed(1)->text(), opcion);
        red.adjustSize();
        QVERIFY(red.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_RED_") + idioma + QStringLiteral(".png")));
        install::F_RUTA_BD ruta;
        ruta.adjustSize();
        // Basque and Spanish captions differ in length; a button narrower than its size hint would
        // cut its text.
        for (int i = 0; i < 3; ++i)
            QVERIFY(ruta.Cmd(i)->width() >= ruta.Cmd(i)->sizeHint().width());
        QVERIFY(ruta.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_RUTA_BD_") + idioma + QStringLiteral(".png")));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(DialogosInstalacion)
#include "tst_dialogos_instalacion.moc"
