#include "Impresora.h"

#include "platform/Folders.h"

#include <QPrinterInfo>

namespace printengine {

namespace {
FabricaImpresora& fabricaActual() {
    static FabricaImpresora f;
    return f;
}
}  // namespace

std::unique_ptr<QPrinter> impresoraPredeterminada() {
    if (fabricaActual()) return fabricaActual()();
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(platform::Folders::temp() + QStringLiteral("/Listado.pdf"));
    }
    return p;
}

FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica) {
    FabricaImpresora previa = std::move(fabricaActual());
    fabricaActual() = std::move(fabrica);
    return previa;
}

}  // namespace printengine
