#pragma once
// Printer output: the routines that draw a page straight onto the current
// printer. Positions and sizes are twips from the top-left corner of the
// printable area (of the paper, for a PDF file). The printer object is one
// for the process: it keeps the selected printer, its orientation and the
// open job between calls. A job begins with the first drawing; a new page is
// started lazily, so a page on which nothing is drawn before the end of the
// job prints no sheet. A drawing that fails, or a picture file that is not
// there, fails the job: Impresora_FinDocumento then answers false and a PDF
// file of the job is removed. A PDF file is written under a temporary name
// beside it and only takes its name when the job ends well.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

namespace platform {
class LoteSalidas;
}

namespace printengine {

class IProcesadorImpresion;

namespace B_PRINTER {

bool booSeleccionarImpresora(const QString& nombre);
void PrepararImpresora();
bool InicializarImpresora(const QString& nombre, qint32 orientacion);
void EstablecerOrientacion(qint32 orientacion);
void Impresora_ImprimirPreimpreso(const QString& ruta, bool& booError);
// The page backgrounds about to be printed: those of them whose pictures are
// not drawn yet are drawn meanwhile in threads of their own, and
// Impresora_ImprimirPreimpreso takes each when its first page needs it.
void PrepararPreimpresos(const QStringList& rutas);
// Waits for the backgrounds still being drawn (those of pages a failed print
// did not reach), so that no thread outlives the print.
void TerminarPreimpresos();
void Impresora_ImprimirImagen(const QString& ruta, qint32 X, qint32 Y);
void Impresora_ImprimirPictureConTransparencia(const QImage& imagen, qint32 X, qint32 Y);
void Impresora_ImprimirValor(IProcesadorImpresion* p_objPi, qint32 X, qint32 Y, const QString& tipo,
                             const QString& valor);
void Impresora_NuevaPagina(bool& booError);
// Ends the job. False when the job failed (nothing is reported as printed
// then; a PDF file of a failed job never takes its name).
bool Impresora_FinDocumento();
// Drops the job in progress without sending it (its PDF file never takes its name).
void Impresora_AbortarDocumento();
// The batch of the run whose PDF files wait, whole on disk, for the run's
// end (platform::LoteSalidas); nullptr: a PDF file takes its name when its
// job ends.
void setLoteSalidas(platform::LoteSalidas* p_Lote);
// A drawing of the job in progress failed; the job then ends as failed.
bool booTrabajoFallido();
void MarcarTrabajoFallido();
// Why the PDF file of the last job begun could not be written (naming the
// file and the cause, in the language of the run); "" when it could.
QString strFalloFicheroPDF();

// The selected printer's name ("" before any selection: the default printer).
QString strImpresoraActual();
// Folder against which relative picture paths of the print file being
// printed are resolved (see B_FUN_IMAGEN::strResolverRuta).
void setCarpetaBase(const QString& carpeta);
// Size in twips of a page background file at its own extent; false when the
// file cannot be read as a picture.
bool booTamanoImagen(const QString& ruta, double& anchoTwips, double& altoTwips);
// Draws a picture file (SVG, or any picture Qt reads) into a rectangle in
// the painter's units.
bool booDibujarImagen(QPainter& painter, const QString& ruta, const QRectF& destino);

}  // namespace B_PRINTER
}  // namespace printengine
