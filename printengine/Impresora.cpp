/*
 * Picks the device a print goes to and reports where a PDF print ended up. The chooser first asks
 * the installed maker; without one it tries the system's default printer, and failing that a PDF
 * file named by the user. The maker sits in one static slot that the chooser reads and the setter
 * replaces, so a change affects every later print in the process.
 */
#include "Impresora.h"

#include "platform/Folders.h"
#include "printfile/Impresoras.h"
#include "ui/EscritorPDF.h"
#include "ui/Idioma.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

namespace printengine {

namespace {
FabricaImpresora& fabricaActual() {
    static FabricaImpresora f;
    return f;
}
}  // namespace

std::unique_ptr<QPagedPaintDevice> impresoraPredeterminada(const QString& strDocumento) {
    if (fabricaActual()) return fabricaActual()();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const QString nombre = Impresoras::strPedirFicheroPDF(strDocumento, ui::idioma());
        // An empty name means the user cancelled, and the null device tells the caller not to
        // print.
        if (nombre.isEmpty()) return nullptr;
        auto p = Impresoras::impresoraPorNombre(nombre);
        // A listing keeps a PDF printer's usual margins on paper (10 points).
        if (p)
            p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Point));
        return p;
    }
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica) {
    // Moving the old maker out leaves the slot in an unspecified state until the next line fills
    // it.
    FabricaImpresora previa = std::move(fabricaActual());
    fabricaActual() = std::move(fabrica);
    return previa;
}

void AvisarSalida(const QPaintDevice& p_Impresora) {
    const QString fichero = Impresoras::strFicheroPDF(p_Impresora);
    if (fichero.isEmpty()) return;
    Impresoras::AvisarSalida(Impresoras::kPrefijoPDF + fichero, ui::idioma());
}

}  // namespace printengine
