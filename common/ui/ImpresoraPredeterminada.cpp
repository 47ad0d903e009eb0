/*
 * Gives the default printer's name only when the list of available printers contains it too.
 */
#include "ImpresoraPredeterminada.h"

#include <QPrinterInfo>

namespace ui {

QString strImpresoraPredeterminada() {
    const QString nombre = QPrinterInfo::defaultPrinterName();
    return !nombre.isEmpty() && QPrinterInfo::availablePrinterNames().contains(nombre) ? nombre : QString();
}

}  // namespace ui
