// Zip archives extracted into a folder: a refused archive leaves nothing
// behind, and nothing lands outside the folder.
#include "FuzzSupport.h"
#include "clsCompresorZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString archivo = fuzz::entorno().escribir(QStringLiteral("a.zip"), fuzz::bytes(data, size));
        const QString base = fuzz::entorno().ruta(QStringLiteral("zona"));
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        // The target lies two levels below the base and neither level exists yet. A member named
        // "../../x" would land beside "destino" and make a second entry in the base.
        const QString destino = base + QStringLiteral("/destino/sub");
        general::clsCompresorZip z;
        z.setStrPassword(QStringLiteral("clave"));
        const bool ok = z.booDescomprimir(archivo, destino);
        // Hidden entries are listed too, so a name that starts with a dot is also counted.
        const QStringList enBase = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (!ok) {
            // Even the target folders must be gone after a refusal.
            fuzz::exigir(enBase.isEmpty(), "a refused archive leaves nothing");
        } else {
            fuzz::exigir(enBase.size() <= 1, "nothing lands outside the target folder");
            // The added slash keeps a neighbour such as "destino/sub2" from passing as the target.
            for (qint32 i = 1; i <= z.colFiles()->Count(); ++i)
                fuzz::exigir(z.strArchivo(i).startsWith(destino + u'/'), "members are inside the target folder");
        }
    });
    return 0;
}
