#pragma once
// Printers by name. A name is either an installed printer's name or
// "PDF:" followed by the path of a PDF file to write. Every list of printers
// offered to the user ends with the "PDF file" entry.
#include <QMap>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

namespace printengine::Impresoras {

inline const QString kPrefijoPDF = QStringLiteral("PDF:");

// The installed printers' names, in the system's order, then the caption of
// the "PDF file" entry in the language ("C" Spanish "Archivo PDF", "E" Basque
// "PDF fitxategia"), always last.
QStringList lstImpresoras(const QString& strIdioma);
// The caption of the "PDF file" entry.
QString strEntradaPDF(const QString& strIdioma);
// True for a "PDF:<path>" name.
bool booEsNombrePDF(const QString& nombre);
// The installed printer's own name for `nombre` (compared trimmed, without
// regard to case), or "" when no installed printer has it.
QString strImpresoraInstalada(const QString& nombre);
// What a print to the name is drawn on: "PDF:<path>" gives the PDF writer
// of that file (ui::EscritorPDF: the print system is never loaded), its page
// A4 with no margins, positions measured from the paper's corner; an
// installed printer's name gives that printer (a QPrinter); "" gives the
// system's default printer. Null for an unknown name or a "PDF:" without a
// path.
// A PDF writer writes through a file of its own, made when the painter
// begins, so that a write the disk refuses is known (booImpresionCompleta).
std::unique_ptr<QPagedPaintDevice> impresoraPorNombre(const QString& nombre);
// After the painter has ended on a device from impresoraPorNombre or
// impresoraPredeterminada: whether the print is whole. A PDF file that did
// not take every write (a full disk) never takes its name (what was there
// stays), and a box names it and the cause in the user's language. True
// for a printer.
bool booImpresionCompleta(QPaintDevice& d);
// The PDF file that a device from impresoraPorNombre or
// impresoraPredeterminada writes; "" for a real printer.
QString strFicheroPDF(const QPaintDevice& d);
// The document's name: a printer's job name, a PDF file's title.
void PonerNombreDocumento(QPagedPaintDevice& d, const QString& nombre);

}  // namespace printengine::Impresoras

class QComboBox;

namespace printengine::Impresoras {
// The print options that the print dialogs remember between runs, in ZNV.INI
// of the Windows folder, section "OPCIONES IMPRESION": "LOC" (Localidad),
// "INT" (Interesado, "1" when absent), "ADM" (Administracion, "1" when
// absent) and "IMP" (Impresora), read trimmed. Other keys are left alone.
void LeerOpcionesRecordadas(QMap<QString, QString>& p_Opciones);
void GrabarOpcionesRecordadas(const QMap<QString, QString>& p_Opciones);
// Selects in a list made from lstImpresoras the entry of a remembered
// printer: the "PDF file" entry for a "PDF:<path>" name, else the entry of
// that name; an empty or unknown name leaves the selection as it is.
void SeleccionarImpresora(QComboBox& p_Lista, const QString& p_strImpresora);
// Fills the list with lstImpresoras in place of what it held and selects the
// system's default printer (ui::strImpresoraPredeterminada), or the first
// entry when no installed printer is the default.
void LlenarListaImpresoras(QComboBox& p_Lista, const QString& strIdioma);

// The printer name for an entry chosen in a list from lstImpresoras: the
// entry itself, or, for the "PDF file" entry, strPedirFicheroPDF's answer.
QString strNombreDeEntrada(const QString& entrada, const QString& strIdioma, const QString& strDocumento);

// The "PDF file" printer's name for one print: "PDF:" + the file
// ui::strPedirFicheroPDF asks, or "" when the user cancels.
QString strPedirFicheroPDF(const QString& strDocumento, const QString& strIdioma);
// Tells the user where a print to a "PDF:<path>" printer went, with a way
// to open it; nothing for another printer or when the file was not written.
void AvisarSalida(const QString& nombreImpresora, const QString& strIdioma);
}  // namespace printengine::Impresoras
