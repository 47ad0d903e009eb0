#pragma once
// INI paths, reads and writes with the "($WINDIR)" folder macro; process
// start and wait; Enter as Tab; the version in a window's caption.
#include <QString>

class QWidget;

namespace B_Utilidades_Comun {

// folder "($WINDIR)" (any case, blanks ignored): the Windows folder; an empty
// folder: the current directory.
QString strRutaFicheroIni(const QString& carpeta, const QString& fichero);
QString strCarpetaWindows();
QString strRecortarBuffer(const QString& buffer, qint32 longitud);
// The value as stored (up to 1023 characters), not trimmed.
QString strLeerIni(const QString& carpeta, const QString& fichero, const QString& seccion,
                   const QString& clave, const QString& valorDefecto);
void GrabarIni(const QString& carpeta, const QString& fichero, const QString& seccion,
               const QString& clave, const QString& valor);
void GrabarIniRuta(const QString& rutaFichero, const QString& seccion, const QString& clave,
                   const QString& valor);

// Starts the program of a command line (program, then arguments; double
// quotes group blanks) without a shell. With booEsperar it blocks until the
// program ends and answers False when it ended with a non-zero status or
// crashed. A blank command line starts nothing and answers True.
// lngEstiloVentana is the legacy window style (1 normal); it has no effect here.
bool booLanzarProceso(const QString& lineaComando, bool booEsperar, qint32 lngEstiloVentana = 1);
// Moves the focus on as Tab would and sets KeyAscii to 0.
void EnviarTecla_Tab(qint16& KeyAscii);
// Appends " (vMAJOR.MINOR)" or " (Test vMAJOR.MINOR.REVISION)" to the caption.
void AgregarVersionTitulo(QWidget& ventana);

}  // namespace B_Utilidades_Comun
