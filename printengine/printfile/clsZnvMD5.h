#pragma once
// Keyed MD5 seal of a file: sealing appends the mark "Z" + 32 upper-case
// hexadecimal digits + CR LF, the RFC 1321 MD5 of a 64-byte key block
// followed by the file's content; checking recomputes the digest of
// everything before the last 35 bytes and compares it with the mark.
//
// The key is the setting "ClaveSello" of section [ZNV] of the program INI
// (default: the system's built-in key). It is never logged or shown. The
// seal guards against accidental change only: anyone with the key can forge it.
#include "clsMD5.h"

#include <QString>

namespace platform {
class SaveFile;
}

namespace printengine {

class clsZnvMD5 : public vb::Object {
public:
    clsZnvMD5();

    bool booUtilizarTemporal() const { return booUtilizarTemporal_; }
    void setBooUtilizarTemporal(bool v) { booUtilizarTemporal_ = v; }
    const QString& strMarcaFichero() const { return strMarcaFichero_; }
    const QString& strMD5() const { return strMD5_; }
    // Keys longer than 64 characters are refused with a box; shorter ones are
    // padded with blanks; "" means no key.
    void strClave(const QString& clave);
    const QString& strFicheroCodificado() const { return strFicheroCodificado_; }
    qint16 intError() const { return intError_; }
    bool booClaveIncorrecta() const { return intError_ == ErrorClave; }
    QString strError() const;
    void MsgBoxError() const;
    bool booCodificarFichero(const QString& p_strFichero);
    // The seal of a content made while it is written, the same as sealing
    // the finished file: IniciarSello, every piece in order, then the mark
    // to write after them (strMD5 is then its digest).
    void IniciarSello();
    void AgregarAlSello(const QByteArray& p_Bytes);
    QByteArray baMarcaSello();
    bool booDecodificarFichero(const QString& p_strFichero);
    void DestruirFicheroTemporal();

    static constexpr qint16 ErrorClave = -2;
    static constexpr int LongitudMarca = 35;
    static constexpr int LongitudClave = 64;
    // The key setting of the program INI.
    static QString strClaveConfigurada();

private:
    bool booComprobarFichero(const QString& ruta);
    bool booAgregarMarca(const QString& ruta);
    // A file that could not be written: its number and the cause naming it.
    void anotarFallo(const platform::SaveFile& f);
    std::optional<QString> clave() const;

    bool booUtilizarTemporal_ = true;
    clsMD5 md5_;
    QString clave_;
    QString strFicheroCodificado_;
    qint16 intError_ = 0;
    QString strMD5_;
    QString strMarcaFichero_;
    QString strFallo_;  // why a file could not be written, naming it
};

}  // namespace printengine
