// The internet file's zip: a work file of 26 MB of XML (as for 49,998
// payees) archived by clsCompresorZip::booComprimir, against the same file
// deflated by the archive library itself in one stream at the same level
// (what booComprimir does with a file of one piece), in the same run; and
// for reference the library's one stream at its own default level, 9. Wall
// time: the pieces run on several threads. Prints the archives' sizes and
// the ratios.
#include "clsCompresorZip.h"
#include "DeflatePorPiezas.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

#include <zip.h>

namespace {

constexpr qint64 kTamano = 26640805;  // the work file of the benchmark's 49,998 payees

struct Medida {
    double segundos = 0;
    qint64 bytes = 0;
};
Medida gBase, gBase9, gZip;

QTemporaryDir& carpeta() {
    static QTemporaryDir dir;
    return dir;
}

// Payees' records between tags, as in the internet file's declaration part.
const QString& ficheroTrabajo() {
    static const QString path = [] {
        const QString p = carpeta().filePath(QStringLiteral("2011Q73_Q73.tmp"));
        QByteArray out = "<ENVIO>\r\n";
        out.reserve(kTamano + 1024);
        static const char* const nombres[] = {"GARCIA", "LOPEZ", "MARTINEZ", "SANCHEZ", "PEREZ", "GOMEZ",
                                              "FERNANDEZ", "RUIZ", "DIAZ", "MORENO", "ALVAREZ", "ROMERO"};
        QRandomGenerator r(2011);
        for (int i = 0; out.size() < kTamano; ++i) {
            out += "<SUBREG>2Q732011A13585625" + QByteArray::number(10000000 + r.bounded(89999999)) + "Z" +
                   QByteArray(nombres[r.bounded(12)]) + " " + nombres[r.bounded(12)] + " PERCEPTOR " +
                   QByteArray::number(i) + QByteArray(40 + r.bounded(20), ' ') + "A0" +
                   QByteArray::number(r.bounded(10)) + QByteArray::number(r.bounded(100000000)).rightJustified(11, '0') +
                   "+" + QByteArray::number(r.bounded(10000000)).rightJustified(13, '0') + QByteArray(200, ' ') +
                   "</SUBREG>\r\n";
        }
        out.truncate(kTamano);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        return p;
    }();
    return path;
}

// The archive library alone, one stream at the given level.
void unaCorriente(benchmark::State& state, int nivel, Medida& medida) {
    const QString origen = ficheroTrabajo();
    const QString zip = carpeta().filePath(QStringLiteral("base.zip"));
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        QFile::remove(zip);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        zip_source_t* src = z ? zip_source_file(z, QFile::encodeName(origen).constData(), 0, -1) : nullptr;
        const zip_int64_t i = src ? zip_file_add(z, "2011Q73_Q73.tmp", src, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0 || zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(nivel)) < 0 ||
            zip_close(z) < 0) {
            state.SkipWithError("archive failed");
            break;
        }
    }
    medida = {t.nsecsElapsed() / 1e9 / double(state.iterations()), QFileInfo(zip).size()};
    state.counters["archive_bytes"] = double(medida.bytes);
    state.SetBytesProcessed(state.iterations() * kTamano);
}

void BM_Base(benchmark::State& state) {
    unaCorriente(state, general::DeflatePorPiezas::kNivel, gBase);
}
void BM_BaseNivel9(benchmark::State& state) {
    unaCorriente(state, 9, gBase9);
}

void BM_Zip(benchmark::State& state) {
    const QString origen = ficheroTrabajo();
    const QString zip = carpeta().filePath(QStringLiteral("zip.zip"));
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        general::clsCompresorZip z;
        z.AddFile(origen);
        if (!z.booComprimir(zip)) {
            state.SkipWithError("booComprimir failed");
            break;
        }
    }
    gZip = {t.nsecsElapsed() / 1e9 / double(state.iterations()), QFileInfo(zip).size()};
    state.counters["archive_bytes"] = double(gZip.bytes);
    state.counters["threads"] = general::DeflatePorPiezas::intHilos(kTamano / general::DeflatePorPiezas::kTamanoPieza + 1);
    state.SetBytesProcessed(state.iterations() * kTamano);
}

BENCHMARK(BM_Base)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BaseNivel9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gBase.segundos > 0 && gZip.segundos > 0) {
        std::printf("zip %.3f s, one stream by the archive library %.3f s: %.2f times; archive %lld bytes against %lld "
                    "(%+lld)\n",
                    gZip.segundos, gBase.segundos, gZip.segundos / gBase.segundos, static_cast<long long>(gZip.bytes),
                    static_cast<long long>(gBase.bytes), static_cast<long long>(gZip.bytes - gBase.bytes));
    }
    if (gBase9.segundos > 0 && gZip.segundos > 0) {
        std::printf("one stream at level 9 %.3f s: %.2f times the zip; archive %lld bytes (%+lld against the zip)\n",
                    gBase9.segundos, gBase9.segundos / gZip.segundos, static_cast<long long>(gBase9.bytes),
                    static_cast<long long>(gBase9.bytes - gZip.bytes));
    }
    return 0;
}
