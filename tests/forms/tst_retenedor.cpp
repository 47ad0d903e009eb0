// The withholder form and the return summary form, typed into and saved on
// a copy of the user database, and read back from it.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_DECLARACIONQ73.h"
#include "forms/F_RETENEDOR.h"
#include "jet/Database.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "TextosCortados.h"
#include "model/clsRetenedor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

void presentador() {
    shell::gPrograma().goBDEscritura->Dtb()->executeScript(
        u"INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL');"
        "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, TIPO_CONTACTO, NOM_CONTACTO, TEL_CONTACTO)"
        " VALUES ('PRESENTADOR', 'B20000001', 'O', 'PEREZ PEREZ ANA', '944111222');"
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A20000002', 'TALLERES SA');"
        "INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO, TIPO_CONTACTO) VALUES ('A20000002', 2011, 'N', 'R');"_s);
}

vb::CollectionRef retenedor(const QString& nif) {
    auto r = vb::Collection::create();
    if (!model::clsRetenedor(shell::gPrograma()).booBAS_MEM(r, nif)) return nullptr;
    return r;
}

}  // namespace

class TstRetenedor : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;

    std::unique_ptr<forms::F_RETENEDOR> nuevo(const QString& idioma = u"C"_s) {
        auto f = std::make_unique<forms::F_RETENEDOR>(shell::gPrograma());
        f->strIdioma = idioma;
        f->Form_Load();
        return f;
    }
    std::unique_ptr<forms::F_DECLARACIONQ73> resumen(const QString& nif, const QString& idioma = u"C"_s) {
        auto& g = shell::gPrograma();
        auto f = std::make_unique<forms::F_DECLARACIONQ73>(g);
        auto r = retenedor(nif);
        auto d = vb::Collection::create();
        model::clsDeclaracion(g).booBAS_MEM(d, r);
        f->strIdioma = idioma;
        f->Datos->Add(vb::Variant(r), u"RETENEDOR"_s);
        f->Datos->Add(vb::Variant(d), u"DEC_Q73"_s);
        f->Form_Load();
        return f;
    }

private slots:
    void init() {
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        presentador();
    }
    void cleanup() { p.reset(); }

    // A NIF already kept gives its message and an empty box; the rest of the
    // form stays; a new NIF with the presenter as contact is saved.
    void altaConDuplicadoYContactoDelPresentador() {
        auto f = nuevo();
        pruebas::mostrar(*f);
        QVERIFY(pruebas::linea(f->Txt(0))->hasFocus());
        pruebas::teclear(*f, 1, u"CONSTRUCCIONES DEL NORTE SA"_s);
        pruebas::teclear(*f, 0, u"a20000002"_s);
        QVERIFY2(p->cajas().join(u'\n').contains(u"CLS1"_s) || p->sink.count() == 1, qPrintable(p->cajas().join(u'\n')));
        QCOMPARE(f->Txt(0)->Text(), QString());
        QCOMPARE(f->Txt(1)->Text(), u"CONSTRUCCIONES DEL NORTE SA"_s);

        pruebas::teclear(*f, 0, u"a48000012"_s);
        QCOMPARE(f->Txt(0)->Text(), u"A48000012"_s);
        pruebas::marcar(pruebas::control<QRadioButton>(f.get(), u"optDeclaracion"_s, 1));
        pruebas::marcar(pruebas::control<QRadioButton>(f.get(), u"optPersona"_s, 0));
        QCoreApplication::processEvents();
        QCOMPARE(f->Txt(11)->Text(), u"PEREZ PEREZ ANA"_s);
        QCOMPARE(f->Txt(12)->Text(), u"944111222"_s);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));
        QVERIFY(f->DatosGrabados);

        auto r = retenedor(u"A48000012"_s);
        QVERIFY(r);
        QCOMPARE(r->Text(u"NOMBRE"_s), f->Txt(1)->Text());
        QCOMPARE(r->Text(u"TIPO"_s), u"C"_s);
        QCOMPARE(r->Text(u"TIPO_CONTACTO"_s), u"P"_s);
        QCOMPARE(r->Text(u"NOM_CONTACTO"_s), u"PEREZ PEREZ ANA"_s);
        QCOMPARE(r->Text(u"TEL_CONTACTO"_s), u"944111222"_s);
    }

    // A NIF already kept is refused on leaving its box also when the user
    // switched windows before leaving it, not only at the save (typed as it
    // is kept, so that its formatting changes nothing).
    void duplicadoTrasCambioDeVentana() {
        auto f = nuevo();
        pruebas::mostrar(*f);
        const int antes = p->sink.count();
        pruebas::escribir(*f, 0, u"A20000002"_s);
        pruebas::cambiarDeVentana(*f);
        p->sink.answer(ui::Answer::Yes);  // for a form that skipped its check and offers the data
        QCOMPARE(p->sink.count(), antes);
        QTest::keyClick(pruebas::linea(f->Txt(0)), Qt::Key_Tab);
        QCOMPARE(p->sink.count(), antes + 1);
        QCOMPARE(p->sink.last().text,
                 model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), u"CLS"_s, 1, u"C"_s));
        QCOMPARE(f->Txt(0)->Text(), QString());
        QVERIFY(QApplication::focusWidget() == pruebas::linea(f->Txt(0)));
    }

    // A refused save keeps the form filled and focuses the field at fault.
    void rechazoConservaLoTecleado() {
        auto f = nuevo();
        pruebas::mostrar(*f);
        pruebas::teclear(*f, 0, u"A48000012"_s);
        pruebas::teclear(*f, 15, u"ADMINISTRADOR"_s);
        pruebas::aceptarRechazado(*f, p->sink, 1);
        QCOMPARE(f->Txt(0)->Text(), u"A48000012"_s);
        QCOMPARE(f->Txt(15)->Text(), u"ADMINISTRADOR"_s);
        QVERIFY(!retenedor(u"A48000012"_s) || retenedor(u"A48000012"_s)->Text(u"NOMBRE"_s).isEmpty());
    }

    // The total follows the months as they are left; Accept stores them.
    void resumenMensual() {
        auto f = resumen(u"A20000002"_s);
        pruebas::mostrar(*f);
        QVERIFY(pruebas::linea(f->Txt(2))->hasFocus());
        QVERIFY(!f->Txt(0)->isEnabled() || !pruebas::linea(f->Txt(0))->isEnabled() ||
                pruebas::linea(f->Txt(0))->isReadOnly());
        pruebas::teclear(*f, 2, u"100"_s);
        pruebas::teclear(*f, 4, u"250,50"_s);
        QCOMPARE(f->Txt(14)->Text().remove(u'.'), u"350,50"_s);
        pruebas::teclear(*f, 13, u"1000"_s);
        QCOMPARE(f->Txt(14)->Text().remove(u'.'), u"1350,50"_s);
        auto* si = pruebas::control<QCheckBox>(f.get(), u"chk"_s, 0);
        auto* no = pruebas::control<QCheckBox>(f.get(), u"chk"_s, 1);
        pruebas::marcar(si);
        pruebas::marcar(no);
        QVERIFY(!si->isChecked());
        QVERIFY(no->isChecked());
        pruebas::marcar(si);
        const int cajas = p->sink.count();
        pruebas::pulsar(f.get(), u"Cmd"_s, 0);
        QVERIFY2(f->booAceptar, qPrintable(p->cajas().mid(cajas).join(u'\n')));

        vb::Collection filas;
        QVERIFY(shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(
            u"SELECT ENERO, MARZO, DICIEMBRE, TOTAL, TIPO_RESUMEN FROM RETENEDOR WHERE NIF = ?"_s, {u"A20000002"_s},
            filas, false));
        QCOMPARE(filas.Count(), 1);
        auto fila = filas.Sub(1);
        QCOMPARE(fila->Text(1).toDouble(), 100.0);
        QCOMPARE(fila->Text(2).toDouble(), 250.5);
        QCOMPARE(fila->Text(3).toDouble(), 1000.0);
        QCOMPARE(fila->Text(4).toDouble(), 1350.5);
        QCOMPARE(fila->Text(5), u"S"_s);
    }

    // Twelve months at their largest: every box, the total among them, shows
    // its whole amount (the rules refuse such a total only on Accept).
    void resumenConImportesMayores() {
        auto f = resumen(u"A20000002"_s);
        pruebas::mostrar(*f);
        for (int mes = 2; mes <= 13; ++mes) pruebas::teclear(*f, mes, u"999999999,99"_s);
        QCOMPARE(f->Txt(14)->Text(), u"11.999.999.999,88"_s);
        for (int caja = 2; caja <= 14; ++caja) {
            QLineEdit* l = pruebas::linea(f->Txt(caja));
            const int cabe = l->contentsRect().width() - l->textMargins().left() - l->textMargins().right() - 4;
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= cabe,
                     qPrintable(u"Txt %1: \"%2\" in %3 px"_s.arg(caja).arg(l->text()).arg(cabe)));
        }
    }

    // Beside the Import command, a label tells what it brings in, in the
    // form's language and whole.
    void resumenRotuloDeImportar_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("castellano") << u"C"_s << u"Importar datos del programa de retenciones trimestrales"_s;
        QTest::newRow("euskera") << u"E"_s << u"Hiruhileko atxikipenen programaren datuak inportatu"_s;
    }
    void resumenRotuloDeImportar() {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        auto f = resumen(u"A20000002"_s, idioma);
        pruebas::mostrar(*f);
        auto* rotulo = pruebas::control<QLabel>(f.get(), u"lbl"_s, 17);
        auto* importar = pruebas::control<QPushButton>(f.get(), u"Cmd"_s, 2);
        QVERIFY(rotulo && importar);
        QCOMPARE(rotulo->text(), texto);
        QVERIFY(rotulo->isVisible());
        const QRect b(importar->mapTo(f.get(), QPoint()), importar->size());
        const QRect r(rotulo->mapTo(f.get(), QPoint()), rotulo->size());
        // On the button's row, just after it, and before Accept.
        QVERIFY(r.top() < b.bottom() && r.bottom() > b.top());
        QVERIFY(r.left() >= b.right() && r.left() - b.right() < 30);
        auto* aceptar = pruebas::control<QPushButton>(f.get(), u"Cmd"_s, 0);
        QVERIFY(r.right() < aceptar->mapTo(f.get(), QPoint()).x());
        const QStringList cortados = testsupport::textosCortados(f.get());
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u", "_s)));
    }

    // Enter moves on as Tab does, keys as X sends them: from the NIF to the
    // name, from the name to the return-type options, where the focus shows
    // as it does after Tab; the Enter itself reaches no box.
    void introComoTabulador() {
        QImage vista[2];
        for (const int tecla : {Qt::Key_Return, Qt::Key_Tab}) {
            const QString texto = tecla == Qt::Key_Return ? u"\r"_s : u"\t"_s;
            auto f = nuevo();
            pruebas::mostrar(*f);
            QLineEdit* nif = pruebas::linea(f->Txt(0));
            QLineEdit* nombre = pruebas::linea(f->Txt(1));
            QVERIFY(nif->hasFocus());
            QTest::keyClicks(nif, u"a48000012"_s);
            testsupport::pulsarTeclaX(nif, tecla, texto);
            QCOMPARE(QApplication::focusWidget(), nombre);
            QCOMPARE(f->Txt(0)->Text(), u"A48000012"_s);
            QTest::keyClicks(nombre, u"TALLERES SA"_s);
            testsupport::pulsarTeclaX(nombre, tecla, texto);
            auto* normal = pruebas::control<QRadioButton>(f.get(), u"optDeclaracion"_s, 0);
            QCOMPARE(QApplication::focusWidget(), normal);
            QCOMPARE(f->Txt(1)->Text(), u"TALLERES SA"_s);
            vista[tecla == Qt::Key_Return ? 0 : 1] = normal->grab().toImage();
            f->close();
        }
        QVERIFY2(vista[0] == vista[1], "the option reached with Enter does not show its focus as after Tab");
    }

    void capturas() {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            auto f = nuevo(idioma);
            pruebas::mostrar(*f);
            pruebas::captura(*f, u"F_RETENEDOR_"_s + idioma);
            auto d = resumen(u"A20000002"_s, idioma);
            pruebas::mostrar(*d);
            pruebas::captura(*d, u"F_DECLARACIONQ73_"_s + idioma);
        }
    }
};

REGISTRAR_PRUEBA(TstRetenedor);
#include "tst_retenedor.moc"
