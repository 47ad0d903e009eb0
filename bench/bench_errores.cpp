// The errors of a filing run of one withholder whose payees are all in
// error: the error tree as the run fills it and its removal of empty
// groups before it shows, and the payees' error marks.
//   Llenar               the tree of 1 withholder x 10,000 / 50,000 / 100,000
//                        payees filled as the run fills it (a group per
//                        payee, the first 500 errors let in by the cap): the
//                        same-run baseline of the removal
//   EliminarNodosVacios  the removal of the empty groups from that tree (the
//                        payees past the cap), its progress window shown
//                        offscreen
//   Ventana              the error tree's window loading the tree of 1
//                        withholder x 100 / 400 payees in error (a group and
//                        an error line per payee), as the run shows it,
//                        its progress window shown offscreen
//   BaseMarcas           SQLite alone updating the same 50,000 payee rows'
//                        marks: one prepared statement, one transaction
//   Marcas               the run's error marks of 50,000 payees
// Each reports rows per second ("filas/s"). At the end the program prints the
// removal's time per group at 100,000 groups against 10,000 (1 = linear),
// the removal against the filling, the window's time per group at 400
// groups against 100 (1 = linear) and the window against the filling of
// its tree, and the marks against SQLite alone.
#include "BaseSQLite.h"
#include "ProgramaDePrueba.h"
#include "TasasFilas.h"

#include "F_ARBOL_ERRORES.h"
#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "clsInterfazAlmacDAO36.h"
#include "filing/ClsPresentacion.h"
#include "jet/Database.h"
#include "model/CargaGlobales.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using basesqlite::cajas;
using basesqlite::Fallo;

constexpr int kMarcas = 50000;
QString gDist;
std::shared_ptr<jet::Database> gReglas;

QString clave(int n) { return QStringLiteral("K_%1").arg(n); }

// The run's tree: the withholder, its payees group, a group per payee and
// an error of each, the cap letting in the first 500.
void llenar(filing::clsArbolErrores& a, int p_intPerceptores) {
    a.Inicializar();
    a.AgregarGrupo(QStringLiteral("Retenedor: EMPRESA EJEMPLO SL"), clave(1), QString(), true,
                   QStringLiteral("INFORMATIVO"));
    a.AgregarGrupo(QStringLiteral("Perceptores"), clave(2), clave(1), true, QStringLiteral("GRUPO"));
    for (int n = 1; n <= p_intPerceptores; ++n) {
        a.AgregarGrupo(QStringLiteral("Perceptor: APELLIDO APELLIDO NOMBRE %1").arg(n), clave(n + 2), clave(2), true,
                       QStringLiteral("INFORMATIVO"));
        a.booAgregarError(clave(n + 2), QStringLiteral("Falta un dato obligatorio."), QStringLiteral("Clave"),
                          QString());
    }
}

void BM_Llenar(benchmark::State& state) {
    const int perceptores = int(state.range(0));
    filing::clsArbolErrores a;
    for (auto _ : state) llenar(a, perceptores);
    if (a.colErrores->Count() != perceptores + 2) return Fallo(state, "the tree lacks groups");
    state.counters["filas/s"] =
        benchmark::Counter(double(perceptores + 2), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EliminarNodosVacios(benchmark::State& state) {
    const int perceptores = int(state.range(0));
    printengine::clsGesMSG msg;
    msg.setStrTabla(QStringLiteral("PRESENTACION_MENSAJES"));
    if (!msg.booCargar(*gReglas)) return Fallo(state, "filing messages");
    filing::clsArbolErrores a;
    for (auto _ : state) {
        state.PauseTiming();
        llenar(a, perceptores);
        state.ResumeTiming();
        a.EliminarNodosVacios(msg);
    }
    if (a.colErrores->Count() != 502 || filing::grupoDe(a.colErrores->Item(clave(2)))->colHijos->Count() != 500)
        return Fallo(state, "the removal left other groups than those with errors");
    state.counters["filas/s"] =
        benchmark::Counter(double(perceptores + 2), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Ventana(benchmark::State& state) {
    const int perceptores = int(state.range(0));
    printengine::clsGesMSG msg;
    msg.setStrTabla(QStringLiteral("PRESENTACION_MENSAJES"));
    if (!msg.booCargar(*gReglas)) return Fallo(state, "filing messages");
    filing::clsArbolErrores a;
    llenar(a, perceptores);
    // A first window outside the clock: the style's icons and the fonts load once.
    { filing::F_ARBOL_ERRORES(msg, a.colErrores, QStringLiteral("Q73")); }
    int filas = 0;
    for (auto _ : state) {
        filing::F_ARBOL_ERRORES ventana(msg, a.colErrores, QStringLiteral("Q73"));
        state.PauseTiming();
        filas = 0;
        for (QTreeWidgetItemIterator it(ventana.Arbol()); *it; ++it) ++filas;
        state.ResumeTiming();
    }
    // The withholder, its payees group, and each payee's group and line.
    if (filas != 2 + 2 * perceptores) return Fallo(state, "the window lacks lines");
    state.counters["filas/s"] =
        benchmark::Counter(double(perceptores + 2), benchmark::Counter::kIsIterationInvariantRate);
}

// A copy of the built user database with kMarcas payee rows (COD_PER 1 to
// kMarcas), written by SQLite alone before any clock starts.
bool prepararBD(const QString& p_strBD) {
    if (!QFile::copy(gDist + QStringLiteral("/TDQ73W11.MDB"), p_strBD)) return false;
    QFile::setPermissions(p_strBD, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    if (sqlite3_open(p_strBD.toUtf8().constData(), &db) != SQLITE_OK) return false;
    const std::string sql =
        "PRAGMA foreign_keys=OFF; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kMarcas) +
        ") INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, NOMBRE_REP, CLAVE_PER) "
        "SELECT 'A13585625', printf('%08dX', 30000000 + i), '0', i, NULL, 'Z' FROM n; COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

qint64 marcadas(const QString& p_strBD) {
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open(p_strBD.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM PERCEPTOR WHERE MARCA = '@'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

void BM_BaseMarcas(benchmark::State& state) {
    QTemporaryDir dir;
    const QString bd = dir.filePath(QStringLiteral("TDQ73W11.MDB"));
    if (!prepararBD(bd)) return Fallo(state, "no database");
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open(bd.toUtf8().constData(), &db) != SQLITE_OK) return Fallo(state, "open failed");
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "UPDATE PERCEPTOR SET MARCA = ? WHERE COD_PER = ?", -1, &st, nullptr);
        for (int n = 1; n <= kMarcas; ++n) {
            sqlite3_bind_text(st, 1, "@", 1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, n);
            if (sqlite3_step(st) != SQLITE_DONE) break;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok) return Fallo(state, "commit failed");
    }
    if (marcadas(bd) != kMarcas) return Fallo(state, "not every row was marked");
    state.counters["filas/s"] = benchmark::Counter(kMarcas, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Marcas(benchmark::State& state) {
    QTemporaryDir dir;
    const QString bd = dir.filePath(QStringLiteral("TDQ73W11.MDB"));
    if (!prepararBD(bd)) return Fallo(state, "no database");
    platform::Folders::setProgram(dir.path());
    model::Globales g;
    g.strCarpetaTrabajo = dir.path();
    if (!model::booCargarGlobales(g, gDist, bd)) return Fallo(state, "globals");
    // The payees as the run holds them: their record numbers.
    std::vector<vb::CollectionRef> perceptores;
    perceptores.reserve(kMarcas);
    for (int n = 1; n <= kMarcas; ++n) {
        auto per = vb::Collection::create();
        per->Add(QString::number(n), QStringLiteral("COD_PER"));
        perceptores.push_back(per);
    }
    model::ClsPresentacion presentacion(g);
    for (auto _ : state) {
        for (const auto& per : perceptores)
            if (!presentacion.booActualizarMarcaError(*per, QStringLiteral("@")))
                return Fallo(state, "a mark failed");
        if (!presentacion.booConfirmarMarcas()) return Fallo(state, "the marks were not committed");
    }
    g.goBDEscritura->CerrarBD();
    platform::Folders::setProgram(QString());
    if (marcadas(bd) != kMarcas) return Fallo(state, "not every payee was marked");
    state.counters["filas/s"] = benchmark::Counter(kMarcas, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Llenar)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EliminarNodosVacios)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Ventana)->Arg(100)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaseMarcas)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Marcas)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gDist = basesqlite::carpetaDist();
    ui::ScopedSink scoped(cajas());
    gReglas = jet::Database::open(gDist + QStringLiteral("/TDQ73R11.MDB"), false, true);
    if (!gReglas) {
        std::fprintf(stderr, "the rules database of the program folder could not be read\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::TasasFilas informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    auto tasa = [&](const char* b) { return informe.tasa(b); };
    const double pequena = tasa("BM_EliminarNodosVacios/10000/iterations:1/real_time");
    const double grande = tasa("BM_EliminarNodosVacios/100000/iterations:1/real_time");
    const double llenado = tasa("BM_Llenar/100000/iterations:1/real_time");
    if (pequena > 0 && grande > 0)
        std::printf("\nremoval, time per group at 100,000 groups against 10,000: %.2f (1 = linear)\n",
                    pequena / grande);
    if (llenado > 0 && grande > 0)
        std::printf("removal of 100,000 groups against their filling: %.1f times\n", llenado / grande);
    const double ventana100 = tasa("BM_Ventana/100/iterations:1/real_time");
    const double ventana400 = tasa("BM_Ventana/400/iterations:1/real_time");
    if (ventana100 > 0 && ventana400 > 0)
        std::printf("error tree window, time per group at 400 groups against 100: %.2f (1 = linear)\n",
                    ventana100 / ventana400);
    if (llenado > 0 && ventana400 > 0)
        std::printf("error tree window of 400 groups against the filling of 100,000: %.0f times per group\n",
                    llenado / ventana400);
    const double base = tasa("BM_BaseMarcas/iterations:1/real_time");
    const double marcas = tasa("BM_Marcas/iterations:1/real_time");
    if (base > 0 && marcas > 0)
        std::printf("%d payee marks against SQLite alone updating the same rows: %.1f times\n", kMarcas,
                    base / marcas);
    if (cajas().count() > 0) std::printf("boxes shown: %d (none expected)\n", cajas().count());
    return 0;
}
