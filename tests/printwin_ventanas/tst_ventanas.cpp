// The preview of a print file, its page list and its print options.
#include "DefinicionesImpresion.h"
#include "TestSupport.h"
#include "VentanasModales.h"
#include "clsGesMSG.h"
#include "engine/ClsProcesadorImpresion.h"
#include "jet/Database.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/F_PROCESADOR_DOC.h"
#include "ui/MessageSink.h"
#include "ventanas/F_LISTA_PAGINAS.h"
#include "ventanas/F_OPCIMP.h"
#include "ventanas/F_PREVIEW.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using namespace printengine;

namespace {

// Sets up one document, TST, with four pages P1 to P4 and two fields on each. The tests depend on
// these values: copiaImpresa builds the page ids from a number, listaDePaginas expects "03" and
// "Tercera hoja" in the third row, and navegacion expects "01" and "Segunda hoja". The Basque
// processor reads the same rows, so both languages have to be filled in.
const char* kDefiniciones = R"SQL(
INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('TST','Documento de prueba','Proba agiria','');
INSERT INTO MI_DEFIMP_PAGINAS VALUES
 ('TST','P1',1,'Primera hoja','Lehen orria','p1.svg','p1.svg','01','01','V','','','S','',''),
 ('TST','P2',2,'Segunda hoja','Bigarren orria','p2.svg','p2.svg','02','02','V','','','S','',''),
 ('TST','P3',3,'Tercera hoja','Hirugarren orria','p3.svg','p3.svg','03','03','V','','','S','',''),
 ('TST','P4',4,'Cuarta hoja','Laugarren orria','p4.svg','p4.svg','04','04','V','','','S','','');
INSERT INTO [PARTIDAS MAESTRO] VALUES (1,101,'TX'),(2,102,'TX');
INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,ALINEACION,VITAL,TABLA,TAG,LST_ID,LST_TIPO)
 VALUES
 ('TST','P1',1500,2500,1,30,'T','I','S','','','',''), ('TST','P1',1500,4000,2,12,'T','I','N','','','',''),
 ('TST','P2',1500,2500,1,30,'T','I','S','','','',''), ('TST','P2',1500,4000,2,12,'T','I','N','','','',''),
 ('TST','P3',1500,2500,1,30,'T','I','S','','','',''), ('TST','P3',1500,4000,2,12,'T','I','N','','','',''),
 ('TST','P4',1500,2500,1,30,'T','I','S','','','',''), ('TST','P4',1500,4000,2,12,'T','I','N','','','','');
)SQL";

// Indexed from 0 while page ids count from 1: kTextos[2], "HOJA TRES", is printed on P3.
// impresionBorrador looks for these words in the finished PDF to tell which page landed where.
const char* kTextos[] = {"HOJA UNO", "HOJA DOS", "HOJA TRES", "HOJA CUATRO"};

// Writes an A4 background. The viewBox of 210 by 297 on a sheet of 210 by 297 mm makes one drawing
// unit one millimetre. The title goes in unescaped, so it must not hold XML markup. A failed
// QVERIFY leaves just this function: the failure is recorded, but the caller goes on.
void fondo(const QString& ruta, const QString& titulo) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" "
                           "height=\"297mm\" viewBox=\"0 0 210 297\"><rect x=\"10\" y=\"10\" width=\"190\" height=\"80\" "
                           "fill=\"#f4f4ff\" stroke=\"black\" stroke-width=\"0.5\"/><text x=\"14\" y=\"22\" "
                           "font-family=\"sans-serif\" font-size=\"7\">%1</text></svg>\n")
                .arg(titulo)
                .toUtf8());
}

// Runs a program and returns its standard output. A program that cannot start, runs past 60000 ms
// or exits with a code other than 0 gives an empty string, the same as a program that prints
// nothing, so a caller should look for text that must be there.
QString ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

using testsupport::alAbrirse;

}  // namespace

// Drives the preview, page list and options windows through their own methods and widgets, with no
// person at the screen. The database, the processors and the printed copies are built once in
// initTestCase and shared by the tests, so a test must leave them usable for the next. Messages
// and file questions go to sink_, whose record also carries over from test to test: a test that
// counts entries clears it first.
class TstVentanas : public QObject {
    Q_OBJECT

    testsupport::TempConfig config_;
    // Declared ahead of the database and the processors, so it is destroyed after them and its
    // files outlast the objects built on them.
    QTemporaryDir dir_;
    ui::RecordingSink sink_;
    // Must stay below sink_: members are destroyed in reverse order, so the redirection ends while
    // the sink it refers to still exists.
    std::unique_ptr<ui::ScopedSink> scoped_;
    std::shared_ptr<jet::Database> db_;
    std::shared_ptr<ClsProcesadorImpresion> pi_[2];       // Spanish, Basque
    std::shared_ptr<ClsProcesadorImpresion> copia_[2];    // file-mode copies with four pages
    std::shared_ptr<ClsProcesadorImpresion> unaPagina_;   // a copy with one page

    // Prints pages P1 to P<paginas> into a file-mode copy, each with its own word under K_1 and
    // the reference REF1 under K_2. With paginas = 1, P1 alone gets "HOJA UNO". Returns null when
    // the copy cannot be made or a page is not printed, which the callers check. paginas must not
    // exceed 4, the size of kTextos.
    std::shared_ptr<ClsProcesadorImpresion> copiaImpresa(ClsProcesadorImpresion& pi, int paginas) {
        auto copia = pi.objProcesadorImpresion_ModoFichero(QStringLiteral("B"), QStringLiteral("REF1"), false, QString(), nullptr);
        if (!copia) return nullptr;
        for (int i = 0; i < paginas; ++i) {
            auto datos = vb::Collection::create();
            datos->Add(QString::fromLatin1(kTextos[i]), QStringLiteral("K_1"));
            datos->Add(QStringLiteral("REF1"), QStringLiteral("K_2"));
            // Reset for each page, so a call that leaves the flag untouched counts as a page not
            // printed.
            bool impresa = false;
            copia->ImprimirPagina(datos, QStringLiteral("P%1").arg(i + 1), QString(), true, nullptr, impresa);
            if (!impresa) return nullptr;
        }
        // Ends the document after its last page and before strFicheroDOC() is handed to a preview
        // or to the page index.
        copia->FinalizarDocumento();
        return copia;
    }

    // Fills in the window's fields before show(), then returns at once. The caller owns the window
    // and wraps it in a unique_ptr. The window holds the address of the copy, so the copy must
    // outlive it. The first page may arrive only once events run, which is why callers wait with
    // QTRY_COMPARE for page 1.
    F_PREVIEW* abrirPreview(ClsProcesadorImpresion& copia, qint32 tipo, const QString& impresora = QString()) {
        auto* v = new F_PREVIEW;
        v->objPI = &copia;
        v->strFichero = copia.strFicheroDOC();
        v->strReferencia = QStringLiteral("REF1");
        v->strImpresora = impresora;
        v->lngTipoPreview = tipo;
        // Only type 1, the one impresionBorrador opens, turns the invalid-copy mark on; the type 0
        // previews run without it.
        v->booMostrarEjemplarNoValido = tipo == 1;
        // A known starting size, smaller than the 1600 by 900 that navegacion changes to, so that
        // step is a real resize.
        v->resize(1100, 800);
        v->show();
        return v;
    }

private slots:
    // The order matters: the sink goes in first to catch any message of the setup, the backgrounds
    // and captions are in place before the processors start, and the copies are printed last. Qt
    // Test runs this once, before the tests, and skips them if it fails.
    void initTestCase() {
        scoped_ = std::make_unique<ui::ScopedSink>(sink_);
        const QString wmf = dir_.filePath(QStringLiteral("_WMF"));
        QDir().mkpath(wmf);
        for (int i = 1; i <= 4; ++i) fondo(wmf + QStringLiteral("/P%1.SVG").arg(i), QStringLiteral("Impreso de prueba %1").arg(i));
        db_ = testsupport::crearDefiniciones(dir_.path(), QString::fromLatin1(kDefiniciones));
        // The shipped captions of the print engine, in both languages.
        auto rm = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), false, true);
        // The INSERT below names no columns, so the order of this SELECT has to match the column
        // order of the target table: code, Spanish, Basque. OR REPLACE lets a shipped caption
        // overwrite a row with the same key instead of failing on it.
        auto rs = rm->openRecordset(QStringLiteral("SELECT CODIGO, DES_CAS, DES_EUS FROM MI_MENSAJES_PROIMP"));
        for (; !rs.eof(); rs.moveNext())
            db_->execute(QStringLiteral("INSERT OR REPLACE INTO MI_MENSAJES_PROIMP VALUES (?, ?, ?)"),
                         {rs.value(0), rs.value(1), rs.value(2)});
        // Index 0 is Spanish ("C") and 1 is Basque ("E") in pi_ and copia_ alike. Both processors
        // share one database and one background folder.
        for (int i = 0; i < 2; ++i) {
            pi_[i] = std::make_shared<ClsProcesadorImpresion>();
            QVERIFY(pi_[i]->booIniciar(db_, i == 0 ? QStringLiteral("C") : QStringLiteral("E"), QStringLiteral("TST"), wmf,
                                       QStringLiteral("KZMQ7311"), 1, 0, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                       QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                       QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")));
            copia_[i] = copiaImpresa(*pi_[i], 4);
            QVERIFY(copia_[i]);
        }
        unaPagina_ = copiaImpresa(*pi_[0], 1);
        QVERIFY(unaPagina_);
        // A message raised during the setup fails here, rather than upsetting the counts of a
        // later test.
        QCOMPARE(sink_.count(), 0);
    }

    // Left until after the last test, because the processors and their copies are shared between
    // tests.
    void cleanupTestCase() {
        for (auto& p : pi_) p->DestruirCarpetasTemporales();
    }

    // The range text of the print options, as one table.
    void rangos_data() {
        // The expected pages are written as one string with single blanks, in the order they must
        // be collected. The limits, 1 to 10, are set in rangos.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("paginas");  // empty: refused
        // Typed order is kept and overlaps are not merged: 1, then 5, then 4 to 8, so page 5 comes
        // twice.
        QTest::newRow("ejemplo") << "1, 5, 4-8" << "1 5 4 5 6 7 8";
        QTest::newRow("blancos") << " 2 , 3 " << "2 3";
        // An empty piece is tolerated only after the last comma; the rows "1,,3" and ",1" are
        // refused.
        QTest::newRow("coma final") << "1,3," << "1 3";
        QTest::newRow("rango entero") << "1-10" << "1 2 3 4 5 6 7 8 9 10";
        QTest::newRow("repetidas") << "3,3" << "3 3";
        // A descending range is refused, not turned round.
        QTest::newRow("al reves") << "8-4" << "";
        QTest::newRow("sin final") << "4-" << "";
        QTest::newRow("sin principio") << "-4" << "";
        QTest::newRow("dos guiones") << "4-6-8" << "";
        QTest::newRow("vacio en medio") << "1,,3" << "";
        QTest::newRow("coma al principio") << ",1" << "";
        // With "1-10" accepted above, this row and the next pin both limits as inclusive: 0 and 11
        // are the first values outside.
        QTest::newRow("cero") << "0" << "";
        QTest::newRow("fuera") << "11" << "";
        QTest::newRow("letras") << "abc" << "";
        QTest::newRow("vacio") << "" << "";
    }
    // Calls the parser on a dialog that is never shown, one fresh dialog per row, so no pages
    // carry over. After a refusal it stops at the return value; what the collection then holds is
    // not checked here.
    void rangos() {
        QFETCH(QString, texto);
        QFETCH(QString, paginas);
        F_OPCIMP d;
        d.lngPaginaMin = 1;
        d.lngPaginaMax = 10;
        const bool ok = d.booAgregarIntervalo(texto);
        // An empty expectation can stand for a refusal because no accepted row yields zero pages.
        QCOMPARE(ok, !paginas.isEmpty());
        if (!ok) return;
        QStringList obtenidas;
        for (const auto& e : d.colPaginas->entries()) obtenidas << QString::number(e.value.toLong());
        QCOMPARE(obtenidas.join(u' '), paginas);
    }

    // Checks what the dialog hands back after accept or cancel: the pages, the copies and the
    // printer. cmd_Click(0) accepts and cmd_Click(1) cancels.
    void opcionesDeImpresion() {
        // Builds a dialog over pages 1 to 4 with page 2 current. preparar runs after these
        // defaults and before show(), so it can override them; actuar works on the shown dialog.
        // The dialog is returned alive so the test can read its results.
        auto opciones = [&](std::function<void(F_OPCIMP&)> preparar, std::function<void(F_OPCIMP&)> actuar) {
            auto d = std::make_unique<F_OPCIMP>();
            d->objGestorMensajes = pi_[0]->objGesMensajes();
            d->lngPaginaMin = 1;
            d->lngPaginaMax = 4;
            d->lngPaginaActual = 2;
            d->colPaginasDocumento = nullptr;
            d->strImpresora = QStringLiteral("PDF:/tmp/opciones.pdf");
            preparar(*d);
            d->show();
            actuar(*d);
            return d;
        };
        // Current page, all pages, zero copies, a letter for copies; the
        // "PDF file" printer's file is asked at every accept.
        for (const char* f : {"uno.pdf", "dos.pdf", "tres.pdf"}) sink_.answerFile(config_.file(QString::fromLatin1(f)));
        // Nothing is chosen, so the defaults apply: the current page, 2, and one copy.
        auto d = opciones([](F_OPCIMP&) {}, [](F_OPCIMP& d) { d.cmd_Click(0); });
        QVERIFY(d->booAceptar);
        QCOMPARE(d->colPaginas->Count(), 1);
        QCOMPARE(d->colPaginas->Item(1).toLong(), 2);
        QCOMPARE(d->lngCopias, 1);
        // Option 1 takes the whole span, 1 to 4, hence four entries. Zero copies is accepted and
        // kept as 0, so whoever reads lngCopias must cope with it.
        d = opciones([](F_OPCIMP&) {}, [](F_OPCIMP& d) {
            d.optOpciones(1)->setChecked(true);
            d.txtCopias()->setText(QStringLiteral("0"));
            d.cmd_Click(0);
        });
        QVERIFY(d->booAceptar);
        QCOMPARE(d->colPaginas->Count(), 4);
        QCOMPARE(d->lngCopias, 0);
        // Page 9 lies outside 1 to 4. The dialog still accepts but returns no pages, and a letter
        // for the copies reads as 0. An accepted dialog can therefore carry an empty collection.
        d = opciones([](F_OPCIMP& d) { d.lngPaginaActual = 9; }, [](F_OPCIMP& d) {
            d.txtCopias()->setText(QStringLiteral("x"));
            d.cmd_Click(0);
        });
        QVERIFY(d->booAceptar);
        QCOMPARE(d->colPaginas->Count(), 0);
        QCOMPARE(d->lngCopias, 0);
        // Three accepts, three questions: the path already in strImpresora does not spare the user
        // one.
        QCOMPARE(int(sink_.fileRequests().size()), 3);
        // A refused range keeps the dialog open with the range message.
        sink_.clear();
        // Option 2 takes the typed range. "2-9" starts inside the limits but ends past 4, and the
        // text is refused as a whole.
        d = opciones([](F_OPCIMP&) {}, [](F_OPCIMP& d) {
            d.optOpciones(2)->setChecked(true);
            d.txtRango()->setText(QStringLiteral("2-9"));
            d.cmd_Click(0);
        });
        QVERIFY(!d->booAceptar);
        QVERIFY(d->isVisible());
        QCOMPARE(sink_.count(), 1);
        QVERIFY(sink_.last().text.startsWith(QStringLiteral("El rango de páginas no es correcto")));
        QVERIFY(d->txtRango()->isEnabled() && d->cmdRango()->isEnabled());
        d->cmd_Click(1);
        QVERIFY(!d->booAceptar);
        // After a cancel the collection exists and is empty, so its count can be read without a
        // null check.
        QCOMPARE(d->colPaginas->Count(), 0);
        // Printers: the PDF entry last; a proposed PDF file selects it (case
        // and blanks ignored), but its file is asked again, under its name.
        d = opciones([](F_OPCIMP& d) { d.strImpresora = QStringLiteral(" pdf:/tmp/x.pdf "); }, [](F_OPCIMP&) {});
        QCOMPARE(d->cboImpresoras()->currentText(), QStringLiteral("Archivo PDF"));
        QCOMPARE(d->cboImpresoras()->itemText(d->cboImpresoras()->count() - 1), QStringLiteral("Archivo PDF"));
        const QString otro = config_.file(QStringLiteral("otro.pdf"));
        sink_.answerFile(otro);
        d->cmd_Click(0);
        // The answer replaces the proposed path, and the "PDF:" prefix is put back in front of it.
        QCOMPARE(d->strImpresora, QStringLiteral("PDF:") + otro);
        // Only the file name of the proposal survives, trimmed of its blanks. The folder offered
        // is the configured one, not the /tmp of the proposal.
        QCOMPARE(sink_.fileRequests().back().fileName, QStringLiteral("x.pdf"));
        QCOMPARE(sink_.fileRequests().back().folder, config_.path());
        // The "PDF file" entry without a proposed file asks for one.
        const QString elegido = config_.file(QStringLiteral("elegido.pdf"));
        sink_.answerFile(elegido);
        // The answer is queued beforehand because accept is pressed inside opciones, before it
        // returns.
        d = opciones([](F_OPCIMP& d) { d.strImpresora = QStringLiteral("NINGUNA"); }, [](F_OPCIMP& d) { d.cmd_Click(0); });
        QVERIFY(d->booAceptar);
        QCOMPARE(d->strImpresora, QStringLiteral("PDF:") + elegido);
        // Invalid bounds: accept stays disabled.
        d = opciones([](F_OPCIMP& d) { d.lngPaginaMin = 0; }, [](F_OPCIMP&) {});
        // A lower bound of 0 is enough to block the dialog, as pages count from 1.
        QVERIFY(!d->cmd(0)->isEnabled());
    }

    // A refused range text: the range message in a box with no title of its
    // own (the program's name shows), and the dialog stays open.
    void rangoRechazado_data() {
        // With limits of 1 to 4, the rows cover a number out of bounds, no text and text that is
        // not a number. All must end in the same message.
        QTest::addColumn<QString>("texto");
        QTest::newRow("fuera de los limites") << "2-9";
        QTest::newRow("vacio") << "";
        QTest::newRow("letras") << "abc";
    }
    void rangoRechazado() {
        QFETCH(QString, texto);
        F_OPCIMP d;
        d.objGestorMensajes = pi_[0]->objGesMensajes();
        d.lngPaginaMin = 1;
        d.lngPaginaMax = 4;
        d.lngPaginaActual = 2;
        d.strImpresora = QStringLiteral("PDF:/tmp/opciones.pdf");
        d.show();
        d.optOpciones(2)->setChecked(true);
        d.txtRango()->setText(texto);
        // Cleared right before the click, so the count of 1 belongs to this refusal alone.
        sink_.clear();
        d.cmd_Click(0);
        QVERIFY(!d.booAceptar);
        QVERIFY(d.isVisible());
        QCOMPARE(sink_.count(), 1);
        QVERIFY(sink_.last().text.startsWith(QStringLiteral("El rango de páginas no es correcto")));
        QCOMPARE(sink_.last().icon, ui::Icon::Information);
        QVERIFY(!sink_.last().title.has_value());
        // Without this check the next comparison could pass on two empty strings.
        QVERIFY(!QCoreApplication::applicationName().isEmpty());
        QCOMPARE(sink_.last().shownTitle(), QCoreApplication::applicationName());
        d.cmd_Click(1);
    }

    // Covers both modes of the page list, single choice and ticked rows, then its use from the
    // options dialog.
    void listaDePaginas() {
        vb::CollectionRef doc;
        // The index is read from the printed file, so it lists the four pages copiaImpresa
        // printed.
        auto indice = B_FUN_IMAGEN::colCargarIndicePaginas(copia_[0]->strFicheroDOC(), doc);
        QVERIFY(indice && indice->Count() == 4);
        // Sets the fields before show(), since the preselected row has to be known when the list
        // appears. The lists share one index.
        auto lista = [&](bool seleccion, qint32 preseleccion) {
            auto l = std::make_unique<F_LISTA_PAGINAS>();
            l->objGesMensajes = pi_[0]->objGesMensajes();
            l->colPaginas = indice;
            l->booModoSeleccion = seleccion;
            l->lngPaginaSeleccionada = preseleccion;
            l->show();
            return l;
        };
        // Preselection: 0 is the first row, 3 the third, 9 none.
        for (auto [pre, fila] : {std::pair{0, 1}, std::pair{3, 3}, std::pair{9, 0}}) {
            auto l = lista(false, pre);
            QCOMPARE(l->lvPaginas()->topLevelItemCount(), 4);
            const auto sel = l->lvPaginas()->selectedItems();
            // Turns the selection into a row number counted from 1, with 0 for no selection. Page
            // 9 has no row among the four, so nothing is selected.
            QCOMPARE(sel.isEmpty() ? 0 : l->lvPaginas()->indexOfTopLevelItem(sel.first()) + 1, fila);
        }
        // Rows count from 0 and pages from 1: page 3 is topLevelItem(2). Accepting the preselected
        // row returns the same page number.
        auto l = lista(false, 3);
        QCOMPARE(l->lvPaginas()->topLevelItem(2)->text(1), QStringLiteral("03"));
        QCOMPARE(l->lvPaginas()->topLevelItem(2)->text(2), QStringLiteral("Tercera hoja"));
        QCOMPARE(l->windowTitle(), QStringLiteral("Páginas del documento"));
        l->cmd_Click(0);
        QVERIFY(l->booAceptar);
        QCOMPARE(l->lngPaginaSeleccionada, 3);
        // Selection mode: the ticked rows, in order; nothing ticked is refused.
        sink_.clear();
        // Accept with no ticks must leave the list open, as the same window is then used for the
        // ticks below.
        l = lista(true, 0);
        l->cmd_Click(0);
        QVERIFY(!l->booAceptar && l->isVisible());
        QCOMPARE(sink_.last().text, QStringLiteral("Debe seleccionar al menos una página."));
        // Row 4 is ticked before row 2 on purpose: the result must be 2, 4, in row order and not
        // in the order of ticking.
        l->lvPaginas()->topLevelItem(3)->setCheckState(0, Qt::Checked);
        l->lvPaginas()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        l->cmd_Click(0);
        QVERIFY(l->booAceptar);
        QCOMPARE(l->colPaginasSeleccionadas->Count(), 2);
        QCOMPARE(l->colPaginasSeleccionadas->Item(1).toLong(), 2);
        QCOMPARE(l->colPaginasSeleccionadas->Item(2).toLong(), 4);
        // No pages: nothing to pick.
        auto vacia = std::make_unique<F_LISTA_PAGINAS>();
        vacia->objGesMensajes = pi_[0]->objGesMensajes();
        vacia->strTituloAlternativo = QStringLiteral("Otro título");
        vacia->show();
        QCOMPARE(vacia->windowTitle(), QStringLiteral("Otro título"));
        // With no pages and selection mode off, the refusal speaks of a page, where selection mode
        // asks for at least one.
        vacia->cmd_Click(0);
        QVERIFY(!vacia->booAceptar);
        QCOMPARE(sink_.last().text, QStringLiteral("Debe seleccionar una página."));
        // The options dialog writes the ticked pages into its range text.
        F_OPCIMP d;
        d.objGestorMensajes = pi_[0]->objGesMensajes();
        d.lngPaginaMin = 1;
        d.lngPaginaMax = 4;
        // The index gives the range button its pages to offer; opcionesDeImpresion leaves this
        // field null because it never opens the list.
        d.colPaginasDocumento = indice;
        d.show();
        d.optOpciones(2)->setChecked(true);
        // Registered before the click, because cmdRango_Click opens the list and the next line
        // already reads the result. Rows 0 and 2 become "1, 3", a form with comma and blank that
        // booAgregarIntervalo also accepts.
        alAbrirse<F_LISTA_PAGINAS>([](F_LISTA_PAGINAS* l) {
            l->lvPaginas()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            l->lvPaginas()->topLevelItem(2)->setCheckState(0, Qt::Checked);
            l->cmd_Click(0);
        });
        d.cmdRango_Click();
        QCOMPARE(d.txtRango()->text(), QStringLiteral("1, 3"));
    }

    // Which page buttons are enabled: one page, the first, a middle and the last page.
    void navegacion() {
        // The copy with one page is both first and last, so no move is possible in either
        // direction.
        std::unique_ptr<F_PREVIEW> una(abrirPreview(*unaPagina_, 0));
        QTRY_COMPARE(una->lngPaginaActual(), 1);
        // One digit for each of buttons 0, 1, 2, 3, 4 and 6, with button 5 left out. The first two
        // go back, the next two go forward, and 4 and 6 open the print options and the page list.
        // So "001111" is the first page and "110011" the last.
        auto activos = [](F_PREVIEW& v) {
            QString s;
            for (int i : {0, 1, 2, 3, 4, 6}) s += v.cmdPaginacion(i)->isEnabled() ? u'1' : u'0';
            return s;
        };
        QCOMPARE(activos(*una), QStringLiteral("000011"));
        QCOMPARE(una->txtPagina()->text(), QStringLiteral("1 / 1"));

        std::unique_ptr<F_PREVIEW> v(abrirPreview(*copia_[0], 0));
        QTRY_COMPARE(v->lngPaginaActual(), 1);
        QVERIFY(v->booPaginaCargada());
        QCOMPARE(activos(*v), QStringLiteral("001111"));
        QCOMPARE(v->lblNumHoja()->text(), QStringLiteral("01"));
        // At 96 dpi a pixel is 15 twips, so 300 / 15 = 20.
        QCOMPARE(v->picPagina()->y(), 20);  // first display: 300 twips from the top
        // Half of the free width, never below 0: a page wider than its ground starts at the left
        // edge. With a ground of 1000 and a page of 801, 99.5 rounds to 100.
        auto centrada = [](F_PREVIEW& w) {
            return qMax(0, qRound((w.picFondo()->width() - w.picPagina()->width()) / 2.0));
        };
        QCOMPARE(v->picPagina()->x(), centrada(*v));
        // A window manager maximizes the window after it is first shown: the
        // first page stays centred on the window as the user first sees it.
        v->resize(1600, 900);
        QCOMPARE(v->picPagina()->x(), centrada(*v));
        QCOMPARE(v->picPagina()->y(), 20);
        // Kept to show that turning the page does not move it on the ground.
        const QPoint lugar = v->picPagina()->pos();
        QTest::keyClick(v.get(), Qt::Key_PageUp);  // nothing before page 1
        QCOMPARE(v->lngPaginaActual(), 1);
        QTest::keyClick(v.get(), Qt::Key_PageDown);
        QCOMPARE(v->lngPaginaActual(), 2);
        QCOMPARE(activos(*v), QStringLiteral("111111"));
        QCOMPARE(v->picPagina()->pos(), lugar);  // same place on the ground
        QCOMPARE(v->lblDescripcionHoja()->text(), QStringLiteral("Segunda hoja"));
        v->cmdPaginacion_Click(3);
        QCOMPARE(v->lngPaginaActual(), 4);
        QCOMPARE(activos(*v), QStringLiteral("110011"));
        QCOMPARE(v->txtPagina()->text(), QStringLiteral("4 / 4"));
        // A typed page number; 0 and 5 do nothing.
        for (auto [texto, pagina] : {std::pair{"3 / 4", 3}, std::pair{"0", 3}, std::pair{"5", 3}}) {
            // The first text has the form the box itself shows, and the number before the slash
            // counts. It moves from page 4 to 3; the other two, outside 1 to 4, must then leave
            // page 3 in place, so the order of the cases matters.
            v->txtPagina()->setText(QString::fromLatin1(texto));
            QTest::keyClick(v->txtPagina(), Qt::Key_Return);
            QCOMPARE(v->lngPaginaActual(), pagina);
        }
        // Find a page in the page list.
        alAbrirse<F_LISTA_PAGINAS>([](F_LISTA_PAGINAS* l) {
            // The list may open with a row already selected; clearing it first leaves row 2 as the
            // only choice.
            l->lvPaginas()->clearSelection();
            l->lvPaginas()->topLevelItem(1)->setSelected(true);
            l->cmd_Click(0);
        });
        v->cmdPaginacion_Click(6);
        QCOMPARE(v->lngPaginaActual(), 2);
        // Centre arrow: 10 twips from the top, centred.
        v->picPagina()->move(-300, 400);
        v->imgMover_Click(4);
        // 10 twips are 10 / 15 = 0.67 pixels, which rounds to 1.
        QCOMPARE(v->picPagina()->y(), 1);
        QCOMPARE(v->picPagina()->x(), qMax(0, qRound((v->picFondo()->width() - v->picPagina()->width()) / 2.0)));
        // Starts from the centred place left by arrow 4, so the shift of 100 pixels to the right
        // can be checked exactly.
        v->imgMover_Click(0);
        QCOMPARE(v->picPagina()->x(), qMax(0, qRound((v->picFondo()->width() - v->picPagina()->width()) / 2.0)) + 100);
        // Once the user has moved the page, resizing the window leaves it there.
        const QPoint movida = v->picPagina()->pos();
        // Unlike the earlier resize, this one follows a move by the user, so the page is no longer
        // centred again.
        v->resize(1300, 900);
        QCOMPARE(v->picPagina()->pos(), movida);
        // Closed by the second button: no print request.
        v->cmd_Click(1);
        QVERIFY(!v->booActivo);
        QVERIFY(!v->booImprimir);
    }

    // Drafts of pages 3 and 1 in two copies: 3, 1, 3, 1 with the draft word
    // where the reference stood, and the invalid-copy mark.
    void impresionBorrador() {
        // Prints from the preview through the options dialog and reads the resulting PDF back with
        // pdfinfo and pdftotext, which must be installed for the test to pass.
        const QString pdf = dir_.filePath(QStringLiteral("borrador.pdf"));
        std::unique_ptr<F_PREVIEW> v(abrirPreview(*copia_[0], 1, QStringLiteral("PDF:") + pdf));
        QTRY_COMPARE(v->lngPaginaActual(), 1);
        QVERIFY(v->cmd(0)->isHidden());
        // Must be registered before button 4 is clicked, as that click opens the dialog. "3,1"
        // keeps its typed order, and two copies of two pages make four sheets.
        alAbrirse<F_OPCIMP>([](F_OPCIMP* d) {
            d->optOpciones(2)->setChecked(true);
            d->txtRango()->setText(QStringLiteral("3,1"));
            d->txtCopias()->setText(QStringLiteral("2"));
            d->cmd_Click(0);
        });
        // Clears the requests of earlier tests as well as their messages, so the single file
        // request counted below comes from this print.
        sink_.clear();
        // The run's PDF file is proposed by its name, never written without asking.
        sink_.answerFile(pdf);
        v->cmdPaginacion_Click(4);
        QCOMPARE(sink_.count(), 0);
        QCOMPARE(int(sink_.fileRequests().size()), 1);
        QCOMPARE(sink_.fileRequests().front().fileName, QStringLiteral("borrador.pdf"));
        QCOMPARE(int(sink_.outputs().size()), 1);
        QCOMPARE(sink_.outputs().front().paths, QStringList{pdf});
        QCOMPARE(v->lngPaginaActual(), 1);  // the page shown does not change
        QVERIFY(v->cmdPaginacion(4)->isEnabled());
        // The line break after the 4 keeps a count such as 40 from matching.
        QVERIFY(ejecutar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
        const QStringList esperadas = {QStringLiteral("HOJA TRES"), QStringLiteral("HOJA UNO"), QStringLiteral("HOJA TRES"),
                                       QStringLiteral("HOJA UNO")};
        // Extracts one sheet at a time (-f and -l take the same number), so a word found belongs
        // to that sheet; "-" sends the text to standard output.
        for (int p = 1; p <= 4; ++p) {
            const QString texto = ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                                         QString::number(p), pdf, QStringLiteral("-")});
            // The expected word is looked for first: if extraction fails the text is empty, and
            // the later check that REF1 is absent would pass on it.
            QVERIFY2(texto.contains(esperadas[p - 1]), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Borrador")), qPrintable(texto));
            QVERIFY2(!texto.contains(QStringLiteral("REF1")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Ejemplar no válido")), qPrintable(texto));
        }
    }

    // The entry points: declaration mode reports the print request; a
    // printer-mode copy and a processor without mode show no window.
    void entradas() {
        // The preview call returns only once its window is closed, so the button has to be pressed
        // from a timer. Each try looks through the top-level windows for an active preview showing
        // page 1, with up to 300 tries 10 ms apart, about three seconds.
        auto pulsar = [](int boton) {
            std::function<void()> buscar;
            auto intentos = std::make_shared<int>(300);
            buscar = [boton, intentos, &buscar] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* v = qobject_cast<F_PREVIEW*>(w); v && v->booActivo && v->lngPaginaActual() == 1) {
                        if (boton == 0) QVERIFY(v->cmdPaginacion(4)->isHidden());
                        v->cmd_Click(boton);
                        return;
                    }
                if (--*intentos > 0) QTimer::singleShot(10, buscar);
            };
            QTimer::singleShot(10, buscar);
            return buscar;
        };
        for (auto [boton, pedida] : {std::pair{0, true}, std::pair{1, false}}) {
            auto f = pulsar(boton);
            // Starts as the opposite of the expected value, so a call that never sets the flag
            // fails the comparison.
            bool solicitada = !pedida;
            // The copy was printed under REF1; the blanks and lower case here must not keep the
            // preview from opening.
            copia_[0]->Preview_ModoDeclaracion(QStringLiteral(" ref1 "), QStringLiteral("C"), QString(), solicitada);
            QCOMPARE(solicitada, pedida);
        }
        sink_.clear();
        auto impresora = pi_[0]->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:") + dir_.filePath(QStringLiteral("x.pdf")));
        QVERIFY(impresora);
        // Starts as true, so the call has to reset it even though it shows no window.
        bool solicitada = true;
        impresora->Preview_ModoLibre(QStringLiteral("C"), QString(), solicitada);
        QVERIFY(!solicitada);
        QCOMPARE(sink_.last().text, QStringLiteral("La función de previsualización solo está disponible en modo FICHERO"));
        QCOMPARE(sink_.last().shownTitle(), QStringLiteral("Preview"));
        sink_.clear();
        // Unlike the printer-mode copy, a processor without a mode gives up silently, with no
        // message at all.
        pi_[0]->Preview_ModoLibre(QStringLiteral("C"), QString(), solicitada);
        QVERIFY(!solicitada);
        QCOMPARE(sink_.count(), 0);
    }

    // Pictures of both windows in both languages, for a look: kept in the
    // folder TDQ_CAPTURAS names, else made in a folder that goes with the test.
    void capturas() {
        QTemporaryDir temporal;
        QString carpeta = qEnvironmentVariable("TDQ_CAPTURAS");
        if (carpeta.isEmpty()) carpeta = temporal.path();
        QDir().mkpath(carpeta);
        const char* idiomas[2] = {"cas", "eus"};
        // The index picks the copy, the captions and the file suffix together, so each picture is
        // in one language throughout.
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<F_PREVIEW> v(abrirPreview(*copia_[i], 0));
            QTRY_COMPARE(v->lngPaginaActual(), 1);
            v->cmdPaginacion_Click(2);
            QVERIFY(v->grab().save(carpeta + QStringLiteral("/preview_%1.png").arg(QLatin1String(idiomas[i]))));
            // An empty button text or a title ending in an underscore counts as a bad caption. The
            // same underscore rule is applied below to the buttons of the options dialog.
            QVERIFY(!v->cmd(0)->text().isEmpty() && !v->windowTitle().endsWith(u'_'));
            v->cmd_Click(1);
            F_OPCIMP d;
            d.objGestorMensajes = pi_[i]->objGesMensajes();
            d.lngPaginaMin = 1;
            d.lngPaginaMax = 4;
            d.show();
            d.optOpciones(2)->setChecked(true);
            QVERIFY(d.grab().save(carpeta + QStringLiteral("/opciones_%1.png").arg(QLatin1String(idiomas[i]))));
            // QAbstractButton is the common base of push, radio and tool buttons, so one search
            // covers them all.
            for (auto* b : d.findChildren<QAbstractButton*>()) QVERIFY(!b->text().endsWith(u'_'));
            F_LISTA_PAGINAS l;
            l.objGesMensajes = pi_[i]->objGesMensajes();
            vb::CollectionRef doc;
            l.colPaginas = B_FUN_IMAGEN::colCargarIndicePaginas(copia_[i]->strFicheroDOC(), doc);
            l.booModoSeleccion = true;
            l.show();
            QVERIFY(l.grab().save(carpeta + QStringLiteral("/lista_%1.png").arg(QLatin1String(idiomas[i]))));
        }
    }
};

QTEST_MAIN(TstVentanas)
#include "tst_ventanas.moc"
