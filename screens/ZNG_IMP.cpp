/*
 * Prints text lines one below the other through a QPainter. The first line of a job makes
 * empezar() open the printer with the orientation and document name held at that moment, so both
 * must be set before printing starts. y_ holds the top of the next line, and EndDoc() closes the
 * job and clears the state for the next one.
 */
#include "ZNG_IMP.h"

#include "Impresora.h"
#include "printfile/Impresoras.h"
#include "vb/Error.h"
#include "ui/Fuentes.h"

#include <QFontInfo>
#include <QPainter>

namespace screens::ZNG_IMP {

Impresora::Impresora() = default;
// A job still open at the end is sent, without telling anyone.
Impresora::~Impresora() {
    if (painter_) painter_->end();
}

void Impresora::empezar() {
    printer_ = printengine::impresoraPredeterminada(documento_);
    if (!printer_) {
        cancelado_ = true;
        return;
    }
    printer_->setPageOrientation(orientacion_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!documento_.isEmpty()) printengine::Impresoras::PonerNombreDocumento(*printer_, documento_);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        throw vb::Error(482, QStringLiteral("Error de impresora"));
    }
    painter_->setBackgroundMode(Qt::TransparentMode);
    y_ = 0;
}

void Impresora::linea(bool p_booNegrita, const QString& p_strTexto, qint32 p_lngTamano) {
    if (!painter_ && !cancelado_) empezar();
    if (cancelado_) return;
    const int puntos = p_lngTamano > 0 ? p_lngTamano : 10;
    QFont f(QStringLiteral("Courier new"), puntos);
    f.setBold(p_booNegrita);
    if (!QFontInfo(f).family().trimmed().toUpper().startsWith(u"COURIER NEW")) {
        f = QFont(QStringLiteral("Courier"), puntos);
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setBold(p_booNegrita);
    }
    f = ui::fuente(f);
    painter_->setFont(f);
    fuente_ = QFontInfo(f).family();
    const QFontMetrics fm(painter_->font(), painter_->device());
    // A line must fit whole: with a page height of 1000 and a line height of 30, y_ 970 still
    // prints and y_ 971 opens a new page. At y_ 0 no page is added, so a line taller than the page
    // leaves no blank page before it.
    if (y_ > 0 && y_ + fm.height() > painter_->viewport().height()) {
        printer_->newPage();
        y_ = 0;
    }
    painter_->drawText(0, y_ + fm.ascent(), p_strTexto);
    y_ += fm.height();
}

void Impresora::EndDoc() {
    // The painter ends first so that the output is finished before it is checked. After a
    // cancelled job painter_ is null, so nothing is announced.
    const bool terminado = painter_ && painter_->end();
    painter_.reset();
    // A PDF file that missed a write is no document: it goes, and a box says why.
    const bool completa = !printer_ || printengine::Impresoras::booImpresionCompleta(*printer_);
    if (terminado && completa) printengine::AvisarSalida(*printer_);
    printer_.reset();
    y_ = 0;
    cancelado_ = false;
}

Impresora& Printer() {
    static Impresora p;
    return p;
}

void ImprimirCadena(bool booNegrita, const QString& texto, qint32 lngTamano) {
    try {
        Printer().linea(booNegrita, texto, lngTamano);
    } catch (...) {
    }
}

}  // namespace screens::ZNG_IMP
