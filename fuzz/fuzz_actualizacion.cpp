// Update information files: any file loads or is refused without harm; a
// file without the publisher's signature is always refused; an accepted one
// has passed every check. The first byte chooses whether the harness signs
// the rest (to reach the reader behind the signature) or hands it over as it
// is (to try the signature's own reading).
#include "FuzzSupport.h"
#include "clsActualizacion.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <openssl/evp.h>

namespace {

struct Editor {
    EVP_PKEY* clave = nullptr;
    Editor() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &clave);
        EVP_PKEY_CTX_free(ctx);
        unsigned char pub[32];
        size_t n = sizeof pub;
        EVP_PKEY_get_raw_public_key(clave, pub, &n);
        const QString programa = fuzz::entorno().ruta(QStringLiteral("programa"));
        QDir().mkpath(programa);
        platform::Folders::setProgram(programa);
        platform::IniFile::write(programa + QStringLiteral("/TDQ73_2011.INI"), QStringLiteral("GesAct"),
                                 QStringLiteral("ClavePublica"),
                                 QString::fromLatin1(QByteArray(reinterpret_cast<char*>(pub), int(n)).toBase64()));
    }
    QByteArray firmado(QByteArray texto) const {
        if (!texto.endsWith('\n')) texto += "\r\n";
        unsigned char f[64];
        size_t n = sizeof f;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestSignInit(md, nullptr, nullptr, nullptr, clave);
        EVP_DigestSign(md, f, &n, reinterpret_cast<const unsigned char*>(texto.constData()), size_t(texto.size()));
        EVP_MD_CTX_free(md);
        return texto + "[FIRMA]\r\n" + QByteArray(reinterpret_cast<char*>(f), int(n)).toBase64() + "\r\n";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Editor editor;
    fuzz::una([&] {
        if (size == 0) return;
        const bool firmar = data[0] & 1;
        const QByteArray resto = fuzz::bytes(data + 1, size - 1);
        const QString ruta =
            fuzz::entorno().escribir(QStringLiteral("Q73.INF"), firmar ? editor.firmado(resto) : resto);
        general::clsActualizacion a;
        const bool ok = a.booCargarArchivoIAV(ruta);
        if (!firmar) fuzz::exigir(!ok, "a file the harness did not sign is refused");
        if (!ok) return;
        fuzz::exigir(a.strCheck == general::clsActualizacion::kCodigoVerificacion, "an accepted file has the code");
        fuzz::exigir(!a.strDate.isEmpty(), "an accepted file has a date");
        fuzz::exigir(a.lngAppMajor != 0 || a.lngAppMinor != 0, "an accepted file has a version");
        for (const char* idioma : {"C", "E", "x"})
            fuzz::exigir(a.colInforme(QString::fromLatin1(idioma)) != nullptr, "an accepted file has its reports");
        a.strDescripcionVersion();
        a.lngVersionUnica();
    });
    return 0;
}
