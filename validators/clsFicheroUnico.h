#pragma once
// A numbered file whose name no other holder is using: strCrear tries
// <prefix><number, zero-padded to the length><extension> from a first number
// upwards and keeps the first one it can open under an exclusive lock (an
// advisory flock, which also tells two holders in one process apart). The
// file stays open and locked until booCerrar, booBorrar or the end of the
// object. booBorrar and the end of the object delete the file only while this
// object holds it: a file closed by booCerrar or deleted before is no longer
// this object's, and its name may by then be another holder's.
#include <QString>
#include <optional>

#include "vb/Variant.h"

namespace validators {

class clsFicheroUnico {
public:
    clsFicheroUnico() = default;
    ~clsFicheroUnico();
    clsFicheroUnico(const clsFicheroUnico&) = delete;
    clsFicheroUnico& operator=(const clsFicheroUnico&) = delete;

    QString strPrefijo() const { return strPrefijo_; }
    void strPrefijo(const QString& prefijo) { strPrefijo_ = prefijo; }
    qint16 intLongitud() const { return intLongitud_; }
    void intLongitud(qint16 longitud) { intLongitud_ = longitud; }
    bool booAbierto() const { return booAbierto_; }
    // A blank value or "." is ignored; a leading "." is added when missing; a
    // value with a further "." is ignored.
    void strFileExt(const QString& extension);
    QString strFileExt() const { return strFileExt_; }
    // A blank value is ignored; else trimmed and ending in a separator.
    void strPath(const QString& carpeta);
    QString strPath() const { return strPath_; }
    QString strFileName() const { return strFileName_; }
    QString strCodigo() const { return strCodigo_; }

    // The full path of the file created and held open; "" when a file is
    // already open, the settings are incomplete or no number is free.
    QString strCrear(const std::optional<vb::Variant>& p_strPath = std::nullopt,
                     const std::optional<vb::Variant>& p_strPrefijo = std::nullopt,
                     const std::optional<vb::Variant>& p_intLongitud = std::nullopt,
                     const std::optional<vb::Variant>& p_strFileExt = std::nullopt,
                     const std::optional<vb::Variant>& p_intCodigoInicio = std::nullopt);
    // Closes the file and keeps it; always False.
    bool booCerrar();
    // Deletes the file this object holds and closes it; always False.
    bool booBorrar();

private:
    QString strPrefijo_;
    qint16 intLongitud_ = 0;
    QString strFileExt_;
    QString strPath_;
    int fd_ = -1;
    QString strCodigo_;
    QString strFileName_;
    bool booAbierto_ = false;
};

}  // namespace validators
