// The return's data classes in bulk: a presenter, two withholders with their
// summaries and 100,000 payees in a copy of the built user database.
//   Guardar    saves the payees (clsPerceptor::booMEM_BAS, as new payees;
//              the run is wrapped in one outer transaction, as a bulk import
//              would be, so each save's own transaction joins it)
//   Validar    runs the payee rules on each payee (clsPerceptor::booValidar)
//   Registros  loads each payee as the filing output does and produces its
//              data-file record (booBAS_MEM + booObtenerRegistroPerceptor)
//   Base       the baseline of the same run: as many rows of 40 text
//              columns written into a copy of the user database through one
//              prepared SQLite statement in one transaction
// Each reports payees (rows) per second ("perceptores/s") and the process's
// peak memory so far ("pico_MiB"). At the end the program prints the time of
// save + validate + records against the baseline (goal: at most 20 times).
// The program folder with the built databases is taken from TDQ_DIST_DIR, or
// ../dist beside this program.
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/CargaGlobales.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "ui/MessageSink.h"

#include "BaseSQLite.h"
#include "ProgramaDePrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

// Boxes go to a recording sink (ProgramaDePrueba.h); any box during a run is a
// failure.
using basesqlite::cajas;
using basesqlite::Fallo;

// TDQ_BENCH_PERCEPTORES sets another number of payees.
int kPerceptores = 100000;
const QString kIdioma = QStringLiteral("C");
QString gDist;

struct Lote {
    QTemporaryDir dir;
    model::Globales g;
    std::vector<vb::CollectionRef> retenedores;
    std::vector<vb::CollectionRef> perceptores;  // in the order saved
    std::vector<int> deRetenedor;                // withholder of each payee
    bool listo = false;
};

Lote& lote() {
    static Lote l;
    return l;
}

vb::CollectionRef objeto(model::Globales& g, const QString& tipo,
                         std::initializer_list<std::pair<QString, vb::Variant>> valores) {
    auto o = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(tipo, *o);
    for (const auto& [p, v] : valores) g.goGestorObjetos->AsignarValor(tipo, p, v, *o);
    return o;
}

using basesqlite::dni;
using basesqlite::picoMiB;

// Database, managers, presenter and withholders with their summaries.
bool preparar(Lote& l) {
    const QString bd = QDir(l.dir.path()).filePath(QStringLiteral("TDQ73W11.MDB"));
    QFile::remove(bd);
    if (!QFile::copy(QDir(gDist).filePath(QStringLiteral("TDQ73W11.MDB")), bd)) return false;
    QFile::setPermissions(bd, QFile::ReadOwner | QFile::WriteOwner);
    l.g.strCarpetaTrabajo = l.dir.path();
    if (!model::booCargarGlobales(l.g, gDist, bd)) return false;

    auto pre = objeto(l.g, QStringLiteral("PRESENTADOR"),
                      {{QStringLiteral("COD_PRESENTADOR"), QStringLiteral("PRESENTADOR")},
                       {QStringLiteral("NIF"), QStringLiteral("12345678Z")},
                       {QStringLiteral("NOMBRE"), QStringLiteral("GARCIA LOPEZ JUAN")},
                       {QStringLiteral("PROVINCIA"), QStringLiteral("GIPUZKOA")},
                       {QStringLiteral("PROVINCIA_COD"), QStringLiteral("20")},
                       {QStringLiteral("TIPO_CONTACTO"), QStringLiteral("P")},
                       {QStringLiteral("NOM_CONTACTO"), QStringLiteral("GARCIA LOPEZ JUAN")},
                       {QStringLiteral("TEL_CONTACTO"), QStringLiteral("943000000")}});
    vb::Collection gp;
    gp.Add(vb::Variant(pre), QStringLiteral("PRESENTADOR"));
    if (!model::clsPresentador(l.g).booMEM_BAS(gp, true, kIdioma, false)) return false;
    for (const QString& nif : {QStringLiteral("B12345674"), QStringLiteral("A13585625")}) {
        auto ret = objeto(l.g, QStringLiteral("RETENEDOR"),
                          {{QStringLiteral("NIF"), nif},
                           {QStringLiteral("NOMBRE"), QStringLiteral("EMPRESA ") + nif},
                           {QStringLiteral("TIPO_CONTACTO"), QStringLiteral("P")},
                           {QStringLiteral("NOM_CONTACTO"), QStringLiteral("ANA PEREZ")},
                           {QStringLiteral("TEL_CONTACTO"), QStringLiteral("943000000")}});
        vb::Collection gr;
        gr.Add(vb::Variant(ret), QStringLiteral("RETENEDOR"));
        if (!model::clsRetenedor(l.g).booMEM_BAS(gr, true, kIdioma, false)) return false;
        auto dec = objeto(l.g, QStringLiteral("DEC_Q73"), {{QStringLiteral("MAYO"), vb::Currency::parse(QStringLiteral("250.5"))}});
        model::clsDeclaracion(l.g).Calcular(*dec, false);
        vb::Collection gd;
        gd.Add(vb::Variant(dec), QStringLiteral("DEC_Q73"));
        gd.Add(vb::Variant(ret), QStringLiteral("RETENEDOR"));
        if (!model::clsDeclaracion(l.g).booMEM_BAS(gd, false, kIdioma)) return false;
        l.retenedores.push_back(ret);
    }
    for (int n = 0; n < kPerceptores; ++n) {
        l.perceptores.push_back(objeto(
            l.g, QStringLiteral("PERCEPTOR"),
            {{QStringLiteral("NIF"), dni(20000000 + n)},
             {QStringLiteral("NOMBRE"), QStringLiteral("APELLIDO NOMBRE %1").arg(n)},
             {QStringLiteral("PROVINCIA"), QStringLiteral("GIPUZKOA")},
             {QStringLiteral("PROVINCIA_COD"), QStringLiteral("20")},
             {QStringLiteral("CLAVE_PER"), QStringLiteral("G")},
             {QStringLiteral("SUBCLAVE"), qint32(1)},
             {QStringLiteral("IMP_PERC_INT"), vb::Currency::fromRaw(10000000 + qint64(n) * 100)},
             {QStringLiteral("RETEN_PRACT"), vb::Currency::parse(QStringLiteral("150"))}}));
        l.deRetenedor.push_back(n % 2);
    }
    return true;
}

// The baseline of the same run (BaseSQLite.h).
void BM_Base(benchmark::State& state) {
    if (const char* fallo = basesqlite::Base(state, gDist, kPerceptores)) Fallo(state, fallo);
}

void BM_Guardar(benchmark::State& state) {
    Lote& l = lote();
    for (auto _ : state) {
        if (!preparar(l)) return Fallo(state, "preparation failed");
        model::clsPerceptor perceptor(l.g);
        l.g.goBDEscritura->booIniciarTransaccion();
        for (int n = 0; n < kPerceptores; ++n) {
            vb::Collection grp;
            grp.Add(vb::Variant(l.perceptores[n]), QStringLiteral("PERCEPTOR"));
            grp.Add(vb::Variant(l.retenedores[l.deRetenedor[n]]), QStringLiteral("RETENEDOR"));
            if (!perceptor.booMEM_BAS(grp, true, kIdioma, false, false)) return Fallo(state, "a save failed");
        }
        if (!l.g.goBDEscritura->booConfirmarTransaccion()) return Fallo(state, "commit failed");
        l.listo = true;
    }
    state.counters["perceptores/s"] = benchmark::Counter(kPerceptores, benchmark::Counter::kIsRate);
    state.counters["pico_MiB"] = picoMiB();
}

void BM_Validar(benchmark::State& state) {
    Lote& l = lote();
    if (!l.listo) return Fallo(state, "nothing saved");
    model::clsPerceptor perceptor(l.g);
    for (auto _ : state) {
        QString prop;
        for (int n = 0; n < kPerceptores; ++n) {
            vb::Collection grp;
            grp.Add(vb::Variant(l.perceptores[n]), QStringLiteral("PERCEPTOR"));
            grp.Add(vb::Variant(l.retenedores[l.deRetenedor[n]]), QStringLiteral("RETENEDOR"));
            if (!perceptor.booValidar(grp, prop, kIdioma)) return Fallo(state, "a payee was refused");
        }
    }
    state.counters["perceptores/s"] = benchmark::Counter(kPerceptores, benchmark::Counter::kIsRate);
    state.counters["pico_MiB"] = picoMiB();
}

void BM_Registros(benchmark::State& state) {
    Lote& l = lote();
    if (!l.listo) return Fallo(state, "nothing saved");
    model::clsPerceptor perceptor(l.g);
    model::clsDeclaracion declaracion(l.g);
    auto otros = objeto(l.g, QStringLiteral("OTROS"), {});
    std::size_t bytes = 0;
    for (auto _ : state) {
        vb::Collection registros;
        for (const vb::CollectionRef& ret : l.retenedores) {
            vb::Collection filas;
            QString nif;
            l.g.goGestorObjetos->RecuperarValor(QStringLiteral("RETENEDOR"), QStringLiteral("NIF"), nif, *ret);
            if (!declaracion.booObtenerPerceptores(nif, filas)) return Fallo(state, "payee list failed");
            for (int i = 1; i <= filas.Count(); ++i) {
                const vb::CollectionRef f = filas.Sub(i);
                auto per = vb::Collection::create();
                if (!perceptor.booBAS_MEM(per, ret, f->Text(1), f->Text(2), f->Text(3).toInt(), true) ||
                    !perceptor.booObtenerRegistroPerceptor(*ret, *per, *otros, registros))
                    return Fallo(state, "a record failed");
            }
        }
        if (registros.Count() != kPerceptores) return Fallo(state, "records missing");
        bytes = std::size_t(registros.Count()) * 500;
    }
    state.counters["perceptores/s"] = benchmark::Counter(kPerceptores, benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
    state.counters["pico_MiB"] = picoMiB();
}

BENCHMARK(BM_Base)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Guardar)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Validar)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Registros)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("TDQ_DIST_DIR");
    gDist = env && *env ? QString::fromLocal8Bit(env)
                        : QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath(QStringLiteral("../dist"));
    kPerceptores = basesqlite::perceptoresPedidos(kPerceptores);
    ui::ScopedSink scoped(cajas());
    benchmark::Initialize(&argc, argv);
    basesqlite::Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    auto segundos = [&](const char* b) { return informe.segundos(b); };
    const double base = segundos("BM_Base");
    double total = 0, pico = 0;
    bool completo = true;
    for (const char* b : {"BM_Guardar", "BM_Validar", "BM_Registros"}) {
        const double t = segundos(b);
        completo = completo && t >= 0;
        total += std::max(t, 0.0);
        pico = std::max(pico, informe.pico(b));
    }
    if (base > 0 && completo) {
        std::printf("\n%d payees: save + validate + records %.2f s, baseline %.2f s: %.1f times (goal <= 20) %s\n",
                    kPerceptores, total, base, total / base, total / base <= 20 ? "ok" : "ABOVE GOAL");
        std::printf("peak memory %.0f MiB (goal < 1024) %s\n", pico, pico < 1024 ? "ok" : "ABOVE GOAL");
    }
    // Close the databases before the program's static objects go.
    lote().perceptores.clear();
    lote().retenedores.clear();
    lote().g = model::Globales();
    return 0;
}
