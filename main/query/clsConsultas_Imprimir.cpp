// The printed listing of a query screen's result list, on the default
// printer as a fixed-pitch text device:
//
//   (empty)
//   ¯¯¯¯¯¯¯¯ (w)                                  w = line width, less 2 below high quality
//   <model title, cut>               Fecha  dd/mm/yyyy
//   <listing title centred, cut>     Hora  HH:MM:SS
//                               Página  n/N
//   ________ (w)
//   (empty)
//    <title> <title> ...                          each title justified to ANCHURA_IMP
//   ¯¯¯¯¯¯¯¯ (w)
//    <cell> <cell> ...                            intLineasPagina rows per page
//   ...
//   (empty)                                       footer after the last row
//   ¯¯¯¯¯¯¯¯ (line width)
//   <strTituloNumRegs> <count>
//   (empty)
//   Total <description>: <value>                  one line per total
//   ________ (line width)
//
// Line width: 152 characters landscape at 9 points, 170 landscape at 8,
// 70 portrait. A line wider than the page is drawn narrower, never cut. An
// amount wider than its column is printed whole rather than cut.
#include "clsConsultas.h"

#include "FCC.h"
#include "Impresora.h"
#include "ZNG_STR.h"
#include "jet/Dialect.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTreeWidget>
#include <cmath>

namespace query {

namespace {

// Draws the loaded list line by line with a QPainter, padding cells with spaces to form columns.
// booImprimirListView owns the job state, an Impresion, and hands it to the helpers in a fixed
// order: InicializarImpresora sets the font and measures the page, intTotalHojas derives rows per
// page and page count from that, and then come headers, rows and footer. All text goes through
// Impresion::linea, which moves the vertical position. Cells are taken from the list as displayed,
// while totals and record count are those the last load left in the class.
const QChar kMacron(0x00AF);  // character 175 of the legacy code page

// D means right and C centred, in either case and with spaces ignored; anything else, including
// blank, means left.
qint16 alineacion(const QString& p_strAlineacion) {
    const QString a = ZNG_STR::Trim(p_strAlineacion).toUpper();
    if (a == u"D") return ZNG_STR::ALINEACION_DERECHA;
    if (a == u"C") return ZNG_STR::ALINEACION_CENTRADA;
    return ZNG_STR::ALINEACION_IZQUIERDA;
}

}  // namespace

// State of one print job, living on the stack of booImprimirListView. Heights and y are in device
// units, widths in characters.
struct clsConsultas::Impresion {
    // Declared before the painter so that it is destroyed after it: a QPainter must not outlive
    // the device it paints on.
    std::unique_ptr<QPagedPaintDevice> printer;
    QPainter painter;
    QFont fuente;
    qreal altoLinea = 0;
    // Horizontal factor, at most 1, that squeezes a too wide line onto the page.
    qreal escala = 1;
    qreal y = 0;
    qreal altoPagina = 0;
    qint32 intAnchoLinea = 70;
    qint32 anchoCabecera = 70;
    qint32 lineasPagina = 0;
    qint32 paginas = 0;
    QString fecha, hora;
    // Becomes true once the painter has begun. Drawing and page counting raise error 482 without
    // it.
    bool abierto = false;

    // Prints one line and moves y down by its height. If the line would cross the bottom edge it
    // starts a new page first, which gets no headers and does not change the page number; a long
    // footer can run on this way. The y > 0 test keeps a line taller than the page from ejecting
    // an empty one.
    void linea(const QString& texto) {
        if (!abierto) throw vb::Error(482, QStringLiteral("Error de impresora"));
        if (y + altoLinea > altoPagina && y > 0) nuevaPagina();
        const QFontMetricsF fm(painter.font(), painter.device());
        painter.save();
        // Only x is scaled, so lines get narrower while their spacing stays the same. save and
        // restore keep the factor from building up from line to line.
        painter.scale(escala, 1);
        // drawText expects the baseline, so the ascent is added to make y the top edge of the
        // line.
        painter.drawText(QPointF(0, y + fm.ascent()), texto);
        painter.restore();
        y += altoLinea;
    }
    void nuevaPagina() {
        if (!printer->newPage()) throw vb::Error(482, QStringLiteral("Error de impresora"));
        y = 0;
    }
};

// Opens the default printer and measures the page. Without a printer, or when painting cannot
// begin, abierto stays false and the caller gives up.
void clsConsultas::InicializarImpresora(Impresion& p) {
    vb::Trap t(QStringLiteral("InicializarImpresora"));
    t.step([&] {
        p.printer = printengine::impresoraPredeterminada(strTituloImpreso);
        if (!p.printer) return;  // the user cancelled the file of the "PDF file" printer
        // The orientation has to be set before the painter begins, because the viewport read below
        // must be that of the turned page.
        p.printer->setPageOrientation(booApaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
        printengine::Impresoras::PonerNombreDocumento(*p.printer, strTituloImpreso);
        p.fuente = QFont(QStringLiteral("Courier New"), booLetraGrande ? 9 : 8);
        p.fuente.setStyleHint(QFont::TypeWriter);
        p.fuente.setFixedPitch(true);
        p.fuente = ui::fuente(p.fuente);
        if (!p.painter.begin(p.printer.get())) throw vb::Error(482, QStringLiteral("Error de impresora"));
        p.abierto = true;
        p.painter.setFont(p.fuente);
        const QFontMetricsF fm(p.fuente, p.printer.get());
        p.altoLinea = fm.height();
        p.altoPagina = p.painter.viewport().height();
        // In a fixed-pitch font a row of W is as wide as any text of that length. If it needs
        // 10000 units and the page offers 8000, escala becomes 0.8.
        const qreal ancho = fm.horizontalAdvance(QString(p.intAnchoLinea, u'W'));
        const qreal disponible = p.painter.viewport().width();
        p.escala = ancho > disponible ? disponible / ancho : 1;
        // Below high quality the header lines are two characters narrower.
        p.anchoCabecera = p.printer->logicalDpiX() >= 600 ? p.intAnchoLinea : p.intAnchoLinea - 2;
    });
}

// Fixes date and time once, so that all pages carry the same stamp, and then calculates rows per
// page and number of pages. It needs the font and page height from InicializarImpresora.
void clsConsultas::intTotalHojas(Impresion& p, QTreeWidget* p_objList) {
    vb::Trap t(QStringLiteral("intTotalHojas"));
    const QDateTime ahora = QDateTime::currentDateTime();
    p.fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    p.hora = ahora.toString(QStringLiteral("HH:mm:ss"));
    t.step([&] {
        if (!p.abierto) throw vb::Error(482, QStringLiteral("Error de impresora"));
        const QFontMetricsF fm(p.fuente, p.printer.get());
        // The page height is counted in text lines and 22 of them are held back from the rows: a
        // page of 66 lines leaves 44 rows.
        p.lineasPagina = qint32(std::lround(p.altoPagina / fm.boundingRect(QStringLiteral("W")).height())) - 22;
        intLineasPagina_ = p.lineasPagina;
        // Checked before the division below, which a zero would break.
        if (p.lineasPagina <= 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("La página es demasiado pequeña"));
        const qint32 filas = p_objList->topLevelItemCount();
        // Division rounded up: with 44 rows per page, 100 rows give (100 + 43) / 44 = 3 pages, and
        // 88 give exactly 2.
        p.paginas = (filas + p.lineasPagina - 1) / p.lineasPagina;
    });
}

// Prints the page heading and the column titles as two steps. The titles use the same widths,
// alignments and separating spaces as the rows in booImprimirListView, so a change to one must be
// made in the other.
void clsConsultas::ImprimirCabecerasPagina(Impresion& p, qint32 p_intPagina) {
    vb::Trap t(QStringLiteral("Imprimir Cabeceras de Página"));
    const bool cas = strIdioma == u"C";
    const qint32 w = p.anchoCabecera;
    t.step([&] {
        const QString lFecha = cas ? QStringLiteral("Fecha") : QStringLiteral("Data");
        const QString lHora = cas ? QStringLiteral("Hora") : QStringLiteral("Ordua");
        const QString lPagina = cas ? QStringLiteral("Página") : QStringLiteral("Orrialdea");
        p.linea(QString());
        p.linea(QString(w, kMacron));
        // The title takes what the label leaves, so that the three labels end 15 characters before
        // the right edge. With w = 70, Fecha follows 50 characters of title and Hora 51, and both
        // end at 55, as does Página.
        p.linea(ZNG_STR::strJustificarTexto(strTituloModelo, ZNG_STR::ALINEACION_IZQUIERDA, w - (lFecha.size() + 15)) +
                lFecha + QStringLiteral("  ") + p.fecha);
        p.linea(ZNG_STR::strJustificarTexto(strTituloImpreso, ZNG_STR::ALINEACION_CENTRADA, w - (lHora.size() + 15)) +
                lHora + QStringLiteral("  ") + p.hora);
        p.linea(ZNG_STR::strJustificarTexto(lPagina, ZNG_STR::ALINEACION_DERECHA, w - 15) + QStringLiteral("  ") +
                QString::number(p_intPagina) + u'/' + QString::number(p.paginas));
        p.linea(QString(w, u'_'));
        p.linea(QString());
    });
    t.step([&] {
        QString titulos = QStringLiteral(" ");
        for (int c = 1; c <= colCamposSalida->Count(); ++c) {
            // Goes by list position, not by definition order. Positions without a column give -1
            // and are passed over, since the loop runs to the number of definitions and hidden
            // ones have no position.
            const qint32 i = intIdxColSalida(c);
            if (i < 1) continue;
            const vb::CollectionRef def = colCamposSalida->Sub(i);
            const qint32 ancho = qint32(jet::jetVal(def->Text(10)));
            if (ancho == 0) continue;
            QString titulo = cas ? def->Text(3) : def->Text(5);
            // A blank title falls back to the other title column of the same language.
            if (ZNG_STR::Trim(titulo).isEmpty()) titulo = cas ? def->Text(2) : def->Text(4);
            titulos += ZNG_STR::strJustificarTexto(titulo, alineacion(def->Text(6)), ancho) + u' ';
        }
        p.linea(titulos);
        p.linea(QString(w, kMacron));
    });
}

// Prints the record count and the totals after the last row. The totals are collected before
// anything is drawn, because their common width has to be known first.
void clsConsultas::ImprimirPiePagina(Impresion& p) {
    vb::Trap t(QStringLiteral("Imprimir Pie Pagina"));
    // The column totals, then the screen's additional totals.
    struct Total {
        QString descripcion, valor;
    };
    std::vector<Total> totales;
    t.step([&] {
        auto agregar = [&](const vb::CollectionRef& e) {
            // Only an entry marked NUM prints its raw value. Column totals carry no TIPO, so they
            // print as amounts with two decimals.
            const bool num = e->Contains(QStringLiteral("TIPO")) && e->Text(QStringLiteral("TIPO")) == u"NUM";
            const vb::Variant& v = e->Item(QStringLiteral("VALOR"));
            totales.push_back({e->Text(QStringLiteral("DESCRIPCION")),
                               num ? v.toStr() : FCC::strMEM_PAN_Currency(v.toCurrency(), true, 2, true)});
        };
        for (int i = 1; i <= colTotales_->Count(); ++i) agregar(colTotales_->Sub(i));
        for (int i = 1; i <= colTotalesAdicionales_->Count(); ++i) agregar(colTotalesAdicionales_->Sub(i));
    });
    t.step([&] {
        p.linea(QString());
        p.linea(QString(p.intAnchoLinea, kMacron));
        p.linea(strTituloNumRegs + u' ' + QString::number(lngNumRegistros_));
        p.linea(QString());
    });
    t.step([&] {
        qsizetype d = 0, v = 0;
        for (const auto& x : totales) {
            // The longest description and value set the widths for all lines, so that colons and
            // right edges line up: with IVA and Importe, d is 7 and IVA is padded by four spaces.
            d = std::max(d, x.descripcion.size());
            v = std::max(v, x.valor.size());
        }
        for (const auto& x : totales) {
            const QString valor = ZNG_STR::strJustificarTexto(x.valor, ZNG_STR::ALINEACION_DERECHA, qint32(v));
            if (strIdioma == u"C")
                p.linea(QStringLiteral("Total ") +
                        ZNG_STR::strJustificarTexto(x.descripcion, ZNG_STR::ALINEACION_IZQUIERDA, qint32(d)) +
                        QStringLiteral(": ") + valor);
            else
                p.linea(ZNG_STR::strJustificarTexto(x.descripcion + QStringLiteral(" guztira"),
                                                    ZNG_STR::ALINEACION_IZQUIERDA, qint32(d) + 8) +
                        QStringLiteral(": ") + valor);
        }
    });
}

// Returns true only if no step of its own failed and the output is complete. The list must have
// been loaded by booCargarListView, which also decides whether the columns fit.
bool clsConsultas::booImprimirListView(QWidget* p_Form, QTreeWidget* p_objListView) {
    vb::Trap t(QStringLiteral("booImprimirListView"));
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, including the early returns below.
    struct Restaurar {
        bool gui;
        ~Restaurar() {
            if (gui) QApplication::restoreOverrideCursor();
        }
    } restaurar{gui};
    // Stops before a printer is opened. The box is a notice: either button leads to the same
    // return.
    if (booAnchoImpresionExcedido_) {
        ui::msgBox(QStringLiteral("Se ha sobrepasado el máximo de anchura de impresión. ") +
                       QStringLiteral("Debe redefinir el ancho de las columnas de salida impresa."),
                   ui::Icon::Warning, ui::Buttons::OkCancel, p_Form ? p_Form->windowTitle() : QString());
        return false;
    }
    Impresion p;
    // Must be set before InicializarImpresora, which derives the scale and the heading width from
    // it.
    p.intAnchoLinea = !booApaisado ? 70 : booLetraGrande ? 152 : 170;
    InicializarImpresora(p);
    if (!p.abierto || !p_objListView) return false;
    intTotalHojas(p, p_objListView);
    qint32 pagina = 1;
    // The first heading is printed outside the loop, so a list without rows still gets its heading
    // and footer.
    ImprimirCabecerasPagina(p, pagina);
    qint32 enPagina = 1;
    for (int r = 0; r < p_objListView->topLevelItemCount(); ++r) {
        t.step([&] {
            // Tested before a row and not after it, so a page that is exactly full does not open
            // another one unless more rows follow. With 44 rows per page, row 45 starts page 2.
            if (enPagina > p.lineasPagina) {
                p.nuevaPagina();
                ++pagina;
                ImprimirCabecerasPagina(p, pagina);
                enPagina = 1;
            }
        });
        t.step([&] {
            const QTreeWidgetItem* it = p_objListView->topLevelItem(r);
            QString linea = QStringLiteral(" ");
            for (int c = 0; c < p_objListView->columnCount(); ++c) {
                const qint32 i = intIdxColSalida(c + 1);
                // Here a list column without a definition is an error: the row is not printed and
                // the function ends up returning false, whereas the headings just skip such a
                // position.
                if (i < 1) throw vb::Error(vb::errSubscript);
                const vb::CollectionRef def = colCamposSalida->Sub(i);
                const qint32 ancho = qint32(jet::jetVal(def->Text(10)));
                if (ancho == 0) continue;
                const QString tipo = ZNG_STR::Trim(def->Text(8)).toUpper();
                // Amounts are right-aligned whatever their definition says. CUR4 gets this
                // treatment in the first column only; elsewhere it follows its own alignment and
                // width.
                const bool importe = tipo == u"IMP" || (c == 0 && tipo == u"CUR4");
                const QString celda = ZNG_STR::Trim(it->text(c));
                // An amount that does not fit pushes the rest of its row to the right: 12
                // characters in a column of 10 move the following cells by 2.
                if (importe)
                    linea += (celda.size() > ancho ? celda
                                                   : ZNG_STR::strJustificarTexto(celda, ZNG_STR::ALINEACION_DERECHA, ancho)) +
                             u' ';
                else
                    linea += ZNG_STR::strJustificarTexto(celda, alineacion(def->Text(6)), ancho) + u' ';
            }
            p.linea(linea);
        });
        ++enPagina;
    }
    ImprimirPiePagina(p);
    t.step([&] {
        p.linea(QString(p.intAnchoLinea, u'_'));
        // Ending the painter finishes the document, so a failure here counts as a failed print.
        if (!p.painter.end()) throw vb::Error(482, QStringLiteral("Error de impresora"));
    });
    // Covers the case where the step above threw before reaching end(); the output must be
    // finished before it is checked for completeness.
    if (p.painter.isActive()) p.painter.end();
    // A PDF file that missed a write is no listing: it goes, and a box says why.
    const bool completa = printengine::Impresoras::booImpresionCompleta(*p.printer);
    if (t.ok() && completa) printengine::AvisarSalida(*p.printer);
    return t.ok() && completa;
}

}  // namespace query
