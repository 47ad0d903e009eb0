// The end of a print-module run: the two temporary files of every
// declaration (ZNDxxxx.TMP, ZNPxxxx.TMP) deleted from the temporary folder
// for 1,000 and 4,000 declarations, with the refusal of a file beside a twin
// in letter case: through booBorrarListaFicheros (one reading of the folder)
// and file by file through booBorrarFichero (each name's other spellings
// looked up), as the run deletes its barcode pictures. The same-run baseline
// is a plain unlink() of the same files. At the end the program prints each
// count's times against its baseline.
#include "ZNG_FIC.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::map<int, double> gBase, gLista, gUno;

// The files of `declaraciones` declarations, made anew in `dir`.
QStringList crear(const QTemporaryDir& dir, int declaraciones) {
    QStringList r;
    r.reserve(declaraciones * 2);
    for (int i = 1; i <= declaraciones; ++i)
        for (const char* prefijo : {"ZND", "ZNP"}) {
            const QString ruta =
                dir.filePath(QLatin1String(prefijo) + QString::number(i, 16).toUpper() + QStringLiteral(".TMP"));
            const int fd = ::open(QFile::encodeName(ruta).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
            r << ruta;
        }
    return r;
}

double segundos(const benchmark::State& state, double total) {
    return state.iterations() ? total / double(state.iterations()) : 0;
}

template <class Borrar>
void medir(benchmark::State& state, Borrar borrar, std::map<int, double>* destino) {
    const int declaraciones = int(state.range(0));
    QTemporaryDir dir;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList rutas = crear(dir, declaraciones);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        if (!borrar(rutas)) {
            state.SkipWithError("a file was not deleted");
            break;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    state.counters["ficheros/s"] = benchmark::Counter(double(state.iterations()) * declaraciones * 2,
                                                      benchmark::Counter::kIsRate);
    if (destino) (*destino)[declaraciones] = segundos(state, total);
}

void BM_Unlink(benchmark::State& state) {
    medir(
        state,
        [](const QStringList& rutas) {
            bool ok = true;
            for (const QString& r : rutas)
                if (::unlink(QFile::encodeName(r).constData()) != 0) ok = false;
            return ok;
        },
        &gBase);
}

void BM_ListaFicheros(benchmark::State& state) {
    medir(state, [](const QStringList& rutas) { return ZNG_FIC::booBorrarListaFicheros(rutas); }, &gLista);
}

void BM_FicheroAFichero(benchmark::State& state) {
    medir(
        state,
        [](const QStringList& rutas) {
            bool ok = true;
            for (const QString& r : rutas)
                if (!ZNG_FIC::booBorrarFichero(r)) ok = false;
            return ok;
        },
        &gUno);
}

}  // namespace

BENCHMARK(BM_Unlink)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaFicheros)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FicheroAFichero)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [declaraciones, lista] : gLista) {
        const double base = gBase.count(declaraciones) ? gBase[declaraciones] : 0;
        const double uno = gUno.count(declaraciones) ? gUno[declaraciones] : 0;
        if (base > 0)
            std::printf("%d declarations: %.1f ms through the list, %.1f ms file by file, %.1f ms by unlink(): "
                        "%.2f and %.2f times\n",
                        declaraciones, lista * 1e3, uno * 1e3, base * 1e3, lista / base, uno / base);
    }
    return 0;
}
