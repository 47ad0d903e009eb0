// The road of one return through the entry forms, on an empty user
// database, driven by keyboard and mouse from the main window's commands:
// presenter, two withholders, a return summary, payees, a payee's and a
// withholder's NIF change. Every value typed is read back from the database.
//
// Modal windows run through the main window's modal hook, which here shows
// the window and plays its script; the forms a list waits for, and the code
// pick list, are played as soon as they are open.
#include "Formularios.h"
#include "RegistroPruebas.h"
#include "clsInterfazAlmacDAO36.h"
#include "forms/F_NIF.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_PERCEPTOR_LISTA.h"
#include "forms/F_RETENEDOR.h"
#include "forms/F_RETENEDOR_LISTA.h"
#include "forms/RegistroFormularios.h"
#include "model/TDQ73_MAIN.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Gives one string per row, its columns joined with '|', so a whole result compares with a literal
// list, row count and order included. Rows and columns of the collections count from 1.
QStringList consulta(const QString& sql) {
    vb::Collection filas;
    shell::gPrograma().goBDEscritura->booRecuperarDatosSQL(sql, filas, false);
    QStringList r;
    for (int i = 1; i <= filas.Count(); ++i) {
        QStringList fila;
        auto f = filas.Sub(i);
        for (int c = 1; c <= f->Count(); ++c) fila << f->Text(c);
        r << fila.join(u'|');
    }
    return r;
}

// Returns the first subwindow content of type W, or null when there is none. Hidden subwindows are
// found as well, so a caller who cares must test isVisible() too.
template <class W>
W* enArea(shell::Mdi* mdi) {
    auto* area = mdi->findChild<QMdiArea*>();
    for (auto* s : area ? area->subWindowList() : QList<QMdiSubWindow*>{})
        if (auto* w = qobject_cast<W*>(s->widget())) return w;
    return nullptr;
}

}  // namespace

// One long scenario whose stages build on the rows left by the earlier ones, so their order
// matters. Modal windows are played from guiones through modal(); forms opened by a list are
// played by cuandoAbra, armed just before the button press.
class TstCamino : public QObject {
    Q_OBJECT
    std::unique_ptr<pruebas::Programa> p;
    // A script stays in force until it is replaced or init() clears the map; a window without one
    // is just shown and closed.
    std::map<QString, std::function<void(QWidget*)>> guiones;  // by window name

    // The main window's modal hook: show the window, play its script.
    void modal(QWidget* w) {
        // The name is noted before anything can fail, so modales also tells which windows opened
        // when a later check breaks.
        p->modales << w->objectName();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const auto it = guiones.find(w->objectName());
        if (it != guiones.end()) it->second(w);
        // A failed check inside a script returns from that script only. Closing here keeps its
        // window from staying open while the test goes on.
        if (w->isVisible()) w->close();
    }
    // Looks the expected text up by section and number in the program's own messages, so the tests
    // check which message came out without repeating its wording.
    QString mensaje(const QString& seccion, int numero) {
        return model::TDQ73_MAIN::strObtenerTextoMensaje(shell::gPrograma(), seccion, numero, u"C"_s);
    }
    // Replaces the whole NIF and presses button 0. It does not check the outcome: the caller reads
    // it from the window, which stays visible after a refusal and closes after a change. w must be
    // an F_NIF.
    static void nuevoNif(QWidget* w, const QString& nif) {
        auto* f = static_cast<forms::F_NIF*>(w);
        f->Txt()->setFocus();
        QTest::keyClick(f->Txt(), Qt::Key_A, Qt::ControlModifier);
        testsupport::suprimir(f->Txt());
        QTest::keyClicks(f->Txt(), nif);
        pruebas::pulsar(f, u"Cmd"_s, 0);
    }
    // Moves the grid to the row with this NIF. Call it before pressing a list button that works on
    // the selected withholder.
    void seleccionarRetenedor(forms::F_RETENEDOR_LISTA* l, const QString& nif) {
        auto sel = vb::Collection::create();
        l->grdRetenedores()->InicializarColeccionSeleccion(sel);
        l->grdRetenedores()->ModificarCampoElementoSel(sel, u"C010_NIF"_s, nif);
        l->grdRetenedores()->Posicionar(sel);
    }

private slots:
    // The modal hook has to be in place before the main window is first shown, because that
    // activation already opens a modal window.
    void init() {
        forms::RegistrarFormularios();
        p = std::make_unique<pruebas::Programa>();
        QVERIFY(p->iniciar());
        shell::mostrarModal() = [this](QWidget* w) { modal(w); };
        guiones.clear();
    }
    void cleanup() { p.reset(); }

    // The checks in the scripts leave only their lambda when they fail, so the results are checked
    // again out here after each command, through the database or the lists.
    void camino() {
        QCOMPARE(consulta(u"SELECT COUNT(*) FROM PERSONAS"_s), QStringList{u"0"_s});
        // The main window's first activation shows the model description, closed at once.
        pruebas::mostrar(*p->mdi);
        // F_ESCUDO has no script, so modal() only records it and closes it.
        QCOMPARE(p->modales, QStringList{u"F_ESCUDO"_s});

        // --- the presenter: a short postal code is padded on the left, the municipality derived
        vb::CollectionRef presentadorGrabado;
        // The script captures local variables by reference, so it may only run while this function
        // is active.
        guiones[u"F_PRESENTADOR"_s] = [&](QWidget* w) {
            auto& f = static_cast<forms::FormularioEntrada&>(*w);
            QVERIFY(pruebas::linea(f.Txt(0))->hasFocus());
            pruebas::teclear(f, 0, u"12345678z"_s);
            pruebas::teclear(f, 1, u"GARCIA LOPEZ JUAN"_s);
            pruebas::teclear(f, 2, u"AV"_s);
            pruebas::teclear(f, 3, u"MAYOR"_s);
            pruebas::teclear(f, 4, u"7"_s);
            // Leaving the box with Tab completes the start of a name: "bizk" becomes BIZKAIA.
            pruebas::teclear(f, 10, u"bizk"_s);
            QCOMPARE(f.Txt(10)->Text(), u"BIZKAIA"_s);
            pruebas::teclear(f, 8, u"BILBAO"_s);
            pruebas::teclear(f, 11, u"8014"_s);
            QCOMPARE(f.Txt(11)->Text(), u"08014"_s);
            // With this option the contact is the presenter himself: no contact name is typed, yet
            // the row read back has TIPO_CONTACTO P and the name from box 1.
            pruebas::marcar(pruebas::control<QRadioButton>(w, u"opt"_s, 0));
            pruebas::teclear(f, 14, u"944000111"_s);
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
            // Kept outside the script for the checks after the command. It stays empty if the
            // script did not run or stopped at a failed check, which the check after trigger()
            // reports.
            presentadorGrabado = f.DatosGrabados;
        };
        QAction* presentador = p->mdi->accion(u"MnuPresentador"_s, 0);
        QVERIFY(presentador);
        presentador->trigger();
        QVERIFY2(presentadorGrabado, qPrintable(p->modales.join(u',') + p->cajas().join(u'\n')));
        // The code 14 was not typed; it comes from the municipality and province entered.
        QCOMPARE(presentadorGrabado->Sub(u"PRESENTADOR"_s)->Text(u"MUNICIPIO_COD"_s), u"14"_s);
        // Two more values differ from the typing: the NIF's letter is stored in upper case
        // (12345678z gives 12345678Z), and province code 48 goes with BIZKAIA.
        QCOMPARE(consulta(u"SELECT S.NIF, S.NOMBRE, S.VIA, S.NUMERO, S.CP, S.MUNICIPIO, S.PROVINCIA, S.PROVINCIA_COD,"
                          " P.TIPO_CONTACTO, P.NOM_CONTACTO, P.TEL_CONTACTO FROM PRESENTADOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s),
                 QStringList{u"12345678Z|GARCIA LOPEZ JUAN|MAYOR|7|08014|BILBAO|BIZKAIA|48|P|GARCIA LOPEZ JUAN|944000111"_s});

        // --- the withholder list, from the main window's menu
        QAction* retenedores = p->mdi->accion(u"MnuRet"_s, 1);
        QVERIFY(retenedores);
        retenedores->trigger();
        QCoreApplication::processEvents();
        auto* lista = enArea<forms::F_RETENEDOR_LISTA>(p->mdi);
        QVERIFY(lista);

        // A first withholder, its contact the presenter's.
        pruebas::cuandoAbra([&] { return lista->formularioAbierto(); }, [&](QWidget* w) {
            // The cast needs formularioAbierto() to return the withholder form. mostrar() then
            // waits until it is active, since typing relies on the focus.
            auto& f = static_cast<forms::F_RETENEDOR&>(*w);
            pruebas::mostrar(f);
            pruebas::teclear(f, 0, u"a48000012"_s);
            pruebas::teclear(f, 1, u"TALLERES DEL NORTE SA"_s);
            pruebas::marcar(pruebas::control<QRadioButton>(w, u"optDeclaracion"_s, 0));
            pruebas::marcar(pruebas::control<QRadioButton>(w, u"optPersona"_s, 0));
            // Boxes 11 and 12 were not typed: choosing optPersona 0 fills them with the
            // presenter's contact name and telephone.
            QCOMPARE(f.Txt(11)->Text(), u"GARCIA LOPEZ JUAN"_s);
            QCOMPARE(f.Txt(12)->Text(), u"944000111"_s);
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        // The press opens the form and waits for it, so the script had to be armed first. Its
        // timer looks every 10 ms and gives up after about 5 seconds.
        pruebas::pulsar(lista, u"Cmd"_s, 0);

        // A second one: the first one's NIF is refused and the name typed stays.
        pruebas::cuandoAbra([&] { return lista->formularioAbierto(); }, [&](QWidget* w) {
            auto& f = static_cast<forms::F_RETENEDOR&>(*w);
            pruebas::mostrar(f);
            // The name goes in before the NIF on purpose, so that the refusal can be shown to
            // clear only the NIF box.
            pruebas::teclear(f, 1, u"CONSTRUCCIONES SA"_s);
            const int antes = p->sink.count();
            pruebas::teclear(f, 0, u"A48000012"_s);
            QCOMPARE(p->sink.count(), antes + 1);
            QCOMPARE(p->sink.last().text, mensaje(u"CLS"_s, 1));
            QCOMPARE(f.Txt(0)->Text(), QString());
            // teclear() left the box with Tab, so having the focus here means that the refusal
            // brought it back.
            QVERIFY(pruebas::linea(f.Txt(0))->hasFocus());
            QCOMPARE(f.Txt(1)->Text(), u"CONSTRUCCIONES SA"_s);
            pruebas::teclear(f, 0, u"b64717838"_s);
            pruebas::marcar(pruebas::control<QRadioButton>(w, u"optDeclaracion"_s, 1));
            pruebas::marcar(pruebas::control<QRadioButton>(w, u"optPersona"_s, 2));
            // optPersona 2 takes nothing from the presenter, so name and telephone must be typed;
            // it is read back as TIPO_CONTACTO O.
            QCOMPARE(f.Txt(11)->Text(), QString());
            pruebas::teclear(f, 11, u"MARTIN RUIZ ANA"_s);
            pruebas::teclear(f, 12, u"944222333"_s);
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(lista, u"Cmd"_s, 0);
        QCOMPARE(consulta(u"SELECT R.NIF, S.NOMBRE, R.TIPO, R.TIPO_CONTACTO, R.NOM_CONTACTO, R.TEL_CONTACTO"
                          " FROM RETENEDOR R JOIN PERSONAS S ON S.NIF = R.NIF ORDER BY R.NIF"_s),
                 (QStringList{u"A48000012|TALLERES DEL NORTE SA|N|P|GARCIA LOPEZ JUAN|944000111"_s,
                              u"B64717838|CONSTRUCCIONES SA|C|O|MARTIN RUIZ ANA|944222333"_s}));

        // --- the return summary of the first: the total follows the months
        guiones[u"F_DECLARACIONQ73"_s] = [&](QWidget* w) {
            // Boxes 2 to 13 are the twelve months, so box 2 is ENERO, 4 is MARZO and 13 is
            // DICIEMBRE; box 14 is the total.
            auto& f = static_cast<forms::FormularioEntrada&>(*w);
            QVERIFY(pruebas::linea(f.Txt(2))->hasFocus());
            pruebas::teclear(f, 2, u"100"_s);
            // Dots are removed before comparing, so the check holds with or without a thousands
            // separator: 1.350,50 and 1350,50 both pass.
            QCOMPARE(f.Txt(14)->Text().remove(u'.'), u"100,00"_s);
            pruebas::teclear(f, 4, u"250,5"_s);
            QCOMPARE(f.Txt(14)->Text().remove(u'.'), u"350,50"_s);
            pruebas::teclear(f, 13, u"1000"_s);
            QCOMPARE(f.Txt(14)->Text().remove(u'.'), u"1350,50"_s);
            // This box is read back below as TIPO_RESUMEN S.
            pruebas::marcar(pruebas::control<QCheckBox>(w, u"chk"_s, 0));
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        };
        seleccionarRetenedor(lista, u"A48000012"_s);
        pruebas::pulsar(lista, u"Cmd"_s, 3);
        const QStringList resumen =
            consulta(u"SELECT ENERO, MARZO, DICIEMBRE, TOTAL, TIPO_RESUMEN FROM RETENEDOR WHERE NIF = 'A48000012'"_s);
        // Must come before first(), which may not be called on an empty list. The amounts are then
        // compared as numbers, not by the way the database writes them.
        QCOMPARE(resumen.size(), 1);
        const QStringList meses = resumen.first().split(u'|');
        QCOMPARE(meses.at(0).toDouble(), 100.0);
        QCOMPARE(meses.at(1).toDouble(), 250.5);
        QCOMPARE(meses.at(2).toDouble(), 1000.0);
        QCOMPARE(meses.at(3).toDouble(), 1350.5);
        QCOMPARE(meses.at(4), u"S"_s);

        // --- the payee list of the first withholder
        seleccionarRetenedor(lista, u"A48000012"_s);
        pruebas::pulsar(lista, u"Cmd"_s, 6);
        QCoreApplication::processEvents();
        auto* perceptores = enArea<forms::F_PERCEPTOR_LISTA>(p->mdi);
        QVERIFY2(perceptores, qPrintable(p->cajas().join(u'\n')));
        // The withholder list may be gone or only hidden, since enArea() also finds hidden
        // windows. Either way the pointer in lista must not be used again until it is looked up
        // anew.
        QVERIFY(!enArea<forms::F_RETENEDOR_LISTA>(p->mdi) ||
                !enArea<forms::F_RETENEDOR_LISTA>(p->mdi)->isVisible());

        // A payee: an unknown key opens the pick list; a two-digit year gets its century.
        pruebas::cuandoAbra([&] { return perceptores->formularioAbierto(); }, [&](QWidget* w) {
            auto& f = static_cast<forms::F_PERCEPTOR&>(*w);
            pruebas::mostrar(f);
            pruebas::teclear(f, 0, u"87654321x"_s);
            pruebas::teclear(f, 1, u"PEREZ PEREZ ANA"_s);
            pruebas::teclear(f, 4, u"bizk"_s);
            // Armed before the key is typed, because leaving box 5 with the unknown "X" opens the
            // pick list and waits there. The timer then clicks row A and accepts.
            pruebas::elegirEnLista(u"A"_s);
            pruebas::teclear(f, 5, u"X"_s);
            QCOMPARE(f.Txt(5)->Text(), u"A"_s);
            pruebas::teclear(f, 7, u"11"_s);
            QCOMPARE(f.Txt(7)->Text(), u"2011"_s);
            // Amounts are typed with a decimal comma: 1000,50 is read back as 1000.5 in
            // IMP_PERC_INT. Boxes 9 and 15 end in RETEN_PRACT and GAS_SEG_SOC.
            pruebas::teclear(f, 8, u"1000,50"_s);
            pruebas::teclear(f, 9, u"150"_s);
            pruebas::teclear(f, 15, u"63,5"_s);
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(perceptores, u"Cmd"_s, 0);

        // Another: the withholder's own NIF is refused.
        pruebas::cuandoAbra([&] { return perceptores->formularioAbierto(); }, [&](QWidget* w) {
            auto& f = static_cast<forms::F_PERCEPTOR&>(*w);
            pruebas::mostrar(f);
            const int antes = p->sink.count();
            pruebas::teclear(f, 0, u"a48000012"_s);
            // Exactly one message is expected: a second box for the same mistake would fail here.
            QCOMPARE(p->sink.count(), antes + 1);
            QCOMPARE(p->sink.last().text, mensaje(u"CLS"_s, 5));
            QCOMPARE(f.Txt(0)->Text(), QString());
            pruebas::teclear(f, 0, u"11111111h"_s);
            pruebas::teclear(f, 1, u"LOPEZ LOPEZ LUIS"_s);
            pruebas::teclear(f, 4, u"bizk"_s);
            // "A" is a known key, so no pick list opens and none is armed.
            pruebas::teclear(f, 5, u"A"_s);
            pruebas::teclear(f, 7, u"9"_s);
            QCOMPARE(f.Txt(7)->Text(), u"2009"_s);
            pruebas::teclear(f, 8, u"500"_s);
            // Ticked for this payee only, so the two rows read back at the end differ in
            // MARCAGASTOS: N for the first, S for this one.
            pruebas::marcar(f.chk(1));
            pruebas::pulsar(w, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(perceptores, u"Cmd"_s, 0);
        QCOMPARE(perceptores->grdPerceptores()->lngNumRegistros(), 2);
        pruebas::captura(*perceptores, u"F_PERCEPTOR_LISTA_C"_s);

        // The second payee's NIF changes.
        auto sel = vb::Collection::create();
        // The row is sought by three fields, NIF, COD_REP and COD_PER; the second payee entered
        // has COD_PER 2.
        perceptores->grdPerceptores()->InicializarColeccionSeleccion(sel);
        perceptores->grdPerceptores()->ModificarCampoElementoSel(sel, u"NIF"_s, u"11111111H"_s);
        perceptores->grdPerceptores()->ModificarCampoElementoSel(sel, u"COD_REP"_s, u"0"_s);
        perceptores->grdPerceptores()->ModificarCampoElementoSel(sel, u"COD_PER"_s, u"2"_s);
        perceptores->grdPerceptores()->Posicionar(sel);
        // Makes sure the right row is selected before the change, which would otherwise be applied
        // to another payee.
        QCOMPARE(perceptores->grdPerceptores()->colElementoSeleccionado()->Text(u"NIF"_s), u"11111111H"_s);
        guiones[u"F_NIF"_s] = [&](QWidget* w) {
            // The withholder's NIF is forbidden here too.
            const int antes = p->sink.count();
            // The refused NIF must leave the window open, so that the second call can type another
            // into the same form.
            nuevoNif(w, u"A48000012"_s);
            QVERIFY(w->isVisible());
            QCOMPARE(p->sink.count(), antes + 1);
            QCOMPARE(p->sink.last().text, mensaje(u"CLS"_s, 5));
            nuevoNif(w, u"22222222j"_s);
            QVERIFY2(!w->isVisible(), qPrintable(p->cajas().join(u'\n')));
        };
        pruebas::pulsar(perceptores, u"Cmd"_s, 3);
        // The list keeps the changed payee selected and already shows the new NIF, its letter in
        // upper case.
        QCOMPARE(perceptores->grdPerceptores()->colElementoSeleccionado()->Text(u"NIF"_s), u"22222222J"_s);

        // Exit reopens the withholder list, whose withholder's NIF then changes with its payees.
        pruebas::pulsar(perceptores, u"Cmd"_s, 4);
        QCoreApplication::processEvents();
        // Looked up again, because the earlier list window may no longer exist.
        lista = enArea<forms::F_RETENEDOR_LISTA>(p->mdi);
        QVERIFY(lista);
        seleccionarRetenedor(lista, u"A48000012"_s);
        pruebas::captura(*p->mdi, u"MDI_RETENEDORES_C"_s);
        // Replaces the payee's script, which would otherwise be played again for the withholder's
        // change.
        guiones[u"F_NIF"_s] = [&](QWidget* w) {
            nuevoNif(w, u"a20000006"_s);
            QVERIFY2(!w->isVisible(), qPrintable(p->cajas().join(u'\n')));
        };
        pruebas::pulsar(lista, u"Cmd"_s, 5);

        // --- everything typed, read back
        QCOMPARE(consulta(u"SELECT NIF FROM RETENEDOR ORDER BY NIF"_s), (QStringList{u"A20000006"_s, u"B64717838"_s}));
        // Both payees now carry the withholder's new NIF in NIF_RET. Ordering by COD_PER keeps
        // them in order of entry, whatever their NIFs are.
        QCOMPARE(consulta(u"SELECT P.NIF_RET, P.NIF, S.NOMBRE, P.COD_REP, P.CLAVE_PER, P.EJ_DEVENGO FROM PERCEPTOR P"
                          " JOIN PERSONAS S ON S.NIF = P.NIF ORDER BY P.COD_PER"_s),
                 (QStringList{u"A20000006|87654321X|PEREZ PEREZ ANA|0|A|2011"_s,
                              u"A20000006|22222222J|LOPEZ LOPEZ LUIS|0|A|2009"_s}));
        const QStringList importes =
            consulta(u"SELECT IMP_PERC_INT, RETEN_PRACT, GAS_SEG_SOC, MARCAGASTOS FROM PERCEPTOR ORDER BY COD_PER"_s);
        QCOMPARE(importes.size(), 2);
        const QStringList primero = importes.at(0).split(u'|'), segundo = importes.at(1).split(u'|');
        QCOMPARE(primero.at(0).toDouble(), 1000.5);
        QCOMPARE(primero.at(1).toDouble(), 150.0);
        QCOMPARE(primero.at(2).toDouble(), 63.5);
        QCOMPARE(primero.at(3), u"N"_s);
        QCOMPARE(segundo.at(0).toDouble(), 500.0);
        QCOMPARE(segundo.at(3), u"S"_s);
        // Only checks that the withholder's row is found under the new NIF; its total is not
        // compared again.
        QCOMPARE(consulta(u"SELECT TOTAL, TIPO_RESUMEN FROM RETENEDOR WHERE NIF = 'A20000006'"_s).size(), 1);
    }
};

// Adds the class to the registry during static initialisation, so main() finds it without naming
// it.
REGISTRAR_PRUEBA(TstCamino);
#include "tst_camino.moc"
