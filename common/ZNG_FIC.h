#pragma once
// Files and folders. Paths are texts written the legacy way or the native
// way: "\" and "/" both separate levels, and the routines that add a
// separator write "/". A leading "/" is the root of the file system, a first
// level that always exists (as a drive "C:" does), and is never stripped.
// Paths are not upper-cased here: this file system tells letter case apart.
//
// Boxes of this module: information icon, OK, title "Funciones generales de
// ficheros:" followed by the operation's name; after a box the routine goes on
// and a routine with a Boolean result answers False at its end.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

namespace ZNG_FIC {

inline constexpr const char16_t* kTitulo = u"Funciones generales de ficheros";

// --- Paths ---
QString strComponerRuta(const QString& carpeta, const QString& nombre);
QString strExtraerRuta(const QString& ruta, bool booQuitarBarras = false);
QString strExtraerNombreFichero(const QString& ruta);
QString strExtraerExtension(const QString& ruta);
// A legacy pattern ("*.*", "*.TXT", "A?.DAT") as a name filter of this file
// system: "*.*" is every file, also those whose name has no dot.
QString strFiltroNativo(const QString& p_strPatron);
// The file name without its last extension; "" for a name that begins with its last ".".
QString strExtraerNombreSinExtension(const QString& ruta);
// The path with its extension replaced ("" after a failure).
QString strCambiarExtension(const QString& ruta, const QString& extension);
QString strQuitarBarrasExtremos(const QString& ruta);
// Paths have no short form here: the trimmed path.
QString strRutaCorta(const QString& ruta);

// --- Files and folders ---
bool booExisteFichero(const QString& ruta);
bool booExisteCarpeta(const QString& ruta);
// Makes the file writable by its owner (the legacy "archive attribute only").
bool booQuitarAtributos(const QString& ruta);
// Deletes one file, the path taken literally (no wildcards). Keeps the
// failure's description as the module's last-error text.
bool booBorrarFichero(const QString& ruta);
// Deletes each file of the list as booBorrarFichero deletes one (blank
// paths are passed over), reading each folder once however many of its files
// go: the end of a run that leaves thousands of files. A file that cannot be
// deleted does not stop the others. True when every file was deleted; the
// last failure's description is the last-error text.
bool booBorrarListaFicheros(const QStringList& rutas);
// The last-error text that booBorrarFichero or booBorrarListaFicheros left
// ("" after a success).
QString strUltimoError();
// Copies a file whole, as every file is written (platform::SaveFile): the
// target is replaced only once the copy is complete and on disk, a link at
// its name is never written through, and a failure leaves the target as it
// was and names it and its cause.
bool booCopiarFichero(const QString& origen, const QString& destino);
// The same copy, with the same checks and boxes, for a file of the run's own
// work (a temporary copy, a diagnostic copy): its commit does not wait for the disk.
bool booCopiarFicheroTrabajo(const QString& origen, const QString& destino);
// The copy of a database that is replaced whole: booCopiarFichero itself
// (every copy replaces its target whole), under the name its callers give it.
bool booReemplazarFichero(const QString& origen, const QString& destino);
// The same copy without a box, for the callers that report it their own way
// (a service's log, a copy whose failures are ignored): "" when the copy is
// whole, else why not, the target named by p_strNombre (empty: its path).
// p_intPermisosNuevo: the permissions of a target that did not exist (0:
// those of a new file).
QString strCopiarSinAviso(const QString& origen, const QString& destino,
                          const QString& p_strNombre = QString(), unsigned p_intPermisosNuevo = 0);
bool booCrearCarpeta(const QString& ruta);
void CrearCarpeta(const QString& ruta);
bool booCrearRuta(const QString& ruta);
// Removes an empty folder; failures are ignored / answered with False, silently.
void BorrarCarpeta(const QString& ruta);
bool booBorrarCarpeta(const QString& carpeta);
// Deletes a folder with its subfolders and, with booBorrarFicheros, its files.
bool booEliminarCarpeta(const QString& carpeta, bool booBorrarFicheros);
// Compares two files byte for byte: strVeredicto "Iguales", "Diferentes" or "Error".
bool booCompararFicheros(const QString& fichero1, const QString& fichero2, QString& strVeredicto,
                         QString& strDetalle);

// --- Listings (ordinary files / subfolders; hidden entries left out) ---
// Entries come in name order. With booRecursivo the full paths of the files of
// the deepest folders come first and `col` is never emptied.
bool booObtenerListaArchivos(const QString& carpeta, const QString& patron, vb::Collection& col,
                             bool booRecursivo = false, qint32 lngMaximo = 0,
                             bool booVaciar = true);
bool booObtenerListaArchivos(const QString& carpeta, const QString& patron,
                             const vb::CollectionRef& col, bool booRecursivo = false,
                             qint32 lngMaximo = 0, bool booVaciar = true);
bool booObtenerListaCarpetas(const QString& carpeta, vb::Collection& col, qint32 lngMaximo = 0);
bool booObtenerListaCarpetas(const QString& carpeta, const vb::CollectionRef& col,
                             qint32 lngMaximo = 0);
bool booCarpetaVacia(const QString& carpeta);

// --- System folders and temporary files ---
QString strDirectorioWindows();
QString strDirectorioSystem();
// The temporary folder, with its trailing "/".
QString strDirectorioTemporal();
// Creates a new empty file with a unique name in the temporary folder (only
// its owner may read it) and returns its full path; "" when that fails.
QString strNombreFicheroTemporal(const QString& prefijo);

}  // namespace ZNG_FIC
