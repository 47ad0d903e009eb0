#include "Impresora.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "ui/EscritorPDF.h"
#include "ui/FicheroPDF.h"
#include "ui/Fuentes.h"
#include "ui/Idioma.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <utility>

namespace records {

namespace {
[[noreturn]] void errorImpresora() { throw vb::Error(482, QStringLiteral("Error de impresora")); }
// The PDF file could not be made or written (a full disk, a folder that
// cannot be written): the error names the file and the cause.
[[noreturn]] void errorFicheroPDF(const ui::EscritorPDF& p_Escritor, int p_intErrno = 0) {
    const platform::Causa causa = p_Escritor.causaFallo(p_intErrno);
    throw vb::Error(platform::lngNumeroError(causa), platform::strCausa(causa, p_Escritor.ruta()));
}
// A PDF writer into a file of its own, so that a refused write is known.
std::unique_ptr<ui::EscritorPDF> escritorPDF(const QString& p_strRuta) {
    auto escritor = std::make_unique<ui::EscritorPDF>(p_strRuta, ui::EscritorPDF::FicheroPropio{});
    const int sistema = errno;
    if (!escritor->booFicheroAbierto()) errorFicheroPDF(*escritor, sistema);
    return escritor;
}
// A new name of its own in the folder for the next document, made there
// exclusively as an empty file: no other run printing into the same folder
// can take it. The document replaces it when whole.
QString strReservarNombre(const QString& p_strCarpeta) {
    QByteArray plantilla = QFile::encodeName(QDir(p_strCarpeta).filePath(QStringLiteral("GFIC_XXXXXX.pdf")));
    const int fd = ::mkstemps(plantilla.data(), 4);
    if (fd < 0) {
        const platform::Causa causa = platform::causaDeEscritura(QFile::decodeName(plantilla), errno);
        throw vb::Error(platform::lngNumeroError(causa), platform::strCausa(causa, p_strCarpeta));
    }
    ::close(fd);
    return QFile::decodeName(plantilla);
}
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
            printer_ = escritorPDF(platform::nativePath(ruta));
            pedido_ = ruta;
        }
    } else {
        // A new file of its own for every document; its reserved name goes
        // again when the document cannot be written.
        const QString ruta = strReservarNombre(carpeta);
        try {
            printer_ = escritorPDF(ruta);
        } catch (const vb::Error&) {
            QFile::remove(ruta);
            throw;
        }
        documentos_ << ruta;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        if (!carpeta.isEmpty()) QFile::remove(documentos_.takeLast());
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
        // The pages before went into a PDF file that stopped taking them:
        // the document ends there, its cut file removed, and says why.
        const auto* e = dynamic_cast<const ui::EscritorPDF*>(printer_.get());
        if (e && !e->booSinFallos()) FinalizarDocumento();
        if (!printer_->newPage()) {
            if (e && !e->booSinFallos()) FinalizarDocumento();
            errorImpresora();
        }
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
    // The PDF file is whole only when every page reached it: a cut one
    // never takes its name, and the empty file reserved for it goes.
    std::unique_ptr<QPagedPaintDevice> impresora = std::move(printer_);
    const QString pedido = std::exchange(pedido_, QString());
    if (auto* e = dynamic_cast<ui::EscritorPDF*>(impresora.get()); e && !e->booCerrar()) {
        if (documentos_.removeAll(e->ruta()) > 0) QFile::remove(e->ruta());
        errorFicheroPDF(*e);
    }
    impresora.reset();
    if (!ok) errorImpresora();
    if (!pedido.isEmpty()) ui::AvisarFicheroPDF(pedido, ui::idioma());
}

}  // namespace records
