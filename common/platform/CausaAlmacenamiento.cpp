/*
 * Turns a failed disk operation into a Causa, and a Causa into a message in the user's language or
 * an error number. Callers holding an errno enter through causaDeEscritura, which settles EACCES
 * by the folder's owner and mode, accepts other numbers that causaDeErrno recognises, and
 * otherwise inspects the path step by step. The resulting Causa then goes to strCausa and
 * lngNumeroError, which keep no state between calls. Both the diagnosis and the read-only message
 * may create and remove a small trial file in the folder, so they touch the disk.
 */
#include "platform/CausaAlmacenamiento.h"

#include "platform/Folders.h"
#include "ui/Idioma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Works from the number alone, so it cannot yield the causes that need a look at the path or the
// database: ENOENT, for instance, gives Otra here and becomes SinCarpeta only in causaDeEscritura.
// EACCES counts as read-only here; causaEnCarpeta intercepts it first when the folder's owner
// matters.
Causa causaDeErrno(int p_intErrno) {
    switch (p_intErrno) {
    case ENOSPC:
    case EDQUOT: return Causa::DiscoLleno;
    case EROFS:
    case EACCES:
    case EPERM: return Causa::SoloLectura;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY: return Causa::Bloqueado;
    case EISDIR: return Causa::EsCarpeta;
    case EFBIG: return Causa::LimiteTamano;
    default: return Causa::Otra;
    }
}

QString strCausa(Causa p_Causa, const QString& p_strRuta) {
    // The message shows the path as resolved on this file system, not the legacy spelling the
    // caller may have passed.
    const QString ruta = nativePath(p_strRuta);
    switch (p_Causa) {
    case Causa::DiscoLleno:
        return ui::strTexto(QStringLiteral("No queda espacio en el disco para grabar «%1»."),
                            QStringLiteral("Ez dago lekurik diskoan «%1» gordetzeko."))
            .arg(ruta);
    case Causa::SoloLectura: {
        const QFileInfo info(ruta);
        const QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        // Only the yes or no of the trial matters here; porque just receives the reason and is
        // dropped.
        Causa porque = Causa::Otra;
        if (info.isDir() || !booCarpetaEscribible(carpeta, porque))
            return ui::strTexto(QStringLiteral("La carpeta «%1» es de solo lectura: no se puede grabar en ella."),
                                QStringLiteral("«%1» karpeta irakurtzeko soilik da: ezin da bertan ezer gorde."))
                .arg(carpeta);
        return ui::strTexto(QStringLiteral("El fichero «%1» es de solo lectura: no se puede grabar en él."),
                            QStringLiteral("«%1» fitxategia irakurtzeko soilik da: ezin da bertan ezer gorde."))
            .arg(ruta);
    }
    case Causa::Bloqueado:
        return ui::strTexto(QStringLiteral("El fichero «%1» está bloqueado por otro programa."),
                            QStringLiteral("Beste programa batek blokeatuta dauka «%1» fitxategia."))
            .arg(ruta);
    case Causa::Danada:
        return ui::strTexto(QStringLiteral("La base de datos «%1» está dañada."),
                            QStringLiteral("«%1» datu-basea hondatuta dago."))
            .arg(ruta);
    case Causa::EscrituraInterrumpida:
        return ui::strTexto(QStringLiteral("La base de datos «%1» quedó con una grabación a medias, que hay que "
                                           "deshacer antes de leerla, y no se puede escribir en ella ni en su "
                                           "carpeta para deshacerla."),
                            QStringLiteral("«%1» datu-basean grabaketa bat erdizka geratu zen, eta irakurri "
                                           "aurretik desegin egin behar da; baina ezin da ez datu-basean ez haren "
                                           "karpetan idatzi hori desegiteko."))
            .arg(ruta);
    case Causa::SinCarpeta: {
        const QString carpeta = QFileInfo(ruta).absolutePath();
        // Both values go in one arg call, so a "%2" inside the file's own path is not taken for
        // the folder's placeholder.
        return ui::strTexto(QStringLiteral("No se puede grabar «%1»: la carpeta «%2» no existe."),
                            QStringLiteral("Ezin da «%1» gorde: «%2» karpeta ez dago."))
            .arg(ruta, carpeta);
    }
    case Causa::EsCarpeta:
        return ui::strTexto(QStringLiteral("No se puede grabar «%1»: es una carpeta, no un fichero."),
                            QStringLiteral("Ezin da «%1» gorde: karpeta bat da, ez fitxategi bat."))
            .arg(ruta);
    case Causa::AccesoDenegado:
        return ui::strTexto(QStringLiteral("No tiene permiso para grabar «%1»."),
                            QStringLiteral("Ez duzu «%1» gordetzeko baimenik."))
            .arg(ruta);
    case Causa::LimiteTamano:
        return ui::strTexto(QStringLiteral("No se puede grabar «%1»: supera el tamaño máximo de fichero que el "
                                           "sistema permite a este usuario."),
                            QStringLiteral("Ezin da «%1» gorde: sistemak erabiltzaile honi onartzen dion "
                                           "fitxategi-tamaina handiena gainditzen du."))
            .arg(ruta);
    case Causa::Enlace:
        return ui::strTexto(QStringLiteral("No se graba «%1»: en su lugar hay un enlace a otro sitio, en una "
                                           "carpeta que otros usuarios pueden cambiar."),
                            QStringLiteral("Ez da «%1» gordetzen: haren lekuan beste toki baterako esteka bat "
                                           "dago, beste erabiltzaile batzuek alda dezaketen karpeta batean."))
            .arg(ruta);
    case Causa::Otra: break;
    }
    return ui::strTexto(QStringLiteral("Error del disco al leer o grabar «%1»."),
                        QStringLiteral("Diskoko errorea «%1» irakurtzean edo gordetzean."))
        .arg(ruta);
}

// Several causes share a number, such as 75 for EsCarpeta and Enlace, so a Causa cannot be
// recovered from its number.
long lngNumeroError(Causa p_Causa) {
    switch (p_Causa) {
    case Causa::DiscoLleno: return 3026;
    case Causa::SoloLectura:
    case Causa::EscrituraInterrumpida: return 3027;
    case Causa::Bloqueado: return 3218;
    case Causa::Danada: return 3049;
    case Causa::SinCarpeta: return 76;
    case Causa::EsCarpeta:
    case Causa::Enlace: return 75;
    case Causa::AccesoDenegado: return 70;
    case Causa::LimiteTamano:
    case Causa::Otra: break;
    }
    return 3040;
}

bool booCarpetaEscribible(const QString& p_strCarpeta, Causa& p_Causa) {
    // mkstemp requires the name to end in six X characters and overwrites them in nombre, which is
    // why the unlink afterwards uses nombre.
    const QByteArray plantilla = QFile::encodeName(QDir(nativePath(p_strCarpeta)).filePath(QStringLiteral(".tdq_XXXXXX")));
    QByteArray nombre = plantilla;
    const int fd = ::mkstemp(nombre.data());
    if (fd < 0) {
        // errno is read straight after the failed call, before another call can change it.
        p_Causa = causaDeErrno(errno);
        return false;
    }
    ::close(fd);
    ::unlink(nombre.constData());
    // On success p_Causa keeps whatever value the caller gave it.
    return true;
}

// p_intErrno must be saved by the caller right after the failure, since the checks made here
// overwrite errno.
Causa causaDeEscritura(const QString& p_strRuta, int p_intErrno) {
    if (p_intErrno == EACCES) {
        struct stat carpeta {};
        const bool hay = ::stat(QFile::encodeName(QFileInfo(nativePath(p_strRuta)).absolutePath()).constData(), &carpeta) == 0;
        return causaEnCarpeta(p_intErrno, hay ? &carpeta : nullptr);
    }
    Causa causa = causaDeErrno(p_intErrno);
    if (causa != Causa::Otra) return causa;
    const QString ruta = nativePath(p_strRuta);
    const QFileInfo info(ruta);
    // Catches a folder at the path when the failed call reported something other than EISDIR.
    if (info.isDir()) return Causa::EsCarpeta;
    // A folder missing (not one that a file stands in for).
    if (!QFileInfo::exists(info.absolutePath())) return Causa::SinCarpeta;
    // The folder is tried before the file. If a plain file stands where the folder should be,
    // mkstemp fails with ENOTDIR and the result is Otra.
    if (!booCarpetaEscribible(QFileInfo(ruta).absolutePath(), causa)) return causa;
    // Reached only when the folder accepts new files, so a refusal now belongs to the existing
    // file itself; a file not yet created skips this test.
    if (QFileInfo::exists(ruta) && ::access(QFile::encodeName(ruta).constData(), W_OK) != 0)
        return causaDeErrno(errno);
    return Causa::Otra;
}

Causa causaEnCarpeta(int p_intErrno, const struct stat* p_Carpeta) {
    if (p_intErrno != EACCES) return causaDeErrno(p_intErrno);
    // For a user with id 1000, a folder owned by 1000 with mode 0555 gives SoloLectura, while one
    // owned by 0 with mode 0755 gives AccesoDenegado. An unknown folder also ends as
    // AccesoDenegado.
    if (p_Carpeta && p_Carpeta->st_uid == ::geteuid() && !(p_Carpeta->st_mode & S_IWUSR)) return Causa::SoloLectura;
    return Causa::AccesoDenegado;
}

}  // namespace platform
