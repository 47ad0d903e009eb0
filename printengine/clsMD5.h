#pragma once
// MD5 digests (RFC 1321) of texts and files, as 32 upper-case hexadecimal
// digits. For files: an optional key digested as a first 64-byte block, an
// optional trailing mark of a given length that is left out of the digest and
// handed back, a progress notice before every 64-byte block and a cancel
// request answered by a Yes/No question between blocks.
//
// A keyed digest is a checksum against accidental change, not a signature.
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace printengine {

// Receives the progress notices of a file digest: a collection holding one
// text, the share done ("33.33%").
class IControlProceso {
public:
    virtual ~IControlProceso();
    virtual void ControlProceso(vb::CollectionRef p_colDatos) = 0;
};

class clsMD5 : public vb::Object {
public:
    clsMD5();

    bool booSolicitudCancelacion() const { return booSolicitudCancelacion_; }
    void setBooSolicitudCancelacion(bool v) { booSolicitudCancelacion_ = v; }
    const QString& strMensajeSolicitudCancelacion() const { return strMensajeSolicitudCancelacion_; }
    void setStrMensajeSolicitudCancelacion(const QString& v) { strMensajeSolicitudCancelacion_ = v; }

    // The mark read by the last file digest.
    const QString& strMarcaFichero() const { return strMarcaFichero_; }
    // Run-time error number of the last failed step of the last file digest; 0 when none.
    qint16 intError() const { return intError_; }
    QString strError() const;
    bool booProcesoOK() const { return intError_ == 0; }

    // The state words as signed decimal numbers.
    QString RegisterA() const { return QString::number(qint32(state_[0])); }
    QString RegisterB() const { return QString::number(qint32(state_[1])); }
    QString RegisterC() const { return QString::number(qint32(state_[2])); }
    QString RegisterD() const { return QString::number(qint32(state_[3])); }

    // The digest of the file without its last p_lngLongitudMarca bytes, after
    // the key block when a key is given (an empty key is a key of 64 blanks).
    // "" when the user confirmed a cancel request. Failures are kept in
    // intError; the result then has no meaning.
    QString DigestFileToHexStr(const QString& FileName, qint32 p_lngLongitudMarca,
                               const std::optional<QString>& p_strClave = std::nullopt,
                               IControlProceso* p_objControlProceso = nullptr);
    // The digest of a text, one byte per character in Windows-1252 (a
    // character outside it raises error 6).
    QString DigestStrToHexStr(const QString& SourceString);

    QString GetValues() const;
    void MD5Init();
    void MD5Final();
    // Feeds the first InputLen bytes of the buffer (error 5 when InputLen is
    // negative or beyond the buffer).
    void MD5Update(qint32 InputLen, const QByteArray& InputBuffer);
    // Feeds the key block: the key's characters (their low bytes), padded
    // with blanks to 64 bytes.
    void MD5UpdateClave(const QString& p_strClave);
    static quint32 LongLeftRotate(quint32 value, qint32 bits);

private:
    void Transform(const unsigned char* block);
    void update(const unsigned char* data, qint64 len);
    void setError(qint16 n) { intError_ = n; }

    quint64 count_ = 0;  // bytes fed since MD5Init
    std::array<unsigned char, 64> buffer_{};
    std::array<quint32, 4> state_{};
    qint16 intError_ = 0;
    QString strMarcaFichero_;
    bool booSolicitudCancelacion_ = false;
    QString strMensajeSolicitudCancelacion_;
};

}  // namespace printengine
