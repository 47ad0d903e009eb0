#pragma once
// An Ed25519 key pair made for a test: its public key goes into the program
// INI ([ZNV] ClavePublicaBibliotecas) and firmar() writes the signature file
// a print library needs beside it.
#include "TestSupport.h"

#include <QFile>
#include <QString>
#include <openssl/evp.h>

namespace testsupport {

struct Firmante {
    EVP_PKEY* clave = nullptr;
    Firmante() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &clave);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Firmante() { EVP_PKEY_free(clave); }
    Firmante(const Firmante&) = delete;
    Firmante& operator=(const Firmante&) = delete;
    QString publica() const {
        unsigned char pub[32];
        size_t n = sizeof pub;
        EVP_PKEY_get_raw_public_key(clave, pub, &n);
        return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(pub), int(n)).toBase64());
    }
    // Writes <ruta>.SIG; false when the file cannot be written.
    bool firmar(const QString& ruta) const {
        const QByteArray datos = readAll(ruta);
        unsigned char firma[64];
        size_t n = sizeof firma;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestSignInit(md, nullptr, nullptr, nullptr, clave);
        EVP_DigestSign(md, firma, &n, reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
        EVP_MD_CTX_free(md);
        QFile f(ruta + QStringLiteral(".SIG"));
        if (!f.open(QIODevice::WriteOnly)) return false;
        return f.write(QByteArray(reinterpret_cast<char*>(firma), int(n)).toBase64()) > 0;
    }
};

}  // namespace testsupport
