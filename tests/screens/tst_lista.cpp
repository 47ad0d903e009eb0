// The list control over a small SQLite list: pages of 20 rows, the page
// bar, the current row and its neighbours, positioning by key, row marks,
// the search dialog, the sort order kept in the INI and the sort dialog,
// and the printed listing (PDF read back with pdftotext).
#include "Fixture.h"
#include "Impresora.h"
#include "Pruebas.h"
#include "TextosCortados.h"
#include "controls/ctrlLista.h"
#include "controls/frmListaBuscar.h"
#include "controls/frmListaOrdenar.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QDate>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using controls::ctrlLista;
using testsupport::textosCortados;

namespace {

// Receives the control's events. It counts the selection changes and print requests, and passes
// the row and print events on to whatever function a test has set, or does nothing when none is
// set.
struct Eventos : controls::ctrlListaEventos {
    int selecciones = 0;
    int antesDeImprimir = 0;
    // Both arguments are references, so a handler can set the row's mark or empty the row to keep
    // it out of the list.
    std::function<void(vb::CollectionRef&, QString&)> antesDeMostrar;
    std::function<void()> alImprimir;
    void ItemSelChange() override { ++selecciones; }
    void BeforeShow(vb::CollectionRef& fila, QString& marca) override {
        if (antesDeMostrar) antesDeMostrar(fila, marca);
    }
    void BeforePrint() override {
        ++antesDeImprimir;
        if (alImprimir) alImprimir();
    }
};

// A list form: the list control, one dependent button, the program INI.
struct Formulario {
    // The fixture holds the database and the folder of the INI file. It is declared first and so
    // outlives the form and the control that use them.
    pruebas::Fixture fx;
    QWidget form;
    QPushButton* cmd;
    ctrlLista* l;
    Eventos ev;
    QString ini;
    // Configures the control in the order a host form would: properties, events, INI, language,
    // dependent controls and connections come before ConfigurarLista, and the load comes last.
    // Passing false for cargar lets a test install a handler or an order before the first load.
    explicit Formulario(int filas, bool cargar = true, const QString& idioma = QStringLiteral("C")) {
        fx.filas(filas);
        ini = fx.config.file(QStringLiteral("TDQ73_2011.INI"));
        cmd = new QPushButton(&form);
        cmd->setObjectName(QStringLiteral("Cmd"));
        // This index and the object name identify the button to AddControlDependiente below.
        cmd->setProperty("index", 1);
        l = new ctrlLista(&form);
        l->ReadProperties({{QStringLiteral("WidthLista"), 6750}, {QStringLiteral("HeightLista"), 4215},
                           {QStringLiteral("BackColor"), 0xE0E0E0}});
        l->setEventos(&ev);
        l->FicheroINI(ini);
        l->objFormulario(&form);
        l->Idioma(idioma);
        l->AddControlDependiente(QStringLiteral("Cmd"), 1);
        l->BDRead(fx.db);
        l->BDWrite(fx.db);
        l->FilasPagina(20);
        // The name selects the list's definition, and it also forms the INI section
        // CONF_LST_PRUEBA that the order tests read and write.
        l->ConfigurarLista(QStringLiteral("LST_PRUEBA"));
        if (cargar) l->CargarDatos(true, true);
    }
    // Row and column count from 0 within the page on show. Columns 0 to 2 are NIF, Nombre and
    // Importe, and column 3 is CLAVE, the row's number in the list.
    QString celda(int fila, int col) const { return l->lsvLista()->topLevelItem(fila)->text(col); }
    // The rows of the page on show, not of the whole list. That figure is lngNumRegistros.
    int filas() const { return l->lsvLista()->topLevelItemCount(); }
    // Delivers a key press at once with exactly the given text, which lets a test send Delete with
    // the character it carries on X. No key release is sent.
    void tecla(QWidget* w, int key, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
};

// Eight digits and a letter, as the fixture's keys: nif(21) is "00000021A".
QString nif(int n) { return QStringLiteral("%1A").arg(n, 8, 10, QLatin1Char('0')); }

// The text of a PDF printed in a fixed-pitch font of `puntos` points, one
// line per printed line, the page margin taken off.
QStringList textoPdf(const QString& pdf, double puntos) {
    // A function that returns a value cannot use QVERIFY, so a converter that fails to run is not
    // reported here. It leaves a single empty line, and the caller's check on the number of lines
    // catches it.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                          QString::number(puntos * 0.6), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        QString t = l;
        t.remove(u'\f');
        while (t.endsWith(u' ')) t.chop(1);
        lineas << t;
    }
    // The smallest indentation among the lines with text is taken as the page margin. Blank lines
    // are left out, or they would make it 0.
    int margen = 1000;
    for (const QString& l : lineas)
        if (!l.trimmed().isEmpty()) margen = std::min<int>(margen, int(l.size() - QString(l).remove(QRegularExpression(QStringLiteral("^ +"))).size()));
    for (QString& l : lineas) l = l.mid(margen);
    return lineas;
}

}  // namespace

// The slots are independent tests, each with its own Formulario. Those that expect no trouble end
// by checking that the recording sink caught no message box.
class TstLista : public QObject {
    Q_OBJECT
private slots:
    void definicion() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(3);
        QCOMPARE(f.l->Definicion()->Count(), 4);
        QCOMPARE(f.l->colClaves()->Count(), 1);
        QCOMPARE(f.l->colClaves()->Text(1), QStringLiteral("NIF"));
        // The statement is built from the definition, with each column qualified by its table. The
        // hidden MARCA is still read, although it has no visible column.
        QCOMPARE(f.l->strSQLSelect(), QStringLiteral("Select FILAS.NIF,FILAS.NOMBRE,FILAS.IMPORTE,FILAS.MARCA from FILAS"));
        // Visible columns, the hidden MARCA gets none, then CLAVE.
        QCOMPARE(f.l->lsvLista()->columnCount(), 4);
        QCOMPARE(f.l->lsvLista()->headerItem()->text(3), QStringLiteral("CLAVE"));
        // The key is given in small letters while the field is IMPORTE, so the lookup ignores
        // case.
        auto c = f.l->Definicion()->Item(QStringLiteral("importe")).asObjectOf<controls::clsControlLista>();
        QVERIFY(c->booImporte() && c->booNumerico() && !c->booTexto());
        QCOMPARE(sink.count(), 0);

        // A second control with nothing but a read connection, enough to ask for a definition. A
        // failed one reports an error and leaves Definicion null.
        ctrlLista otra;
        otra.BDRead(f.fx.db);
        otra.ConfigurarLista(QStringLiteral("NO_EXISTE"));
        QCOMPARE(sink.last().text, QStringLiteral("Error en la configuración de la lista: NO_EXISTE"));
        QVERIFY(!otra.Definicion());
        // A name with a quote is bound, not pasted.
        otra.ConfigurarLista(QStringLiteral("x' OR '1'='1"));
        QVERIFY(!otra.Definicion());
    }

    void paginas() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        // With 20 rows to a page, 45 rows make pages of 20, 20 and 5.
        Formulario f(45);
        QCOMPARE(f.l->lngNumRegistros(), 45);
        QCOMPARE(f.l->lblNReg(1)->text(), QStringLiteral("45"));
        QCOMPARE(f.l->lngNumPaginas(), 3);
        QCOMPARE(f.l->txtPag()->text(), QStringLiteral("1 / 3"));
        // The form is never shown in this test, so isVisible would be false for any child.
        // isHidden tells whether the control itself hid the bar.
        QVERIFY(!f.l->fraBotonera()->isHidden());
        QCOMPARE(f.filas(), 20);
        QCOMPARE(f.celda(0, 0), nif(1));
        QCOMPARE(f.celda(0, 2), QStringLiteral("1.000,50"));
        QCOMPARE(f.celda(19, 3), QStringLiteral("20"));
        QVERIFY(f.cmd->isEnabled());

        // Going back from the first page, like going on from the last one below, leaves the page
        // as it is.
        f.l->cmdAnterior_Click();
        QCOMPARE(f.l->txtPag()->text(), QStringLiteral("1 / 3"));
        f.l->cmdSiguiente_Click();
        QCOMPARE(f.celda(0, 0), nif(21));
        f.l->cmdUltimo_Click();
        QCOMPARE(f.filas(), 5);
        QCOMPARE(f.celda(4, 0), nif(45));
        f.l->cmdSiguiente_Click();
        QCOMPARE(f.l->txtPag()->text(), QStringLiteral("3 / 3"));
        f.l->cmdPrimero_Click();
        QCOMPARE(f.celda(0, 0), nif(1));

        // The page box: digits, one "/", Enter.
        QLineEdit* pag = f.l->txtPag();
        pag->clear();
        f.tecla(pag, Qt::Key_2, QStringLiteral("2"));
        // The letter is refused by the box, so only the digit remains for Enter to use.
        f.tecla(pag, Qt::Key_A, QStringLiteral("a"));
        QCOMPARE(pag->text(), QStringLiteral("2"));
        f.tecla(pag, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(f.celda(0, 0), nif(21));
        // A page beyond the last is brought down to the last one, 3 of 3.
        pag->setText(QStringLiteral("5"));
        f.tecla(pag, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(pag->text(), QStringLiteral("3 / 3"));
        // Zero is treated differently from a number that is too high: the typed text stays and the
        // list remains on page 3, whose first row is 41.
        pag->setText(QStringLiteral("0"));
        f.tecla(pag, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(pag->text(), QStringLiteral("0"));
        QCOMPARE(f.celda(0, 0), nif(41));
        pag->setText(QStringLiteral("2 / 3"));
        // The text already has its slash, so a second one is refused. Enter then takes the number
        // before the slash, page 2, which starts at row 21.
        f.tecla(pag, Qt::Key_Slash, QStringLiteral("/"));
        QCOMPARE(pag->text(), QStringLiteral("2 / 3"));
        f.tecla(pag, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(f.celda(0, 0), nif(21));
        QCOMPARE(sink.count(), 0);
    }

    // The page box, as the user works it on X: Home and End move in it,
    // Delete (which carries the text DEL) deletes, letters stay out, and Tab
    // leaves it for the next control.
    void cajaDePaginaConElTeclado() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        f.form.show();
        f.form.activateWindow();
        // The focus checks hold only in an active window, so the test waits for the activation
        // before moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QLineEdit* pag = f.l->txtPag();
        pag->setFocus(Qt::TabFocusReason);
        QVERIFY(pag->hasFocus());
        QCOMPARE(pag->text(), QStringLiteral("1 / 3"));
        // Placed away from both ends, so that Home has to move the cursor for the next check to
        // pass.
        pag->setCursorPosition(3);
        f.tecla(pag, Qt::Key_Home, QString());
        QCOMPARE(pag->cursorPosition(), 0);
        // The text sent with Delete is not a digit. The key must still work as an editing key and
        // remove the "1" at the cursor, which leaves " / 3".
        f.tecla(pag, Qt::Key_Delete, QStringLiteral("\x7f"));
        QCOMPARE(pag->text(), QStringLiteral(" / 3"));
        f.tecla(pag, Qt::Key_End, QString());
        // The length of the remaining text, " / 3".
        QCOMPARE(pag->cursorPosition(), 4);
        f.tecla(pag, Qt::Key_X, QStringLiteral("x"));
        QCOMPARE(pag->text(), QStringLiteral(" / 3"));
        f.tecla(pag, Qt::Key_Tab, QStringLiteral("\t"));
        QVERIFY(!pag->hasFocus());
        QCOMPARE(sink.count(), 0);
    }

    // A row chosen with the keyboard becomes the current row, as a click
    // makes it: the element collections follow the highlighted row.
    void filaElegidaConElTeclado() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        f.form.show();
        f.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QTreeWidget* lista = f.l->lsvLista();
        lista->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.l->lngFilaActual(), 1);
        // Gives the arrow keys a definite start. The event count is taken afterwards, so a
        // selection event raised by this call does not disturb the comparison.
        lista->setCurrentItem(lista->topLevelItem(0));
        const int antes = f.ev.selecciones;
        QTest::keyClick(lista, Qt::Key_Down);
        QCOMPARE(lista->currentItem(), lista->topLevelItem(1));
        QCOMPARE(f.l->lngFilaActual(), 2);
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(2));
        QCOMPARE(f.ev.selecciones, antes + 1);
        // End goes to the last row of the page, number 20, not to the last of the 45.
        QTest::keyClick(lista, Qt::Key_End);
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(20));
        QTest::keyClick(lista, Qt::Key_Home);
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(1));
        // Taken again on the first row, so that any event raised by the Up key that cannot move
        // would show.
        const int enLaPrimera = f.ev.selecciones;
        QTest::keyClick(lista, Qt::Key_Up);  // already on the first row: nothing changes
        QCOMPARE(f.ev.selecciones, enLaPrimera);
        QCOMPARE(sink.count(), 0);
    }

    void unaPaginaYVacia() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        {
            // Two rows more than the page size still fit on one page, so 22 rows show no page bar.
            Formulario f(22);
            QCOMPARE(f.l->lngNumPaginas(), 1);
            QCOMPARE(f.filas(), 22);
            QVERIFY(f.l->fraBotonera()->isHidden());
        }
        {
            // One more row goes past that allowance. The list is then cut into real pages of 20,
            // which leaves 3 rows on the second.
            Formulario f(23);
            QCOMPARE(f.l->lngNumPaginas(), 2);
            f.l->cmdUltimo_Click();
            QCOMPARE(f.filas(), 3);
        }
        {
            Formulario f(0);
            QCOMPARE(f.l->lngNumRegistros(), 0);
            // An empty load has no row to select and raises no selection event.
            QCOMPARE(f.ev.selecciones, 0);
            QVERIFY(!f.l->lsvLista()->isEnabled());
            QVERIFY(!f.l->cmdBuscar()->isEnabled());
            QVERIFY(!f.cmd->isEnabled());
            QVERIFY(f.l->fraBotonera()->isHidden());
            QVERIFY(f.l->lblNReg(0)->isHidden());
            const qint32 alto = f.l->HeightLista();
            f.l->CargarDatos(true, true);
            QCOMPARE(f.l->HeightLista(), alto);  // grows once, however many empty loads
            // The same control must recover from the empty state: after rows are added and loaded,
            // the button and the list are enabled again.
            f.fx.filas(3);
            f.l->CargarDatos(true, true);
            QVERIFY(f.cmd->isEnabled());
            QVERIFY(f.l->lsvLista()->isEnabled());
            QCOMPARE(f.filas(), 3);
        }
        QCOMPARE(sink.count(), 0);
    }

    // The list fills the control down to the page bar when the bar shows, and
    // down to the control's bottom when it does not, also when a reload moves
    // the list from one page to two and back, and when the control is laid
    // out before or after its first load.
    void llenaSuEspacio_data() {
        // Qt Test runs llenaSuEspacio once for each row added here, with the value fetched under
        // this name.
        QTest::addColumn<bool>("cargarAntes");
        QTest::newRow("cargada antes de mostrarse") << true;
        QTest::newRow("cargada ya mostrada") << false;
    }
    void llenaSuEspacio() {
        QFETCH(bool, cargarAntes);
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        // Created without loading, because the moment of the first load is what the two data rows
        // vary.
        Formulario f(20, false);
        f.l->FilasPagina(18);  // as the payee list: up to 20 rows on one page
        // The layout takes over the control's size, so the inner list and bar have to follow
        // heights the control did not choose itself.
        auto* capa = new QVBoxLayout(&f.form);
        capa->addWidget(f.l);
        f.form.resize(640, 480);
        if (cargarAntes) f.l->CargarDatos(true);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        if (!cargarAntes) f.l->CargarDatos(true);
        // Empty when the layout is right, else what is wrong. The 30-twip gap
        // under the list and the rounding of twips to pixels leave at most 2
        // pixels; the bar is far taller than that.
        auto fallo = [&](bool barra, const char* paso) -> QString {
            const QRect lista = f.l->lsvLista()->geometry();
            const QRect bar = f.l->fraBotonera()->geometry();
            const QString donde = QStringLiteral("%1: list %2..%3, bar %4..%5 (%6), control height %7")
                                      .arg(QLatin1String(paso)).arg(lista.top()).arg(lista.bottom()).arg(bar.top())
                                      .arg(bar.bottom()).arg(f.l->fraBotonera()->isHidden() ? "hidden" : "shown")
                                      .arg(f.l->height());
            // Wrong when the bar's state is not the expected one: hidden while it should show, or
            // shown while it should not.
            if (f.l->fraBotonera()->isHidden() == barra) return donde;
            // The lowest visible part must reach the control's bottom. QRect::bottom is the last
            // pixel inside the rectangle, hence height - 1.
            if (std::abs(f.l->height() - 1 - (barra ? bar.bottom() : lista.bottom())) > 2) return donde;
            // With the bar on show, the list has to end above it without overlapping and with a
            // gap of 3 pixels at most.
            if (barra && !(lista.bottom() < bar.top() && bar.top() - lista.bottom() <= 3)) return donde;
            return QString();
        };
        QCOMPARE(fallo(false, "20 rows"), QString());
        // The 21st row goes past the 20 that fit on one page here, so the next load must bring in
        // the bar and shorten the list.
        f.fx.db->execute(QStringLiteral("INSERT INTO FILAS VALUES ('00000021A', 'Nombre 021', 1, NULL)"));
        f.l->CargarDatos(true);
        QCOMPARE(f.l->lngNumPaginas(), 2);
        QCOMPARE(fallo(true, "21 rows"), QString());
        f.form.resize(640, 520);
        // Lets the layout deliver the new size to the control before its geometry is read.
        QCoreApplication::processEvents();
        QCOMPARE(fallo(true, "21 rows, taller window"), QString());
        f.fx.db->execute(QStringLiteral("DELETE FROM FILAS WHERE NIF = '00000021A'"));
        f.l->CargarDatos(true);
        QCOMPARE(f.l->lngNumPaginas(), 1);
        QCOMPARE(fallo(false, "back to 20 rows"), QString());
        f.form.resize(640, 460);
        QCoreApplication::processEvents();
        QCOMPARE(fallo(false, "20 rows, shorter window"), QString());
        f.fx.db->execute(QStringLiteral("INSERT INTO FILAS VALUES ('00000021A', 'Nombre 021', 1, NULL)"));
        f.l->CargarDatos(true);
        QCOMPARE(fallo(true, "21 rows again"), QString());
        f.fx.db->execute(QStringLiteral("DELETE FROM FILAS"));
        f.l->CargarDatos(true);
        QCOMPARE(fallo(false, "no rows"), QString());
        QCOMPARE(sink.count(), 0);
    }

    void filaActualYPosicion() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        // The first load selects row 1 and raises the event once. The counts further down continue
        // from here.
        QCOMPARE(f.ev.selecciones, 1);
        // The first row has no predecessor, which is given as a null collection and not as an
        // empty one.
        QVERIFY(!f.l->colElementoAnterior());
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(1));
        QCOMPARE(f.l->colElementoSiguiente()->Text(QStringLiteral("NIF")), nif(2));
        // A Null text reads "", the amount keeps its stored value.
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("MARCA")), QString());
        QCOMPARE(f.l->colElementoSeleccionado()->Item(QStringLiteral("IMPORTE")).toDouble(), 1000.5);

        auto sel = vb::Collection::create();
        // Fills the collection with one entry for each key field of the list, here only NIF, ready
        // to receive values.
        f.l->InicializarColeccionSeleccion(sel);
        QCOMPARE(sel->Count(), 1);
        f.l->ModificarCampoElementoSel(sel, QStringLiteral("NIF"), nif(33));
        // Setting the field again replaces its value without adding an entry. The key is now
        // "00000033a", and positioning still finds the row stored with a capital letter.
        f.l->ModificarCampoElementoSel(sel, QStringLiteral("NIF"), nif(33).toLower());
        f.l->Posicionar(sel);
        // The current row counts over the whole list, not within the page. Row 33 lies on page 2,
        // which holds rows 21 to 40.
        QCOMPARE(f.l->lngFilaActual(), 33);
        QCOMPARE(f.l->lngPaginaActual(), 2);
        QCOMPARE(f.l->lsvLista()->selectedItems().first()->text(0), nif(33));
        QCOMPARE(f.ev.selecciones, 2);

        // A quote in a key value is a value: nothing matches, the row stays.
        auto mala = vb::Collection::create();
        mala->Add(vb::Variant(QStringLiteral("x' OR '1'='1")), QStringLiteral("NIF"));
        f.l->Posicionar(mala);
        QCOMPARE(f.l->lngFilaActual(), 33);
        // Positioning raises the selection event even when no row matches, so hosts must not take
        // the event as proof of a move.
        QCOMPARE(f.ev.selecciones, 3);

        // A click on a row.
        f.l->lsvLista_ItemClick(f.l->lsvLista()->topLevelItem(19));
        // Item 19 counts from 0 within page 2, so it is row 20 + 20 = 40 of the list.
        QCOMPARE(f.l->lngFilaActual(), 40);
        QCOMPARE(f.l->colElementoAnterior()->Text(QStringLiteral("NIF")), nif(39));
        QCOMPARE(sink.count(), 0);
    }

    void marcas() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(5, false);
        // K_CLAVE is the row's number in the list. The handler sets the mark on row 2 only and
        // never clears it, so later rows receive the same value.
        f.ev.antesDeMostrar = [](vb::CollectionRef& fila, QString& marca) {
            const int n = fila->Item(QStringLiteral("K_CLAVE")).toLong();
            if (n == 2) marca = QStringLiteral("@");
            if (n == 4) fila->Clear();  // dropped by the host
        };
        f.l->CargarDatos(true, true);
        // The row emptied by the handler is left out, so four of the five rows are shown.
        QCOMPARE(f.filas(), 4);
        QVERIFY(f.l->lsvLista()->topLevelItem(0)->icon(0).isNull());
        QVERIFY(!f.l->lsvLista()->topLevelItem(1)->icon(0).isNull());
        QVERIFY(!f.l->lsvLista()->topLevelItem(2)->icon(0).isNull());  // the mark stays until changed
        // With row 4 gone, the fourth item is row 5.
        QCOMPARE(f.celda(3, 0), nif(5));
    }

    // A host handler that fails while a page is filled, or while the user
    // pages, shows the control's error box and the page is still filled.
    void fallosDelAnfitrion() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45, false);
        // Row 22 is on the second page. The first load therefore passes without an error, and the
        // failure comes while the user is paging.
        f.ev.antesDeMostrar = [](vb::CollectionRef& fila, QString&) {
            if (fila->Item(QStringLiteral("K_CLAVE")).toLong() == 22) throw vb::Error(5, QStringLiteral("Llamada incorrecta"));
        };
        f.l->CargarDatos(true, true);
        QCOMPARE(sink.count(), 0);
        f.l->cmdSiguiente_Click();
        QCOMPARE(sink.count(), 1);
        QCOMPARE(sink.last().shownTitle(), QStringLiteral("Error"));
        // The box joins the handler's description with the name of the control's routine where the
        // error was caught.
        QCOMPARE(sink.last().text, QStringLiteral("Llamada incorrecta\r\nen ctrlLista.RellenarLista.\r\n"));
        QCOMPARE(f.filas(), 20);
        // The row whose handler failed is itself still listed, and so are the ones after it, up to
        // row 40.
        QCOMPARE(f.celda(1, 0), nif(22));
        QCOMPARE(f.celda(19, 0), nif(40));
    }

    void busqueda() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        // Collects what the dialog did while it was open. The values are compared after the wait,
        // in the order they were added.
        QStringList pasos;
        // The click below does not return until the dialog closes. The steps are queued first, so
        // that they run from the event loop of that wait.
        QTimer::singleShot(0, [&] {
            auto* d = f.l->frmBuscar();
            QVERIFY(d);
            // There is nothing to search for yet, so the search button is disabled until text is
            // entered.
            QVERIFY(!d->cmdBuscar(0)->isEnabled());
            QCOMPARE(d->cboBuscar(1)->currentText(), QStringLiteral("Cualquier parte del campo"));
            // Spaces at both ends and small letters must not matter: the search still finds
            // "Nombre 040".
            d->txtBuscar()->setText(QStringLiteral(" nombre 04 "));
            QVERIFY(d->cmdBuscar(0)->isEnabled());
            d->cboBuscar(0)->setCurrentIndex(1);  // Nombre
            d->cboBuscar(1)->setCurrentIndex(2);  // beginning of the field
            d->cmdBuscar(0)->click();
            // Gives the search time to finish before the result is read. The dialog pointer is
            // captured by value because it is local to the outer function, which has returned by
            // then.
            QTimer::singleShot(150, [&, d] {
                pasos << QString::number(f.l->lngFilaActual()) << QString::number(f.l->lngPaginaActual());
                // Searches on from the current match, which leads from row 40 to row 41.
                d->cmdBuscar(1)->click();
                QTimer::singleShot(150, [&, d] {
                    pasos << QString::number(f.l->lngFilaActual());
                    // The count is still the one from the load. Matches found while the dialog is
                    // open move the row without raising the event.
                    pasos << QString::number(f.ev.selecciones);
                    // Closes the dialog, which lets the waiting click return.
                    d->cmdBuscar(2)->click();
                });
            });
        });
        f.l->cmdBuscar_Click();
        QCOMPARE(pasos, (QStringList{QStringLiteral("40"), QStringLiteral("2"), QStringLiteral("41"), QStringLiteral("1")}));
        QVERIFY(!f.l->frmBuscar());
        QCOMPARE(f.ev.selecciones, 2);  // raised when the dialog closed
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(41));

        // Reopened: the remembered text (normalised), column and mode.
        QString texto;
        // Start values that no list index can have, so the checks fail if the timer function never
        // runs.
        int columna = -1, modo = -1;
        QTimer::singleShot(0, [&] {
            auto* d = f.l->frmBuscar();
            texto = d->txtBuscar()->text();
            columna = d->cboBuscar(0)->currentIndex();
            modo = d->cboBuscar(1)->currentIndex();
            // In this mode "NOMBRE 04" would have to be the complete field. The stored names have
            // three digits, so none matches.
            d->cboBuscar(1)->setCurrentIndex(1);  // the whole field
            d->txtBuscar()->setText(QStringLiteral("NOMBRE 04"));
            d->cmdBuscar(0)->click();
            QTimer::singleShot(150, [&, d] {
                pasos << QString::number(f.l->lngFilaActual());
                f.l->Terminar();  // ends the wait as the close button does
            });
        });
        f.l->cmdBuscar_Click();
        // The text is remembered without its outer spaces and in capitals.
        QCOMPARE(texto, QStringLiteral("NOMBRE 04"));
        QCOMPARE(columna, 1);
        QCOMPARE(modo, 2);
        QCOMPARE(pasos.last(), QStringLiteral("41"));  // no whole-field match: nothing moves
        QCOMPARE(sink.count(), 0);
    }

    // The host window deleted while the search waits takes the control and
    // the dialog with it: the wait ends and nothing of either is used again.
    // A dialog that goes on its own ends the search, and a new one opens.
    void busquedaConAnfitrionBorrado() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        // The control is moved to a host on the heap, which can be deleted while the search is
        // still waiting.
        auto* anfitrion = new QWidget;
        f.l->setParent(anfitrion);
        // A QPointer becomes null when its object is destroyed. The plain pointer in the fixture
        // must not be used after the deletion.
        const QPointer<ctrlLista> control(f.l);
        QPointer<controls::frmListaBuscar> dialogo;
        QTimer::singleShot(0, [&] {
            dialogo = f.l->frmBuscar();
            delete anfitrion;
        });
        f.l->cmdBuscar_Click();
        QVERIFY(!control);
        QVERIFY(!dialogo);

        // The first form has lost its control, so the second half of the test needs a new one.
        Formulario otro(45);
        // Deletes the dialog alone. The control survives, so the wait must end and the control
        // must forget the dialog.
        QTimer::singleShot(0, [&] { delete otro.l->frmBuscar(); });
        otro.l->cmdBuscar_Click();
        QVERIFY(!otro.l->frmBuscar());
        bool abierto = false;
        // A second search on the same control shows that the lost dialog left nothing behind that
        // blocks a new one.
        QTimer::singleShot(0, [&] {
            abierto = otro.l->frmBuscar() != nullptr;
            if (abierto) otro.l->frmBuscar()->cmdBuscar(2)->click();
        });
        otro.l->cmdBuscar_Click();
        QVERIFY(abierto);
        QVERIFY(!otro.l->frmBuscar());
        QCOMPARE(sink.count(), 0);
    }

    void ordenGuardado() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45, false);
        // The host's order is given before the first load. The null second argument is accepted,
        // and the list comes in descending order of NOMBRE.
        QVERIFY(f.l->booEstablecerOrden(QStringLiteral("NOMBRE"), nullptr, QStringLiteral("DESC")));
        f.l->CargarDatos(true, true);
        QCOMPARE(f.celda(0, 0), nif(45));
        // Not stored until the sort button has been used.
        QVERIFY(!platform::IniFile::value(f.ini, QStringLiteral("CONF_LST_PRUEBA"), QStringLiteral("NUMEROCAMPOS")));

        // Writes one key of the list's section. NUMEROCAMPOS holds the number of fields, and each
        // field n has its CAMPO_n and ORDEN_n.
        auto ini = [&](const char16_t* k, const char16_t* v) {
            platform::IniFile::write(f.ini, QStringLiteral("CONF_LST_PRUEBA"), QString::fromUtf16(k), QString::fromUtf16(v));
        };
        ini(u"NUMEROCAMPOS", u"1");
        ini(u"CAMPO_1", u"IMPORTE");
        ini(u"ORDEN_1", u"DESC");
        f.l->CargarDatos(true, true);
        // The amounts grow with the row number, so descending by IMPORTE also puts row 45 first.
        QCOMPARE(f.celda(0, 0), nif(45));
        // An empty direction sorts ascending.
        ini(u"ORDEN_1", u"");
        f.l->CargarDatos(true, true);
        QCOMPARE(f.celda(0, 0), nif(1));

        // An order that is not made of the list's columns never reaches the SQL.
        ini(u"CAMPO_1", u"NIF; DROP TABLE FILAS");
        f.l->CargarDatos(true, true);
        QCOMPARE(sink.count(), 1);
        QVERIFY(sink.last().text.contains(u"en ctrlLista.Ordenar."));
        // The refused order costs only the sorting: the error is reported and all 45 rows are
        // still loaded.
        QCOMPARE(f.l->lngNumRegistros(), 45);
        QVERIFY(f.fx.db->hasTable(QStringLiteral("FILAS")));

        struct Caso {
            const char16_t* numero;
            int entradas;
        };
        ini(u"CAMPO_1", u"NOMBRE");
        ini(u"CAMPO_2", u"");
        // CAMPO_1 is NOMBRE, CAMPO_2 is blank and CAMPO_3 is not in the file. A count of 2 gives
        // one entry, as the blank is skipped. A count of 3 adds the missing pair with its default
        // and gives two. "2.5" does not reach the third field, and a count that is no number gives
        // none.
        for (auto [numero, entradas] : {Caso{u"2", 1}, Caso{u"3", 2}, Caso{u"2.5", 1}, Caso{u"abc", 0}}) {
            ini(u"NUMEROCAMPOS", numero);
            const vb::CollectionRef o = f.l->Orden();
            QCOMPARE(o->Count(), entradas);
        }
        // A pair that is missing reads as the defaults "0".
        ini(u"NUMEROCAMPOS", u"3");
        QCOMPARE(f.l->Orden()->Sub(2)->Text(QStringLiteral("CAMPO")), QStringLiteral("0"));
        QCOMPARE(f.l->Orden()->Sub(2)->Text(QStringLiteral("TIPO_ORDEN")), QStringLiteral("0"));

        // With this entry set to 1 for the list, the order given by the host is refused and the
        // call returns false.
        platform::IniFile::write(f.ini, QStringLiteral("CONFIGURACIONLISTAS"), QStringLiteral("LST_PRUEBA"), QStringLiteral("1"));
        QVERIFY(!f.l->booEstablecerOrden(QStringLiteral("NIF"), nullptr, QStringLiteral("ASC")));

        ctrlLista sinIni;
        // Clears the earlier messages, so the one checked next can only come from the control
        // without an INI file.
        sink.clear();
        QVERIFY(!sinIni.Orden());
        QCOMPARE(sink.last().text, QStringLiteral("Debe indicar primero el Fichero INI del programa."));
        QCOMPARE(*sink.last().title, QStringLiteral("CtrlLista"));
    }

    // The search and sort dialogs show every text whole, in both languages.
    void dialogosConTextosEnteros_data() {
        // The value is the language code given to the control: C for Spanish and E for Basque, as
        // the titles checked below show.
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    void dialogosConTextosEnteros() {
        QFETCH(QString, idioma);
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(3, true, idioma);
        QStringList cortados;
        QString titulo;
        // Queued before the click, because the search click waits until its dialog is closed.
        QTimer::singleShot(0, [&] {
            auto* d = f.l->frmBuscar();
            QTest::qWait(100);  // the lists fit themselves to their texts on a timer
            titulo = d->windowTitle();
            cortados << textosCortados(d);
            d->cmdBuscar(2)->click();
        });
        f.l->cmdBuscar_Click();
        QCOMPARE(titulo, idioma == u"E" ? QStringLiteral("Bilatu") : QStringLiteral("Buscar"));
        // Replaces the modal display of the sort dialog. The test drives the dialog inside this
        // call and needs no timer, unlike the search dialog.
        f.l->mostrarModal = [&](QWidget* w) {
            auto* d = qobject_cast<controls::frmListaOrdenar*>(w);
            // The dialog has to be shown for its controls to have the geometry that is measured
            // next.
            d->show();
            titulo = d->windowTitle();
            cortados << textosCortados(d);
            // The lists stand below their headings.
            for (int i = 0; i < 2; ++i)
                if (d->lblOrdenar(i)->geometry().bottom() >= (i == 0 ? d->lvCampos() : d->lvOrden())->y())
                    cortados << QStringLiteral("list under its heading: ") + d->lblOrdenar(i)->text();
            // Button 1 cancels, so no order is written.
            d->cmdOrdenar_Click(1);
        };
        f.l->cmdOrden_Click();
        QCOMPARE(titulo, idioma == u"E" ? QStringLiteral("Ordenatu honela ...") : QStringLiteral("Ordenar por ..."));
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral(" | "))));
        QCOMPARE(sink.count(), 0);
    }

    void dialogoDeOrden() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(45);
        // Makes row 7 current before sorting, to check later that the new order returns to the
        // same record.
        f.l->Posicionar([&] {
            auto s = vb::Collection::create();
            s->Add(vb::Variant(nif(7)), QStringLiteral("NIF"));
            return s;
        }());
        f.l->mostrarModal = [&](QWidget* w) {
            auto* d = qobject_cast<controls::frmListaOrdenar*>(w);
            d->show();
            QCOMPARE(d->windowTitle(), QStringLiteral("Ordenar por ..."));
            // Offered: the visible columns, sorted by label.
            QCOMPARE(d->lvCampos()->topLevelItemCount(), 3);
            QCOMPARE(d->lvCampos()->topLevelItem(0)->text(0), QStringLiteral("Importe"));
            // Stands in for the choice of direction. 0 means that nothing was chosen, and 2 is
            // descending.
            d->elegirDireccion = [] { return 0; };
            d->cmdOrden_Click(0);  // no direction chosen yet: nothing moves
            QCOMPARE(d->lvOrden()->topLevelItemCount(), 0);
            d->elegirDireccion = [] { return 2; };
            d->lvCampos()->topLevelItem(1)->setSelected(true);  // NIF
            // Button 1 moves the selected column only, while button 0 moves all those still
            // available. NIF goes first here, and the other two follow it.
            d->cmdOrden_Click(1);
            d->elegirDireccion = [] { return 0; };  // closed without a choice: descending again
            d->cmdOrden_Click(0);
            QCOMPARE(d->lvOrden()->topLevelItemCount(), 3);
            QCOMPARE(d->lvOrden()->topLevelItem(0)->text(0), QStringLiteral("NIF"));
            // The third column is Nombre. It took the last direction chosen, descending, although
            // this time the choice was closed without an answer.
            QCOMPARE(controls::frmListaOrdenar::marca(d->lvOrden()->topLevelItem(2)), 2);
            d->lvOrden()->topLevelItem(2)->setSelected(true);
            // A double click turns the direction round, from descending to ascending.
            d->lvOrden_DblClick();  // Nombre ascending now
            // Dropping NIF on the last item changes the order from NIF, Importe, Nombre to
            // Importe, Nombre, NIF.
            d->Soltar(d->lvOrden(), QStringLiteral("NIF"), d->lvOrden()->topLevelItem(2));  // NIF to the end
            QCOMPARE(d->lvOrden()->topLevelItem(0)->text(0), QStringLiteral("Importe"));
            QCOMPARE(d->lvOrden()->topLevelItem(2)->text(0), QStringLiteral("NIF"));
            // Dropping a chosen column on the available list removes it from the order, which
            // leaves Nombre and NIF.
            d->Soltar(d->lvCampos(), QStringLiteral("Importe"), nullptr);  // back to the available list
            QCOMPARE(d->lvOrden()->topLevelItemCount(), 2);
            // Button 0 accepts: the order is written to the INI and the list is sorted again.
            d->cmdOrdenar_Click(0);
        };
        f.l->cmdOrden_Click();
        // A missing key reads as an empty text, so the comparisons below fail on it without a
        // special case.
        const auto leer = [&](const char16_t* k) {
            return platform::IniFile::value(f.ini, QStringLiteral("CONF_LST_PRUEBA"), QString::fromUtf16(k)).value_or(QString());
        };
        QCOMPARE(leer(u"NUMEROCAMPOS"), QStringLiteral("2"));
        QCOMPARE(leer(u"CAMPO_1"), QStringLiteral("NOMBRE"));
        QCOMPARE(leer(u"ORDEN_1"), QStringLiteral("ASC"));
        QCOMPARE(leer(u"CAMPO_2"), QStringLiteral("NIF"));
        QCOMPARE(leer(u"ORDEN_2"), QStringLiteral("DESC"));
        // Back on the record that was current.
        QCOMPARE(f.l->colElementoSeleccionado()->Text(QStringLiteral("NIF")), nif(7));

        // Opened again: the stored order shows in the chosen list; cancel changes nothing.
        f.l->mostrarModal = [&](QWidget* w) {
            auto* d = qobject_cast<controls::frmListaOrdenar*>(w);
            d->show();
            QCOMPARE(d->lvOrden()->topLevelItemCount(), 2);
            QCOMPARE(d->lvOrden()->topLevelItem(1)->text(0), QStringLiteral("NIF"));
            QCOMPARE(d->lvCampos()->topLevelItemCount(), 1);
            // Changes the chosen list inside the dialog before cancelling, so that the stored
            // order is put to the test.
            d->cmdOrden_Click(3);
            d->cmdOrdenar_Click(1);
        };
        f.l->cmdOrden_Click();
        QCOMPARE(leer(u"NUMEROCAMPOS"), QStringLiteral("2"));
        QCOMPARE(sink.count(), 0);
    }

    void impresion() {
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        Formulario f(3);
        // A large amount for row 3, to check that the column takes the width of its longest value.
        f.fx.db->execute(QStringLiteral("UPDATE FILAS SET IMPORTE = 1234567.5 WHERE NIF = ?"), {vb::Variant(nif(3))});
        f.l->CargarDatos(true, true);
        const QString pdf = f.fx.config.file(QStringLiteral("lista.pdf"));
        // Each request gets a new printer that writes to the test's PDF file. The previous factory
        // is kept to be put back.
        auto previa = printengine::setImpresoraPredeterminada([&] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        });
        // The host fills in the print settings when the event comes, not before. The control has
        // to read them after raising it.
        f.ev.alImprimir = [&] {
            f.l->strTituloImpresion = QStringLiteral("Lista de prueba");
            f.l->strTituloModelo = QStringLiteral("Q73");
            f.l->TipoImpresion = 1;
            f.l->intTamañoFuenteImpresion = 8;
            f.l->colTotalesImpresion = vb::Collection::create();
            // The spaces and small letters do not prevent the field from being matched with
            // IMPORTE for the total.
            f.l->colTotalesImpresion->Add(vb::Variant(QStringLiteral(" importe ")));
        };
        // Sets the mark for every row, also to empty. The mark is carried from one row to the
        // next, so without this row 3 would print the asterisk of row 2.
        f.ev.antesDeMostrar = [](vb::CollectionRef& fila, QString& marca) {
            marca = fila->Item(QStringLiteral("K_CLAVE")).toLong() == 2 ? QStringLiteral("*") : QString();
        };
        // The answer is handed to the sink beforehand, for the confirmation that the print click
        // raises.
        sink.answer(ui::Answer::No);
        f.l->cmdImprimirLista_Click();
        // Answering no must stop the listing before the printer is used, so there is no file.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(*sink.last().title, QStringLiteral("Lista de prueba"));
        QCOMPARE(sink.last().text, QStringLiteral("Va a imprimir los datos. ¿Está Vd. seguro?"));

        sink.answer(ui::Answer::Yes);
        f.l->cmdImprimirLista_Click();
        // The factory refers to variables of this test and must not stay installed after it.
        printengine::setImpresoraPredeterminada(previa);
        // Once for each click. The event comes before the question, so it was also raised for the
        // refused print, and that question already carried the title set in it.
        QCOMPARE(f.ev.antesDeImprimir, 2);
        const QStringList t = textoPdf(pdf, 8);
        // NIF 9 wide, Nombre 20, Importe 12 (the width of 1.234.567,50, which is not cut).
        const QString separador(54, u'-');
        const QString hora = QStringLiteral("Hora  : ");
        QVERIFY2(t.size() >= 16, qPrintable(t.join(u'\n')));
        QCOMPARE(t[0], separador);
        QCOMPARE(t[1], QString(36, u' ') + QStringLiteral("Fecha : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Only the start is compared, because the time printed after the label changes from run to
        // run.
        QVERIFY(t[2].startsWith(QStringLiteral("          LISTA DE PRUEBA           ") + hora));
        QCOMPARE(t[3], QString(36, u' ') + QStringLiteral("Modelo:        Q73"));
        QCOMPARE(t[4], QString());
        QCOMPARE(t[5], separador);
        QCOMPARE(t[6], QStringLiteral("      NIF       Nombre                    Importe"));
        QCOMPARE(t[7], separador);
        QCOMPARE(t[8], QString());
        QCOMPARE(t[9], QStringLiteral("   1.  00000001A Nombre 001               1.000,50"));
        // The mark stands between the row number and the key, in a place that stays blank for the
        // other rows.
        QCOMPARE(t[10], QStringLiteral("   2.* 00000002A Nombre 002               2.001,00"));
        QCOMPARE(t[11], QStringLiteral("   3.  00000003A Nombre 003           1.234.567,50"));
        QCOMPARE(t[12], QString());
        QCOMPARE(t[13], separador);
        // The sum of the three rows: 1.000,50 + 2.001,00 + 1.234.567,50 is 1.237.569,00.
        QCOMPARE(t[14], QString(37, u' ') + QStringLiteral("1.237.569,00"));
        QCOMPARE(t[15], separador);
        // The two confirmations are the only messages, so the printing itself reported nothing.
        QCOMPARE(sink.count(), 2);
    }
};

// Adds the class to the test program. The moc output included after it is needed because the
// Q_OBJECT class is declared in this .cpp.
REGISTRAR_PRUEBA(TstLista)
#include "tst_lista.moc"
