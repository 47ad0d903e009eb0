// Print libraries (.ZNL, a zip of members in the program's own base64): any
// archive is unpacked whole or not at all, only into its version folder; a
// refused one leaves the folder as it was.
#include "FuzzSupport.h"
#include "clsServicioZip.h"
#include "sealed/clsGesDocZNV.h"

namespace {

// Each run builds a small library holding one known file, writes the input beside the version
// folder as the archive, and compares the whole tree before and after unpacking. The map built
// here is that snapshot: relative path to bytes, so a changed file shows as well as a new or
// missing one.
QMap<QString, QByteArray> contenido(const QString& carpeta) {
    QMap<QString, QByteArray> r;
    for (const QString& n : fuzz::arbol(carpeta)) {
        QFile f(carpeta + u'/' + n);
        // An entry that does not open is kept under a fixed mark instead of being dropped, so its
        // coming or going still makes two snapshots differ.
        r.insert(n, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(folder)"));
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        // Built on the first input and kept for the life of the process, so later inputs share it.
        static printengine::clsGesDocZNV* gestor = [] {
            auto* g = new printengine::clsGesDocZNV;
            g->setObjInterfaz(std::make_shared<general::clsServicioZip>());
            g->setObjDTB(fuzz::reglas());
            return g;
        }();
        const QString raiz = fuzz::entorno().ruta(QStringLiteral("lib"));
        // What an earlier input unpacked must go first, or it would enter the first snapshot and
        // pass as already there.
        QDir(raiz).removeRecursively();
        const QString carpeta = raiz + QStringLiteral("/APP/V0100");
        QDir().mkpath(carpeta);
        {
            QFile previo(carpeta + QStringLiteral("/PREVIO.SVG"));
            fuzz::exigir(previo.open(QIODevice::WriteOnly) && previo.write("<svg/>") == 6,
                         "the library is set up");
        }
        const QString znl = raiz + QStringLiteral("/APP/APP_V0100.ZNL");
        {
            QFile f(znl);
            fuzz::exigir(f.open(QIODevice::WriteOnly) && f.write(fuzz::bytes(data, size)) == qint64(size),
                         "the archive is written");
        }
        // Taken once the archive is on disk, so the archive itself does not count as new.
        const auto antes = contenido(raiz);
        vb::CollectionRef log;
        const bool ok = gestor->booDescomprimirCarpeta(znl, carpeta, log);
        const auto despues = contenido(raiz);
        if (!ok) fuzz::exigir(despues == antes, "a refused library leaves its folder as it was");
        // Only paths absent before need the prefix: a new APP/V0100/A.SVG passes, a new APP/A.SVG
        // does not.
        for (auto it = despues.begin(); it != despues.end(); ++it)
            fuzz::exigir(antes.contains(it.key()) || it.key().startsWith(u"APP/V0100/"),
                         "members land in the version folder only");
        fuzz::exigir(fuzz::vaciar(fuzz::entorno().ruta(QStringLiteral("tmp"))).isEmpty(),
                     "no temporary file is left");
    });
    return 0;
}
