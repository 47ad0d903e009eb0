#pragma once
// A small file system of its own (tmpfs) mounted at a folder while it lives,
// where the machine allows it (root): a real full or read-only disk for the
// tests of writes that fail. Where it cannot be mounted, ok() is false and
// porque() says why; the write routine's simulated failures stand in then.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace testsupport {

class DiscoPequeno {
public:
    // p_strTamano as the file system takes it: "64k", "64m".
    DiscoPequeno(const QString& p_strCarpeta, const char* p_strTamano)
        : carpeta_(p_strCarpeta), punto_(QFile::encodeName(p_strCarpeta)) {
        const QByteArray opciones = QByteArray("size=") + p_strTamano;
        ok_ = ::mount("tdq", punto_.constData(), "tmpfs", 0, opciones.constData()) == 0;
        if (!ok_) porque_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~DiscoPequeno() {
        if (ok_) ::umount2(punto_.constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool ok() const { return ok_; }
    // Why it could not be mounted, for the message of a skipped test.
    QString porque() const {
        return QStringLiteral("no small file system can be mounted here (%1): the simulated failures stand in for it")
            .arg(porque_);
    }
    // Fills the disk to its last block with a file of its own ("relleno").
    bool booLlenar() const {
        QFile relleno(strRelleno());
        if (!relleno.open(QIODevice::WriteOnly)) return false;
        while (relleno.write(QByteArray(4096, 'r')) == 4096 && relleno.flush()) {
        }
        return true;
    }
    // Gives the room back.
    bool booVaciar() const { return QFile::remove(strRelleno()); }
    // Makes the disk read-only.
    bool booSoloLectura() const {
        return ok_ && ::mount(nullptr, punto_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    QString strRelleno() const { return carpeta_ + QStringLiteral("/relleno"); }

private:
    QString carpeta_;
    QByteArray punto_;
    bool ok_ = false;
    QString porque_;
};

}  // namespace testsupport
