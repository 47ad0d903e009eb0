// The main program's start-up, from the call of its start-up routine to the
// main window shown, on a user database of 100,000 payees (the goal is at
// most one second), against the baseline of opening the same SQLite file raw
// and counting its payees.
//   Arranque  shell::Main up to the main window shown (the globals are
//             released between runs, outside the timing)
//   Base      sqlite3_open_v2 + SELECT COUNT(*) FROM PERCEPTOR + close
// At the end the program prints the start-up against its goal and against
// the baseline of the same run.
// The program folder is a temporary copy of the built one (TDQ_DIST_DIR, or
// ../dist beside this program); TDQ_BENCH_PERCEPTORES sets another number
// of payees.
#include "BaseSQLite.h"
#include "ProgramaDePrueba.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Inicio.h"
#include "shell/Mdi.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using basesqlite::cajas;

int kPerceptores = 100000;

struct Carpeta {
    QTemporaryDir programa;
    QTemporaryDir config;
    bool lista = false;
};

Carpeta& carpeta() {
    static Carpeta c;
    return c;
}

// The program folder: the built databases, the INI of an installation that
// has run before, and the payees in the user database.
bool preparar() {
    Carpeta& c = carpeta();
    if (c.lista) return true;
    qputenv("TDQ73_CONFIG_DIR", c.config.path().toLocal8Bit());
    const QString dist = basesqlite::carpetaDist();
    if (!basesqlite::booPrepararPrograma(QDir(c.programa.path()), dist)) return false;

    auto db = jet::Database::open(c.programa.filePath(QStringLiteral("TDQ73W11.MDB")));
    db->executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000001', 'ASESORES SL'), ('A20000002', 'TALLERES SA');"
        "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF) VALUES ('PRESENTADOR', 'B20000001');"
        "INSERT INTO RETENEDOR (NIF, EJERCICIO) VALUES ('B20000001', 2011), ('A20000002', 2011);"));
    db->executeScript(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO PERSONAS (NIF, NOMBRE) SELECT printf('%08dX', i), printf('PERCEPTOR %06d', i) FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, SUBCLAVE, IMP_PERC_INT, RETEN_PRACT)"
        " SELECT CASE i % 2 WHEN 0 THEN 'B20000001' ELSE 'A20000002' END, printf('%08dX', i), '0', i, 'G', 1,"
        " '1000.00', '150.00' FROM n;"
        "COMMIT;")
                          .arg(kPerceptores));
    c.lista = true;
    return true;
}

void Arranque(benchmark::State& state) {
    if (!preparar()) {
        state.SkipWithError("no se pudo preparar la carpeta del programa");
        return;
    }
    ui::ScopedSink scoped(cajas());
    shell::mostrarModal() = [](QWidget*) {};
    for (auto _ : state) {
        shell::Mdi* mdi = shell::Main();
        state.PauseTiming();
        if (!mdi || cajas().count() != 0) {
            state.SkipWithError(qPrintable(cajas().summary().join(u'\n')));
            break;
        }
        delete mdi;
        shell::LiberarObjetosGlobales();
        state.ResumeTiming();
    }
    state.counters["perceptores"] = kPerceptores;
}

void Base(benchmark::State& state) {
    if (!preparar()) {
        state.SkipWithError("no se pudo preparar la carpeta del programa");
        return;
    }
    const QByteArray ruta = carpeta().programa.filePath(QStringLiteral("TDQ73W11.MDB")).toLocal8Bit();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM PERCEPTOR", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

}  // namespace

BENCHMARK(Arranque)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char* n = std::getenv("TDQ_BENCH_PERCEPTORES")) kPerceptores = std::max(1, std::atoi(n));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TDQ73_2011"));
    basesqlite::Informe informe;
    basesqlite::correr(informe, argc, argv);
    // Both benchmarks report in milliseconds.
    const double arranque = informe.segundos("Arranque");
    const double base = informe.segundos("Base");
    if (arranque >= 0)
        std::printf("\n%d payees: start-up %.0f ms (goal <= 1000) %s\n", kPerceptores, arranque,
                    arranque <= 1000 ? "ok" : "ABOVE GOAL");
    if (arranque >= 0 && base > 0)
        std::printf("baseline, the database opened raw and its payees counted: %.2f ms: start-up %.0f times\n", base,
                    arranque / base);
    return 0;
}
