#pragma once
// The printer that listings go to when no window chose one: the system's
// default printer; where the machine has none, the "PDF file" printer, whose
// file the user picks for every print. Tests and the printer dialogs set
// another maker.
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

namespace printengine {

using FabricaImpresora = std::function<std::unique_ptr<QPrinter>()>;

// strDocumento says what is printed (the name proposed for a PDF file). Null
// when the user cancelled the file of the "PDF file" printer.
std::unique_ptr<QPrinter> impresoraPredeterminada(const QString& strDocumento = QString());
// Installs the printer maker (an empty function restores the default) and
// returns the one before.
FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica);
// After a document has been ended on the printer: tells the user where a
// PDF file went (nothing for a real printer).
void AvisarSalida(const QPrinter& p_Impresora);

}  // namespace printengine
