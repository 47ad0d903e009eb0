// The payment-letter warning: one line per return, the buttons and the answer.
#include "F_CARTAPAGO.h"
#include "Pruebas.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using filing::F_CARTAPAGO;

class PruebasCartaPago : public QObject {
    Q_OBJECT
private slots:
    void lineas_data() {
        QTest::addColumn<int>("lineas");
        QTest::newRow("una") << 1;
        QTest::newRow("tres") << 3;
    }
    void lineas() {
        QFETCH(int, lineas);
        // The one-line window is the baseline. Sizes and positions are compared with it, so the
        // test depends on the growth per line and not on the absolute layout.
        F_CARTAPAGO una;
        una.colMensajes = {{QStringLiteral("Modelo"), QStringLiteral("B1")}};
        una.Cargar();
        F_CARTAPAGO f;
        for (int i = 0; i < lineas; ++i) f.colMensajes << QStringList{QStringLiteral("Q73"), QStringLiteral("B%1").arg(i)};
        f.Cargar();
        QCOMPARE(f.LblDescripcion.size(), lineas);
        QCOMPARE(f.LblIdentificativo.last()->text(), QStringLiteral("B%1").arg(lineas - 1));
        // At 15 twips to the pixel, with whole-number division, this is 13 + 3 = 16 pixels. Three
        // lines must therefore make the window and Fra[0] 32 pixels taller and move Fra[1] down by
        // 32.
        const int paso = 195 / 15 + 50 / 15;  // a line and 50 twips
        for (int i = 1; i < lineas; ++i)
            QCOMPARE(f.LblDescripcion[i]->y() - f.LblDescripcion[i - 1]->y(), paso);
        QCOMPARE(f.height() - una.height(), paso * (lineas - 1));
        QCOMPARE(f.Fra[1]->y() - una.Fra[1]->y(), paso * (lineas - 1));
        QCOMPARE(f.Fra[0]->height() - una.Fra[0]->height(), paso * (lineas - 1));
        // A second load keeps one label per line.
        f.Cargar();
        QCOMPARE(f.LblDescripcion.size(), lineas);
    }

    // The rows cover each of the three answers. unica says whether the third button is hidden, and
    // an empty language gives the Basque captions.
    void botones_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("unica");
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("textoSi");
        QTest::newRow("si") << "C" << false << 0 << "&SI";
        QTest::newRow("no") << "C" << true << 1 << "&SI";
        QTest::newRow("si a todo, euskera") << "" << false << 2 << "&Bai";
    }
    void botones() {
        QFETCH(QString, idioma);
        QFETCH(bool, unica);
        QFETCH(int, boton);
        QFETCH(QString, textoSi);
        F_CARTAPAGO f;
        f.strIdioma = idioma;
        f.booSiUnica = unica;
        f.colMensajes = {{QStringLiteral("Q73"), QStringLiteral("B12345678")}};
        // exec() does not return until the dialog closes, so the checks and the click are queued
        // beforehand and run once its event loop starts. Cargar is not called by hand: the
        // captions must already fit the language when the timer fires.
        QTimer::singleShot(0, &f, [&] {
            QCOMPARE(f.Cmd[2]->isVisible(), !unica);
            QCOMPARE(f.Cmd[0]->text(), textoSi);
            f.Cmd[boton]->click();
        });
        f.exec();
        QCOMPARE(f.intBoton(), boton);
    }

    void escapeEsNo() {
        F_CARTAPAGO f;
        f.colMensajes = {{QStringLiteral("Q73"), QStringLiteral("B1")}};
        // The key is queued for the same reason as the click in botones. Closing with Escape must
        // read as the answer No.
        QTimer::singleShot(0, &f, [&] { QTest::keyClick(&f, Qt::Key_Escape); });
        f.exec();
        QCOMPARE(f.intBoton(), int(F_CARTAPAGO::No));
    }

    void capturas() {
        // The language is set before show(), and two messages are given so that the picture shows
        // more than one line.
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            F_CARTAPAGO f;
            f.strIdioma = idioma;
            f.colMensajes = {{QStringLiteral("Modelo Q73"), QStringLiteral("B12345678 EMPRESA DE PRUEBA SA")},
                             {QStringLiteral("Modelo Q73"), QStringLiteral("A87654321 OTRA EMPRESA SL")}};
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QVERIFY(f.grab().save(QStringLiteral(TDQ_PICTURES_DIR "/F_CARTAPAGO_") + idioma + QStringLiteral(".png")));
            f.close();
        }
    }
};

// The moc include has to follow the class, because Q_OBJECT is used in a source file and not in a
// header.
REGISTRAR_PRUEBA(PruebasCartaPago)
#include "tst_cartapago.moc"
