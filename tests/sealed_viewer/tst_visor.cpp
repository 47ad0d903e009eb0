// The sealed-document viewer: paging, the page box, Page Up/Down, the pan
// panel, opening a file of several documents, saving with the overwrite
// question, printing collated copies, the preview's wait, and the window in
// both languages (screenshots beside the test program).
#include "TestSupport.h"
#include "VentanasModales.h"

#include "sealed/DialogosVisor.h"
#include "sealed/F_DOC_ZNV.h"
#include "sealed/clsDocZNV.h"
#include "sealed/clsGesDocZNV.h"
#include "clsB64.h"
#include "clsServicioZip.h"
#include "engine/ClsProcesadorImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "ventanas/F_LISTA_PAGINAS.h"
#include "ventanas/F_OPCIMP.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTreeWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace printengine;
using testsupport::alAbrirse;

namespace {

// Creates the parent folders first, so tests can name files in folders that do not exist yet.
// QVERIFY leaves the function with a plain return, which is why this returns void; a failure is
// recorded but ends only this helper, not the test that called it.
void escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fondo(const QByteArray& titulo) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='794' height='1123'>"
           "<rect x='20' y='20' width='754' height='1083' fill='white' stroke='black' stroke-width='3'/>"
           "<text x='60' y='90' font-size='36' font-family='sans-serif'>" + titulo + "</text>"
           "<rect x='60' y='160' width='600' height='50' fill='none' stroke='gray'/></svg>";
}

// Gives one DOC record, then a PAG and a CAM record for each page. The CAM text, for example "TRES
// PAGINA 2", is what the printing tests look for in the PDF. The background name follows the page
// number, and initTestCase writes backgrounds for pages 1 to 3 only.
QStringList registros(int paginas, const QString& nombre) {
    QStringList r{QStringLiteral("DOC: CODIGO_APLICACION='APP' VERSION_APLICACION='V0100' REFERENCIA='R'")};
    for (int i = 1; i <= paginas; ++i) {
        r << QStringLiteral("PAG: COD_PAGINA='P%1' PREIMPRESO_WMF='P%1.SVG' NUM_HOJA='%1' DESCRIPCION='Hoja %1 de %2' ORIENTACION='V'")
                 .arg(i)
                 .arg(nombre);
        r << QStringLiteral("CAM: PX='1000' PY='2600' VALOR='%1 PAGINA %2' TIPO='TXT'").arg(nombre).arg(i);
    }
    return r;
}

// Stands in for the user in both dialogs: it accepts at once with the values set beforehand and
// keeps what the viewer passed in, so a test can check both directions. It has no way to cancel;
// that path is tested with the real options dialog.
class Dialogos : public IDialogosVisor {
public:
    bool booElegirPagina(const QString& titulo, const vb::CollectionRef& paginas, qint32& pagina) override {
        tituloLista = titulo;
        paginasVistas = paginas->Count();
        pagina = elegida;
        return true;
    }
    bool booOpcionesImpresion(qint32 min, qint32 max, qint32 actual, const vb::CollectionRef&, QString& impresora,
                              QList<qint32>& paginas, qint32& copias) override {
        rango = QStringLiteral("%1-%2 (%3)").arg(min).arg(max).arg(actual);
        impresora = impresoraElegida;
        paginas = paginasElegidas;
        copias = copiasElegidas;
        return true;
    }
    qint32 elegida = 2;
    QString tituloLista, rango, impresoraElegida;
    int paginasVistas = 0;
    QList<qint32> paginasElegidas;
    qint32 copiasElegidas = 1;
};

}  // namespace

// The tests share one document manager, one message sink and the two sealed files made at the
// start, so each test opens its own window but must put back whatever it changes in the manager,
// such as the language.
class Visor : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so with the folder declared first,
    // the database, the dialogs and the manager are gone before the folder is deleted.
    QTemporaryDir dir;
    testsupport::TempConfig config;
    ui::RecordingSink sink;
    // Held by pointer so that the sink is installed in initTestCase and taken out again in
    // cleanupTestCase, rather than for the lifetime of the test object.
    std::unique_ptr<ui::ScopedSink> scoped;
    std::shared_ptr<jet::Database> reglas;
    std::shared_ptr<Dialogos> dialogos;
    clsGesDocZNV gesDoc;

    QString ruta(const QString& n) const { return dir.filePath(n); }

    // The language is given when the processor is started, so a test that wants another one builds
    // a new processor and sets it in the manager before opening a window. Needs the rules database
    // to be open already; gives null if the start fails.
    std::shared_ptr<ClsProcesadorImpresion> procesador(const QString& idioma) {
        auto pi = std::make_shared<ClsProcesadorImpresion>();
        QDir().mkpath(ruta(QStringLiteral("_WMF")));
        if (!pi->booIniciar(reglas, idioma, QStringLiteral("Q73"), ruta(QStringLiteral("_WMF")),
                            QStringLiteral("KZMQ7311"), 1, 0, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                            QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                            QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")))
            return nullptr;
        return pi;
    }
    // A sealed document file of one document with that many pages.
    QString sellado(const QString& nombre, int paginas) {
        // The file is named after the document, so TRES becomes TRES.znv and its pages carry the
        // same word in their text. An empty path means that saving failed.
        clsDocZNV d;
        for (const QString& r : registros(paginas, nombre)) d.booAgregarRegistroImpresion(r);
        const QString f = ruta(nombre + QStringLiteral(".znv"));
        if (!d.booGuardar(f, gesDoc)) return QString();
        return f;
    }
    // A tag-line file of several documents.
    QString etiquetas(int documentos) {
        // Document i gets i pages, so the page count shown after opening tells which document was
        // chosen. The text goes through three files: plano.txt in code page 1252, plano.b64 in
        // Base64, and varios.znx, compressed by the manager's ZIP service.
        QByteArray t = "<IMPRESOS>\r\n";
        for (int i = 1; i <= documentos; ++i) {
            t += "<REG NAME='" + QByteArray::number(i) + "'>\r\n";
            for (const QString& r : registros(i, QStringLiteral("DOC%1").arg(i)))
                t += "<SUBREG ORDEN='1'>" + platform::toCp1252(r) + "</SUBREG>\r\n";
            t += "</REG>\r\n";
        }
        t += "</IMPRESOS>";
        escribir(ruta(QStringLiteral("plano.txt")), t);
        clsB64 b64;
        b64.booInicializarModoCorvan();
        b64.booCodificarFichero(ruta(QStringLiteral("plano.txt")), ruta(QStringLiteral("plano.b64")), true);
        vb::Collection p;
        p.Add(ruta(QStringLiteral("plano.b64")), QStringLiteral("FICHERO"));
        p.Add(ruta(QStringLiteral("varios.znx")), QStringLiteral("FIC_ZIP"));
        vb::CollectionRef log;
        gesDoc.objInterfaz()->booEjecutarServicio(QStringLiteral("ZIP"), QStringLiteral("COMPRIMIR"), p, log);
        return ruta(QStringLiteral("varios.znx"));
    }
    // The manager must be set before the document is opened. The fixed size of 1100 by 800 matters
    // to the pan test, which returns to that size and expects the same centred position. Gives
    // null if the file does not open.
    std::unique_ptr<F_DOC_ZNV> abrir(const QString& fichero) {
        auto v = std::make_unique<F_DOC_ZNV>();
        v->setObjGesDoc(&gesDoc);
        if (!v->booAbrirDocumento(fichero, false)) return nullptr;
        v->resize(1100, 800);
        v->show();
        return v;
    }
    // Buttons 0 and 1 lead to earlier pages and 2 and 3 to later ones, so the first of three pages
    // gives false, false, true, true.
    QList<bool> paginacion(F_DOC_ZNV& v) {
        return {v.cmdPaginacion(0)->isEnabled(), v.cmdPaginacion(1)->isEnabled(), v.cmdPaginacion(2)->isEnabled(),
                v.cmdPaginacion(3)->isEnabled()};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Comes before the rest of the setup so that a message raised there goes to the sink.
        scoped = std::make_unique<ui::ScopedSink>(sink);
        platform::Folders::setProgram(ruta(QStringLiteral("programa")));
        QDir().mkpath(ruta(QStringLiteral("programa")));
        reglas = jet::Database::open(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")));
        QVERIFY(reglas);
        // The folders APP and V0100 repeat the application code and version written in the DOC
        // record, and the file names repeat its pages' PREIMPRESO_WMF values. A change on one side
        // needs the same change on the other.
        for (int i = 1; i <= 3; ++i)
            escribir(ruta(QStringLiteral("lib/APP/V0100/P%1.SVG").arg(i)),
                     fondo("MODELO DE PRUEBA - HOJA " + QByteArray::number(i)));
        dialogos = std::make_shared<Dialogos>();
        gesDoc.setObjInterfaz(std::make_shared<general::clsServicioZip>());
        gesDoc.setObjDTB(reglas);
        gesDoc.setStrBiblioteca(ruta(QStringLiteral("lib")));
        gesDoc.setStrArchivoINI(ruta(QStringLiteral("visor.ini")));
        // The processor is built from the rules database opened above, so the order of these steps
        // matters. The sealed files come last, once the manager they are saved through is
        // complete.
        gesDoc.setObjPI(procesador(QStringLiteral("C")));
        QVERIFY(gesDoc.objPI());
        gesDoc.objDialogos = dialogos;
        QVERIFY(!sellado(QStringLiteral("TRES"), 3).isEmpty());
        QVERIFY(!sellado(QStringLiteral("UNA"), 1).isEmpty());
    }
    void cleanupTestCase() {
        platform::Folders::setProgram(QString());
        scoped.reset();
    }
    // Runs before each test, so checks that no message was raised, or that look at the first one,
    // see only what the current test caused.
    void init() { sink.clear(); }

    void pagingButtonsFollowThePage() {
        auto v = abrir(ruta(QStringLiteral("TRES.znv")));
        QVERIFY(v);
        QCOMPARE(v->lngPagina(), 1);
        QCOMPARE(v->windowTitle(), ruta(QStringLiteral("TRES.znv")));
        QCOMPARE(v->txtPagina()->text(), QStringLiteral("1 / 3"));
        QCOMPARE(paginacion(*v), (QList<bool>{false, false, true, true}));
        // Here 3 goes to the last page, and 1 below steps back by one: from page 3 to page 2, the
        // only page of three where all four buttons are enabled.
        v->Paginar(3);
        QCOMPARE(paginacion(*v), (QList<bool>{true, true, false, false}));
        v->Paginar(1);  // previous: page 2
        QCOMPARE(v->lngPagina(), 2);
        QCOMPARE(paginacion(*v), (QList<bool>{true, true, true, true}));
        QCOMPARE(sink.count(), 0);
        auto una = abrir(ruta(QStringLiteral("UNA.znv")));
        QCOMPARE(paginacion(*una), (QList<bool>{false, false, false, false}));
    }

    void pageBoxAndKeys() {
        auto v = abrir(ruta(QStringLiteral("TRES.znv")));
        // There is no page 4, so the viewer stays on page 1. The next entry, "3 / 3", is in the
        // form the box itself displays, and the number before the slash is the page taken.
        v->txtPagina()->setText(QStringLiteral("4"));
        QTest::keyClick(v->txtPagina(), Qt::Key_Return);
        QCOMPARE(v->lngPagina(), 1);
        v->txtPagina()->setText(QStringLiteral("3 / 3"));
        QTest::keyClick(v->txtPagina(), Qt::Key_Return);
        QCOMPARE(v->lngPagina(), 3);
        QTest::keyClick(v.get(), Qt::Key_PageDown);  // the next button is disabled on the last page
        QCOMPARE(v->lngPagina(), 3);
        QTest::keyClick(v.get(), Qt::Key_PageUp);
        QCOMPARE(v->lngPagina(), 2);
        // With Shift held, Page Down does not page, although page 3 is available from here.
        QTest::keyClick(v.get(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(v->lngPagina(), 2);
    }

    void panPanelAndCentring() {
        auto v = abrir(ruta(QStringLiteral("TRES.znv")));
        QWidget* p = v->picPagina();
        // Half the space left over in the background panel, never below zero, so a page wider than
        // the panel would start at its left edge. The 20 pixels from the top are 300 twips at 15
        // twips per pixel.
        const int centrado = qMax(0, qRound((v->picFondo()->width() - p->width()) / 2.0));
        QCOMPARE(p->pos(), QPoint(centrado, 20));  // 300 twips from the top on first display
        // A window manager maximizes the window after it is shown: the first
        // page stays centred on the window as the user first sees it.
        v->resize(1500, 900);
        const int alMaximizar = qMax(0, qRound((v->picFondo()->width() - p->width()) / 2.0));
        QVERIFY(alMaximizar > centrado);
        QCOMPARE(p->pos(), QPoint(alMaximizar, 20));
        v->resize(1100, 800);
        QCOMPARE(p->pos(), QPoint(centrado, 20));
        // Each command shifts the page by 100 pixels, DE to the left and AB upwards: from 20
        // pixels below the top it ends at -80.
        v->Mover(QStringLiteral("DE"));
        v->Mover(QStringLiteral("AB"));
        QCOMPARE(p->pos(), QPoint(centrado - 100, 20 - 100));
        v->Paginar(2);  // paging keeps the page where it is
        QCOMPARE(p->pos(), QPoint(centrado - 100, -80));
        // The command is accepted in lower case. It centres the page across again but puts it 1
        // pixel from the top, not at the 20 of the first display.
        v->Mover(QStringLiteral("ce"));
        QCOMPARE(p->pos(), QPoint(centrado, 1));
        // The drag runs from (50, 50) to (80, 60), a shift of 30 and 10, so the page goes from
        // (centrado, 1) to (centrado + 30, 11).
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(p, QPoint(80, 60));
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(80, 60));
        QCOMPARE(p->pos(), QPoint(centrado + 30, 11));
        // Once the user has moved the page, resizing the window leaves it there.
        v->resize(1500, 900);
        QCOMPARE(p->pos(), QPoint(centrado + 30, 11));
    }

    void aFileOfSeveralDocumentsAsksWhichOne() {
        auto v = abrir(ruta(QStringLiteral("UNA.znv")));
        const QString varios = etiquetas(3);
        // 0 and 4 lie just outside the range 1-3, "dos" is not a number, and the last answer is a
        // null string. After each of them the open fails and the window still shows UNA.
        for (const QString& respuesta : {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("dos"), QString()}) {
            sink.answerText(respuesta);
            QVERIFY(!v->booAbrirDocumento(varios, true));
            QCOMPARE(v->windowTitle(), ruta(QStringLiteral("UNA.znv")));
        }
        QCOMPARE(sink.textRequests().back().title, QStringLiteral("Abrir Documento"));
        QCOMPARE(sink.textRequests().back().prompt,
                 QStringLiteral("El archivo contiene 3 documentos.\r\nIndique el número del documento que desea "
                                "visualizar (1-3)"));
        sink.answerText(QStringLiteral("2"));
        QVERIFY(v->booAbrirDocumento(varios, true));
        // Document 2 is the one with two pages, so "1 / 2" shows that the second was opened and
        // not another. The archive path is that of the whole file, not of the chosen document.
        QCOMPARE(v->txtPagina()->text(), QStringLiteral("1 / 2"));
        QCOMPARE(v->objDocZNV()->strArchivo(), varios);
    }

    void aFileThatDoesNotLoadIsReported() {
        auto v = abrir(ruta(QStringLiteral("UNA.znv")));
        escribir(ruta(QStringLiteral("roto.znv")), "esto no es un archivo");
        QVERIFY(!v->booAbrirDocumento(ruta(QStringLiteral("roto.znv")), true));
        QCOMPARE(sink.last().text, QStringLiteral("No se pudo cargar el documento del archivo:\r\n") +
                                       ruta(QStringLiteral("roto.znv")));
        // A failed load must leave the document already open in place.
        QCOMPARE(v->objDocZNV()->strArchivo(), ruta(QStringLiteral("UNA.znv")));
    }

    void saveAsksBeforeOverwriting() {
        auto v = abrir(ruta(QStringLiteral("TRES.znv")));
        const QString destino = ruta(QStringLiteral("guardado/copia.znv"));
        escribir(destino, "anterior");
        // Answers are queued before the command because the command asks while it runs: first for
        // the file, then whether to replace it. The second round needs both answers again.
        sink.answerFile(destino);
        sink.answer(ui::Answer::No);
        v->EjecutarComando(QStringLiteral("GUARDAR"));
        QCOMPARE(sink.last().text, QStringLiteral("El archivo ya existe. ¿Desea reemplazarlo?"));
        QCOMPARE(testsupport::readAll(destino), QByteArray("anterior"));
        sink.answerFile(destino);
        sink.answer(ui::Answer::Yes);
        v->EjecutarComando(QStringLiteral("GUARDAR"));
        // After a save the window belongs to the new file: the title changes to its path while the
        // three pages stay.
        QCOMPARE(v->windowTitle(), destino);
        QCOMPARE(v->txtPagina()->text(), QStringLiteral("1 / 3"));
        // Both dialogs now start in the folder of the saved file.
        QCOMPARE(v->strCarpetaGuardar(), ruta(QStringLiteral("guardado")));
        QCOMPARE(v->strCarpetaAbrir(), ruta(QStringLiteral("guardado")));
        // Done last because the folder remembered for saving is used only while it exists; once
        // removed, the configuration folder takes its place.
        QDir(ruta(QStringLiteral("guardado"))).removeRecursively();
        QCOMPARE(v->strCarpetaGuardar(), platform::Folders::config());
    }

    void pageListAndCollatedPrinting() {
        auto v = abrir(ruta(QStringLiteral("TRES.znv")));
        // The test dialogs answer with page 2, their default, and the print range "1-3 (2)"
        // checked further down depends on being on that page.
        v->EjecutarComando(QStringLiteral("BUSCAR"));
        QCOMPARE(dialogos->tituloLista, QStringLiteral("Seleccione una página"));
        QCOMPARE(dialogos->paginasVistas, 3);
        QCOMPARE(v->lngPagina(), 2);
        const QString pdf = ruta(QStringLiteral("copia.pdf"));
        // A printer name made of PDF: and a path sends the output to that file, so no real printer
        // is needed.
        dialogos->impresoraElegida = QStringLiteral("PDF:") + pdf;
        // Two collated copies of 3 and 2 print as 3, 2, 3, 2. The order is deliberately not
        // ascending, so the last page printed is not the last page of the document.
        dialogos->paginasElegidas = {3, 2};
        dialogos->copiasElegidas = 2;
        v->EjecutarComando(QStringLiteral("IMPRIMIR"));
        QCOMPARE(dialogos->rango, QStringLiteral("1-3 (2)"));
        QVERIFY2(sink.count() == 0, qPrintable(sink.summary().join(u'\n')));
        // Each page is a job of its own: the last one is page 2 of the second copy.
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Waits up to 30 seconds, and also fails if pdftotext is not installed or cannot be
        // started.
        QVERIFY(texto.waitForFinished(30000));
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("TRES PAGINA 2")), qPrintable(salida));
        QVERIFY(v->cmdPaginacion(2)->isEnabled());  // controls given back
    }

    // A manager left with its own dialogs: the page list moves the viewer to
    // the page picked, and the print command goes through the options dialog
    // to the "PDF file" printer with the pages typed there; a cancelled
    // dialog prints nothing.
    void ownDialogsPickThePageAndPrintThroughTheOptions() {
        // Declared before the window that receives its address, so the window is destroyed first.
        // It shares the ZIP service, database and processor of the common manager, but keeps the
        // dialogs it was created with.
        clsGesDocZNV propio;
        QVERIFY(dynamic_cast<DialogosVisor*>(propio.objDialogos.get()));
        propio.setObjInterfaz(gesDoc.objInterfaz());
        propio.setObjDTB(reglas);
        propio.setStrBiblioteca(ruta(QStringLiteral("lib")));
        propio.setStrArchivoINI(ruta(QStringLiteral("visor.ini")));
        propio.setObjPI(gesDoc.objPI());
        auto v = std::make_unique<F_DOC_ZNV>();
        v->setObjGesDoc(&propio);
        QVERIFY(v->booAbrirDocumento(ruta(QStringLiteral("TRES.znv")), false));
        v->show();

        QString titulo;
        int filas = 0;
        // The action is registered before the command because the dialog is modal: EjecutarComando
        // does not return until it is closed. Results are copied to local variables inside the
        // action, as the dialog cannot be relied on afterwards.
        alAbrirse<F_LISTA_PAGINAS>([&](F_LISTA_PAGINAS* l) {
            titulo = l->windowTitle();
            filas = l->lvPaginas()->topLevelItemCount();
            l->lvPaginas()->clearSelection();
            // Rows count from 0, so row 2 is page 3. The selection is cleared first so that this
            // is the only row chosen.
            l->lvPaginas()->topLevelItem(2)->setSelected(true);
            l->cmd_Click(0);
        });
        v->EjecutarComando(QStringLiteral("BUSCAR"));
        QCOMPARE(titulo, QStringLiteral("Seleccione una página"));
        QCOMPARE(filas, 3);
        QCOMPARE(v->lngPagina(), 3);

        const QString cancelado = ruta(QStringLiteral("cancelado.pdf"));
        v->strImpresora = QStringLiteral("PDF:") + cancelado;
        // Button 1 cancels and button 0 accepts. The absence of the file afterwards shows that the
        // cancelled dialog stopped the print.
        alAbrirse<F_OPCIMP>([](F_OPCIMP* d) { d->cmd_Click(1); });
        v->EjecutarComando(QStringLiteral("IMPRIMIR"));
        QVERIFY(!QFileInfo::exists(cancelado));

        const QString pdf = ruta(QStringLiteral("opciones.pdf"));
        v->strImpresora = QStringLiteral("PDF:") + pdf;
        QString rango, impresora;
        alAbrirse<F_OPCIMP>([&](F_OPCIMP* d) {
            rango = QStringLiteral("%1-%2 (%3)").arg(d->lngPaginaMin).arg(d->lngPaginaMax).arg(d->lngPaginaActual);
            impresora = d->cboImpresoras()->currentText();
            // Option 2 makes the dialog use the typed range; the "2,1" is in descending order so
            // that the test can see whether the order is respected.
            d->optOpciones(2)->setChecked(true);
            d->txtRango()->setText(QStringLiteral("2,1"));
            d->cmd_Click(0);
        });
        // The "PDF file" printer asks its file for this print, and tells where it went.
        sink.answerFile(pdf);
        // Earlier requests stay recorded, so the counts are taken just before printing and must
        // each grow by exactly one.
        const size_t pedidos = sink.fileRequests().size(), avisos = sink.outputs().size();
        v->EjecutarComando(QStringLiteral("IMPRIMIR"));
        QVERIFY2(sink.count() == 0, qPrintable(sink.summary().join(u'\n')));
        QCOMPARE(rango, QStringLiteral("1-3 (3)"));
        QCOMPARE(impresora, QStringLiteral("Archivo PDF"));
        QCOMPARE(sink.fileRequests().size(), pedidos + 1);
        QCOMPARE(sink.outputs().size(), avisos + 1);
        QCOMPARE(sink.outputs().back().paths, QStringList{pdf});
        // The pages go into the PDF file as one job, in the order asked: 2, then 1.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(texto.waitForFinished(30000));
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        const qsizetype dos = salida.indexOf(QStringLiteral("TRES PAGINA 2"));
        const qsizetype uno = salida.indexOf(QStringLiteral("TRES PAGINA 1"));
        // indexOf gives -1 for a missing text, so requiring uno to be greater than a dos of at
        // least 0 proves both that page 1 is there and that it follows page 2.
        QVERIFY2(dos >= 0 && uno > dos, qPrintable(salida));
        QCOMPARE(v->lngPagina(), 3);  // printing leaves the page shown
    }

    void previewWaitsForTheWindowAndFallsBackOnTheBlankDocument() {
        QString titulo;
        // The preview does not return until its window closes, so the check has to be queued
        // first; it then runs inside that wait. It reads the title while the window exists and
        // sends SALIR, which lets the preview return.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<F_DOC_ZNV*>(w); v && v->booActivo()) {
                    titulo = v->windowTitle();
                    v->EjecutarComando(QStringLiteral("SALIR"));
                }
        });
        // The first file does not exist, so its failure is reported and the second, the blank
        // document, is shown instead, as the title proves.
        gesDoc.PrevisualizarDocumento(ruta(QStringLiteral("no-existe.znv")), ruta(QStringLiteral("UNA.znv")));
        QCOMPARE(titulo, ruta(QStringLiteral("UNA.znv")));
        // Takes everything after the first | of the summary entry, leaving just the message text
        // to compare.
        QCOMPARE(sink.summary().first().section(u'|', 1),
                 QStringLiteral("No se pudo cargar el documento del archivo:\r\n") + ruta(QStringLiteral("no-existe.znv")));
    }

    // The open and save choosers name the documents' kind in the window's language.
    void choosersSpeakTheWindowsLanguage() {
        struct Caso {
            QString idioma, abrir, guardar;
        };
        const Caso casos[] = {
            {QStringLiteral("C"), QStringLiteral("Impresos (*.znv);;Todos los archivos (*)"),
             QStringLiteral("Archivos de impresos (*.znv);;Todos los archivos (*)")},
            {QStringLiteral("E"), QStringLiteral("Inprimakiak (*.znv);;Artxibo Guztiak (*)"),
             QStringLiteral("Inprimaki-fitxategiak (*.znv);;Artxibo Guztiak (*)")},
        };
        for (const Caso& c : casos) {
            gesDoc.setObjPI(procesador(c.idioma));
            // The window is opened after the processor is replaced, so that its texts come from
            // the language under test.
            auto v = abrir(ruta(QStringLiteral("TRES.znv")));
            QVERIFY(v);
            // Cleared after opening so that the two choosers are requests 0 and 1. Neither answer
            // holds a path, so the loop reads only the filters offered and leaves the document
            // alone.
            sink.clear();
            sink.answerFile(QString());
            sink.answerFile(QString());
            v->EjecutarComando(QStringLiteral("ABRIR"));
            v->EjecutarComando(QStringLiteral("GUARDAR"));
            QCOMPARE(int(sink.fileRequests().size()), 2);
            QCOMPARE(sink.fileRequests()[0].filter, c.abrir);
            QCOMPARE(sink.fileRequests()[1].filter, c.guardar);
        }
        // The manager is shared, so the language goes back to C for the tests that follow.
        gesDoc.setObjPI(procesador(QStringLiteral("C")));
    }

    void screenshotsInBothLanguages() {
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            gesDoc.setObjPI(procesador(idioma));
            auto v = abrir(ruta(QStringLiteral("TRES.znv")));
            QVERIFY(v);
            QCOMPARE(sink.count(), 0);
            v->Paginar(2);
            // The language is part of the file name, so the second picture does not overwrite the
            // first.
            const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/F_DOC_ZNV_") + idioma +
                                QStringLiteral(".png");
            QVERIFY(v->grab().save(png));
            // The button is looked up by object name because its text is the very thing that
            // changes between languages.
            const auto* guardar = v->findChild<QPushButton*>(QStringLiteral("cmd_0"));
            QCOMPARE(guardar->text(), idioma == u"C" ? QStringLiteral("Guardar") : QStringLiteral("Gorde"));
            QCOMPARE(v->cmdPaginacion(2)->toolTip(),
                     idioma == u"C" ? QStringLiteral("Página siguiente") : QStringLiteral("Hurrengo orria"));
        }
        gesDoc.setObjPI(procesador(QStringLiteral("C")));
    }
};

// Creates the QApplication the windows need and runs the private slots in the order they are
// declared, with initTestCase first and cleanupTestCase last. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(Visor)
#include "tst_visor.moc"
