#pragma once
// The printer that listings go to when no window chose one: the system's
// default printer; where the machine has none, the "PDF file" printer, whose
// file the user picks for every print. Tests and the printer dialogs set
// another maker.
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

namespace printengine {

using FabricaImpresora = std::function<std::unique_ptr<QPagedPaintDevice>()>;

// strDocumento says what is printed (the name proposed for a PDF file). Null
// when the user cancelled the file of the "PDF file" printer, whose device
// is the PDF writer alone (Impresoras::impresoraPorNombre), on the page of a
// PDF printer (A4, its margins). After the painter ended, the print is
// whole only when Impresoras::booImpresionCompleta says so.
std::unique_ptr<QPagedPaintDevice> impresoraPredeterminada(const QString& strDocumento = QString());
// Installs the printer maker (an empty function restores the default) and
// returns the one before.
FabricaImpresora setImpresoraPredeterminada(FabricaImpresora fabrica);
// After a document has been ended on the printer: tells the user where a
// PDF file went (nothing for a real printer).
void AvisarSalida(const QPaintDevice& p_Impresora);

}  // namespace printengine
