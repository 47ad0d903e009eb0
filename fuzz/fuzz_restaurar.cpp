// Backup files on restore: any file is read without harm (its key put in
// place, so that its entries are read); entries are unpacked only inside
// the restore folder, and nothing is written anywhere else.
#include "FuzzSupport.h"
#include "clsGestorCopiaSeguridad.h"

namespace backup {
struct AccesoPruebas {
    static bool cabeceras(clsGestorCopiaSeguridad& g, const QString& f) { return g.booRecuperarCabeceras(f); }
    static bool recomponer(clsGestorCopiaSeguridad& g, const QString& f, const QString& destino) {
        bool cancelado = false;
        QString descomprimido;
        return g.booRecomponerFicheros(f, false, cancelado, destino, descomprimido);
    }
    static bool comprobar(clsGestorCopiaSeguridad& g, const QString& f) {
        return g.booComprobarCopiaSeguridad(f);
    }
};
}  // namespace backup

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString clave = QStringLiteral("COP_Q73_2011");
        QByteArray bytes = fuzz::bytes(data, size);
        if (bytes.size() >= 50) bytes.replace(10, 40, clave.toLatin1().leftJustified(40, ' '));
        const QString raiz = fuzz::entorno().ruta(QStringLiteral("copia"));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz + QStringLiteral("/trabajo"));
        QDir().mkpath(raiz + QStringLiteral("/destino"));
        const QString fichero = raiz + QStringLiteral("/copia.cs");
        {
            QFile f(fichero);
            fuzz::exigir(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(),
                         "the input is written");
        }
        backup::clsGestorCopiaSeguridad g;
        g.strClave = clave;
        g.strModelo = QStringLiteral("Q73");
        g.intEjercicio = 2011;
        g.strCarpetaTrabajo = raiz + QStringLiteral("/trabajo");
        g.strCarpetaSeleccionArchivos = g.strCarpetaTrabajo;
        backup::AccesoPruebas::comprobar(g, fichero);
        if (backup::AccesoPruebas::cabeceras(g, fichero) && g.colCabeceras()->Count() != 1)
            // One entry alone is shown to the user first; several are unpacked at once.
            backup::AccesoPruebas::recomponer(g, fichero, raiz + QStringLiteral("/destino"));
        for (const QString& n : fuzz::arbol(raiz))
            fuzz::exigir(n == u"copia.cs" || n == u"trabajo" || n == u"destino" || n.startsWith(u"destino/"),
                         "a restore writes only into its folder");
        fuzz::exigir(fuzz::vaciar(fuzz::entorno().ruta(QStringLiteral("tmp"))).isEmpty(),
                     "no temporary file is left");
    });
    return 0;
}
