// The filing-file viewer: any file, plain or as a zipped internet file, is
// shown without harm; every node hangs from a node shown before it; a zipped file is unpacked only into the
// viewer's folder, which closing removes.
#include <QApplication>
#include <QSet>

#include "F_PANTALLA_VISOR.h"
#include "FuzzSupport.h"
#include "ZNG_FINI.h"
#include "clsVisor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both must
    // be static like the application itself.
    static int argc = 1;
    static char nombre[] = "fuzz_visor";
    static char* argv[] = {nombre, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    fuzz::una([&] {
        // Set up once and shared by all inputs of the run; only the file it is to show changes.
        static viewer::clsVisor* visor = [] {
            auto* v = new viewer::clsVisor;
            v->strFicheroConfiguracion = fuzz::entorno().ruta(QStringLiteral("Visor.ini"));
            v->strBDL = QStringLiteral(TDQ_DIST_DIR "/TDQ73R11.MDB");
            v->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
            v->strMascaraFicDisquete = QStringLiteral("*.*");
            v->strMascaraFicInternet = QStringLiteral("*.Q73");
            v->lngTamaño = 5;
            fuzz::exigir(v->booInicializar(), "the viewer sets up");
            return v;
        }();
        const QString raiz = fuzz::entorno().ruta(QStringLiteral("visor"));
        // The folder is rebuilt for each input, so that files left by an earlier one cannot upset
        // the check of its contents.
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // An odd first byte names the file to match the internet mask *.Q73, an even one gives it
        // the .DAT ending. The bytes after it are the content.
        const QString fichero =
            raiz + (data[0] % 2 ? QStringLiteral("/ENVIO.Q73") : QStringLiteral("/Q73.DAT"));
        {
            // The inner block closes the file, which puts its content on disk before the viewer
            // opens it.
            QFile f(fichero);
            fuzz::exigir(f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(data + 1),
                                                                 qint64(size - 1)) == qint64(size - 1),
                         "the input is written");
        }
        // The path is handed over through the configuration file, so it must be written before the
        // window is built.
        ZNG_FINI::GrabarValorIni(visor->strFicheroConfiguracion, QStringLiteral("Visor"),
                                 QStringLiteral("Fichero"), fichero);
        {
            viewer::F_PANTALLA_VISOR v(visor);
            v.strCarpetaZip = raiz + QStringLiteral("/ZIP_TEMP");
            v.show();
            QSet<QString> vistos;
            for (const auto& n : v.Nodos()) {
                // The key is added only after this check, so a node that names itself or a later
                // node as its parent fails.
                fuzz::exigir(n.padre.isEmpty() || vistos.contains(n.padre),
                             "a node hangs from a node shown before it");
                fuzz::exigir(n.posicion >= 1, "a node points at a place of the file read");
                vistos.insert(n.clave);
            }
            // The folder is listed while the window is still open, because closing it removes what
            // was unpacked.
            for (const QString& n : fuzz::arbol(raiz))
                fuzz::exigir(
                    n == QFileInfo(fichero).fileName() || n == u"ZIP_TEMP" || n.startsWith(u"ZIP_TEMP/"),
                    "a zipped file is unpacked into the viewer's folder only");
            v.close();
        }
        // Checked outside the block, once the window has been both closed and destroyed.
        fuzz::exigir(!QDir(raiz + QStringLiteral("/ZIP_TEMP")).exists(), "closing removes the unpacked file");
    });
    return 0;
}
