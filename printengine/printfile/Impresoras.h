#pragma once
// Printers by name. A name is either an installed printer's name or
// "PDF:" followed by the path of a PDF file to write. Every list of printers
// offered to the user ends with the "PDF file" entry.
#include <QMap>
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
// A printer for the name: "PDF:<path>" writes that PDF file; an installed
// printer's name gives that printer; "" gives the system's default printer.
// Null for an unknown name or a "PDF:" without a path.
std::unique_ptr<QPrinter> impresoraPorNombre(const QString& nombre);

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

// The printer name for an entry chosen in a list from lstImpresoras: the
// entry itself, or, for the "PDF file" entry, "PDF:" + the file the user picks
// through the message sink ("" when the user cancels). The file is asked every
// time; a "PDF:<path>" proposal (the file chosen last time) gives the folder
// and the name the request starts from.
QString strNombreDeEntrada(const QString& entrada, const QString& strIdioma,
                           const QString& p_strPropuesta = QString());
}  // namespace printengine::Impresoras
