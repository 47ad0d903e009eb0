// The presenter form, typed into and saved on a copy of the user database.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "forms/F_PRESENTADOR.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPresentador.h"

#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

QString leer(const vb::Collection& p, const QString& prop) {
    return p.Contains(prop) ? p.Text(prop) : QString();
}

// The letter after the house number stored for a person, "NULL" when none.
QString letraGuardada(const QString& p_strNif) {
    jet::Recordset rs = shell::gPrograma().goBDEscritura->Dtb()->openRecordset(
        u"SELECT IFNULL(LETRA, 'NULL') FROM PERSONAS WHERE NIF = ?"_s, {vb::Variant(p_strNif)});
    return rs.eof() ? u"sin persona"_s : rs.text(0);
}

std::unique_ptr<forms::F_PRESENTADOR> abrir(const QString& idioma = u"C"_s) {
    auto& g = shell::gPrograma();
    auto f = std::make_unique<forms::F_PRESENTADOR>(g);
    auto p = vb::Collection::create();
    model::clsPresentador(g).booBAS_MEM(p);
    f->strIdioma = idioma;
    f->Datos->Add(vb::Variant(p), u"PRESENTADOR"_s);
    f->Form_Load();
    return f;
}

}  // namespace

class TstPresentador : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
    }
    void cleanup() { p.reset(); }

    void codigoPostal_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("una cifra") << "5" << "05000";
        QTest::newRow("dos cifras") << "12" << "12000";
        QTest::newRow("tres cifras") << "123" << "12300";
        QTest::newRow("cuatro cifras") << "1201" << "01201";
        QTest::newRow("cinco cifras") << "12013" << "12013";
        QTest::newRow("cero") << "0" << "";
    }
    // Leaving the postal code shows it as it will be stored.
    void codigoPostal() {
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        auto f = abrir();
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 11, tecleado);
        QCOMPARE(f->Txt(11)->Text(), mostrado);
    }

    // Leaving the province box completes the name typed to the first
    // province whose name begins with it, in the form's language and in
    // capitals, or empties it. A Spanish name that the list writes under
    // the province's official name gives that province, when the list has
    // it; a beginning of such a name is no name.
    void provinciaAlSalir_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("sinFila");  // the key of a row taken out of the list
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("comienzo") << u"C"_s << QString() << u"bizk"_s << u"BIZKAIA"_s;
        QTest::newRow("en euskera") << u"E"_s << QString() << u"nafar"_s << u"NAFARROA"_s;
        QTest::newRow("primera en el orden") << u"C"_s << QString() << u"  bA "_s << u"BADAJOZ"_s;
        QTest::newRow("ninguna") << u"C"_s << QString() << u"XX"_s << u""_s;
        QTest::newRow("vacia") << u"C"_s << QString() << u""_s << u""_s;
        QTest::newRow("vizcaya") << u"C"_s << QString() << u" vizcaya "_s << u"BIZKAIA"_s;
        QTest::newRow("vizcaya en euskera") << u"E"_s << QString() << u"VIZCAYA"_s << u"BIZKAIA"_s;
        QTest::newRow("vizcaya sin fila") << u"C"_s << u"K_48"_s << u"Vizcaya"_s << u""_s;
        QTest::newRow("vizcay sin completar") << u"C"_s << QString() << u"vizcay"_s << u""_s;
    }
    void provinciaAlSalir() {
        QFETCH(QString, idioma);
        QFETCH(QString, sinFila);
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        if (!sinFila.isEmpty()) shell::gPrograma().colListas->Sub(u"PROVINCIAS"_s)->Remove(sinFila);
        auto f = abrir(idioma);
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 10, tecleado);
        QCOMPARE(f->Txt(10)->Text(), mostrado);
    }

    // A new presenter typed in, the contact being the presenter, saved and read back.
    void altaLeidaDeLaBase() {
        auto f = abrir();
        pruebas::mostrar(*f);
        QVERIFY(pruebas::linea(f->Txt(0))->hasFocus());
        pruebas::teclear(*f, 0, u"12345678z"_s);
        QCOMPARE(f->Txt(0)->Text(), u"12345678Z"_s);
        pruebas::teclear(*f, 1, u"GARCIA LOPEZ, JUAN"_s);
        pruebas::teclear(*f, 2, u"AV"_s);
        pruebas::teclear(*f, 3, u"MAYOR"_s);
        pruebas::teclear(*f, 4, u"7"_s);
        pruebas::teclear(*f, 8, u"HERRIA"_s);
        // Álava, the province of the postal code, from the pick list.
        pruebas::elegirEnLista(u"01"_s);
        pruebas::pulsar(f.get(), u"cmdL"_s, 1);
        pruebas::teclear(*f, 11, u"1201"_s);
        pruebas::marcar(pruebas::control<QRadioButton>(f.get(), u"opt"_s, 0));
        QCoreApplication::processEvents();
        QCOMPARE(f->Txt(13)->Text(), f->Txt(1)->Text());
        pruebas::teclear(*f, 14, u"945000000"_s);
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->DatosGrabados, qPrintable(p->cajas().join(u'\n')));
        QVERIFY(!f->isVisible());

        auto leido = vb::Collection::create();
        QVERIFY(model::clsPresentador(shell::gPrograma()).booBAS_MEM(leido));
        QCOMPARE(leer(*leido, u"NIF"_s), u"12345678Z"_s);
        QCOMPARE(leer(*leido, u"NOMBRE"_s), f->Txt(1)->Text());
        QCOMPARE(leer(*leido, u"VIA"_s), u"MAYOR"_s);
        QCOMPARE(leer(*leido, u"NUMERO"_s), u"7"_s);
        QCOMPARE(leer(*leido, u"CP"_s), u"01201"_s);
        QCOMPARE(leer(*leido, u"PROVINCIA_COD"_s), u"01"_s);
        QCOMPARE(leer(*leido, u"TIPO_CONTACTO"_s), u"P"_s);
        QCOMPARE(leer(*leido, u"NOM_CONTACTO"_s), leer(*leido, u"NOMBRE"_s));
        QCOMPARE(leer(*leido, u"TEL_CONTACTO"_s), u"945000000"_s);
        QCOMPARE(leer(*leido, u"COD_PRESENTADOR"_s), u"PRESENTADOR"_s);
    }

    // Tab goes from the number to the letter and on to the staircase.
    void letraEntreNumeroYEscalera() {
        auto f = abrir();
        pruebas::mostrar(*f);
        QLineEdit* numero = pruebas::linea(f->Txt(4));
        QVERIFY(numero);
        numero->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(numero, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), pruebas::linea(f->Txt(12)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), pruebas::linea(f->Txt(5)));
        auto* etiqueta = pruebas::control<QLabel>(f.get(), u"lbl"_s, 12);
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->text(), u"Letra"_s);
    }

    // The letter typed after the number is saved with the presenter, shown
    // again when the form reopens, carried to the new NIF when the NIF
    // changes, and brought back by the takeover of the old NIF's data.
    void letraGrabadaReabiertaYTraspasada() {
        {
            auto f = abrir();
            pruebas::mostrar(*f);
            pruebas::teclear(*f, 0, u"12345678Z"_s);
            pruebas::teclear(*f, 1, u"GARCIA LOPEZ, JUAN"_s);
            pruebas::teclear(*f, 2, u"CL"_s);
            pruebas::teclear(*f, 3, u"MAYOR"_s);
            pruebas::teclear(*f, 4, u"7"_s);
            // One character: the second one does not go in.
            pruebas::teclear(*f, 12, u"bc"_s);
            QCOMPARE(f->Txt(12)->Text(), u"B"_s);
            pruebas::teclear(*f, 5, u"2"_s);
            pruebas::teclear(*f, 8, u"HERRIA"_s);
            pruebas::elegirEnLista(u"01"_s);
            pruebas::pulsar(f.get(), u"cmdL"_s, 1);
            pruebas::teclear(*f, 11, u"1201"_s);
            pruebas::marcar(pruebas::control<QRadioButton>(f.get(), u"opt"_s, 0));
            pruebas::teclear(*f, 14, u"945000000"_s);
            pruebas::pulsar(f.get(), u"Cmd"_s, 0);
            QVERIFY2(f->DatosGrabados, qPrintable(p->cajas().join(u'\n')));
        }
        QCOMPARE(letraGuardada(u"12345678Z"_s), u"B"_s);
        {
            auto f = abrir();
            pruebas::mostrar(*f);
            QCOMPARE(f->Txt(4)->Text(), u"7"_s);
            QCOMPARE(f->Txt(12)->Text(), u"B"_s);
            QCOMPARE(f->Txt(5)->Text(), u"2"_s);
            // A new NIF: saved as a new presenter with the letter on screen.
            pruebas::teclear(*f, 0, u"87654321X"_s);
            pruebas::pulsar(f.get(), u"Cmd"_s, 0);
            QVERIFY2(f->DatosGrabados, qPrintable(p->cajas().join(u'\n')));
        }
        QCOMPARE(letraGuardada(u"87654321X"_s), u"B"_s);
        {
            auto f = abrir();
            pruebas::mostrar(*f);
            QCOMPARE(f->Txt(0)->Text(), u"87654321X"_s);
            pruebas::teclear(*f, 12, QString());
            QCOMPARE(f->Txt(12)->Text(), QString());
            // The old NIF again: its person's data, the letter among them, are offered.
            p->sink.answer(ui::Answer::Yes);
            const int antes = p->sink.count();
            pruebas::teclear(*f, 0, u"12345678Z"_s);
            QCOMPARE(p->sink.count(), antes + 1);
            QCOMPARE(p->sink.last().text,
                     model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"CLS"_s, 4, u"C"_s));
            QCOMPARE(f->Txt(12)->Text(), u"B"_s);
        }
    }

    // A refused save keeps what was typed and puts the focus on the field at fault.
    void rechazoConservaLoTecleado() {
        auto f = abrir();
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 0, u"12345678Z"_s);
        pruebas::teclear(*f, 3, u"MAYOR"_s);
        const int antes = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY(p->sink.count() > antes);
        QVERIFY(f->isVisible());
        QVERIFY(!f->DatosGrabados);
        QCOMPARE(f->Txt(0)->Text(), u"12345678Z"_s);
        QCOMPARE(f->Txt(3)->Text(), u"MAYOR"_s);
        QVERIFY(pruebas::linea(f->Txt(1))->hasFocus());
    }

    // A presenter without a province is refused on the province box: the
    // print module refuses a presenter whose province code is missing or 0.
    void sinProvinciaSeRechaza() {
        auto f = abrir();
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 0, u"12345678Z"_s);
        pruebas::teclear(*f, 1, u"GARCIA LOPEZ, JUAN"_s);
        pruebas::teclear(*f, 11, u"1201"_s);
        pruebas::marcar(pruebas::control<QRadioButton>(f.get(), u"opt"_s, 0));
        pruebas::teclear(*f, 14, u"945000000"_s);
        const int antes = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY(p->sink.count() > antes);
        QVERIFY(!f->DatosGrabados);
        QVERIFY2(pruebas::linea(f->Txt(10))->hasFocus(), qPrintable(p->cajas().join(u'\n')));
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = abrir(idioma);
            pruebas::mostrar(*f);
            pruebas::captura(*f, u"F_PRESENTADOR_"_s + idioma);
        }
    }
};

REGISTRAR_PRUEBA(TstPresentador);
#include "tst_presentador.moc"
