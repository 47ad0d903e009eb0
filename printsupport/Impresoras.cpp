/*
 * Answers each printer query from the installed source, or from the system when that query's
 * function is unset.
 */
#include "Impresoras.h"

#include "ui/ImpresoraPredeterminada.h"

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
    return ui::strImpresoraPredeterminada();
}

FuenteImpresoras setFuenteImpresoras(FuenteImpresoras nueva) {
    // Copied before the overwrite, so handing the result back later reinstates both functions, set
    // or unset.
    FuenteImpresoras antes = fuente();
    fuente() = std::move(nueva);
    return antes;
}

}  // namespace printsupport
