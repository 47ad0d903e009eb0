// PKWARE DCL streams: any stream extracts without harm, and every file
// compresses and extracts back to itself.
#include "FuzzSupport.h"
#include "clsCompresorPkware.h"

// Treats the input first as a compressed stream to extract, then as a plain file to compress,
// extract and compare, with one compressor object and one output path for both.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QByteArray bytes = fuzz::bytes(data, size);
        const QString entrada = fuzz::entorno().escribir(QStringLiteral("dcl.in"), bytes);
        const QString salida = fuzz::entorno().ruta(QStringLiteral("dcl.out"));
        const QString comprimido = fuzz::entorno().ruta(QStringLiteral("dcl.pkw"));
        general::clsCompresorPkware pk;
        // The result is ignored, since arbitrary bytes may be refused. Whatever this leaves in
        // salida has to be fully replaced by the second extraction for the comparison to hold.
        pk.bPKWExtract(entrada, salida);
        if (pk.bPKWCompress(entrada, comprimido)) {
            fuzz::exigir(pk.bPKWExtract(comprimido, salida), "a compressed file extracts");
            QFile f(salida);
            fuzz::exigir(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, "a file extracts back to itself");
        }
    });
    return 0;
}
