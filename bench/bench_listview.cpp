// The list-view wrapper in bulk: 2,000 and 20,000 keyed rows of three cells
// added through clsListView::booAgregarFila (each key checked for
// uniqueness), against the baseline of the same run: the same rows put
// straight into a QTreeWidget. Each reports rows per second ("filas/s"); at
// the end the program prints the time per row of the large list against the
// small one (1 when adding n rows takes time in proportion to n).
#include "clsListView.h"
#include "TasasFilas.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

vb::CollectionRef fila(int n) {
    auto c = vb::Collection::create();
    c->Add(QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')));
    c->Add(QStringLiteral("NOMBRE %1").arg(n));
    c->Add(QStringLiteral("B12345674"));
    return c;
}

void BM_Control(benchmark::State& state) {
    const int filas = int(state.range(0));
    for (auto _ : state) {
        QTreeWidget control;
        for (int n = 0; n < filas; ++n) {
            auto* item = new QTreeWidgetItem;
            const vb::CollectionRef f = fila(n);
            for (int c = 1; c <= f->Count(); ++c) item->setText(c - 1, f->Text(c));
            item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(n));
            control.addTopLevelItem(item);
        }
    }
    state.counters["filas/s"] = benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ListView(benchmark::State& state) {
    const int filas = int(state.range(0));
    for (auto _ : state) {
        QTreeWidget control;
        control.setObjectName(QStringLiteral("lvBench"));
        printengine::clsListView lv;
        lv.setStrFicheroConfiguracion(QStringLiteral("/nonexistent/lvBench.INI"));
        lv.Conectar(&control, true, false, true);
        for (const char* t : {"Codigo", "Nombre", "NIF"}) lv.booAgregarColumna(QString::fromLatin1(t));
        for (int n = 0; n < filas; ++n)
            if (!lv.booAgregarFila(fila(n), QStringLiteral("K%1").arg(n))) return state.SkipWithError("a row failed");
    }
    state.counters["filas/s"] = benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Control)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

using Informe = bench::TasasFilas;

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::RecordingSink cajas;
    ui::ScopedSink scoped(cajas);
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    auto tasa = [&](const char* b) { return informe.tasa(b); };
    const double pequena = tasa("BM_ListView/2000"), grande = tasa("BM_ListView/20000");
    const double base = tasa("BM_Control/20000");
    if (pequena > 0 && grande > 0)
        std::printf("\ntime per row, 20,000 rows against 2,000: %.2f (1 = linear)\n", pequena / grande);
    if (base > 0 && grande > 0)
        std::printf("20,000 rows through the wrapper against straight into the control: %.1f times\n", base / grande);
    return 0;
}
