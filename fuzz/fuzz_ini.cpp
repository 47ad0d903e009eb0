// INI files: any file reads without harm, and an entry that the writer
// accepts reads back under its section and key as it was written. The input
// is the file, then the section, the key and the value, separated by 0x01.
#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "vb/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QList<QByteArray> partes = fuzz::bytes(data, size).split('\x01');
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("prueba.ini"), partes.value(0));
        const QString seccion = platform::fromCp1252(partes.value(1));
        const QString clave = platform::fromCp1252(partes.value(2));
        const QString valor = platform::fromCp1252(partes.value(3));
        QString leido;
        platform::IniFile::getString(seccion, clave, QStringLiteral("-"), leido, 256, fichero);
        platform::IniFile::value(fichero, QStringLiteral("General"), QStringLiteral("NUM_FORMATOS"));
        if (partes.size() < 4) return;
        try {
            platform::IniFile::write(fichero, seccion, clave, valor);
        } catch (const vb::Error&) {
            return;
        }
        // Every accepted entry reads back as written: blanks and quotes
        // around the value and characters outside Windows-1252 included.
        fuzz::exigir(platform::IniFile::value(fichero, seccion, clave) == valor,
                     "an accepted entry reads back as written");
    });
    return 0;
}
