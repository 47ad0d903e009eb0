#pragma once
// The printer that listings go to when they are not written to a file: the
// system's default printer, or a PDF file in the temporary folder when the
// machine has none. Tests and the printer dialogs set another.
#include <QPrinter>
#include <functional>
#include <memory>

namespace printengine {

using FabricaImpresora = std::function<std::unique_ptr<QPrinter>()>;

std::unique_ptr<QPrinter> impresoraPredeterminada();
// Installs the printer maker (an empty function restores the default) and
// returns the one before.
FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica);

}  // namespace printengine
