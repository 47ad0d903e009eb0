// The tax-identifier change dialog on a copy of the user database: a
// withholder's NIF changed by typing, its payees following it.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_NIF.h"
#include "forms/RegistroFormularios.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsRetenedor.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// Drives the NIF change dialog with simulated typing and then reads the database to see what was
// changed. Before every test, init starts a program and stores two withholders, one of them with a
// payee. The tests get a loaded dialog from abrir, show it, and mostly use aceptar to type a NIF
// and press the button, while nifs fetches the stored values for comparison. The dialog is
// borrowed from the change object held in the fixture, so a pointer to it must not be used after
// the next abrir or after cleanup.
class TstNif : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;
    // Declared after p so that it is destroyed first even without cleanup, which keeps the same
    // order.
    std::unique_ptr<model::clsModNifPrivada> cambio;

    forms::F_NIF* abrir(const QString& idioma = u"C"_s) {
        auto& g = shell::gPrograma();
        cambio = std::make_unique<model::clsModNifPrivada>(g);
        auto* f = dynamic_cast<forms::F_NIF*>(cambio->frmNif.get());
        // The cast gives null when the change object holds another kind of form, so each caller
        // checks the result before using it.
        if (!f) return nullptr;
        f->strNif = u"A20000002"_s;
        f->strIdioma = idioma;
        f->strTabla = u"RETENEDOR"_s;
        f->strCampo = u"NIF"_s;
        f->strMensajeDup = u"duplicado"_s;
        f->strMensajeProhibido = u"prohibido"_s;
        auto r = vb::Collection::create();
        model::clsRetenedor(g).booBAS_MEM(r, u"A20000002"_s);
        cambio->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        cambio->ModificarNif();  // recorded by the fixture, not run
        return f;
    }
    void aceptar(forms::F_NIF* f, const QString& nif) {
        f->Txt()->setFocus();
        // Select all and delete first, so that the typed NIF replaces whatever the box holds
        // instead of being added to it.
        QTest::keyClick(f->Txt(), Qt::Key_A, Qt::ControlModifier);
        testsupport::suprimir(f->Txt());
        QTest::keyClicks(f->Txt(), nif);
        pruebas::pulsar(f, u"Cmd"_s, 0);
    }
    QStringList nifs(const QString& sql) {
        vb::Collection filas;
        shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(sql, filas, false);
        QStringList r;
        // Rows and columns count from 1 here; only the first column of the query is returned.
        for (int i = 1; i <= filas.Count(); ++i) r << filas.Sub(i)->Text(1);
        return r;
    }

private slots:
    void init() {
        forms::RegistrarFormularios();
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        // The payee hangs from A20000002 through NIF_RET, the column that has to follow the
        // change. B64717838 serves both as a NIF already taken and as a row that must stay as it
        // is.
        shell::gPrograma().goBDEscritura->Dtb()->executeScript(
            u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA'), ('B64717838', 'OTRA SL');"
            "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('A20000002', 2011), ('B64717838', 2011);"
            "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'GARCIA JUAN');"
            "INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER) VALUES ('A20000002', '12345678Z', '0', 1);"_s);
    }
    void cleanup() {
        cambio.reset();
        p.reset();
    }

    // Refused NIFs keep the dialog open with their message and change nothing.
    void rechazos_data() {
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("caja");
        QTest::newRow("el mismo") << "A20000002" << "VAL5";
        QTest::newRow("incorrecto") << "A20000003" << "VAL1";
        QTest::newRow("prohibido") << "A48000012" << "prohibido";
        QTest::newRow("otro retenedor") << "B64717838" << "CLS1";
    }
    void rechazos() {
        QFETCH(QString, nif);
        QFETCH(QString, caja);
        auto* f = abrir();
        QVERIFY(f);
        // Forbidden for this dialog only: cambioConPerceptores does not add it, and there the same
        // NIF is accepted.
        f->booAgregarNif(u"A48000012"_s, QString());
        pruebas::mostrar(*f);
        const int antes = p->sink.count();
        aceptar(f, nif);
        QVERIFY(f->isVisible());
        QVERIFY(!f->booModificado);
        // abrir had set this to A20000002, so an empty value shows that the refusal cleared it.
        QVERIFY(f->strNif.isEmpty());
        QCOMPARE(p->sink.count(), antes + 1);
        const QString texto = p->sink.last().text;
        // The forbidden case shows the text given in abrir. The others name a stored message by
        // three letters and a number: VAL5 is looked up as VAL and 5.
        if (caja == u"prohibido"_s)
            QCOMPARE(texto, caja);
        else
            QCOMPARE(texto, model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), caja.left(3), caja.mid(3).toInt(), u"C"_s));
        QCOMPARE(nifs(u"SELECT NIF FROM RETENEDOR ORDER BY NIF"_s), (QStringList{u"A20000002"_s, u"B64717838"_s}));
    }

    // Typed in lower case, the new NIF changes the withholder and its payees.
    void cambioConPerceptores() {
        auto* f = abrir();
        QVERIFY(f);
        pruebas::mostrar(*f);
        aceptar(f, u"a48000012"_s);
        QVERIFY2(f->booModificado, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(f->strNif, u"A48000012"_s);
        QVERIFY(!f->isVisible());
        QCOMPARE(nifs(u"SELECT NIF FROM RETENEDOR ORDER BY NIF"_s), (QStringList{u"A48000012"_s, u"B64717838"_s}));
        QCOMPARE(nifs(u"SELECT NIF_RET FROM PERCEPTOR"_s), QStringList{u"A48000012"_s});
    }

    // Enter in the box moves on as Tab does, keys as X sends them, and the
    // button it reaches shows its focus as after Tab.
    void introComoTabulador() {
        QImage vista[2];
        for (const int tecla : {Qt::Key_Return, Qt::Key_Tab}) {
            auto* f = abrir();
            QVERIFY(f);
            pruebas::mostrar(*f);
            f->Txt()->setFocus();
            QTest::keyClicks(f->Txt(), u"a48000012"_s);
            testsupport::pulsarTeclaX(f->Txt(), tecla, tecla == Qt::Key_Return ? u"\r"_s : u"\t"_s);
            auto* aceptar = pruebas::control<QPushButton>(f, u"Cmd"_s, 0);
            QCOMPARE(QApplication::focusWidget(), aceptar);
            QVERIFY(f->isVisible());
            // Enter fills position 0 and Tab position 1, for the comparison after the loop.
            vista[tecla == Qt::Key_Return ? 0 : 1] = aceptar->grab().toImage();
            f->close();
        }
        QVERIFY2(vista[0] == vista[1], "the button reached with Enter does not show its focus as after Tab");
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto* f = abrir(idioma);
            QVERIFY(f);
            pruebas::mostrar(*f);
            pruebas::captura(*f, u"F_NIF_"_s + idioma);
            f->close();
        }
    }
};

REGISTRAR_PRUEBA(TstNif);
#include "tst_nif.moc"
