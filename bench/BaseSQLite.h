#pragma once
// What the benchmarks of the main program's data path share: the raw SQLite
// baseline they measure in the same run, the process's peak memory, and a
// reporter that keeps each benchmark's wall time for the final summary.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace basesqlite {

// A valid DNI for every number of eight digits.
inline QString dni(int numero) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1").arg(numero, 8, 10, QChar(u'0')) + QChar::fromLatin1(letras[numero % 23]);
}

// The process's peak resident memory so far, in MiB.
inline double picoMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The baseline: SQLite's own work for p_intFilas rows of 40 text columns,
// as a program with nothing to check or convert would write them, into a
// copy of the built user database (p_strDist/TDQ73W11.MDB): one prepared
// statement, a bind of each value and a step per row, in one transaction.
// The copy and every text are made before the clock starts, so the figure
// is SQLite's alone. Null when it went well, else what failed.
inline const char* Base(benchmark::State& state, const QString& p_strDist, int p_intFilas) {
    QTemporaryDir dir;
    const QString bd = QDir(dir.path()).filePath(QStringLiteral("TDQ73W11.MDB"));
    if (!QFile::copy(QDir(p_strDist).filePath(QStringLiteral("TDQ73W11.MDB")), bd)) return "no database";
    QFile::setPermissions(bd, QFile::ReadOwner | QFile::WriteOwner);
    constexpr int kColumnas = 40;
    std::string crear = "CREATE TABLE BASE (C1 TEXT";
    std::string insertar = "INSERT INTO BASE VALUES (?";
    for (int c = 2; c <= kColumnas; ++c) {
        crear += ", C" + std::to_string(c) + " TEXT";
        insertar += ", ?";
    }
    crear += ")";
    insertar += ")";
    // Every value, one after another in one buffer: row n, column c is the
    // identifier of n followed by c.
    std::string textos;
    std::vector<std::pair<std::size_t, int>> valores;  // start and length
    textos.reserve(std::size_t(p_intFilas) * kColumnas * 11);
    valores.reserve(std::size_t(p_intFilas) * kColumnas);
    for (int n = 0; n < p_intFilas; ++n) {
        const std::string id = dni(20000000 + n).toStdString();
        for (int c = 1; c <= kColumnas; ++c) {
            const std::string v = id + std::to_string(c);
            valores.emplace_back(textos.size(), int(v.size()));
            textos += v;
        }
    }
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open(bd.toUtf8().constData(), &db) != SQLITE_OK) return "open failed";
        sqlite3_exec(db, "DROP TABLE IF EXISTS BASE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, crear.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insertar.c_str(), -1, &st, nullptr);
        const char* base = textos.data();
        std::size_t i = 0;
        for (int n = 0; n < p_intFilas; ++n) {
            for (int c = 1; c <= kColumnas; ++c, ++i)
                sqlite3_bind_text(st, c, base + valores[i].first, valores[i].second, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) {
                sqlite3_finalize(st);
                sqlite3_close(db);
                return "an insert failed";
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok) return "commit failed";
    }
    state.counters["perceptores/s"] = benchmark::Counter(p_intFilas, benchmark::Counter::kIsRate);
    state.counters["pico_MiB"] = picoMiB();
    return nullptr;
}

// Keeps each benchmark's wall time (seconds; -1 for a failed one) and peak
// memory for the summary.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> medidas;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto pico = r.counters.find("pico_MiB");
            std::string nombre = r.benchmark_name();
            nombre = nombre.substr(0, nombre.find('/'));
            medidas[nombre] = {r.error_occurred ? -1.0 : r.GetAdjustedRealTime(),
                               pico == r.counters.end() ? 0.0 : pico->second.value};
        }
    }
    // Wall time of a benchmark; -1 when it did not run or failed.
    double segundos(const char* p_strNombre) const {
        auto it = medidas.find(p_strNombre);
        return it == medidas.end() ? -1.0 : it->second.first;
    }
    double pico(const char* p_strNombre) const {
        auto it = medidas.find(p_strNombre);
        return it == medidas.end() ? 0.0 : it->second.second;
    }
};

// Runs the benchmarks the command line selects, keeping their figures.
inline void correr(Informe& p_Informe, int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&p_Informe);
    benchmark::Shutdown();
}

// The same-run ratio of a step to its baseline, against its goal; nothing
// when either did not run.
inline void imprimirRazon(const std::string& p_strQue, double p_dblTotal, double p_dblBase, double p_dblMeta) {
    if (p_dblBase <= 0 || p_dblTotal < 0) return;
    const double razon = p_dblTotal / p_dblBase;
    std::printf("\n%s %.2f s, baseline %.2f s: %.1f times (goal <= %g) %s\n", p_strQue.c_str(), p_dblTotal,
                p_dblBase, razon, p_dblMeta, razon <= p_dblMeta ? "ok" : "ABOVE GOAL");
}

}  // namespace basesqlite
