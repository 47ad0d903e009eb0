// MD5 of texts and files (with and without key and trailing mark) against the
// reference digest of the same bytes.
#include "FuzzSupport.h"
#include "clsMD5.h"

#include <QCryptographicHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QByteArray bytes = fuzz::bytes(data, size);
        const QString texto = platform::fromCp1252(bytes);
        // The flag tells whether the text survived the conversion to Windows-1252 whole. The text
        // digest is compared only then, since the reference is taken over the converted bytes.
        bool sinPerdida = false;
        const QByteArray cp = platform::toCp1252(texto, &sinPerdida);
        printengine::clsMD5 md5;
        if (sinPerdida) {
            fuzz::exigir(md5.DigestStrToHexStr(texto) ==
                             QString::fromLatin1(QCryptographicHash::hash(cp, QCryptographicHash::Md5).toHex().toUpper()),
                         "the digest of a text is RFC 1321 MD5 of its bytes");
        }
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("md5.bin"), bytes);
        const QString digest = md5.DigestFileToHexStr(fichero, 0);
        // The status belongs to the digest call just above, so it is read before another digest
        // starts. A digest that reports failure is not compared.
        fuzz::exigir(!md5.booProcesoOK() ||
                         digest == QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()),
                     "the digest of a file is RFC 1321 MD5 of its bytes");
        // The second argument runs from 0 to 39, so an input of 85 bytes passes 5. This result is
        // not compared.
        md5.DigestFileToHexStr(fichero, qint32(size % 40));
    });
    return 0;
}
