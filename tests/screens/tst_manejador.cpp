// The control manager of a window: controls that follow the window's size,
// values remembered in a settings file and the enabled-state snapshot; and
// the start window.
#include "F_INICIO.h"
#include "Pruebas.h"
#include "TestSupport.h"
#include "clsManejadorControles.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using screens::clsManejadorControles;

// Drives the control manager with widgets in a window that is never shown, then checks the start
// window. In the manager tests a recording sink collects the messages, controls get an object name
// and sometimes an index property, the manager registers or snapshots them, something changes, and
// the result is read back from the widgets, the settings file or the sink. Registering a control
// needs InicializarFormularioNormal first; the enabled-state snapshot works without it. Each
// manager test builds its own sink, window and manager, so no state passes between them.
class TstManejador : public QObject {
    Q_OBJECT
private slots:
    // Sizes are worked out as the original value plus the window's difference divided by a
    // proportion. The fifth argument divides the width difference, the sixth the height
    // difference.
    void proporciones() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        QWidget w;
        w.resize(3000, 2000);
        auto* a = new QPushButton(&w);
        a->setObjectName(QStringLiteral("a"));
        a->setGeometry(1000, 500, 2000, 100);
        auto* b = new QPushButton(&w);
        b->setObjectName(QStringLiteral("b"));
        b->setProperty("index", 3);
        b->setGeometry(10, 10, 2000, 100);
        clsManejadorControles m;
        m.Resize(&w);  // nothing registered: nothing, not even a message
        QCOMPARE(sink.count(), 0);
        // Without InicializarFormularioNormal the control is refused with a single message. That
        // message is the 1 still counted further down, so the later resizes add none.
        m.AsignarControlAdaptable(a, true, false, false, false, 1, 1);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().text, QStringLiteral("No ha inicializado todavía el control"));
        QCOMPARE(*sink.last().title, QStringLiteral("Desarrollo"));

        m.InicializarFormularioNormal(&w);
        // The window grows by 600 x 300. Control a gets width 2000 + 600 / 1 = 2600 and x 1000 +
        // 600 = 1600, while y stays at 500 because the last flag is false.
        m.AsignarControlAdaptable(a, true, true, true, false, 1, 2);
        // Only the width follows here, at half the difference: 2000 + 600 / 2 = 2300.
        m.AsignarControlAdaptable(b, true, false, false, false, 2, 1);
        w.resize(3600, 2300);
        m.Resize(&w);
        QCOMPARE(a->width(), 2600);
        QCOMPARE(a->x(), 1600);
        QCOMPARE(a->height(), 250);  // 100 + 300 / 2
        QCOMPARE(a->y(), 500);
        QCOMPARE(b->width(), 2300);
        w.resize(3000, 1997);  // height difference 3, proportion 2: 98.5 rounds to 98
        m.Resize(&w);
        // Counted from the original 100, not from the 250 of the resize before: 100 - 3 / 2 =
        // 98.5. Adding to the last height would drift with every resize.
        QCOMPARE(a->height(), 98);
        // The window is 2100 narrower than at the start, so the width would be 2000 - 2100 = -100.
        // The control keeps the 2000 of the previous resize, and no message appears.
        w.resize(900, 2000);  // a computed width of 0 or less is not applied
        m.Resize(&w);
        QCOMPARE(a->width(), 2000);
        QCOMPARE(sink.count(), 1);

        // The manager still holds b's registration after the widget is gone. One Resize then gives
        // two messages, and the name and index in the last one must come from what was registered.
        delete b;
        m.Resize(&w);
        QCOMPARE(sink.count(), 3);
        QCOMPARE(*sink.boxes()[1].title, QStringLiteral("Resize Control"));
        QCOMPARE(sink.last().text, QStringLiteral("No se pudo recuperar el control 'b' de índice '3'."));
    }

    void controlesConMemoria() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        testsupport::TempConfig cfg;
        QWidget w;
        QLineEdit* e[3];
        for (int i = 0; i < 3; ++i) {
            e[i] = new QLineEdit(&w);
            e[i]->setObjectName(QStringLiteral("txt%1").arg(i));
        }
        auto* c = new QCheckBox(&w);
        c->setObjectName(QStringLiteral("chk"));
        clsManejadorControles m;
        m.strFicheroConfiguracion = cfg.file(QStringLiteral("memoria.ini"));
        m.AsignarControlConMemoria(e[0], QStringLiteral("S"), QStringLiteral("K"), QString());
        QCOMPARE(sink.count(), 1);  // not initialised: nothing registered
        m.InicializarFormularioNormal(&w);
        // Section, key and default are padded with spaces on purpose: the values read back below
        // show that all three are trimmed.
        for (int i = 0; i < 3; ++i)
            m.AsignarControlConMemoria(e[i], QStringLiteral(" Seccion "), QStringLiteral("clave%1 ").arg(i), QStringLiteral("  def%1 ").arg(i));
        m.AsignarControlConMemoria(c, QStringLiteral("Seccion"), QStringLiteral("check"), QStringLiteral("true"));
        // Stands for a value saved earlier. The section is in capitals to show that its case does
        // not matter, and the 300 characters are cut to 255 on loading. The other keys are not in
        // the file, so their controls take the defaults.
        platform::IniFile::write(m.strFicheroConfiguracion, QStringLiteral("SECCION"), QStringLiteral("clave1"), QString(300, u'x'));
        m.CargarControlesConMemoria(&w);
        QCOMPARE(e[0]->text(), QStringLiteral("def0"));
        QCOMPARE(e[1]->text(), QString(255, u'x'));
        QVERIFY(c->isChecked());

        e[0]->setText(QStringLiteral("uno"));
        e[2]->setText(QStringLiteral("tres"));
        delete e[1];
        m.GuardarControlesConMemoria(&w);
        QCOMPARE(*sink.last().title, QStringLiteral("Guardar Controles con Memoria"));
        // An absent key reads as "(nada)", which tells it apart from a key stored with an empty
        // value.
        auto leer = [&](const QString& k) {
            return platform::IniFile::value(m.strFicheroConfiguracion, QStringLiteral("Seccion"), k).value_or(QStringLiteral("(nada)"));
        };
        QCOMPARE(leer(QStringLiteral("clave0")), QStringLiteral("uno"));
        // The control after a missing one keeps its memory.
        QCOMPARE(leer(QStringLiteral("clave2")), QStringLiteral("tres"));
        QCOMPARE(leer(QStringLiteral("check")), QStringLiteral("true"));
    }

    void estadoDeLosControles() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        QWidget w;
        auto* a = new QPushButton(&w);
        a->setObjectName(QStringLiteral("cmd"));
        a->setProperty("index", 1);
        auto* b = new QLineEdit(&w);
        b->setObjectName(QStringLiteral("txt"));
        b->setEnabled(false);
        clsManejadorControles m;
        m.RecuperarEstadoControles(&w);  // empty snapshot: nothing
        m.GuardarEstadoControles(&w);
        // The second snapshot replaces the first: the count stays at 2 instead of growing to 4.
        m.GuardarEstadoControles(&w);
        QCOMPARE(m.colEstadoControles()->Count(), 2);
        // Sub counts from 1. A control without an index property stores an empty INDEX.
        QCOMPARE(m.colEstadoControles()->Sub(1)->Text(QStringLiteral("INDEX")), QStringLiteral("1"));
        QCOMPARE(m.colEstadoControles()->Sub(2)->Text(QStringLiteral("INDEX")), QString());
        m.DeshabilitarControles(&w);
        QVERIFY(!a->isEnabled());
        m.RecuperarEstadoControles(&w);
        QVERIFY(a->isEnabled());
        // The line edit was already disabled when the snapshot was taken, so restoring must not
        // enable it.
        QVERIFY(!b->isEnabled());
        QCOMPARE(sink.count(), 0);
    }

    // Composite controls have inner widgets with repeated names (a table's
    // viewport and scroll bars, a spin box's editor): each gets its own state
    // back, not only the first of a name.
    void estadoDeLasPartesInternas() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        QWidget w;
        for (int i = 0; i < 2; ++i) {
            auto* tabla = new QTableWidget(3, 3, &w);
            tabla->setObjectName(QStringLiteral("grd"));
            tabla->setProperty("index", i);
            auto* giro = new QSpinBox(&w);
            giro->setObjectName(QStringLiteral("spn"));
            giro->setProperty("index", i);
        }
        auto* apagado = new QPushButton(&w);
        apagado->setObjectName(QStringLiteral("cmd"));
        apagado->setEnabled(false);
        const auto todos = w.findChildren<QWidget*>();
        // Only five controls are created here, so more than ten widgets proves that the inner
        // parts are in the list too.
        QVERIFY(todos.size() > 10);
        QList<bool> antes;
        for (QWidget* x : todos) antes << x->isEnabled();
        clsManejadorControles m;
        m.GuardarEstadoControles(&w);
        m.DeshabilitarControles(&w);
        m.RecuperarEstadoControles(&w);
        QList<bool> despues;
        for (QWidget* x : todos) despues << x->isEnabled();
        QCOMPARE(despues, antes);
        QVERIFY(!apagado->isEnabled());
        QCOMPARE(sink.count(), 0);

        // A control deleted after the snapshot is reported and skipped.
        m.DeshabilitarControles(&w);
        delete apagado;
        // Uses the snapshot taken above a second time: restoring does not empty it.
        m.RecuperarEstadoControles(&w);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().shownTitle(), QStringLiteral("Restaurar Control"));
        QVERIFY(w.findChild<QSpinBox*>()->isEnabled());
    }

    void ventanaDeInicio() {
        screens::F_INICIO f;
        // Set before show, and the label has it once the window is visible.
        f.strEjercicio = QStringLiteral("2011");
        f.show();
        QCOMPARE(f.lblCaption()->text(), QStringLiteral("Valdriako Zenvora"));
        QCOMPARE(f.lblAplicacion()->text(), QString());
        QCOMPARE(f.lblEjercicio()->text(), QStringLiteral("2011"));
        QCOMPARE(f.lblMensaje()->text(), QStringLiteral("Iniciando Aplicación ..."));
        // The dots are added to whatever text is passed, even an empty one.
        f.strMensaje(QString());
        QCOMPARE(f.lblMensaje()->text(), QStringLiteral(" ..."));
        f.Descargar();
        QVERIFY(!f.isVisible());
    }
};

REGISTRAR_PRUEBA(TstManejador)
#include "tst_manejador.moc"
