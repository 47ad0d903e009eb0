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
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (auto c = r.counters.find("filas/s"); c != r.counters.end()) tasas[r.benchmark_name()] = c->second.value;
    }
};

}  // namespace bench
