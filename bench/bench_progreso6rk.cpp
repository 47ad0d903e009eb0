// The certificate run's progress window in bulk: 1,000, 10,000 and 50,000
// payees, each listed with Agregar6RK and completed with AsignarValidacion
// (one in 50 failing, its result text from the rules database), the window
// shown offscreen as the run shows it. The baseline of the same run: the
// same lines put straight into a plain, shown QListWidget. Each reports
// payees per second ("filas/s"); at the end the program prints the time per
// payee of the largest run against the smallest (1 when the window's time
// grows in proportion to the payees).
#include "ProgramaDePrueba.h"
#include "cert/F_PROCESO6RK.h"
#include "clsGestorMensajes.h"
#include "model/Globales.h"
#include "TasasFilas.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

model::Globales gGlobales;

QString nombre(int n) { return QStringLiteral("PERCEPTOR NUMERO %1 APELLIDO APELLIDO").arg(n); }

void BM_Control(benchmark::State& state) {
    const int filas = int(state.range(0));
    for (auto _ : state) {
        QListWidget lista;
        lista.resize(600, 300);
        lista.show();
        for (int n = 1; n <= filas; ++n) lista.addItem(cert::strLinea6RK(n, nombre(n)) + QStringLiteral(" Correcto"));
        QCoreApplication::processEvents();
    }
    state.counters["filas/s"] = benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Progreso6RK(benchmark::State& state) {
    const int filas = int(state.range(0));
    for (auto _ : state) {
        cert::F_PROCESO6RK ventana(gGlobales);
        ventana.strIdioma = QStringLiteral("C");
        ventana.show();
        for (int n = 1; n <= filas; ++n) {
            ventana.Agregar6RK(nombre(n));
            ventana.AsignarValidacion(n % 50 != 0);
        }
        ventana.FinValidacion();
        if (ventana.lst6RK()->count() != filas || !ventana.booMarcaError)
            return state.SkipWithError("the window did not list every payee");
        ventana.Cerrar();
    }
    state.counters["filas/s"] = benchmark::Counter(double(filas), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Control)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Progreso6RK)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using Informe = bench::TasasFilas;

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::RecordingSink cajas;
    ui::ScopedSink scoped(cajas);
    gGlobales.goGestorMensajes = std::make_shared<messages::clsGestorMensajes>();
    if (!gGlobales.goGestorMensajes->booInicializar(basesqlite::carpetaDist() + QStringLiteral("/TDQ73R11.MDB"),
                                                    QStringLiteral("CON"), QStringLiteral("CON"))) {
        std::fprintf(stderr, "the rules database of the program folder could not be read\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    auto tasa = [&](const char* b) { return informe.tasa(b); };
    const double pequena = tasa("BM_Progreso6RK/1000/iterations:1/real_time");
    const double grande = tasa("BM_Progreso6RK/50000/iterations:1/real_time");
    const double base = tasa("BM_Control/50000/iterations:1/real_time");
    if (pequena > 0 && grande > 0)
        std::printf("\ntime per payee, 50,000 payees against 1,000: %.2f (1 = linear)\n", pequena / grande);
    if (base > 0 && grande > 0)
        std::printf("50,000 payees through the window against straight into a plain list: %.1f times\n",
                    base / grande);
    if (cajas.count() > 0) std::printf("boxes shown: %d (none expected)\n", cajas.count());
    return 0;
}
