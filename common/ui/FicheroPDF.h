#pragma once
// The file of the "PDF file" printer: asked through the message sink for
// every print, and the user told where the file went afterwards. Every path
// that prints to a PDF file, with or without a printer list, uses these.
#include <QString>

namespace ui {

// The caption of the "PDF file" printer: "Archivo PDF" ("C"), "PDF fitxategia" ("E").
QString strEntradaPDF(const QString& strIdioma);
// The name proposed for a PDF file of strDocumento (what is printed): the
// text without the characters a file name cannot hold, ending in ".pdf".
QString strNombreFicheroPDF(const QString& strDocumento, const QString& strIdioma);
// Asks the file for one print: the proposed folder is the one the last PDF
// file went to (remembered in ZNV.INI of the Windows folder, section
// "OPCIONES IMPRESION", key "CarpetaPDF"; the home folder at first), the
// proposed name is strNombreFicheroPDF; a name without an extension gets
// ".pdf"; an existing file is replaced only when the user says so, otherwise
// the file is asked again. The chosen path, or "" when the user cancels.
QString strPedirFicheroPDF(const QString& strDocumento, const QString& strIdioma);
// The folder the last PDF file went to ("" before the first).
QString strCarpetaUltimoPDF();
// Tells the user that the PDF file at p_strRuta holds the print, with a way
// to open it; nothing when no such file was written.
void AvisarFicheroPDF(const QString& p_strRuta, const QString& strIdioma);
// Tells the user that a print to a PDF file failed, p_strCausa saying which
// file and why, under the "PDF file" title, with the normal pointer.
void AvisarFalloFicheroPDF(const QString& p_strCausa, const QString& strIdioma);

}  // namespace ui
