// The record engine in bulk: 1,000,000 records of 500 characters with 40
// fields (one identifying text, 13 texts, 13 whole numbers, 13 signed amounts)
// are generated from counter-keyed values, identified, validated and
// decomposed into counter masters. Each benchmark reports records per second
// ("registros/s"). The layout is loaded once; the per-record work reads no
// database.
//   Memcpy     the baseline of the same run: the same records put together
//              from their 40 finished field texts by plain copies, as a
//              formatter with nothing to check or convert would
// At the end the program prints each rate against the goal (1,000,000
// records/s) and generation against the baseline (at most 40 times slower).
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Given to Iterations() at each registration, so the library runs exactly this many records
// instead of choosing a count from the elapsed time.
constexpr int kRegistros = 1000000;
// The loops select a set with i++ % kMuestras, so iteration 64 comes back to set 0 and no loop
// builds its own input.
constexpr int kMuestras = 64;  // distinct value sets, used in turn

struct Campo {
    QString nombre, tipo;
    int longitud;
};

// The widths must add up to 500: 1 + 13*20 + 13*8 + 12*10 + 15. The last amount is 15 wide instead
// of 10 to reach that total. The constructor of Entorno and BM_Memcpy both rely on 500, so a
// changed width has to be balanced here or changed there too.
std::vector<Campo> campos() {
    std::vector<Campo> r{{QStringLiteral("TIPO"), QStringLiteral("TXT"), 1}};
    for (int i = 1; i <= 13; ++i) r.push_back({QStringLiteral("TEXTO%1").arg(i), QStringLiteral("TXT"), 20});
    for (int i = 1; i <= 13; ++i) r.push_back({QStringLiteral("NUMERO%1").arg(i), QStringLiteral("NUM"), 8});
    for (int i = 1; i <= 13; ++i)
        r.push_back({QStringLiteral("IMPORTE%1").arg(i), QStringLiteral("CENT+-"), i == 13 ? 15 : 10});
    return r;
}

// A processor loaded from a definition table of the layout, built once.
struct Entorno {
    QTemporaryDir dir;
    records::clsProcesadorFicheros procesador;
    // valores, registros and piezas run in parallel: index m in each belongs to the same sample,
    // and the constructor adds one element to each per pass.
    std::vector<vb::Collection> valores;
    std::vector<QString> registros;
    std::vector<std::vector<QString>> piezas;  // each record's field texts, in order

    Entorno() {
        auto db = jet::Database::create(dir.filePath(QStringLiteral("def.db")));
        // The database lives in a temporary folder and is thrown away, so synchronous=OFF spares a
        // disk sync for each of the 120 separate inserts.
        db->executeScript(QStringLiteral(
            "PRAGMA synchronous=OFF; CREATE TABLE MI_FORMATO_ENTRADA (TIPO_REG TEXT, ORDEN INTEGER, NOMBRE TEXT, "
            "TIPO_DATO TEXT, LONGITUD TEXT, VAL_DEF TEXT, DESCRIPCION TEXT, OBJETO TEXT, PROPIEDAD TEXT, "
            "TIPO_VISOR TEXT, CONTADOR TEXT, DEFINE_REG TEXT, OBLIGATORIO TEXT);"));
        const auto cs = campos();
        for (int t = 0; t < 3; ++t) {  // the record type "B" is preceded by two others in identification
            // For t = 0, 1, 2 this gives "0", "1" and "B". The three types get the same 40 fields
            // and differ only in TIPO_REG and in the default value of TIPO, the one field marked
            // "S" in DEFINE_REG.
            const QString tipo = QString(QChar(u'0' + t)).replace(u'2', u'B');
            int orden = 1;
            for (const Campo& c : cs) {
                // CONTADOR receives orden, so field number n of the layout is tied to the value
                // stored below under the key K_n.
                db->execute(QStringLiteral("INSERT INTO MI_FORMATO_ENTRADA VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            {tipo, qint32(orden), c.nombre, c.tipo, QString::number(c.longitud),
                             c.nombre == u"TIPO" ? tipo : QString(), QString(), QStringLiteral("OBJ"), c.nombre,
                             QString(), QString::number(orden), c.nombre == u"TIPO" ? QStringLiteral("S") : QString(),
                             QString()});
                ++orden;
            }
        }
        if (!procesador.booFormatos_Cargar(*db, QStringLiteral("MI_FORMATO_ENTRADA"))) {
            std::fprintf(stderr, "the layout did not load\n");
            std::exit(1);
        }
        for (int m = 0; m < kMuestras; ++m) {
            vb::Collection v;
            // Counts the fields in layout order from 1, in step with orden above: K_1 is TIPO, K_2
            // to K_14 the texts, K_15 to K_27 the numbers and K_28 to K_40 the amounts.
            int contador = 1;
            for (const Campo& c : cs) {
                // The values are made to fit their widths. The largest number is 64 * 9973 * 27 =
                // 17,233,344, eight digits. Odd samples have negative amounts: m = 1 with contador
                // 28 gives "-1265.01".
                QString valor;
                if (c.nombre == u"TIPO") valor = QStringLiteral("B");
                else if (c.tipo == u"TXT") valor = QStringLiteral("Texto %1 de la muestra %2").arg(contador).arg(m).left(20);
                else if (c.tipo == u"NUM") valor = QString::number((m + 1) * 9973 * contador % 99999999);
                else valor = QStringLiteral("%1%2.%3").arg(m % 2 ? "-" : "").arg(m * 1237 + contador).arg(m % 100, 2, 10, QChar(u'0'));
                v.Add(valor, QStringLiteral("K_%1").arg(contador++));
            }
            valores.push_back(std::move(v));
            registros.push_back(procesador.strMAC_FTO(QStringLiteral("B"), valores.back()));
            // Stops the program before anything is timed, because the pieces cut below and the
            // fixed buffer of BM_Memcpy are only right for 500 characters.
            if (registros.back().size() != 500) {
                std::fprintf(stderr, "sample %d did not give a record of 500 characters\n", m);
                std::exit(1);
            }
            std::vector<QString> trozos;
            qsizetype desde = 0;
            for (const Campo& c : cs) {
                // Cuts the finished record at the running offset desde: TIPO is character 0,
                // TEXTO1 starts at 1 and TEXTO2 at 21.
                trozos.push_back(registros.back().mid(desde, c.longitud));
                desde += c.longitud;
            }
            piezas.push_back(std::move(trozos));
        }
    }
};

// Built on the first call. The benchmarks call it ahead of their timed loop, so the set-up cost
// falls outside the measured time, whichever of them runs first.
Entorno& entorno() {
    static Entorno e;
    return e;
}

// Must be called after the loop, when iterations() is the number of records done. kIsRate divides
// it by the measured time, which is CPU time because no registration asks for real time.
void contar(benchmark::State& state) {
    state.counters["registros/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Generar(benchmark::State& state) {
    Entorno& e = entorno();
    int i = 0;
    for (auto _ : state) {
        QString r = e.procesador.strMAC_FTO(QStringLiteral("B"), e.valores[i++ % kMuestras]);
        benchmark::DoNotOptimize(r);
    }
    contar(state);
}

void BM_Identificar(benchmark::State& state) {
    Entorno& e = entorno();
    int i = 0;
    for (auto _ : state) {
        QString f = e.procesador.strFormato(e.registros[i++ % kMuestras]);
        benchmark::DoNotOptimize(f);
    }
    contar(state);
}

void BM_Validar(benchmark::State& state) {
    Entorno& e = entorno();
    int i = 0;
    // Shared by all iterations, so a single look after the loop is enough and the check costs
    // nothing per record.
    vb::Collection errores;
    for (auto _ : state) {
        bool ok = e.procesador.booFTO_Validar(e.registros[i++ % kMuestras], errores);
        benchmark::DoNotOptimize(ok);
    }
    if (errores.Count() != 0) state.SkipWithError("a generated record did not validate");
    contar(state);
}

void BM_Descomponer(benchmark::State& state) {
    Entorno& e = entorno();
    int i = 0;
    vb::Collection maestro;
    for (auto _ : state) {
        QString formato;
        bool ok = e.procesador.booFTO_MAC(e.registros[i++ % kMuestras], maestro, formato);
        benchmark::DoNotOptimize(ok);
    }
    contar(state);
}

void BM_Memcpy(benchmark::State& state) {
    Entorno& e = entorno();
    int i = 0;
    for (auto _ : state) {
        const std::vector<QString>& trozos = e.piezas[i++ % kMuestras];
        // Left uninitialized because the pieces overwrite all 500 characters; their lengths add up
        // to 500, so d ends exactly at the end of the buffer.
        QString r(500, Qt::Uninitialized);
        QChar* d = r.data();
        for (const QString& t : trozos) {
            // The size is in bytes, two per QChar: a text of 20 characters copies 40.
            std::memcpy(d, t.constData(), std::size_t(t.size()) * sizeof(QChar));
            d += t.size();
        }
        benchmark::DoNotOptimize(r);
    }
    contar(state);
}

BENCHMARK(BM_Memcpy)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Identificar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descomponer)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's rate for the summary.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tasas;
    // The counters arrive here already turned into rates, so value is records per second. The base
    // class is called first to keep the usual console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto c = r.counters.find("registros/s");
            if (c != r.counters.end()) tasas[r.benchmark_name()] = c->second.value;
        }
    }
};

// Matches by prefix because the library adds the fixed count to the name, as in
// "BM_Generar/iterations:1000000". No benchmark name here may therefore be the start of another.
// Returns 0 when no rate was kept, for example when a filter left the benchmark out.
double tasa(const Informe& i, const std::string& prefijo) {
    for (const auto& [nombre, valor] : i.tasas)
        if (nombre.rfind(prefijo, 0) == 0) return valor;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    const double base = tasa(informe, "BM_Memcpy");
    std::printf("\nrecords/s (goal >= 1,000,000):\n");
    // b + 3 drops the "BM_" from the printed name. A missed goal only changes the printed word;
    // the exit code stays 0.
    for (const char* b : {"BM_Generar", "BM_Identificar", "BM_Validar", "BM_Descomponer"}) {
        const double t = tasa(informe, b);
        if (t > 0) std::printf("  %-15s %12.0f  %s\n", b + 3, t, t >= 1e6 ? "ok" : "BELOW GOAL");
    }
    // Dividing the rates gives the slowdown: 40 million copies per second against 2 million
    // generated would print 20.0, within the goal of 40.
    const double gen = tasa(informe, "BM_Generar");
    if (base > 0 && gen > 0)
        std::printf("generation vs memcpy baseline (%.0f records/s): %.1f times slower (goal <= 40) %s\n", base,
                    base / gen, base / gen <= 40 ? "ok" : "ABOVE GOAL");
    return 0;
}
