#include "ZNG_IMP.h"

#include "Impresora.h"
#include "vb/Error.h"
#include "ui/Fuentes.h"

#include <QFontInfo>
#include <QPainter>

namespace screens::ZNG_IMP {

Impresora::Impresora() = default;
Impresora::~Impresora() {
    try {
        EndDoc();
    } catch (...) {
    }
}

void Impresora::empezar() {
    printer_ = printengine::impresoraPredeterminada();
    printer_->setPageOrientation(orientacion_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!documento_.isEmpty()) printer_->setDocName(documento_);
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
    if (!painter_) empezar();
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
    if (y_ > 0 && y_ + fm.height() > painter_->viewport().height()) {
        printer_->newPage();
        y_ = 0;
    }
    painter_->drawText(0, y_ + fm.ascent(), p_strTexto);
    y_ += fm.height();
}

void Impresora::EndDoc() {
    if (painter_) painter_->end();
    painter_.reset();
    printer_.reset();
    y_ = 0;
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
