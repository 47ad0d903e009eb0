// The payment-form notice and editor: the account check, what reaches the
// bank-data writer and when, the disabled states, digits-only account boxes,
// and screenshots in both languages.
#include "F_AVISOFORMAPAGO.h"
#include "F_CAMBIARFP.h"
#include "Pruebas.h"
#include "clsGesPresentacion.h"
#include "ui/MessageSink.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using filing::F_AVISOFORMAPAGO;
using filing::F_CAMBIARFP;

namespace {

// Stands in for the real writer. Each call adds one line made from the inherited fields, in the
// form entity-branch-check digits-account|NIF|language|year, so a test can check both what was
// stored and how many times.
class Escritor : public filing::IGrabDatosBanco {
public:
    QStringList grabados;
    // Set to false to play a writer that refuses; the call is recorded all the same.
    bool respuesta = true;
    bool booMEM_BAS() override {
        grabados << strEntidad + u'-' + strSucursal + u'-' + strDC + u'-' + strCuenta + u'|' + strNif + u'|' +
                        strIdioma + u'|' + QString::number(lngEjercicio);
        return respuesta;
    }
};

// Types each part key by key, so the boxes' own key handling and length limits apply as they do
// for a user. Each box is cleared first because typed text is added to what is there.
void teclear(F_CAMBIARFP& e, const QStringList& partes) {
    for (int i = 0; i < 4; ++i) {
        e.Txt[i]->clear();
        QTest::keyClicks(e.Txt[i], partes[i]);
    }
}

}  // namespace

// Each test builds its own dialogs, manager and writer, so no state passes from one to the next.
// Buttons are mostly pressed by calling the click handlers directly, without running a modal loop.
class PruebasFormaPago : public QObject {
    Q_OBJECT
private slots:
    void editor_data() {
        QTest::addColumn<bool>("domiciliacion");
        QTest::addColumn<QStringList>("partes");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("grabado");
        QTest::addColumn<QString>("aviso");
        // The check digits come from weighted sums modulo 11. For 2100 0418 the sum is 95, the
        // remainder 7, and 11 - 7 = 4; for 0200051332 the sum is 105, the remainder 6, and 11 - 6
        // = 5. Hence 45 is accepted here and 46 is refused below.
        QTest::newRow("cuenta buena") << true << QStringList{u"2100"_s, u"0418"_s, u"45"_s, u"0200051332"_s} << true
                                      << u"2100-0418-45-0200051332|B12345674|C|2011"_s << QString();
        // Validated as if padded with zeros; stored as typed.
        QTest::newRow("entidad corta") << true << QStringList{u"182"_s, u"5322"_s, u"24"_s, u"0201234567"_s} << true
                                       << u"182-5322-24-0201234567|B12345674|C|2011"_s << QString();
        // Only the second check digit is wrong. Nothing may reach the writer, and exactly one
        // notice is expected.
        QTest::newRow("digitos malos") << true << QStringList{u"2100"_s, u"0418"_s, u"46"_s, u"0200051332"_s}
                                       << false << QString() << u"Datos Bancarios Incorrectos"_s;
        // The same wrong digits do no harm here, because choosing the payment letter empties the
        // boxes before Accept. The record then holds only the dashes between the parts.
        QTest::newRow("carta de pago") << false << QStringList{u"2100"_s, u"0418"_s, u"46"_s, u"0200051332"_s} << true
                                       << u"---|B12345674|C|2011"_s << QString();
    }
    void editor() {
        QFETCH(bool, domiciliacion);
        QFETCH(QStringList, partes);
        QFETCH(bool, aceptado);
        QFETCH(QString, grabado);
        QFETCH(QString, aviso);
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        filing::clsGesPresentacion g;
        // The manager and the test share the writer, so its records can still be read after the
        // click.
        auto escritor = std::make_shared<Escritor>();
        g.objGrabDatosBanco = escritor;
        F_CAMBIARFP e;
        // The editor keeps a plain pointer to the manager. g is declared before e and so outlives
        // it.
        e.objGesPresentacion = &g;
        // Every row starts as direct debit, since the boxes must be enabled for typing. The
        // payment-letter row switches over afterwards through Opt[1].
        e.booDomiciliacion = true;
        e.strNif = u"B12345674"_s;
        e.lngEjercicio = 2011;
        e.Cargar();
        teclear(e, partes);
        if (!domiciliacion) {
            e.Opt[1]->click();
            QVERIFY(e.Txt[0]->text().isEmpty() && !e.Txt[0]->isEnabled());
        }
        e.cmd_Click(0);
        QCOMPARE(e.result() == QDialog::Accepted, aceptado);
        // An empty expected text means no call to the writer at all, not a call with empty fields.
        // The language C in the other records is a default, as this test sets none.
        QCOMPARE(escritor->grabados, grabado.isEmpty() ? QStringList() : QStringList{grabado});
        // The editor hands the choice back in the same field it was given: false after the payment
        // letter, still true after a refused account.
        QCOMPARE(e.booDomiciliacion, domiciliacion);
        if (aviso.isEmpty()) {
            QCOMPARE(sink.count(), 0);
        } else {
            QCOMPARE(sink.count(), 1);
            QCOMPARE(sink.last().text, aviso);
            QCOMPARE(sink.last().shownTitle(), u"Valdriako Zenvora"_s);
        }
    }

    // Only digits enter the account boxes, up to their lengths.
    void soloDigitos() {
        F_CAMBIARFP e;
        e.booDomiciliacion = true;
        e.Cargar();
        // The letter, dash, space and dot are dropped, leaving 12345, and the limit of four cuts
        // that to 1234. The check-digit box takes two, so x987 leaves 98.
        QTest::keyClicks(e.Txt[0], u"1a-2 3.45"_s);
        QCOMPARE(e.Txt[0]->text(), u"1234"_s);
        QTest::keyClicks(e.Txt[2], u"x987"_s);
        QCOMPARE(e.Txt[2]->text(), u"98"_s);
        // Backspace must still work: the filter may hold back characters but not editing keys.
        QTest::keyClick(e.Txt[2], Qt::Key_Backspace);
        QCOMPARE(e.Txt[2]->text(), u"9"_s);
    }

    // Every box shows its longest value whole, leading zeros included, in
    // both languages: the digit at the box's left edge is the first one.
    void lasCajasMuestranSuValorEntero_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << u"C"_s;
        QTest::newRow("E") << u"E"_s;
    }
    void lasCajasMuestranSuValorEntero() {
        QFETCH(QString, idioma);
        filing::clsGesPresentacion g;
        g.strIdioma = idioma;
        F_CAMBIARFP e;
        e.objGesPresentacion = &g;
        e.booDomiciliacion = true;
        e.strEntidad = u"0049"_s;
        e.strSucursal = u"0001"_s;
        e.strDC = u"05"_s;
        e.strCuenta = u"0123456789"_s;
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QStringList valores{u"0049"_s, u"0001"_s, u"05"_s, u"0123456789"_s};
        for (int i = 0; i < 4; ++i) {
            QLineEdit* caja = e.Txt[i];
            QCOMPARE(caja->text(), valores[i]);
            caja->setFocus();
            // With the cursor at the end, a box that is too narrow scrolls its text to the left
            // and hides the first digits. This makes a lack of width show up in the next check.
            caja->end(false);
            const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
            // The point lies just inside the frame, halfway down the box. Position 0 there means
            // that the text has not scrolled and the first digit is visible.
            QCOMPARE(caja->cursorPositionAt(QPoint(marco + 3, caja->height() / 2)), 0);
            QVERIFY(caja->geometry().right() < e.width());
        }
        e.grab().save(u"F_CAMBIARFP_"_s + idioma + u".png"_s);
        e.close();
    }

    // A writer that refuses, or no writer, keeps the editor open unaccepted.
    void escritorQueRehusa() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        filing::clsGesPresentacion g;
        auto escritor = std::make_shared<Escritor>();
        escritor->respuesta = false;
        g.objGrabDatosBanco = escritor;
        F_CAMBIARFP e;
        e.objGesPresentacion = &g;
        // A payment letter needs no account, so the empty boxes cannot stop the click before it
        // gets to the writer.
        e.booDomiciliacion = false;
        e.Cargar();
        e.cmd_Click(0);
        QVERIFY(!e.booAceptar);
        QCOMPARE(escritor->grabados.size(), 1);
        // The second click finds no writer. The two failed clicks together must leave a single
        // notice.
        g.objGrabDatosBanco.reset();
        e.cmd_Click(0);
        QVERIFY(!e.booAceptar);
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().shownTitle(), u"Clik Botón"_s);
        // Read-only: the choice, the boxes and Accept are off.
        F_CAMBIARFP soloLectura;
        // The flag has to be set before Cargar, which applies it. The second button stays enabled
        // so that the dialog can still be left.
        soloLectura.booDeshabilitado = true;
        soloLectura.Cargar();
        QVERIFY(!soloLectura.Fra->isEnabled() && !soloLectura.cmd[0]->isEnabled() && soloLectura.cmd[1]->isEnabled());
    }

    // The notice stores an unchanged direct debit on Accept; a change made in
    // the editor is stored there and not again.
    void aviso() {
        ui::RecordingSink sink;
        ui::ScopedSink s(sink);
        filing::clsGesPresentacion g;
        auto escritor = std::make_shared<Escritor>();
        g.objGrabDatosBanco = escritor;
        F_AVISOFORMAPAGO a;
        a.objGesPresentacion = &g;
        a.booDomiciliacion = true;
        a.strEntidad = u"2100"_s;
        a.strSucursal = u"0418"_s;
        a.strDC = u"45"_s;
        a.strCuenta = u"0200051332"_s;
        a.Cargar();
        QCOMPARE(a.Lbl[2]->text(), u"2100-0418-45-0200051332"_s);
        // The notice is never shown in this test, so isVisible() would be false whatever the
        // label's state. isVisibleTo asks whether the label would appear if its window did.
        QVERIFY(!a.Lbl[3]->isVisibleTo(&a));
        a.Cmd_Click(0);
        QVERIFY(a.booAceptar);
        QCOMPARE(escritor->grabados.size(), 1);

        // The record and the changed flag are cleared, so what follows counts from zero and
        // booModificado can only come from the editor.
        escritor->grabados.clear();
        a.booModificado = false;
        // Takes the place of showing the editor, which would otherwise wait for a user. It loads
        // the editor, chooses the payment letter and accepts, all before Cmd_Click(1) returns.
        a.mostrarEditor = [](F_CAMBIARFP& e) {
            e.Cargar();
            e.Opt[1]->click();
            e.cmd_Click(0);
        };
        a.Cmd_Click(1);
        QVERIFY(a.booModificado);
        QVERIFY(!a.booDomiciliacion);
        QCOMPARE(a.Lbl[1]->text(), u"Carta de Pago"_s);
        QVERIFY(a.Lbl[3]->isVisibleTo(&a));
        QCOMPARE(escritor->grabados.size(), 1);  // stored by the editor
        // The third button must turn booAceptar back to false, as it is still true from the first
        // Accept, and must store nothing.
        a.Cmd_Click(2);
        QVERIFY(!a.booAceptar);
        QCOMPARE(escritor->grabados.size(), 1);
        // The flag takes effect on loading, so Cargar is called again before the change button is
        // checked.
        a.booNoCambiarFP = true;
        a.Cargar();
        QVERIFY(!a.Cmd[1]->isEnabled());
        QCOMPARE(sink.count(), 0);
    }

    // The manager shows the notice with the calling window hidden, and shows
    // that window again afterwards.
    void avisoDesdeElGestor() {
        filing::clsGesPresentacion g;
        QWidget llamante;
        llamante.show();
        bool ocultoDurante = false;
        QDialog* mostrado = nullptr;
        // Replaces the modal display and returns at once. The caller's visibility has to be noted
        // inside it, since the window is already back when the call ends.
        g.mostrarModal = [&](QDialog& d) {
            mostrado = &d;
            ocultoDurante = !llamante.isVisible();
        };
        g.MostrarFormularioAvisoCartaPago(&llamante);
        // The cast gives both sides of QCOMPARE the same type. The manager still holds the dialog
        // after the call, so the pointer can be compared.
        QCOMPARE(mostrado, static_cast<QDialog*>(g.frmAvisoCartaPago.get()));
        QCOMPARE(g.frmAvisoCartaPago->objGesPresentacion, &g);
        QVERIFY(ocultoDurante);
        QVERIFY(llamante.isVisible());
        // Called without a calling window, so there is nothing to hide or bring back.
        g.MostrarFormularioCambiarFP();
        QCOMPARE(mostrado, static_cast<QDialog*>(g.frmCambiarFP.get()));
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            filing::clsGesPresentacion g;
            g.strIdioma = idioma;
            F_AVISOFORMAPAGO a;
            a.objGesPresentacion = &g;
            // One language shows the direct debit and the other the payment letter, so the two
            // pictures of the notice cover both of its states.
            a.booDomiciliacion = idioma == u"C";
            a.strEntidad = u"2100"_s;
            a.strSucursal = u"0418"_s;
            a.strDC = u"45"_s;
            a.strCuenta = u"0200051332"_s;
            a.show();
            QVERIFY(a.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_AVISOFORMAPAGO_") + idioma + u".png"_s));
            a.hide();
            F_CAMBIARFP e;
            e.objGesPresentacion = &g;
            // Set to direct debit in both languages, unlike the notice above, so the editor's
            // pictures show the account boxes filled in.
            e.booDomiciliacion = true;
            e.strEntidad = u"2100"_s;
            e.strSucursal = u"0418"_s;
            e.strDC = u"45"_s;
            e.strCuenta = u"0200051332"_s;
            e.show();
            QVERIFY(e.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_CAMBIARFP_") + idioma + u".png"_s));
            e.hide();
        }
    }
};

REGISTRAR_PRUEBA(PruebasFormaPago)
#include "tst_formapago.moc"
