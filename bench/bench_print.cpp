// The print engine on 1,000 pages of 60 fields: composing them into a print
// file (file mode) and rendering that print file into a PDF. Each reports
// pages per second; the baseline writes the same print-file bytes with a
// plain QFile, in the same run. At the end the program prints the PDF run
// against its goal (at least 500 pages per second) and the baseline, the
// PDF's bytes per page and the peak memory (goal: under 1 GiB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

#include "../tests/support/DefinicionesImpresion.h"
#include "engine/ClsProcesadorImpresion.h"
#include "ui/MessageSink.h"

namespace {

// TDQ_BENCH_PAGINAS changes the number of pages; TDQ_BENCH_PDF=<file> keeps
// a copy of the PDF printed.
const int kPaginas =
    qEnvironmentVariableIsSet("TDQ_BENCH_PAGINAS") ? qEnvironmentVariableIntValue("TDQ_BENCH_PAGINAS") : 1000;
constexpr int kCampos = 60;

// One document, one vital page of 60 fields (6 columns x 10 rows) over an
// SVG background.
struct Entorno {
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
    std::shared_ptr<printengine::ClsProcesadorImpresion> pi;
    vb::CollectionRef datos = vb::Collection::create();
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};

    Entorno() {
        QString sql = QStringLiteral(
            "INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('B','Banco','Proba','');"
            "INSERT INTO MI_DEFIMP_PAGINAS VALUES "
            "('B','BP',1,'Pagina','Orria','BP.SVG','BP.SVG','01','','V','','','S','','');");
        for (int i = 1; i <= kCampos; ++i) {
            const int px = 600 + ((i - 1) % 6) * 1800;
            const int py = 1500 + ((i - 1) / 6) * 1200;
            sql += QStringLiteral(
                       "INSERT INTO [PARTIDAS MAESTRO] VALUES (%1,%1,'TX');"
                       "INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,"
                       "ALINEACION,VITAL) VALUES ('B','BP',%2,%3,%1,12,'%4','%5','S');")
                       .arg(i)
                       .arg(px)
                       .arg(py)
                       .arg(i % 3 ? QStringLiteral("T") : QStringLiteral("I"))
                       .arg(i % 3 ? QStringLiteral("I") : QStringLiteral("D"));
            datos->Add(i % 3 ? QStringLiteral("Valor %1").arg(i) : QStringLiteral("%1.234,56").arg(i),
                       QStringLiteral("K_%1").arg(i));
        }
        db = testsupport::crearDefiniciones(dir.path(), sql);
        QDir(dir.path()).mkdir(QStringLiteral("_WMF"));
        QFile svg(dir.filePath(QStringLiteral("_WMF/BP.SVG")));
        svg.open(QIODevice::WriteOnly);
        svg.write(
            "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 11906 16838'>"
            "<rect x='400' y='400' width='11106' height='16038' fill='none' stroke='black' "
            "stroke-width='20'/>"
            "<text x='600' y='900' font-size='300'>Banco de pruebas</text></svg>");
        svg.close();
        pi = std::make_shared<printengine::ClsProcesadorImpresion>();
        pi->booIniciar(db, QStringLiteral("C"), QStringLiteral("B"), dir.filePath(QStringLiteral("_WMF")),
                       QStringLiteral("BENCH"), 1, 0, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                       QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                       QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"));
    }

    // Composes the document; the copy keeps its print file alive.
    std::shared_ptr<printengine::ClsProcesadorImpresion> componer() {
        auto copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), QStringLiteral("BENCH"),
                                                            true, QString(), nullptr);
        if (!copia) return nullptr;
        bool impresa = false;
        for (int p = 0; p < kPaginas; ++p)
            copia->MAC_ImprimirPagina(datos, QStringLiteral("BP"), false, nullptr, impresa);
        copia->FinalizarDocumento();
        return copia;
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

// The process's peak resident memory so far, in MiB.
double picoMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void paginasPorSegundo(benchmark::State& state) {
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()) * kPaginas, benchmark::Counter::kIsRate);
    state.counters["pico_MiB"] = picoMiB();
}

void BM_ComponerFicheroImpresion(benchmark::State& state) {
    auto& e = entorno();
    for (auto _ : state) {
        auto copia = e.componer();
        if (!copia || !QFile::exists(copia->strFicheroDOC())) {
            state.SkipWithError("composition failed");
            break;
        }
        state.PauseTiming();
        e.pi->DestruirCarpetasTemporales();
        state.ResumeTiming();
    }
    paginasPorSegundo(state);
}

void BM_ImprimirFicheroEnPdf(benchmark::State& state) {
    auto& e = entorno();
    auto copia = e.componer();
    const QString pdf = e.dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        QString adicional;
        if (!copia || !copia->booImprimir_DocFichero(copia->strFicheroDOC(), QStringLiteral("PDF:") + pdf,
                                                     true, adicional, nullptr)) {
            state.SkipWithError("printing failed");
            break;
        }
    }
    paginasPorSegundo(state);
    state.counters["bytes_per_page"] = double(QFileInfo(pdf).size()) / kPaginas;
    if (qEnvironmentVariableIsSet("TDQ_BENCH_PDF")) {
        const QString copia = qEnvironmentVariable("TDQ_BENCH_PDF");
        QFile::remove(copia);
        QFile::copy(pdf, copia);
    }
    e.pi->DestruirCarpetasTemporales();
}

// Baseline: the same bytes written with a plain QFile.
void BM_Referencia_QFile(benchmark::State& state) {
    auto& e = entorno();
    auto copia = e.componer();
    QFile origen(copia ? copia->strFicheroDOC() : QString());
    origen.open(QIODevice::ReadOnly);
    const QByteArray bytes = origen.readAll();
    const QList<QByteArray> lineas = bytes.split('\n');
    e.pi->DestruirCarpetasTemporales();
    const QString destino = e.dir.filePath(QStringLiteral("referencia.txt"));
    for (auto _ : state) {
        QFile f(destino);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QByteArray& l : lineas) {
            f.write(l);
            f.write("\n");
        }
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    paginasPorSegundo(state);
}

BENCHMARK(BM_ComponerFicheroImpresion)->Unit(benchmark::kMillisecond);
// The processor time of the whole process: page backgrounds are drawn in
// threads of their own while the pages print.
BENCHMARK(BM_ImprimirFicheroEnPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Referencia_QFile)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's counters for the summary.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> medidas;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred)
                for (const auto& [k, c] : r.counters) medidas[r.run_name.function_name][k] = c.value;
    }
    double valor(const std::string& b, const std::string& contador) const {
        const auto r = medidas.find(b);
        if (r == medidas.end()) return -1;
        const auto c = r->second.find(contador);
        return c == r->second.end() ? -1 : c->second;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    const double pdf = informe.valor("BM_ImprimirFicheroEnPdf", "pages_per_s");
    const double base = informe.valor("BM_Referencia_QFile", "pages_per_s");
    const double componer = informe.valor("BM_ComponerFicheroImpresion", "pages_per_s");
    std::printf("\n");
    if (componer > 0) std::printf("composing the print file: %.0f pages/s\n", componer);
    if (pdf > 0) {
        std::printf("print file to PDF: %.0f pages/s (goal >= 500) %s, %.0f bytes per page\n", pdf,
                    pdf >= 500 ? "ok" : "BELOW GOAL", informe.valor("BM_ImprimirFicheroEnPdf", "bytes_per_page"));
        if (base > 0) std::printf("baseline, the same bytes written with QFile: %.0f pages/s: %.0f times the PDF run\n", base, base / pdf);
    }
    std::printf("peak memory %.0f MiB (goal < 1024) %s\n", picoMiB(), picoMiB() < 1024 ? "ok" : "ABOVE GOAL");
    return 0;
}
