#include "Impresora.h"

#include "platform/Folders.h"
#include "ui/EscritorPDF.h"
#include "ui/FicheroPDF.h"
#include "ui/Idioma.h"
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

#include <utility>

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
    const QString carpeta = carpetaPdf_;
    if (carpeta.isEmpty()) {
        QPrinterInfo defecto = QPrinterInfo::defaultPrinter();
        if (!defecto.isNull()) {
            auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
            impresora->setPrinterName(defecto.printerName());
            printer_ = std::move(impresora);
        } else {
            // No printer: the "PDF file" printer, its file asked for this document.
            const QString ruta = ui::strPedirFicheroPDF(QString(), ui::idioma());
            if (ruta.isEmpty()) {
                cancelado_ = true;
                return;
            }
            printer_ = std::make_unique<ui::EscritorPDF>(platform::nativePath(ruta));
            pedido_ = ruta;
        }
    } else {
        // A new file of its own for every document, created exclusively.
        QTemporaryFile fichero(QDir(carpeta).filePath(QStringLiteral("GFIC_XXXXXX.pdf")));
        fichero.setAutoRemove(false);
        if (!fichero.open()) errorImpresora();
        QString ruta = fichero.fileName();
        fichero.close();
        printer_ = std::make_unique<ui::EscritorPDF>(ruta);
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
    if (!painter_ && !cancelado_) Abrir();
    if (cancelado_) return;
    QFont f(fuente);
    f.setPointSizeF(puntos);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f = ui::fuente(f);
    painter_->setFont(f);
    QFontMetricsF m(f, printer_.get());
    const double alto = m.lineSpacing();
    const double pagina = printer_->pageLayout().paintRectPixels(printer_->logicalDpiX()).height();
    if (y_ > 0 && y_ + alto > pagina) {
        if (!printer_->newPage()) errorImpresora();
        y_ = 0;
    }
    painter_->drawText(QPointF(0, y_ + m.ascent()), texto);
    y_ += alto;
}

void ImpresoraQt::FinalizarDocumento() {
    cancelado_ = false;
    if (!painter_) return;
    bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    const QString pedido = std::exchange(pedido_, QString());
    if (!ok) errorImpresora();
    if (!pedido.isEmpty()) ui::AvisarFicheroPDF(pedido, ui::idioma());
}

}  // namespace records
