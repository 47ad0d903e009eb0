#include "Impresora.h"

#include "vb/Error.h"
#include "ui/Fuentes.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace records {

namespace {
[[noreturn]] void errorImpresora() { throw vb::Error(482, QStringLiteral("Error de impresora")); }
}  // namespace

Impresora::~Impresora() = default;

ImpresoraQt::ImpresoraQt(QString carpetaPdf) : carpetaPdf_(std::move(carpetaPdf)) {}

ImpresoraQt::~ImpresoraQt() {
    try {
        FinalizarDocumento();
    } catch (...) {
    }
}

void ImpresoraQt::Abrir() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) errorImpresora();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QString carpeta = carpetaPdf_;
    if (carpeta.isEmpty()) {
        QPrinterInfo defecto = QPrinterInfo::defaultPrinter();
        if (!defecto.isNull())
            printer_->setPrinterName(defecto.printerName());
        else
            carpeta = QDir::tempPath();
    }
    if (!carpeta.isEmpty()) {
        // A new file of its own for every document, created exclusively.
        QTemporaryFile fichero(QDir(carpeta).filePath(QStringLiteral("GFIC_XXXXXX.pdf")));
        fichero.setAutoRemove(false);
        if (!fichero.open()) errorImpresora();
        QString ruta = fichero.fileName();
        fichero.close();
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(ruta);
        documentos_ << ruta;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        errorImpresora();
    }
    y_ = 0;
}

void ImpresoraQt::ImprimirLinea(const QString& texto, const QString& fuente, double puntos) {
    if (!painter_) Abrir();
    QFont f(fuente);
    f.setPointSizeF(puntos);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f = ui::fuente(f);
    painter_->setFont(f);
    QFontMetricsF m(f, printer_.get());
    const double alto = m.lineSpacing();
    const double pagina = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    if (y_ > 0 && y_ + alto > pagina) {
        if (!printer_->newPage()) errorImpresora();
        y_ = 0;
    }
    painter_->drawText(QPointF(0, y_ + m.ascent()), texto);
    y_ += alto;
}

void ImpresoraQt::FinalizarDocumento() {
    if (!painter_) return;
    bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    if (!ok) errorImpresora();
}

}  // namespace records
