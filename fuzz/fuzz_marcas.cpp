// The marks file of imported identifiers, named by the parameter file: any
// file is read without harm, and every identifier one of its lines holds is
// marked, looked up in any case and with blanks around it.
#include "FuzzSupport.h"
#include "clsGestorMarImpMI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString marcas =
            fuzz::entorno().escribir(QStringLiteral("ZNVMAR.TXT"), fuzz::bytes(data, size));
        const QString parametros = fuzz::entorno().escribir(
            QStringLiteral("ZNVPAR.TXT"),
            "[ZNV]\r\nFicheroMarcasImportacion=" + QFile::encodeName(marcas) + "\r\n");
        general::clsGestorMarImpMI gestor;
        fuzz::exigir(gestor.booCargarFicheroMarcas(parametros), "a marks file that exists is read");
        for (QString linea : fuzz::texto(data, size).split(u'\n')) {
            if (linea.endsWith(u'\r')) linea.chop(1);
            if (linea.trimmed().isEmpty() || linea.count(u' ') == linea.size()) continue;
            fuzz::exigir(gestor.booMarcado(linea), "every identifier of the file is marked");
            fuzz::exigir(gestor.booMarcado(QStringLiteral("  ") + linea.toLower() + u' '),
                         "a look-up ignores case and blanks");
        }
    });
    return 0;
}
