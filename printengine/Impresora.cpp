#include "Impresora.h"

#include "platform/Folders.h"
#include "printfile/Impresoras.h"
#include "ui/Idioma.h"

#include <QPrinterInfo>

namespace printengine {

namespace {
FabricaImpresora& fabricaActual() {
    static FabricaImpresora f;
    return f;
}
}  // namespace

std::unique_ptr<QPrinter> impresoraPredeterminada(const QString& strDocumento) {
    if (fabricaActual()) return fabricaActual()();
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const QString nombre = Impresoras::strPedirFicheroPDF(strDocumento, ui::idioma());
        if (nombre.isEmpty()) return nullptr;
        // A listing keeps the printer's usual margins on paper.
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(platform::nativePath(nombre.mid(Impresoras::kPrefijoPDF.size())));
    }
    return p;
}

FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica) {
    FabricaImpresora previa = std::move(fabricaActual());
    fabricaActual() = std::move(fabrica);
    return previa;
}

void AvisarSalida(const QPrinter& p_Impresora) {
    if (p_Impresora.outputFormat() != QPrinter::PdfFormat || p_Impresora.outputFileName().isEmpty()) return;
    Impresoras::AvisarSalida(Impresoras::kPrefijoPDF + p_Impresora.outputFileName(), ui::idioma());
}

}  // namespace printengine
