#pragma once
// Why a file could not be written or read, in the user's words, naming the
// file: the one wording for every storage failure the user is told about
// (database statements, database opens, the working folder, backups).
#include <QString>

struct stat;

namespace platform {

enum class Causa {
    DiscoLleno,    // no space left on the disk (or the user's quota)
    SoloLectura,   // the file or its folder cannot be written
    Bloqueado,     // another program holds the file
    Danada,        // the file is not what it should be: a damaged database
    EscrituraInterrumpida,  // a database write cut short must be undone, and
                            // the file or its folder cannot be written for it
    SinCarpeta,    // the file's folder is not there
    EsCarpeta,     // the path is that of a folder, not of a file
    AccesoDenegado,  // the user may not write there (another user's file or folder)
    LimiteTamano,  // the file would pass the size limit set for the user's files
    Enlace,        // a link stands at the name, in a folder that other users can change
    Otra,          // any other failure of the disk
};

// The cause of a failed system call by its errno value.
Causa causaDeErrno(int p_intErrno);
// The cause in words, in the language last set with ui::setIdioma, naming
// p_strRuta. A read-only cause names the folder when the folder is the one
// that cannot be written.
QString strCausa(Causa p_Causa, const QString& p_strRuta);
// The legacy error number that carries the cause: 3026 disk full, 3027
// read-only (and a write cut short that cannot be undone for want of
// writing), 3218 locked, 3049 damaged, 76 no folder, 75 a folder or a link,
// 70 denied access, 3040 the size limit or any other disk failure.
long lngNumeroError(Causa p_Causa);
// Whether a new file can be made in the folder; when not, p_Causa says why.
bool booCarpetaEscribible(const QString& p_strCarpeta, Causa& p_Causa);
// The cause of a failed write (or creation) of p_strRuta, from the system's
// error number of the failed call; when that number does not tell, the
// file's folder and then the file itself are tried.
Causa causaDeEscritura(const QString& p_strRuta, int p_intErrno);
// The cause of a refused creation or write in a folder whose status is
// p_Carpeta (nullptr: unknown): a folder of the user's own without write
// permission, one marked unchangeable (EPERM) or on a read-only disk is
// read-only; a refusal of the permissions of another user's folder is
// denied access; any other number as causaDeErrno.
Causa causaEnCarpeta(int p_intErrno, const struct stat* p_Carpeta);

}  // namespace platform
