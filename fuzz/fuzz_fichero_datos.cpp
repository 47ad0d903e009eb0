// Data files: a file of records read whole into collections, and a
// container of several files (its directory, its entries, their extraction).
#include "Disenos.h"
#include "clsFicheroMultiple.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("datos.txt"), fuzz::bytes(data, size));
        vb::Collection contenedor;
        fuzz::procesador().TratarFicheroDatos(fichero, contenedor);

        const QString destino = fuzz::entorno().ruta(QStringLiteral("extraidos"));
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
        records::clsFicheroMultiple multiple;
        if (multiple.booAbrir(fichero)) {
            for (qint32 i = 1; i <= multiple.lngItemNumero(); ++i) {
                multiple.strItemNombre(i);
                multiple.strItemDescripcion(i);
                multiple.lngItemPosicion(i);
                multiple.lngItemTamano(i);
            }
            QString ruta = destino;
            multiple.booExtraerFichero(0, ruta, QString());
            multiple.Cerrar();
        }
        // Nothing is written outside the folder asked for.
        const QStringList fuera = QDir(fuzz::entorno().ruta(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& n : fuera)
            fuzz::exigir(n == u"config" || n == u"tmp" || n == u"extraidos" || n == u"datos.txt" || n == u"disenos.db" ||
                             n.startsWith(u"disenos.db"),
                         "a container writes only into its target folder");
    });
    return 0;
}
