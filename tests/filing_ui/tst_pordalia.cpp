// The online filing prompt: its settings file, the answer, "do not ask
// again" and the address handed to the desktop (never opened for real).
#include "F_PORDALIA.h"
#include "Pruebas.h"
#include "TestSupport.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>

using filing::F_PORDALIA;

namespace {
// Drives the filing prompt through booConectarPordalia, which returns only once the prompt has
// gone, or at once when the settings switch it off. Clicks and checks on the waiting prompt
// therefore run from a zero-delay timer queued before the call and fired by the event loop inside
// it. The settings come from an INI in a temporary folder, and a lambda in abrirDireccion stands
// in for the desktop. After the call the tests compare the answer, the addresses received, the
// messages in the sink and the value of Mostrar left in the INI.
void escribir(const QString& ruta, const QByteArray& texto) {
    // The file closes when f goes out of scope, so the text is on disk before the prompt reads it.
    // A failed QVERIFY leaves only this helper, not the test that called it.
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}
// Reads with a fresh QSettings after the prompt has finished. The default "<ninguno>" tells a key
// that was never written from one written empty.
QString mostrarEnIni(const QString& ruta) {
    QSettings s(ruta, QSettings::IniFormat);
    return s.value(QStringLiteral("Pordalia/Mostrar"), QStringLiteral("<ninguno>")).toString();
}
}  // namespace

class PruebasPordalia : public QObject {
    Q_OBJECT
private slots:
    // Case, surrounding blanks and an empty value all count as off. A missing key does not: the
    // rows of respuesta_data have no Mostrar and the prompt shows.
    void apagado_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("N") << QByteArray("[Pordalia]\nMostrar=N\n");
        QTest::newRow("n") << QByteArray("[Pordalia]\nMostrar=n\n");
        QTest::newRow(" n ") << QByteArray("[Pordalia]\nMostrar= n \n");
        QTest::newRow("vacio") << QByteArray("[Pordalia]\nMostrar=\n");
    }
    void apagado() {
        QFETCH(QByteArray, ini);
        testsupport::TempConfig cfg;
        const QString ruta = cfg.file(QStringLiteral("KZ11_GPRE.INI"));
        escribir(ruta, ini);
        F_PORDALIA f;
        bool abierto = false;
        f.abrirDireccion = [&](const QUrl&) { return abierto = true; };
        // No click is queued here, so the call has to come back by itself, without showing the
        // window.
        QVERIFY(!f.booConectarPordalia(QStringLiteral("C"), {}, {}, {}, ruta));
        QVERIFY(!f.isVisible());
        QVERIFY(!abierto);
    }

    // One row per answer: language, check ticked, button (0 Yes, 1 No, -1 the
    // close box, -2 Escape, -3 hidden by the program), settings; the result,
    // the address opened and "Mostrar" after. Every way the prompt goes ends
    // the wait.
    void respuesta_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("marcar");
        QTest::addColumn<int>("boton");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("abierta");
        QTest::addColumn<QString>("mostrar");
        // The blank in the Spanish address is deliberate: it must reach the desktop as %20.
        // Language C takes WWWCas and E takes WWWEus, and the row with " e " shows that blanks and
        // lower case are accepted.
        const QByteArray dirs = "[Pordalia]\nWWWCas=https://h.example/ca login.asp\nWWWEus=https://h.example/eu.asp\n";
        QTest::newRow("si castellano") << "C" << false << 0 << dirs << true << "https://h.example/ca%20login.asp" << "S";
        QTest::newRow("si euskera") << " e " << false << 0 << dirs << true << "https://h.example/eu.asp" << "S";
        QTest::newRow("no y no preguntar") << "C" << true << 1 << dirs << false << "" << "N";
        // The close box answers No but saves nothing, even with the check ticked. Escape, in the
        // next row, acts as the No button and does save N.
        QTest::newRow("cierre") << "C" << true << -1 << dirs << false << "" << "<ninguno>";
        QTest::newRow("escape es no") << "C" << true << -2 << dirs << false << "" << "N";
        QTest::newRow("oculta") << "C" << false << -3 << dirs << false << "" << "<ninguno>";
        // Without settings the address is the built-in one for the language, and the answer still
        // creates the file with Mostrar=S.
        QTest::newRow("direccion por defecto") << "E" << false << 0 << QByteArray() << true
                                              << "https://pordalia.example/pordalia/Euskara/Zenvorac/zergak/Seguridad/euLoginPda.asp"
                                              << "S";
    }
    void respuesta() {
        QFETCH(QString, idioma);
        QFETCH(bool, marcar);
        QFETCH(int, boton);
        QFETCH(QByteArray, ini);
        QFETCH(bool, resultado);
        QFETCH(QString, abierta);
        QFETCH(QString, mostrar);
        testsupport::TempConfig cfg;
        const QString ruta = cfg.file(QStringLiteral("KZ11_GPRE.INI"));
        // An empty ini means that no file exists at all, which is not the same as an empty file.
        if (!ini.isEmpty()) escribir(ruta, ini);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_PORDALIA f;
        QStringList abiertas;
        // Fully encoded text keeps the %20 visible to the comparison; the default form of toString
        // would turn it back into a blank.
        f.abrirDireccion = [&](const QUrl& url) {
            abiertas << url.toString(QUrl::FullyEncoded);
            return true;
        };
        // Must be queued before booConectarPordalia is called, because nothing after that call
        // runs until the prompt has ended.
        QTimer::singleShot(0, &f, [&] {
            QVERIFY(f.isVisible());
            // The check is ticked before the answer, since the answer ends the wait and its state
            // is saved with it.
            if (marcar) f.chk->click();
            if (boton >= 0)
                f.cmd[boton]->click();
            else if (boton == -1)
                f.close();
            else if (boton == -2)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                f.hide();
        });
        // A wait that outlives its window would hold the program for good:
        // the guard lets the test end and say so.
        bool colgado = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        // Clearing booActivo is what releases the wait; colgado records that the guard, and not
        // the prompt, ended it.
        connect(&guarda, &QTimer::timeout, &f, [&] {
            colgado = true;
            f.booActivo = false;
        });
        guarda.start(20000);
        QCOMPARE(f.booConectarPordalia(idioma, {}, {}, {}, ruta), resultado);
        QVERIFY2(!colgado, "the wait did not end with the window");
        // Compares the whole list, so an address opened twice fails as well as one that should not
        // have been opened.
        QCOMPARE(abiertas, abierta.isEmpty() ? QStringList() : QStringList{abierta});
        QCOMPARE(mostrarEnIni(ruta), mostrar);
        QCOMPARE(sink.count(), 0);
    }

    // Only an https web address is handed to the desktop; anything else is
    // reported, and the answer stays Yes.
    void soloHttps_data() {
        QTest::addColumn<QString>("direccion");
        QTest::newRow("programa") << "/usr/bin/xterm";
        QTest::newRow("fichero") << "file:///etc/passwd";
        QTest::newRow("http") << "http://h.example/login";
        // The scheme is right here but the host is empty, so checking the scheme alone would not
        // be enough to refuse it.
        QTest::newRow("sin servidor") << "https:///login";
    }
    void soloHttps() {
        QFETCH(QString, direccion);
        testsupport::TempConfig cfg;
        const QString ruta = cfg.file(QStringLiteral("P.INI"));
        escribir(ruta, "[Pordalia]\nWWWCas=" + direccion.toUtf8() + "\n");
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        F_PORDALIA f;
        bool abierto = false;
        f.abrirDireccion = [&](const QUrl&) { return abierto = true; };
        QTimer::singleShot(0, &f, [&] { f.cmd[0]->click(); });
        // The result tells what the user answered, not whether the address could be opened: a
        // refused address still gives true.
        QVERIFY(f.booConectarPordalia(QStringLiteral("C"), {}, {}, {}, ruta));
        QVERIFY(!abierto);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().shownTitle(), QStringLiteral("Abrir con programa asociado"));
        QVERIFY(sink.last().text.contains(direccion));
    }

    void textosYCasilla() {
        testsupport::TempConfig cfg;
        const QString ruta = cfg.file(QStringLiteral("P.INI"));
        // MostrarCheck hides only the check box and its label; the prompt itself depends on
        // Mostrar, which is missing here, so it shows.
        escribir(ruta, "[Pordalia]\nMostrarCheck=n\n");
        F_PORDALIA f;
        f.abrirDireccion = [](const QUrl&) { return true; };
        QTimer::singleShot(0, &f, [&] {
            // Empty texts from the caller keep the built-in Spanish ones, also in Basque.
            QCOMPARE(f.lblPregunta->text(), QStringLiteral("¿Desea Acceder a la página de Pordalia para realizar la transmisión de la declaración?"));
            QCOMPARE(f.lblAviso->text(), QStringLiteral("Para transmitir por Internet, debe estar dado de alta en el sistema Pordalia"));
            QCOMPARE(f.cmd[0]->text(), QStringLiteral("&Bai"));
            QCOMPARE(f.cmd[1]->text(), QStringLiteral("&Ez"));
            // isHidden looks at the widget's own state, whereas isVisible would also be false just
            // because a parent is not on screen.
            QVERIFY(f.chk->isHidden());
            QVERIFY(f.lblCheck->isHidden());
            // Comes after the checks because the click ends the wait.
            f.cmd[1]->click();
        });
        QVERIFY(!f.booConectarPordalia(QStringLiteral("E"), {}, {}, {}, ruta));
        // With the check out of sight it counts as not ticked, so a No saves S and the prompt will
        // be offered again.
        QCOMPARE(mostrarEnIni(ruta), QStringLiteral("S"));
    }

    // The label is a separate widget from the check box, so its clicks have to be passed on; the
    // second click shows that they toggle and do not just tick. The window is shown directly, with
    // no wait to end.
    void clickEnTextoDeLaCasilla() {
        F_PORDALIA f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.lblCheck, Qt::LeftButton);
        QVERIFY(f.chk->isChecked());
        QTest::mouseClick(f.lblCheck, Qt::LeftButton);
        QVERIFY(!f.chk->isChecked());
        f.close();
    }

    void capturas() {
        testsupport::TempConfig cfg;
        const QString ruta = cfg.file(QStringLiteral("P.INI"));
        // The Spanish case passes empty texts to picture the built-in ones. The Basque case must
        // bring its own, because the built-in question and notice are Spanish in either language.
        const struct {
            const char* idioma;
            const char* pregunta;
            const char* check;
            const char* aviso;
        } casos[] = {
            {"C", "", "", ""},
            {"E", "Pordaliako orrira sartu nahi duzu aitorpena igortzeko?", "Ez galdetu berriro.",
             "Internet bidez igortzeko, Pordalia sisteman alta emanda egon behar duzu"},
        };
        // Both passes share one INI. The No with the check unticked leaves Mostrar=S, so the
        // second prompt is still shown.
        for (const auto& c : casos) {
            F_PORDALIA f;
            f.abrirDireccion = [](const QUrl&) { return true; };
            QTimer::singleShot(0, &f, [&] {
                // The window must be exposed before the grab, so that the picture shows it laid
                // out.
                QVERIFY(QTest::qWaitForWindowExposed(&f));
                QVERIFY(f.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_PORDALIA_") + QString::fromLatin1(c.idioma) +
                                      QStringLiteral(".png")));
                f.cmd[1]->click();
            });
            f.booConectarPordalia(QString::fromLatin1(c.idioma), QString::fromUtf8(c.pregunta),
                                  QString::fromUtf8(c.check), QString::fromUtf8(c.aviso), ruta);
        }
    }
};

REGISTRAR_PRUEBA(PruebasPordalia)
#include "tst_pordalia.moc"
