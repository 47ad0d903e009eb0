// The PDF417 control record: any file is checked without harm, and a file
// with the control record of its own content passes the check and gives its
// content back.
#include "FuzzSupport.h"
#include "clsPDF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QByteArray bytes = fuzz::bytes(data, size);
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("rc.txt"), bytes);
        general::clsPDF pdf;
        QString sinRC, codigo;
        pdf.booExtraerRC(fichero, sinRC, codigo);
        if (!sinRC.isEmpty()) QFile::remove(sinRC);

        if (bytes.isEmpty()) return;
        const QString registro = pdf.strRegistroControl(QStringLiteral("A1"), fichero);
        if (registro.isEmpty()) return;
        const QString conRC =
            fuzz::entorno().escribir(QStringLiteral("conrc.txt"), platform::toCp1252(registro) + bytes);
        fuzz::exigir(pdf.booExtraerRC(conRC, sinRC, codigo) && codigo.isEmpty(),
                     "a file with its own control record passes the check");
        QFile f(sinRC);
        fuzz::exigir(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, "the check gives the content back");
        f.remove();
    });
    return 0;
}
