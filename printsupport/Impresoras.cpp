#include "Impresoras.h"

#include <QPrinterInfo>

namespace printsupport {

namespace {
FuenteImpresoras& fuente() {
    static FuenteImpresoras f;
    return f;
}
}  // namespace

QStringList ListaImpresoras() {
    if (fuente().lista) return fuente().lista();
    return QPrinterInfo::availablePrinterNames();
}

QString strImpresoraPredeterminada() {
    if (fuente().predeterminada) return fuente().predeterminada();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return QString();
    return QPrinterInfo::defaultPrinterName();
}

FuenteImpresoras setFuenteImpresoras(FuenteImpresoras nueva) {
    FuenteImpresoras antes = fuente();
    fuente() = std::move(nueva);
    return antes;
}

}  // namespace printsupport
