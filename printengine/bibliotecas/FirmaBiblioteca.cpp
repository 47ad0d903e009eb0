/*
 * Checks that a print library carries a valid Ed25519 signature, kept in a separate file beside
 * it. booVerificar obtains the public key, the signature and the library bytes, in that order, and
 * stops with a message at the first one it cannot use. booFirmaValida then does the cryptographic
 * check on plain bytes through OpenSSL.
 */
#include "FirmaBiblioteca.h"

#include "bibliotecas/AjustesZNV.h"
#include "platform/Folders.h"

#include <QFile>
#include <openssl/evp.h>

#include <memory>

namespace printengine::FirmaBiblioteca {

namespace {
const QString kClavePredeterminada = QStringLiteral("xjTXpNiDyLuK9tMTlZLywobLH2nj6OZKt1j6abwBdtU=");
constexpr qint64 kTamanoMaximo = qint64(512) << 20;  // the largest library read for checking
}  // namespace

QString strClavePublicaPredeterminada() { return kClavePredeterminada; }

bool booFirmaValida(const QByteArray& datos, const QByteArray& firma, const QByteArray& clavePublica) {
    // Ed25519 signatures have 64 bytes and raw public keys 32; other sizes are refused before
    // OpenSSL gets the pointers.
    if (firma.size() != 64 || clavePublica.size() != 32) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(clavePublica.constData()),
                                    size_t(clavePublica.size())),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing, and it verifies the message in one
    // call, so the data must be whole in memory. The results are compared with 1 because OpenSSL
    // can also report errors as negative numbers, which would count as true.
    return pkey && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                            reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size())) == 1;
}

QString strRutaFirma(const QString& rutaBiblioteca) { return rutaBiblioteca + QStringLiteral(".SIG"); }

bool booVerificar(const QString& rutaBiblioteca, QString& error) {
    error.clear();
    const QByteArray clave = QByteArray::fromBase64(
        AjustesZNV::strValor(QStringLiteral("ClavePublicaBibliotecas"), kClavePredeterminada).trimmed().toLatin1());
    if (clave.size() != 32) {
        error = QStringLiteral("La clave pública de las bibliotecas de impresión no es válida.");
        return false;
    }
    QFile firma(platform::nativePath(strRutaFirma(rutaBiblioteca)));
    QByteArray bytesFirma;
    // A file above 256 bytes is not read and ends up reported like a missing signature.
    if (firma.open(QIODevice::ReadOnly) && firma.size() <= 256) bytesFirma = firma.readAll();
    // Exactly 64 bytes are taken as the raw signature; any other length is tried as base64 text,
    // where 64 bytes take 88 characters with padding. Trimming removes a final line break.
    if (bytesFirma.size() != 64) bytesFirma = QByteArray::fromBase64(bytesFirma.trimmed());
    if (bytesFirma.size() != 64) {
        error = QStringLiteral("No se encuentra la firma de la biblioteca '") + rutaBiblioteca + QStringLiteral("'.");
        return false;
    }
    QFile biblioteca(platform::nativePath(rutaBiblioteca));
    // The size is tested before readAll loads the whole library into memory.
    if (!biblioteca.open(QIODevice::ReadOnly) || biblioteca.size() > kTamanoMaximo) {
        error = QStringLiteral("No se puede leer la biblioteca '") + rutaBiblioteca + QStringLiteral("'.");
        return false;
    }
    const bool ok = booFirmaValida(biblioteca.readAll(), bytesFirma, clave);
    if (!ok)
        error = QStringLiteral("La firma de la biblioteca '") + rutaBiblioteca + QStringLiteral("' no es válida.");
    return ok;
}

}  // namespace printengine::FirmaBiblioteca
