#pragma once
// The console reporter of the list benchmarks: it keeps each run's rate of
// rows ("filas/s") by the run's name, for the summary that compares them.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class TasasFilas : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tasas;
    // The rate of the run named so, or whose name goes on after it with a
    // "/" (its further arguments and options); 0 when no run has one.
    double tasa(const std::string& p_strNombre) const {
        for (const auto& [nombre, valor] : tasas)
            if (nombre == p_strNombre || nombre.rfind(p_strNombre + '/', 0) == 0) return valor;
        return 0.0;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (auto c = r.counters.find("filas/s"); c != r.counters.end()) tasas[r.benchmark_name()] = c->second.value;
    }
};

}  // namespace bench
