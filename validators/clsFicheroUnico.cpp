#include "clsFicheroUnico.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "FuncionesBasicas.h"
#include "platform/Folders.h"
#include "vb/Error.h"

namespace validators {

namespace {

// True when the open file and the name are the same file.
bool booMismoFichero(int fd, const QByteArray& ruta) {
    struct stat abierto {}, nombrado {};
    return ::fstat(fd, &abierto) == 0 && ::stat(ruta.constData(), &nombrado) == 0 &&
           abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
}

}  // namespace

clsFicheroUnico::~clsFicheroUnico() {
    booBorrar();
}

void clsFicheroUnico::strFileExt(const QString& extension) {
    if (FuncionesBasicas::booStrVacio(extension) || extension == u".") return;
    if (!extension.startsWith(u'.')) {
        strFileExt_ = u'.' + extension;
    } else if (!extension.mid(1).contains(u'.')) {
        strFileExt_ = extension;
    }
}

void clsFicheroUnico::strPath(const QString& carpeta) {
    if (FuncionesBasicas::booStrVacio(carpeta)) return;
    strPath_ = FuncionesBasicas::strAgregarBarraFinal(carpeta);
}

QString clsFicheroUnico::strCrear(const std::optional<vb::Variant>& p_strPath,
                                  const std::optional<vb::Variant>& p_strPrefijo,
                                  const std::optional<vb::Variant>& p_intLongitud,
                                  const std::optional<vb::Variant>& p_strFileExt,
                                  const std::optional<vb::Variant>& p_intCodigoInicio) {
    if (booAbierto_) return QString();
    try {
        if (p_strPath) strPath(p_strPath->toStr());
        if (p_strPrefijo) strPrefijo_ = p_strPrefijo->toStr();
        if (p_intLongitud) {
            const qint32 l = p_intLongitud->toLong();
            if (l < -32768 || l > 32767) throw vb::Error(vb::errOverflow);
            intLongitud_ = qint16(l);
        }
        if (p_strFileExt) strFileExt(p_strFileExt->toStr());
        const qint32 primero = p_intCodigoInicio ? p_intCodigoInicio->toLong() : 0;

        const QString carpeta = platform::nativePath(strPath_);
        if (FuncionesBasicas::booStrVacio(strPath_) || !QFileInfo(carpeta).isDir() || intLongitud_ == 0)
            return QString();
        const int cifras = intLongitud_ - int(strPrefijo_.size());
        if (cifras < 1) return QString();
        qint64 mayor = 1;
        for (int i = 0; i < cifras && mayor <= INT32_MAX; ++i) mayor *= 10;
        mayor -= 1;

        const QString base = carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
        int reintentos = 0;
        for (qint64 n = primero; n <= mayor; ++n) {
            const QString codigo = FuncionesBasicas::strAlinearNumeroDerecha(
                QString::number(n), qint16(cifras), QStringLiteral("0"));
            const QString nombre = strPrefijo_ + codigo + strFileExt_;
            const QByteArray ruta = QFile::encodeName(base + nombre);
            // Open without emptying; only the holder of the lock empties it.
            // The file is a lock and holds nothing, so it is not written as
            // a file is (platform::SaveFile); a link at its name (planted in
            // a shared folder) is not followed, so nothing it points to is
            // emptied: that number is passed over.
            const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                // The folder refuses new files; a link at the name is passed over.
                if (!QFileInfo::exists(base + nombre) && !QFileInfo(base + nombre).isSymLink())
                    return QString();
                continue;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            // The holder before us may have deleted the name between our
            // open and our lock: the lock is then on a file nobody can see,
            // and the number is tried again.
            if (!booMismoFichero(fd, ruta)) {
                ::close(fd);
                if (++reintentos < 3) --n;
                continue;
            }
            reintentos = 0;
            if (::ftruncate(fd, 0) != 0) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            strCodigo_ = codigo;
            strFileName_ = nombre;
            booAbierto_ = true;
            return strPath_ + nombre;
        }
        return QString();
    } catch (const vb::Error&) {
        return QString();
    }
}

bool clsFicheroUnico::booCerrar() {
    if (booAbierto_) {
        ::close(fd_);
        fd_ = -1;
        booAbierto_ = false;
    }
    return false;
}

bool clsFicheroUnico::booBorrar() {
    // Only the file this object holds is deleted, and while it still holds
    // it: once closed (or deleted) the name may belong to another holder.
    if (booAbierto_ && !strFileName_.isEmpty()) {
        const QByteArray ruta = QFile::encodeName(platform::nativePath(strPath_ + strFileName_));
        if (booMismoFichero(fd_, ruta)) ::unlink(ruta.constData());
    }
    booCerrar();
    return false;
}

}  // namespace validators
