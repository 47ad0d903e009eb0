// A switch of windows on a real display, in the payee and the withholder
// forms: the user types a NIF, activates another window through the window
// manager, comes back and leaves the box with Tab, every step through
// xdotool. The form checks the NIF as it does when no window came between:
// the payee form offers the stored person's data, the withholder form
// refuses a NIF already kept.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_RETENEDOR.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Runs xdotool, letting this program's windows answer the window manager
// meanwhile; true when it succeeded.
bool xdotool(const QStringList& p_Argumentos) {
    QProcess p;
    p.start(u"xdotool"_s, p_Argumentos);
    for (int i = 0; i < 1500 && !p.waitForFinished(20); ++i) QCoreApplication::processEvents();
    return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool activar(QWidget& w) {
    return xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(w.window()->winId())});
}

}  // namespace

class TstCambioVentana : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    std::unique_ptr<forms::FormularioEntrada> formulario(bool perceptor, const QString& idioma) {
        auto& g = shell::gPrograma();
        if (!perceptor) {
            auto f = std::make_unique<forms::F_RETENEDOR>(g);
            f->strIdioma = idioma;
            f->Form_Load();
            return f;
        }
        auto f = std::make_unique<forms::F_PERCEPTOR>();
        auto r = vb::Collection::create();
        model::clsRetenedor(g).booBAS_MEM(r, u"A20000002"_s);
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        auto per = vb::Collection::create();
        model::clsPerceptor(g).booBAS_MEM(per, r, QString(), u"0"_s, 1, true);
        f->strIdioma = idioma;
        f->booAlta = true;
        f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
        f->Datos->Add(vb::Variant(per), u"PERCEPTOR"_s);
        return f;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display with a window manager: run through tests/support/en-pantalla.sh");
    }
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
            "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, TIPO_CONTACTO, NOM_CONTACTO, TEL_CONTACTO)"
            " VALUES ('PRESENTADOR', 'B20000001', 'O', 'PEREZ PEREZ ANA', '944111222');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, TIPO_CONTACTO) VALUES ('A20000002', 2011, 'N', 'R');"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA LOPEZ JUAN');"_s);
    }
    void cleanup() { p.reset(); }

    void nifTrasCambioDeVentana_data() {
        QTest::addColumn<bool>("perceptor");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nif");
        QTest::newRow("perceptor C") << true << u"C"_s << u"12345678Z"_s;
        QTest::newRow("perceptor E") << true << u"E"_s << u"12345678Z"_s;
        QTest::newRow("retenedor C") << false << u"C"_s << u"A20000002"_s;
        QTest::newRow("retenedor E") << false << u"E"_s << u"A20000002"_s;
    }
    void nifTrasCambioDeVentana() {
        QFETCH(bool, perceptor);
        QFETCH(QString, idioma);
        QFETCH(QString, nif);
        auto f = formulario(perceptor, idioma);
        f->show();
        QVERIFY(activar(*f));
        QTRY_VERIFY(f->isActiveWindow());
        QLineEdit* caja = pruebas::linea(f->Txt(0));
        QTRY_VERIFY(caja->hasFocus());
        QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"30"_s, nif}));
        QTRY_COMPARE(f->Txt(0)->Text(), nif);

        // Another window, then back to the form, as the user does it.
        QWidget otra;
        otra.setWindowTitle(u"otra"_s);
        otra.resize(300, 200);
        otra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otra));
        const int antes = p->sink.count();
        QVERIFY(activar(otra));
        QTRY_VERIFY(otra.isActiveWindow());
        QTRY_VERIFY(!f->isActiveWindow());
        QVERIFY(activar(*f));
        QTRY_VERIFY(f->isActiveWindow());
        QTRY_VERIFY(caja->hasFocus());
        QCOMPARE(p->sink.count(), antes);
        QCOMPARE(f->Txt(0)->Text(), nif);

        // The payee form asks to take the stored data; a withholder form that
        // skipped its check would ask it too (the duplicate's own data).
        p->sink.answer(ui::Answer::Yes);
        QVERIFY(xdotool({u"key"_s, u"Tab"_s}));
        QTRY_COMPARE(p->sink.count(), antes + 1);
        QCOMPARE(p->sink.last().text, model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"CLS"_s,
                                                                                 perceptor ? 4 : 1, idioma));
        if (perceptor) {
            QCOMPARE(f->Txt(1)->Text(), u"GARCIA LOPEZ JUAN"_s);
            QCOMPARE(f->Txt(0)->Text(), nif);
        } else {
            QCOMPARE(f->Txt(0)->Text(), QString());
            QTRY_VERIFY(caja->hasFocus());
        }
    }
};

REGISTRAR_PRUEBA(TstCambioVentana);
#include "tst_cambio_ventana.moc"
