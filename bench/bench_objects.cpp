// Business objects in bulk: 100,000 objects of a kind of 60 properties are
// created and filled, converted into their filing and print value
// collections, saved with the SQL connection manager's INSERT statements into
// SQLite and loaded back with its SELECT statements. Each benchmark reports
// objects per second ("objetos/s").
//   Base   the baseline of the same run for the save and load: the same
//          100,000 rows of 60 columns written into the same table through one
//          prepared statement in one transaction, then each read back by its
//          key through one prepared statement, with SQLite alone; every value
//          is made before the clock starts
// At the end the program prints the save and load against the baseline.
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "ui/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// One property table, built by propiedades(), drives everything: Entorno writes it into the
// database as definitions and as table BENCH, then has the managers load it, and objeto(n) fills
// an object from it. The values depend only on n and the property's position, so BM_Base can
// rebuild the same rows without the managers. Each benchmark makes its own environment before its
// timed loop, so that setup is left out of the time. Informe catches the times as they are
// reported, and main looks two of them up by function name, so renaming those functions means
// changing main too.
constexpr int kObjetos = 100000;
constexpr int kPropiedades = 60;
const QString kObjeto = QStringLiteral("BENCH");
const QString kConexion = QStringLiteral("DATOS_BENCH");

// Property n (1..60): 15 longs (the first is the key), 15 amounts, 10
// Booleans, 15 texts and 5 dates.
struct Propiedad {
    // nombre is both the property and its column. tipo picks the value made for it, tipoDato tells
    // dates from other texts (both are "STR"), and tipoBas decides between a NUMERIC and a TEXT
    // column.
    QString nombre, tipo, tipoDato, tipoBas;
};

std::vector<Propiedad> propiedades() {
    std::vector<Propiedad> r;
    for (int n = 1; n <= kPropiedades; ++n) {
        // Padded to two digits, so 1 gives P01 and 60 gives P60. The CREATE TABLE and SELECT texts
        // below name the key as P01 literally and depend on this form.
        const QString nombre = QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0'));
        // The limits give 30 properties of base type NUM (P01 to P30) and 30 others (P31 to P60).
        // BM_Base reserves its arrays by these two counts.
        if (n <= 15) r.push_back({nombre, QStringLiteral("LNG"), QStringLiteral("ENTERO"), QStringLiteral("NUM")});
        else if (n <= 30) r.push_back({nombre, QStringLiteral("CUR"), QStringLiteral("IMPORTE"), QStringLiteral("NUM")});
        else if (n <= 40) r.push_back({nombre, QStringLiteral("BOO"), QStringLiteral("LOGICO"), QStringLiteral("TXT")});
        else if (n <= 55) r.push_back({nombre, QStringLiteral("STR"), QStringLiteral("TEXTO"), QStringLiteral("TXT")});
        else r.push_back({nombre, QStringLiteral("STR"), QStringLiteral("FECHA"), QStringLiteral("FEC")});
    }
    return r;
}

// Everything a run needs: the definitions and connection rows in a rules
// database, the user table, the loaded managers.
struct Entorno {
    // Declared first and so destroyed last: the directory is removed only after the database
    // pointer and the managers below have gone.
    QTemporaryDir carpeta;
    std::shared_ptr<jet::Database> db;
    objects::clsgestorObjetos gestor;
    storage::clsInterfazAlmacDAO36 almacen;
    storage::clsGestorConexSQL sql;
    std::vector<Propiedad> props = propiedades();

    // The order matters: the schema script, the definition rows and the table come first, then the
    // commit, and only then do the managers load what was written. A failure to open the schema or
    // to load aborts the program, since no figure would mean anything.
    Entorno() {
        db = jet::Database::create(carpeta.filePath(QStringLiteral("TDQ73R11.MDB")));
        QFile esquema(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73R11/10-objects.sql"));
        if (!esquema.open(QIODevice::ReadOnly)) std::abort();
        db->executeScript(QString::fromUtf8(esquema.readAll()));
        QString columnas;
        // One transaction covers the 120 definition rows and the CREATE TABLE.
        jet::Transaction tx(*db);
        for (int i = 0; i < kPropiedades; ++i) {
            const Propiedad& p = props[i];
            db->execute(QStringLiteral("INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN, NUM, CONTADOR, "
                                       "CONTADOR_ALTERNATIVO, TIPO, TIPO_DATO, DECIMALES, VAL_DEF, PARTIDA) "
                                       "VALUES (?, ?, ?, 20, ?, 0, ?, ?, '2', '', ?)"),
                        {kObjeto, p.nombre, qint32(i + 1), qint32(i + 1), p.tipo, p.tipoDato, qint32(i + 1)});
            // Only P01 gets the "S", the same column that is the primary key below. kObjeto is
            // given twice because BENCH names both the object kind and the table, so the literal
            // in CREATE TABLE must stay equal to it.
            db->execute(QStringLiteral("INSERT INTO INTERFACES_BAS VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {kConexion, kObjeto, p.nombre, i == 0 ? QStringLiteral("S") : QString(), kObjeto, p.nombre,
                         p.tipoBas});
            // Builds "P01 NUMERIC, P02 NUMERIC, ..." and changes to TEXT from P31 on; the first
            // column takes no comma.
            columnas += (i ? QStringLiteral(", ") : QString()) + p.nombre +
                        (p.tipoBas == QLatin1String("NUM") ? QStringLiteral(" NUMERIC") : QStringLiteral(" TEXT"));
        }
        db->execute(QStringLiteral("CREATE TABLE BENCH (") + columnas + QStringLiteral(", PRIMARY KEY (P01))"));
        tx.commit();
        // The storage needs its database before the connection manager reads the connection rows
        // through it.
        almacen.setDtb(db);
        if (!gestor.booCargarGestorObjetos(*db, QStringLiteral("OBJETOS")) || !sql.booCargarConexiones(almacen))
            std::abort();
    }

    // Object n with every property set from n.
    vb::CollectionRef objeto(int n) {
        auto o = vb::Collection::create();
        // Prepares the empty collection as an object of this kind before the loop assigns its
        // properties.
        gestor.booCrearObjeto(kObjeto, *o);
        for (int i = 0; i < kPropiedades; ++i) {
            const Propiedad& p = props[i];
            vb::Variant v;
            // The key is n + 1, so keys run from 1 to 100,000 without repeats; the largest other
            // long is 99,999 * 15 = 1,499,985, well inside 32 bits. Amounts are set in raw
            // ten-thousandths: n = 2 and i = 15 give 250 + 1500 = 1750, or 0.1750. Days stay
            // within 01 to 28, valid in any month, and i = 55 to 59 gives months 08 to 12. BM_Base
            // repeats these formulas, so a change here must be made there too.
            if (p.tipo == QLatin1String("LNG")) v = qint32(i == 0 ? n + 1 : n * (i + 1));
            else if (p.tipo == QLatin1String("CUR")) v = vb::Currency::fromRaw(qint64(n) * 125 + i * 100);
            else if (p.tipo == QLatin1String("BOO")) v = (n + i) % 2 == 0;
            else if (p.tipoDato == QLatin1String("FECHA"))
                v = QStringLiteral("%1-%2-2011").arg(1 + n % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'));
            else v = QStringLiteral("Texto %1 de '%2'").arg(i).arg(n);
            gestor.AsignarValor(kObjeto, p.nombre, v, *o);
        }
        return o;
    }
};

// Boxes are counted, never shown: a box in a benchmark is a fault.
class SinCajas : public ui::MessageSink {
public:
    int cajas = 0;
    ui::Answer show(const ui::MessageBox& b) override {
        // Only the first three boxes are printed, so a fault repeated for every object does not
        // flood the output; the count goes on.
        if (++cajas <= 3) std::fprintf(stderr, "[%s] %s\n", qPrintable(b.shownTitle()), qPrintable(b.text));
        return ui::Answer::Ok;
    }
    QString askFile(const ui::FileRequest&) override { return QString(); }
};

// A rate counter is divided by the measured time, so one pass of 100,000 objects in 2 seconds
// shows 50,000. The box count stands beside it, and anything but 0 puts the figure in doubt.
void contadores(benchmark::State& state, const SinCajas& cajas) {
    state.counters["objetos/s"] = benchmark::Counter(double(kObjetos) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.counters["cajas"] = cajas.cajas;
}

void BM_CrearYRellenar(benchmark::State& state) {
    SinCajas cajas;
    // Installed before Entorno is built, so boxes raised during the setup are counted as well.
    ui::ScopedSink ambito(cajas);
    Entorno e;
    for (auto _ : state) {
        for (int n = 0; n < kObjetos; ++n) benchmark::DoNotOptimize(e.objeto(n));
    }
    contadores(state, cajas);
}

void BM_ConvertirParaFicheroEImpresion(benchmark::State& state) {
    SinCajas cajas;
    ui::ScopedSink ambito(cajas);
    Entorno e;
    std::vector<vb::CollectionRef> objetos;
    objetos.reserve(kObjetos);
    // The objects are made outside the timed loop, so that only the conversions are measured.
    for (int n = 0; n < kObjetos; ++n) objetos.push_back(e.objeto(n));
    for (auto _ : state) {
        for (const auto& o : objetos) {
            // New collections for each object keep one object's values from mixing with the next;
            // making and destroying them is part of the measured time.
            vb::Collection fic, imp;
            e.gestor.booObtenerMAC_FIC(*o, kObjeto, fic);
            e.gestor.booObtenerMAC_IMP(*o, kObjeto, imp);
            benchmark::DoNotOptimize(fic.Count() + imp.Count());
        }
    }
    contadores(state, cajas);
}

void BM_GuardarYCargarEnSQLite(benchmark::State& state) {
    SinCajas cajas;
    ui::ScopedSink ambito(cajas);
    Entorno e;
    std::vector<vb::CollectionRef> objetos;
    objetos.reserve(kObjetos);
    for (int n = 0; n < kObjetos; ++n) objetos.push_back(e.objeto(n));
    for (auto _ : state) {
        // Empties the table so that a further pass would not repeat the keys of the one before,
        // which the primary key refuses.
        e.db->execute(QStringLiteral("DELETE FROM BENCH"));
        // Save: one INSERT per object, bound, in one transaction.
        e.almacen.booIniciarTransaccion();
        for (const auto& o : objetos) {
            vb::Collection datos, textos;
            // The object travels under its kind's name, the same name the connection rows were
            // written with.
            datos.Add(vb::Variant(o), kObjeto);
            std::vector<storage::SentenciaSQL> s;
            e.sql.booGenerarINSERT(kConexion, datos, e.gestor, textos, s);
            // The connection maps one table, so the first statement is the whole save; at() throws
            // if none was generated.
            e.almacen.booEjecutarSQL(s.at(0).strSQL, s.at(0).valores, true, false, s.at(0).strTexto);
        }
        // A single commit for all rows: committing each INSERT by itself would make the time
        // mostly that of waiting for the disk.
        e.almacen.booConfirmarTransaccion();
        // Load: the SELECT of each object's key, its row copied into a new object.
        for (const auto& o : objetos) {
            vb::Collection datos, textos, filas;
            datos.Add(vb::Variant(o), kObjeto);
            std::vector<storage::SentenciaSQL> s;
            // The object saved before serves here only to supply the key of the search.
            e.sql.booGenerarSELECT(kConexion, datos, e.gestor, textos, s);
            e.almacen.booRecuperarDatosSQL(s.at(0).strSQL, s.at(0).valores, filas);
            auto leido = vb::Collection::create();
            e.gestor.booCrearObjeto(kObjeto, *leido);
            vb::Collection destino;
            destino.Add(vb::Variant(leido), kObjeto);
            // Collections count from 1, so Sub(1) is the first row found. destino holds leido
            // under the kind's name, as datos held the object for the save.
            e.sql.booBAS_MEM(kConexion, *filas.Sub(1), destino, e.gestor);
            benchmark::DoNotOptimize(leido->Count());
        }
    }
    contadores(state, cajas);
}


// The baseline: SQLite's own work for the rows BM_GuardarYCargarEnSQLite
// saves and loads, in a table of the same columns in a database of its own.
// Numbers go in as integers (an amount as its count of ten-thousandths),
// the rest as texts.
void BM_Base(benchmark::State& state) {
    QTemporaryDir carpeta;
    // SQLite takes the path as a byte string, so it is encoded once here and decoded again for
    // QFile::remove.
    const QByteArray ruta = QFile::encodeName(carpeta.filePath(QStringLiteral("BASE.MDB")));
    const std::vector<Propiedad> props = propiedades();
    // The three statements list the columns in property order, so property i is parameter i + 1 of
    // the INSERT and column i of the SELECT.
    std::string crear = "CREATE TABLE BENCH (", insertar = "INSERT INTO BENCH VALUES (", leer = "SELECT ";
    for (int i = 0; i < kPropiedades; ++i) {
        const std::string nombre = props[i].nombre.toStdString();
        crear += (i ? ", " : "") + nombre + (props[i].tipoBas == QLatin1String("NUM") ? " NUMERIC" : " TEXT");
        insertar += i ? ", ?" : "?";
        leer += (i ? ", " : "") + nombre;
    }
    crear += ", PRIMARY KEY (P01))";
    insertar += ")";
    leer += " FROM BENCH WHERE P01 = ?";
    // Every row's values, as BM_GuardarYCargarEnSQLite's objects hold them.
    std::vector<qint64> numeros;
    std::vector<std::string> textos;
    numeros.reserve(std::size_t(kObjetos) * 30);
    textos.reserve(std::size_t(kObjetos) * 30);
    for (int n = 0; n < kObjetos; ++n)
        for (int i = 0; i < kPropiedades; ++i) {
            const Propiedad& p = props[i];
            // Values are queued row by row, numbers and texts apart. The insert loop takes them
            // back by tipoBas, so LNG and CUR must remain exactly the NUM properties, or the two
            // queues slip. For n = 2, P03 is 2 * 3 = 6, at index 2 * 30 + 2 = 62 of numeros.
            if (p.tipo == QLatin1String("LNG")) numeros.push_back(i == 0 ? n + 1 : qint64(n) * (i + 1));
            else if (p.tipo == QLatin1String("CUR")) numeros.push_back(qint64(n) * 125 + i * 100);
            else if (p.tipo == QLatin1String("BOO")) textos.push_back((n + i) % 2 == 0 ? "S" : "N");
            else if (p.tipoDato == QLatin1String("FECHA"))
                textos.push_back(QStringLiteral("%1-%2-2011")
                                     .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                     .toStdString());
            else textos.push_back(QStringLiteral("Texto %1 de '%2'").arg(i).arg(n).toStdString());
        }
    for (auto _ : state) {
        // Removing the file of an earlier pass is not timed; with that file still there, CREATE
        // TABLE would fail.
        state.PauseTiming();
        QFile::remove(QFile::decodeName(ruta));
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_stmt* ins = nullptr;
        sqlite3_stmt* sel = nullptr;
        // The chain stops at the first failure. The statements are prepared after the CREATE TABLE
        // because SQLite needs the table to compile them.
        bool ok = sqlite3_open(ruta.constData(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, crear.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, insertar.c_str(), -1, &ins, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, leer.c_str(), -1, &sel, nullptr) == SQLITE_OK;
        std::size_t nn = 0, nt = 0;
        for (int n = 0; ok && n < kObjetos; ++n) {
            for (int i = 0; i < kPropiedades; ++i) {
                if (props[i].tipoBas == QLatin1String("NUM")) {
                    sqlite3_bind_int64(ins, i + 1, numeros[nn++]);
                } else {
                    const std::string& t = textos[nt++];
                    // SQLITE_STATIC makes SQLite use the text in place without copying it, so
                    // textos must stay unchanged until the statement is done with it.
                    sqlite3_bind_text(ins, i + 1, t.data(), int(t.size()), SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(ins) == SQLITE_DONE;
            // A statement must be reset before it can take new values; the next row then binds all
            // 60 again.
            sqlite3_reset(ins);
        }
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int n = 0; ok && n < kObjetos; ++n) {
            sqlite3_bind_int64(sel, 1, n + 1);
            ok = sqlite3_step(sel) == SQLITE_ROW;
            for (int i = 0; ok && i < kPropiedades; ++i) {
                // Fetches each value by the type it was stored with, so that the cost of reading
                // the columns is counted and not just that of finding the row.
                if (sqlite3_column_type(sel, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(sel, i));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(sel, i));
            }
            sqlite3_reset(sel);
        }
        // Statements are finalized before the close, which would otherwise be refused as busy.
        // This runs after a failure too, where finalizing a null statement does nothing.
        sqlite3_finalize(ins);
        sqlite3_finalize(sel);
        sqlite3_close(db);
        if (!ok) {
            state.SkipWithError("the baseline's SQLite work failed");
            break;
        }
    }
    state.counters["objetos/s"] =
        benchmark::Counter(double(kObjetos) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Keeps each benchmark's wall time for the summary.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> segundos;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Names arrive with their settings attached, as in "BM_Base/iterations:1/real_time"; the
        // cut at the first slash leaves "BM_Base". Failed runs are left out, and so main finds no
        // entry for them.
        for (const Run& r : runs)
            if (!r.error_occurred) segundos[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime();
    }
};

}  // namespace

// One iteration is enough, as each already covers 100,000 objects. Real time is used so that
// waiting for the disk counts, and the unit must stay milliseconds because main prints the times
// as "ms".
BENCHMARK(BM_CrearYRellenar)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ConvertirParaFicheroEImpresion)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GuardarYCargarEnSQLite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Base)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    const auto guardar = informe.segundos.find("BM_GuardarYCargarEnSQLite");
    const auto base = informe.segundos.find("BM_Base");
    // Either entry is missing if its benchmark failed or was filtered out on the command line;
    // then no ratio is printed.
    if (guardar != informe.segundos.end() && base != informe.segundos.end() && base->second > 0)
        std::printf("\nsave and load %.0f ms, the baseline (SQLite alone) %.0f ms: %.1f times\n", guardar->second,
                    base->second, guardar->second / base->second);
    return 0;
}
