#pragma once
// Makes a file or folder read-only for the running user, and gives it back
// at the end: for an ordinary user its write permission goes; for root,
// whom permissions do not stop, the file system's immutable flag is set.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class SoloLectura {
public:
    explicit SoloLectura(const QString& ruta) : ruta_(QFile::encodeName(ruta)) {
        struct stat st {};
        if (::stat(ruta_.constData(), &st) != 0) return;
        modo_ = st.st_mode & 07777;
        if (::geteuid() == 0) {
            ok_ = inmutable(true);
        } else {
            ok_ = ::chmod(ruta_.constData(), modo_ & ~mode_t(0222)) == 0;
        }
    }
    ~SoloLectura() {
        if (!ok_) return;
        if (::geteuid() == 0)
            inmutable(false);
        else
            ::chmod(ruta_.constData(), modo_);
    }
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;
    // False when the file system could not make it read-only.
    bool ok() const { return ok_; }

private:
    bool inmutable(bool poner) {
        const int fd = ::open(ruta_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int banderas = 0;
        bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
        if (hecho) {
            banderas = poner ? (banderas | FS_IMMUTABLE_FL) : (banderas & ~FS_IMMUTABLE_FL);
            hecho = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
        }
        ::close(fd);
        return hecho;
    }
    QByteArray ruta_;
    mode_t modo_ = 0;
    bool ok_ = false;
};

}  // namespace testsupport
