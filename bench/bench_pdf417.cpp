// PDF417 pictures of 1 MB of filing data: control record, DCL compression,
// the split into blocks and one bitmap per block. Reports MB per second.
#include "clsPDF.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Appends numbered payee lines until the requested size is reached and cuts the last one to fit,
// so the same size always gives the same bytes. The benchmark writes 1,048,576 of them to a
// temporary file once, before timing, and each pass then generates the pictures from that file
// with a new clsPDF.
QByteArray filingData(int bytes) {
    QByteArray out;
    int i = 0;
    while (out.size() < bytes) {
        out += "2731" "2011" "12345678Z" + QByteArray::number(100000 + i % 90000) + " PERCEPTOR NUMERO " +
               QByteArray::number(i) + "               A01" + QByteArray::number(1000000 + i * 37) + "\r\n";
        ++i;
    }
    out.truncate(bytes);
    return out;
}

void BM_Pdf417OneMegabyte(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("TDQ73_CONFIG_DIR", QFile::encodeName(dir.path()));
    const QString source = dir.filePath(QStringLiteral("ZNVDAT.TXT"));
    const QByteArray data = filingData(1 << 20);
    QFile f(source);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    int blocks = 0;
    for (auto _ : state) {
        general::clsPDF pdf;
        pdf.setIntNum_Maximo_Bloques(32767);
        pdf.setStrNF_Origen(source);
        bool rc = false;
        if (!pdf.booGenerar(rc)) {
            state.SkipWithError("generation failed");
            break;
        }
        blocks = pdf.intNum_Bloques();
        // Inside the timed loop, so its cost counts in each pass.
        pdf.Borrar();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["blocks"] = blocks;
}

// No iteration count is fixed: the library chooses it, and the bytes processed are scaled by it.
BENCHMARK(BM_Pdf417OneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
