#pragma once
// Zip archives of a list of files (each stored under its bare name, with an
// optional password) and extraction of an archive into a folder.
//
// Extraction refuses an archive any of whose member names is absolute, holds
// a drive letter or a ".." component, or would land outside the target
// folder: nothing of such an archive is extracted. An extraction is whole or
// nothing: members are written beside their names (platform::SaveFile) and
// put in place only when every member was read with a matching CRC and is
// whole on disk; a damaged archive, a wrong password, an archive that expands
// past its bound (LimitesExtraccion) or a disk that refuses a member leaves
// no member and no folder it created.
//
// An archive is built in memory and written as every file is: it takes its
// name only when whole, and a failure leaves what was at that name.
#include "platform/CausaAlmacenamiento.h"
#include "vb/Collection.h"

#include <QString>
#include <optional>

namespace platform {
class SaveFile;
}

namespace general {

// How far an archive may expand, from section [Zip] of ZNV.INI in the
// configuration folder: TamanoMaximoMB (all members together, in MiB) and
// ProporcionMaxima (bytes written per byte of archive, counted once more
// than 1 MiB has been written). A missing or invalid value takes the default.
// They bound what comes from outside (zip archives, implode streams of no
// declared size); the program's own backups are bounded by the sizes their
// entries declare, which the backup file keeps below 10^9 bytes.
struct LimitesExtraccion {
    static constexpr qint64 kTamanoMaximoMB = 512;
    static constexpr qint64 kProporcionMaxima = 100;
    qint64 lngTamanoMaximo = kTamanoMaximoMB << 20;  // bytes
    qint64 lngProporcionMaxima = kProporcionMaxima;

    static LimitesExtraccion leer();
    // The most bytes that an archive of this size may write.
    qint64 lngTope(qint64 tamanoArchivo) const;
};

class clsCompresorZip {
public:
    // Why the last extraction failed: its content passed the size bound, or
    // expanded past the bound set by the archive's own size, or anything else.
    enum class FalloExtraccion { Ninguno, DemasiadoGrande, DemasiadoExpandido, Otro };

    clsCompresorZip();

    // Password of the next archive or extraction; empty = none. Archives use
    // the traditional PKWARE encryption, which only obscures the content.
    QString strPassword() const { return strPassword_; }
    void setStrPassword(const QString& v) { strPassword_ = v; }
    // A number no operation sets or reads, kept for the callers.
    qint32 lngFiles() const { return lngFiles_; }
    void setLngFiles(qint32 v) { lngFiles_ = v; }
    // Names given to AddFile and not yet archived; after an extraction, the
    // names of the extracted members in archive order.
    vb::CollectionRef colFiles() const { return colFiles_; }
    void setColFiles(vb::CollectionRef c) { colFiles_ = std::move(c); }

    // Appends a file (full path) to the list of the next archive.
    void AddFile(const QString& p_strFile);
    // Writes the archive p_strFile (an existing file is replaced) holding every
    // listed file under its bare name; the list is emptied whatever the
    // result. False when no file was listed or any file could not be added,
    // and when the archive could not be written (strFalloEscritura says why,
    // naming p_strNombre, or p_strFile when it is empty).
    // Members are deflated at the highest level; without a password, a file
    // of more than one piece is deflated in pieces on several threads
    // (DeflatePorPiezas), the same member as one stream but a few bytes a
    // piece larger.
    bool booComprimir(const QString& p_strFile, const QString& p_strNombre = QString());
    // The same archive written into p_Salida, already open for writing, which
    // the caller commits; False as above (p_Salida tells why a write failed).
    bool booComprimir(platform::SaveFile& p_Salida);
    // The system's error number of the last booComprimir that failed to
    // write its archive (ENOSPC: a full disk); 0 when it did not fail there.
    int intErrnoEscritura() const { return errnoEscritura_; }
    // Why the last booComprimir could not write its archive; none when it
    // did not fail there.
    std::optional<platform::Causa> causaEscritura() const { return causaEscritura_; }
    // The failure of the last booComprimir or booDescomprimir to write a
    // file, in the user's words naming it; "" when none failed there.
    const QString& strFalloEscritura() const { return strFalloEscritura_; }
    // Extracts every member into the folder (created when missing).
    bool booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino);
    // Extracts the one member of an archive (false for any other number, or
    // a folder) into the file p_strFichero, with the same bounds; its folder
    // must exist. A failure to write it names p_strNombre (empty: the file).
    // colFiles stays empty.
    bool booDescomprimirFichero(const QString& p_strFileZip, const QString& p_strFichero,
                                const QString& p_strNombre = QString());
    // Full path of extracted member number p_lngNumArchivo (from 1), or "".
    QString strArchivo(qint32 p_lngNumArchivo) const;
    // The cause of the last failed extraction; Ninguno after one that succeeded.
    FalloExtraccion falloExtraccion() const { return fallo_; }

private:
    bool booArchivar(platform::SaveFile& p_Salida, bool p_booEntero);
    bool booExtraer(const QString& p_strFileZip, const QString& p_strCarpetaDestino,
                    const QString& p_strFichero, const QString& p_strNombre);

    QString strPassword_;
    qint32 lngFiles_ = 0;
    vb::CollectionRef colFiles_;
    QString m_strCarpetaDestino;
    FalloExtraccion fallo_ = FalloExtraccion::Ninguno;
    int errnoEscritura_ = 0;
    std::optional<platform::Causa> causaEscritura_;
    QString strFalloEscritura_;
};

// True when a member name can be extracted below a folder: not empty, not
// absolute, no drive letter, no "." or ".." component (either slash counts).
bool booNombreMiembroSeguro(const QString& name);

}  // namespace general
