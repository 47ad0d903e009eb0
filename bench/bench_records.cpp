// The record engine in bulk: 1,000,000 records of 500 characters with 40
// fields (one identifying text, 13 texts, 13 whole numbers, 13 signed amounts)
// are generated from counter-keyed values, identified, validated and
// decomposed into counter masters. Each benchmark reports records per second
// ("registros/s"). The layout is loaded once; the per-record work reads no
// database.
#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRegistros = 1000000;
constexpr int kMuestras = 64;  // distinct value sets, used in turn

struct Campo {
    QString nombre, tipo;
    int longitud;
};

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
    std::vector<vb::Collection> valores;
    std::vector<QString> registros;

    Entorno() {
        auto db = jet::Database::create(dir.filePath(QStringLiteral("def.db")));
        db->executeScript(QStringLiteral(
            "PRAGMA synchronous=OFF; CREATE TABLE MI_FORMATO_ENTRADA (TIPO_REG TEXT, ORDEN INTEGER, NOMBRE TEXT, "
            "TIPO_DATO TEXT, LONGITUD TEXT, VAL_DEF TEXT, DESCRIPCION TEXT, OBJETO TEXT, PROPIEDAD TEXT, "
            "TIPO_VISOR TEXT, CONTADOR TEXT, DEFINE_REG TEXT, OBLIGATORIO TEXT);"));
        const auto cs = campos();
        for (int t = 0; t < 3; ++t) {  // the record type "B" is preceded by two others in identification
            const QString tipo = QString(QChar(u'0' + t)).replace(u'2', u'B');
            int orden = 1;
            for (const Campo& c : cs) {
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
            int contador = 1;
            for (const Campo& c : cs) {
                QString valor;
                if (c.nombre == u"TIPO") valor = QStringLiteral("B");
                else if (c.tipo == u"TXT") valor = QStringLiteral("Texto %1 de la muestra %2").arg(contador).arg(m).left(20);
                else if (c.tipo == u"NUM") valor = QString::number((m + 1) * 9973 * contador % 99999999);
                else valor = QStringLiteral("%1%2.%3").arg(m % 2 ? "-" : "").arg(m * 1237 + contador).arg(m % 100, 2, 10, QChar(u'0'));
                v.Add(valor, QStringLiteral("K_%1").arg(contador++));
            }
            valores.push_back(std::move(v));
            registros.push_back(procesador.strMAC_FTO(QStringLiteral("B"), valores.back()));
            if (registros.back().size() != 500) {
                std::fprintf(stderr, "sample %d did not give a record of 500 characters\n", m);
                std::exit(1);
            }
        }
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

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

BENCHMARK(BM_Generar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Identificar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validar)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descomponer)->Iterations(kRegistros)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
