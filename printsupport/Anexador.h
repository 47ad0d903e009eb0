#pragma once
// Adds to a file in place, as every file is written (platform::SaveFile:
// never through a link at its name): each write is on the file at once, so
// that its reader finds what was written so far, also after a run cut short.
// A write that fails adds nothing of itself: the file is left as the writes
// before it made it, and the next write tries again. A failure to reach the
// disk when closed raises its cause.
#include "vb/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace platform {
class SaveFile;
}

namespace printsupport {

class Anexador {
public:
    // p_strRuta: the native path written; p_strNombre: the file as the user
    // knows it, for messages (empty: the path).
    Anexador(QString p_strRuta, QString p_strNombre = QString());
    // Puts what was written in place, without waiting for the disk.
    ~Anexador();
    Anexador(const Anexador&) = delete;
    Anexador& operator=(const Anexador&) = delete;

    // Opens the file now, making it empty when missing, as appending does,
    // or with p_booVaciar whatever it held; raises the cause when it cannot
    // be written. Writes open it (not emptied) when needed.
    void Abrir(bool p_booVaciar = false);
    // Writes the bytes at once; raises records::ErrorDeEscritura (the cause
    // naming the file) when they cannot all reach it.
    void Escribir(QByteArrayView p_Bytes);
    // Everything written is on the file, and with p_booEsperarDisco on the
    // disk; raises the cause when it cannot be.
    void Cerrar(bool p_booEsperarDisco);
    const QString& strRuta() const { return ruta_; }

private:
    QString ruta_;
    QString nombre_;
    std::unique_ptr<platform::SaveFile> fichero_;
};

}  // namespace printsupport
