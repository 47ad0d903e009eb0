// The progress window: the bar's width against the total, the texts before
// and after loading, and the cancel button.
#include "Pruebas.h"
#include "frmProgreso.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using filing::frmProgreso;

// Steps the progress window by hand and reads back its count, its texts and the width of its bar
// in twips. What a step does depends on whether the window is loaded: Mostrar loads and shows it,
// setLngTotal loads it without showing it, and Clear and Descargar unload it. Only a loaded window
// takes counts and texts; the others are dropped without a message. The total can be set through
// the setter or by assigning lngTotal, and either way the bar starts again from empty.
class PruebasProgreso : public QObject {
    Q_OBJECT
private slots:
    void pasoAntesDeCargarNoCambiaNada() {
        frmProgreso f;
        // The increment is set so that the count of 0 below comes from the window not being loaded
        // and not from an empty step.
        f.lngIncremento = 1;
        f.Incrementar(1, QStringLiteral("x"));
        f.Avanzar(QStringLiteral("y"));
        QVERIFY(!f.booCargado());
        QCOMPARE(f.lngAcumulado(), 0);
        QCOMPARE(f.lblProceso->text(), QString());
    }

    // Width of the bar (twips) after each step of 1 on the designed track.
    void barra_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("anchos");
        // A full bar stops 100 twips short of the track. With a total of 4, steps 1 to 4 give a
        // quarter, a half, three quarters and all of that width; step 5 goes past the total and
        // the bar stays at the track less 50.
        const int util = frmProgreso::kAnchoPistaTwips - 100;
        QTest::newRow("total 4") << 4
                                 << QList<int>{util / 4, util / 2, util * 3 / 4, util,
                                               frmProgreso::kAnchoPistaTwips - 50};
        // A total of zero or less gives no proportion to draw: the bar becomes visible with the
        // first step but its width stays at 0.
        QTest::newRow("total 0") << 0 << QList<int>{0, 0, 0};
        QTest::newRow("total negativo") << -3 << QList<int>{0, 0};
    }
    void barra() {
        QFETCH(int, total);
        QFETCH(QList<int>, anchos);
        frmProgreso f;
        f.lngIncremento = 1;
        f.setLngTotal(total);
        QVERIFY(f.booCargado());   // setting the total loads the window
        QVERIFY(!f.isVisible());  // but does not show it
        QVERIFY(!f.booBarraVisible());
        for (int i = 0; i < anchos.size(); ++i) {
            f.Avanzar(QStringLiteral("paso %1").arg(i));
            QVERIFY(f.booBarraVisible());
            // One twip of difference is allowed for rounding to whole numbers.
            QVERIFY2(qAbs(f.intAnchoBarraTwips() - anchos.at(i)) <= 1, qPrintable(QString::number(f.intAnchoBarraTwips())));
        }
        // The label keeps the text of the last step; with five widths that is "paso 4".
        QCOMPARE(f.lblProceso->text(), QStringLiteral("paso %1").arg(anchos.size() - 1));
        // A new total starts the bar from empty.
        f.setLngTotal(10);
        // The setter empties the bar at once, without waiting for the next step.
        QCOMPARE(f.intAnchoBarraTwips(), 0);
        QCOMPARE(f.lngAcumulado(), 0);
    }

    void totalPuestoComoMiembro() {
        // The run sets the total by member; the next step starts from empty.
        frmProgreso f;
        f.lngIncremento = 1;
        f.Mostrar();
        f.lngTotal = 2;
        f.Avanzar(QStringLiteral("a"));
        f.Avanzar(QStringLiteral("b"));
        QCOMPARE(f.lngAcumulado(), 2);
        f.lngTotal = 4;
        f.Avanzar(QStringLiteral("c"));
        // The count is 1 and not 3, because assigning the new total drops the two steps already
        // counted. The bar then stands at a quarter; with the old count it would be at three
        // quarters.
        QCOMPARE(f.lngAcumulado(), 1);
        QVERIFY(qAbs(f.intAnchoBarraTwips() - (frmProgreso::kAnchoPistaTwips - 100) / 4) <= 1);
        f.Descargar();
    }

    void mismoTotalOtraVezEmpiezaVacia() {
        // Two withholders with as many payees each: the second one's total,
        // the same number, starts its bar from empty all the same.
        frmProgreso f;
        f.Mostrar();
        const int util = frmProgreso::kAnchoPistaTwips - 100;
        for (const QString& retenedor : {QStringLiteral("A"), QStringLiteral("B")}) {
            f.lngIncremento = 1;
            // The value is 2 on both passes, so comparing the old total with the new one would not
            // reveal the change: the assignment itself has to restart the count. Without that, the
            // step "B1" would count 3 of 2.
            f.lngTotal = 2;
            f.strProceso = retenedor;
            f.Avanzar(retenedor + QStringLiteral("1"));
            QCOMPARE(f.lngAcumulado(), 1);
            QVERIFY2(qAbs(f.intAnchoBarraTwips() - util / 2) <= 1, qPrintable(QString::number(f.intAnchoBarraTwips())));
            f.Avanzar(retenedor + QStringLiteral("2"));
            QCOMPARE(f.lngAcumulado(), 2);
            QVERIFY(qAbs(f.intAnchoBarraTwips() - util) <= 1);
        }
        f.Descargar();
    }

    void nuevoTotalTrasClearNoLaVuelveACargar() {
        // Cleared on screen, the window takes steps again only once closed
        // and loaded again: a new total does not load it.
        frmProgreso f;
        f.lngIncremento = 1;
        f.Mostrar();
        f.Clear();
        f.lngTotal = 5;
        f.Avanzar(QStringLiteral("x"));
        QVERIFY(!f.booCargado());
        QCOMPARE(f.lngAcumulado(), 0);
        // The order matters: Descargar closes the cleared window and only then does Mostrar load
        // it again. The increment is not set again, yet step "y" counts 1.
        f.Descargar();
        f.Mostrar();
        f.Avanzar(QStringLiteral("y"));
        QVERIFY(f.booCargado());
        QCOMPARE(f.lngAcumulado(), 1);
        f.Descargar();
    }

    void textos() {
        frmProgreso f;
        // Title and button text are given before Mostrar and appear once the window is loaded,
        // unlike the process text, which has to be set afterwards.
        f.strTitulo = QStringLiteral("Transmisión");
        f.strCancelar = QStringLiteral("&Cancelar");
        f.setStrProceso(QStringLiteral("perdido"));  // before loading: lost
        f.Mostrar();
        QCOMPARE(f.windowTitle(), QStringLiteral("Transmisión"));
        QCOMPARE(f.lblProcesoGeneral->text(), QString());
        // Cancel is off unless booHabilitarCancelar was set before Mostrar, as cancelarYClear
        // does.
        QVERIFY(!f.cmdCancelar->isEnabled());
        f.setStrProceso(QStringLiteral("Declaraciones"));
        QCOMPARE(f.lblProcesoGeneral->text(), QStringLiteral("Declaraciones"));
        f.Avanzar(QStringLiteral("B12345678"));  // increment 0: text only
        QCOMPARE(f.lngAcumulado(), 0);
        QCOMPARE(f.lblProceso->text(), QStringLiteral("B12345678"));
        // kSinCambioTexto advances the count and leaves the label alone. The amount passed here is
        // used even though lngIncremento is still 0.
        f.Incrementar(1, frmProgreso::kSinCambioTexto);
        QCOMPARE(f.lblProceso->text(), QStringLiteral("B12345678"));
        QCOMPARE(f.lngAcumulado(), 1);
        // A negative amount takes nothing back: the count stays at 1 and only the text changes.
        f.Incrementar(-1, QStringLiteral("otro"));  // text only
        QCOMPARE(f.lngAcumulado(), 1);
        QCOMPARE(f.lblProceso->text(), QStringLiteral("otro"));
        f.Descargar();
        QVERIFY(!f.booCargado());
        QVERIFY(!f.isVisible());
        // Unloading hides the window but does not wipe its labels.
        QCOMPARE(f.lblProceso->text(), QStringLiteral("otro"));
    }

    void cancelarYClear() {
        frmProgreso f;
        f.booHabilitarCancelar = true;
        f.Mostrar();
        QVERIFY(f.cmdCancelar->isEnabled());
        // The click only raises booCancelarPulsado; the window stays open, so whoever runs the
        // process has to look at the flag and stop.
        f.cmdCancelar->click();
        QVERIFY(f.booCancelarPulsado);
        QVERIFY(f.isVisible());
        // Clear lowers both cancel flags as well as unloading, so a cancel from one run does not
        // carry over into the next.
        f.Clear();
        QVERIFY(!f.booCancelarPulsado);
        QVERIFY(!f.booHabilitarCancelar);
        QVERIFY(!f.booCargado());
        f.lngIncremento = 1;
        f.lngTotal = 0;
        f.Avanzar(QStringLiteral("x"));  // not loaded any more: no effect
        QCOMPARE(f.lngAcumulado(), 0);
        f.Descargar();
    }

    void capturas() {
        for (const auto& [idioma, titulo, proceso, cancelar, paso] :
             {std::tuple{"C", "Transmisión", "Generando ficheros de intercambio", "&Cancelar", "B12345678 EMPRESA DE PRUEBA SA"},
              std::tuple{"E", "Transmisioa", "Trukerako fitxategiak sortzen", "&Utzi", "B12345678 PROBA ENPRESA SA"}}) {
            frmProgreso f;
            f.strTitulo = QString::fromUtf8(titulo);
            f.strCancelar = QString::fromUtf8(cancelar);
            f.lngIncremento = 1;
            f.Mostrar();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // The process text goes in after Mostrar, since before loading it would be lost. One
            // step of a total of 3 then pictures the bar at a third.
            f.setStrProceso(QString::fromUtf8(proceso));
            f.setLngTotal(3);
            f.Avanzar(QString::fromUtf8(paso));
            QVERIFY(f.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/frmProgreso_") + QString::fromLatin1(idioma) +
                                  QStringLiteral(".png")));
            f.Descargar();
        }
    }
};

REGISTRAR_PRUEBA(PruebasProgreso)
#include "tst_progreso.moc"
