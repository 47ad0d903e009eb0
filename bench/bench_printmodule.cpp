// The print module program on a whole filing, as the main program runs it:
// the built KZMQ7311 with a parameter file, offscreen.
//   Papel     paper run: disk copy, both copies of the forms to a PDF file,
//             on 1 withholder with 500 and with 10,000 payees and on 100
//             withholders with 100 payees each
//   Internet  internet run: internet file and internet sheet, on 1
//             withholder with 10,000 payees and on 100 withholders with 100
//             payees each.
// Counters: data-file records per second ("registros/s"), printed pages
// per second ("paginas/s"), the PDF's bytes per page ("bytes/pagina") and
// the program's peak resident memory ("pico_MiB"). Baselines from the same
// run: reading the same data file line by line ("Lectura"), and a plain
// program that writes an internet file of the same records without the
// program's classes ("InternetPlano": the data file read, its records
// wrapped in the internet file's XML, the XML deflated at the module's level
// into a zip by the archive library alone). At the end
// the program prints each run against its goal and its baselines: the
// internet run within 8 times of reading its data file, and its ratio to the
// plain program; the paper run at least 300 pages per second; every run under
// 1 GiB. The module's time runs from its start to its end; the PDF's pages
// are counted with the clock stopped.
// The program folder is taken from TDQ_DIST_DIR, or ../dist beside this
// program. TDQ_BENCH_CONSERVAR=1 keeps each run's folder (data file,
// parameter file) and prints its path, to profile the program on its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "clsProcesadorFicheros.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"

namespace {

QString gDist;

QString nif(int n) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const int numero = 10000000 + n;
    return QString::number(numero) + QLatin1Char(letras[numero % 23]);
}

// CIF B + 7 digits + control digit.
QString cif(int n) {
    const QString d = QString::number(1000000 + n);
    int s = 0;
    for (int i = 0; i < 7; ++i) {
        int v = d[i].digitValue();
        if (i % 2 == 0) {
            v *= 2;
            s += v / 10 + v % 10;
        } else {
            s += v;
        }
    }
    return QStringLiteral("B") + d + QString::number((10 - s % 10) % 10);
}

// A filing's data file: a presenter (for two withholders or more), the
// withholders and their payees, each
// payee 1,000.00 with 150.00 withheld.
struct Lote {
    QTemporaryDir dir;
    int registros = 0;
    Lote(int retenedores, int perceptores) {
        if (qEnvironmentVariableIntValue("TDQ_BENCH_CONSERVAR") > 0) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "%d x %d: %s\n", retenedores, perceptores, qPrintable(dir.path()));
        }
        auto db = jet::Database::open(gDist + QStringLiteral("/TDQ73R11.MDB"), false, true);
        records::clsProcesadorFicheros fto;
        if (!db || !fto.booFormatos_Cargar(*db, QStringLiteral("MI_FORMATO_ENTRADA"))) {
            std::fprintf(stderr, "the data-file layouts did not load from %s\n", qPrintable(gDist));
            std::exit(1);
        }
        const auto reg = [&](const char* tipo, const std::map<QString, QString>& campos) {
            QString r = fto.strGenerarRegistroValDefecto(QString::fromLatin1(tipo));
            for (const auto& [k, v] : campos)
                if (!fto.booFTO_AsignarValor(r, v, k, QString(), 0, QString::fromLatin1(tipo), false)) {
                    std::fprintf(stderr, "field %s of record %s\n", qPrintable(k), tipo);
                    std::exit(1);
                }
            return r;
        };
        QFile f(dir.filePath(QStringLiteral("ZNVDAT.TXT")));
        f.open(QIODevice::WriteOnly);
        const auto escribir = [&](const QString& r) {
            f.write(platform::toCp1252(r) + "\r\n");
            ++registros;
        };
        const QString total = QString::number(qint64(perceptores) * 100000);
        const QString retenido = QString::number(qint64(perceptores) * 15000);
        // A presenter files for two withholders or more; one withholder files alone.
        if (retenedores > 1)
            escribir(reg("0", {{"EJERCICIO", "2011"},
                               {"NIF_PRE", "12345678Z"},
                               {"REFERENCIA", "12345678Z"},
                               {"NOMBRE_PRE", "GARCIA LOPEZ JUAN"},
                               {"CP", "20001"},
                               {"PROVINCIA_COD", "20"},
                               {"TOT_RETENEDORES", QString::number(retenedores)},
                               {"TOT_PERCEPTORES", QString::number(retenedores * perceptores)}}));
        if (retenedores > 1)
            escribir(reg("6", {{"EJERCICIO", "2011"},
                               {"NIF_PRE", "12345678Z"},
                               {"REFERENCIA", "12345678Z"},
                               {"NOM_CONTACTO", "ANA PEREZ"},
                               {"TEL_CONTACTO", "943000000"},
                               {"COD_PRO", "20"},
                               {"FIRMA_LOC", "DONOSTIA"},
                               {"FIRMA_DIA", "15"},
                               {"FIRMA_MES", "ENERO"},
                               {"FIRMA_ANO", "2012"}}));
        for (int r = 0; r < retenedores; ++r) {
            const QString ret = cif(r);
            escribir(reg("1", {{"EJERCICIO", "2011"},
                               {"NIF_RET", ret},
                               {"NOMBRE_RET", "EMPRESA EJEMPLO SL"},
                               {"CP", "01001"},
                               {"PROVINCIA_COD", "01"},
                               {"TOT_PER", QString::number(perceptores)},
                               {"IMP_TOT_PER_IMPORTE", total},
                               {"IMP_TOT_RET_ING_CUENTA", retenido}}));
            escribir(reg("8", {{"EJERCICIO", "2011"},
                               {"NIF_RET", ret},
                               {"REF_8", ret},
                               {"NOMBRE_RET", "EMPRESA EJEMPLO SL"},
                               {"NOM_CONTACTO", "ANA PEREZ"},
                               {"TEL_CONTACTO", "943000000"},
                               {"ENERO", total},
                               {"TOTAL", total},
                               {"FIRMA_LOC", "DONOSTIA"},
                               {"FIRMA_DIA", "15"},
                               {"FIRMA_MES", "ENERO"},
                               {"FIRMA_ANO", "2012"}}));
            for (int p = 0; p < perceptores; ++p)
                escribir(reg("2", {{"EJERCICIO", "2011"},
                                   {"NIF_RET", ret},
                                   {"NIF_PER", nif(p)},
                                   {"NOMBRE_PER", "GARCIA LOPEZ JUAN"},
                                   {"PROVINCIA_COD", "20"},
                                   {"CLAVE_PER", "A"},
                                   {"SUBCLAVE", "00"},
                                   {"IMP_PERC_INT", "100000"},
                                   {"RETEN_PRACT", "15000"},
                                   {"EJ_DEVENGO", "0000"},
                                   {"DISCAPACIDAD", "0"}}));
        }
    }
    QString datos() const { return dir.filePath(QStringLiteral("ZNVDAT.TXT")); }
};

Lote& lote(int retenedores, int perceptores) {
    static std::map<std::pair<int, int>, std::unique_ptr<Lote>> lotes;
    auto& l = lotes[{retenedores, perceptores}];
    if (!l) l = std::make_unique<Lote>(retenedores, perceptores);
    return *l;
}

// What one run of the program gave.
struct Ejecucion {
    int paginas = -1;      // printed pages; -1 when the run failed
    qint64 bytesPdf = 0;   // size of the PDF file
    double picoMiB = 0;    // the program's peak resident memory
};

// Starts the program with its parameter file and waits for it; its own
// resource use gives its peak memory.
bool lanzar(const QString& programa, const QString& parametros, double& picoMiB) {
    const QByteArray p = QFile::encodeName(programa), a = QFile::encodeName(parametros);
    char* argv[] = {const_cast<char*>(p.constData()), const_cast<char*>(a.constData()), nullptr};
    std::vector<std::string> entorno;
    for (const QString& v : QProcessEnvironment::systemEnvironment().toStringList())
        if (!v.startsWith(QStringLiteral("QT_QPA_PLATFORM="))) entorno.push_back(v.toStdString());
    entorno.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& v : entorno) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, p.constData(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    int estado = 0;
    rusage uso{};
    if (wait4(pid, &estado, 0, &uso) != pid) return false;
    picoMiB = double(uso.ru_maxrss) / 1024.0;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

Ejecucion ejecutar(const Lote& l, bool internet) {
    Ejecucion r;
    const QString pdf = l.dir.filePath(QStringLiteral("salida.pdf"));
    const QString q73 = l.dir.filePath(QStringLiteral("2011Q73.Q73"));
    const QString destino = l.dir.filePath(QStringLiteral("destino"));
    QDir().mkpath(destino);
    QFile::remove(pdf);
    QFile::remove(q73);
    QFile::remove(l.dir.filePath(QStringLiteral("ZNVERR.TXT")));
    QByteArray par = "[Parametros]\r\n";
    par += "FICHERODATOS=" + platform::toCp1252(l.datos()) + "\r\n";
    par += "FICHEROERRORES=" + platform::toCp1252(l.dir.filePath(QStringLiteral("ZNVERR.TXT"))) + "\r\n";
    par += "FICHEROINTERNET=" + (internet ? platform::toCp1252(q73) : QByteArray()) + "\r\n";
    par += "COPIASINTERESADO=1\r\nCOPIASADMINISTRACION=1\r\nSOLO_UN_DOC=X\r\nIDIOMA=C\r\n";
    par += "IMPRESORA=PDF:" + platform::toCp1252(pdf) + "\r\n";
    par += "UNIDAD=" + platform::toCp1252(destino) + "\r\n";
    const QString parametros = l.dir.filePath(QStringLiteral("ZNVPAR.TXT"));
    QFile f(parametros);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(par);
    f.close();
    if (!lanzar(gDist + QStringLiteral("/MODIMP/KZMQ7311"), parametros, r.picoMiB)) {
        QFile e(l.dir.filePath(QStringLiteral("ZNVERR.TXT")));
        if (e.open(QIODevice::ReadOnly)) std::fprintf(stderr, "%s\n", e.readAll().constData());
        return r;
    }
    r.paginas = 0;
    return r;
}

// The printed pages and the PDF's bytes of the run just made; counted with
// the clock stopped.
void contarPdf(const Lote& l, Ejecucion& r) {
    const QString pdf = l.dir.filePath(QStringLiteral("salida.pdf"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(info.readAllStandardOutput()));
    r.paginas = m.hasMatch() ? m.captured(1).toInt() : 0;
    r.bytesPdf = QFileInfo(pdf).size();
}

void contar(benchmark::State& state, double registros, double paginas) {
    state.counters["registros/s"] = benchmark::Counter(registros, benchmark::Counter::kIsRate);
    if (paginas > 0) state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
}

void BM_Lectura(benchmark::State& state) {
    const Lote& l = lote(int(state.range(0)), int(state.range(1)));
    double registros = 0;
    for (auto _ : state) {
        QFile f(l.datos());
        f.open(QIODevice::ReadOnly);
        while (!f.atEnd()) {
            QString linea = platform::fromCp1252(f.readLine());
            benchmark::DoNotOptimize(linea);
            ++registros;
        }
    }
    contar(state, registros, 0);
}

// A record's bytes between tags, the XML characters escaped.
void agregarRegistro(std::string& xml, const char* v, int n) {
    for (int i = 0; i < n; ++i) switch (v[i]) {
            case '&': xml += "&amp;"; break;
            case '<': xml += "&lt;"; break;
            case '>': xml += "&gt;"; break;
            case '"': xml += "&quot;"; break;
            case '\'': xml += "&apos;"; break;
            default: xml += v[i];
        }
}

// The plain program's internet file of the lot: the data file's records,
// each withholder's in a REG of their own, one SUBREG a record, as the
// module's XML carries the filing records; deflated at the module's level
// (8) into the same member name. Its size in bytes, or -1.
qint64 internetPlano(const Lote& l) {
    QFile f(l.datos());
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray datos = f.readAll();
    std::string xml = "<ENVIO>\r\n<R0>\r\n<MODELO>Q73</MODELO>\r\n<EJERCICIO>2011</EJERCICIO>\r\n</R0>\r\n<DATOS>\r\n";
    xml.reserve(std::size_t(datos.size()) * 11 / 10 + 4096);
    int reg = 0, orden = 0;
    for (qsizetype i = 0; i < datos.size();) {
        qsizetype fin = datos.indexOf('\n', i);
        if (fin < 0) fin = datos.size();
        const char* linea = datos.constData() + i;
        int largo = int(fin - i);
        if (largo > 0 && linea[largo - 1] == '\r') --largo;
        i = fin + 1;
        if (largo == 0) continue;
        if (reg == 0 || linea[0] == '1') {
            if (reg > 0) xml += "</REG>\r\n";
            xml += "<REG NAME='" + std::to_string(++reg) + "'>\r\n";
            orden = 0;
        }
        xml += "<SUBREG ORDEN='" + std::to_string(++orden) + "'>";
        agregarRegistro(xml, linea, largo);
        xml += "</SUBREG>\r\n";
    }
    if (reg > 0) xml += "</REG>\r\n";
    xml += "</DATOS>\r\n</ENVIO>\r\n";
    const QByteArray destino = QFile::encodeName(l.dir.filePath(QStringLiteral("plano.zip")));
    int error = 0;
    zip_t* z = zip_open(destino.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return -1;
    zip_source_t* src = zip_source_buffer(z, xml.data(), xml.size(), 0);
    const zip_int64_t idx = src ? zip_file_add(z, "2011Q73_Q73.tmp", src, ZIP_FL_ENC_GUESS) : -1;
    if (idx < 0 || zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 8) < 0) {
        if (src && idx < 0) zip_source_free(src);
        zip_discard(z);
        return -1;
    }
    if (zip_close(z) < 0) {
        zip_discard(z);
        return -1;
    }
    return QFileInfo(QFile::decodeName(destino)).size();
}

void BM_InternetPlano(benchmark::State& state) {
    const Lote& l = lote(int(state.range(0)), int(state.range(1)));
    double registros = 0, bytes = 0;
    for (auto _ : state) {
        const qint64 b = internetPlano(l);
        if (b < 0) {
            state.SkipWithError("the plain internet file could not be written");
            return;
        }
        registros += l.registros;
        bytes = double(b);
    }
    contar(state, registros, 0);
    state.counters["bytes_zip"] = bytes;
}

void ejecucion(benchmark::State& state, bool internet) {
    const Lote& l = lote(int(state.range(0)), int(state.range(1)));
    double registros = 0, paginas = 0, bytes = 0, pico = 0;
    for (auto _ : state) {
        Ejecucion e = ejecutar(l, internet);
        if (e.paginas < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.PauseTiming();
        contarPdf(l, e);
        state.ResumeTiming();
        registros += l.registros;
        if (internet) state.counters["bytes_zip"] = double(QFileInfo(l.dir.filePath(QStringLiteral("2011Q73.Q73"))).size());
        paginas += e.paginas;
        bytes += double(e.bytesPdf);
        pico = std::max(pico, e.picoMiB);
    }
    contar(state, registros, paginas);
    if (paginas > 0) state.counters["bytes/pagina"] = bytes / paginas;
    state.counters["pico_MiB"] = pico;
}

void BM_Papel(benchmark::State& state) {
    ejecucion(state, false);
}
void BM_Internet(benchmark::State& state) {
    ejecucion(state, true);
}

BENCHMARK(BM_Lectura)
    ->Args({1, 10})
    ->Args({1, 500})
    ->Args({1, 10000})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternetPlano)
    ->Args({1, 10000})
    ->Args({100, 100})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// A paper filing prints each declaration's data as at most 8 barcode
// symbols: one declaration of 500 payees fills most of its barcode page; one
// of 10,000 prints without it (a warning of the run, not a failure).
BENCHMARK(BM_Papel)
    ->Args({1, 500})
    ->Args({1, 10000})
    ->Args({100, 100})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// 1 x 10 is nearly all start-up and the per-declaration fixed costs.
BENCHMARK(BM_Internet)
    ->Args({1, 10})
    ->Args({1, 10000})
    ->Args({100, 100})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Keeps each run's counters for the summary.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> medidas;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string nombre = r.benchmark_name();
            nombre = nombre.substr(0, nombre.find("/iterations"));
            for (const auto& [k, c] : r.counters) medidas[nombre][k] = c.value;
        }
    }
    double valor(const std::string& run, const std::string& contador) const {
        const auto r = medidas.find(run);
        if (r == medidas.end()) return -1;
        const auto c = r->second.find(contador);
        return c == r->second.end() ? -1 : c->second;
    }
};

void resumen(const Informe& informe) {
    std::printf("\n");
    for (const char* args : {"1/10000", "100/100"}) {
        const std::string run = std::string("BM_Internet/") + args;
        const double r = informe.valor(run, "registros/s");
        const double base = informe.valor(std::string("BM_Lectura/") + args, "registros/s");
        if (r <= 0 || base <= 0) continue;
        std::printf("internet %s: %.0f records/s, reading the data file %.0f records/s: %.1f times (goal <= 8) %s; "
                    "peak memory %.0f MiB\n",
                    args, r, base, base / r, base / r <= 8 ? "ok" : "ABOVE GOAL", informe.valor(run, "pico_MiB"));
        const std::string plano = std::string("BM_InternetPlano/") + args;
        const double p = informe.valor(plano, "registros/s");
        if (p > 0)
            std::printf("internet %s: the plain program %.0f records/s: the module takes %.1f times as long "
                        "(zip %.0f bytes, the plain program's %.0f)\n",
                        args, p, p / r, informe.valor(run, "bytes_zip"), informe.valor(plano, "bytes_zip"));
    }
    for (const char* args : {"1/500", "1/10000", "100/100"}) {
        const std::string run = std::string("BM_Papel/") + args;
        const double p = informe.valor(run, "paginas/s");
        if (p <= 0) continue;
        std::printf("paper %s: %.1f pages/s (goal >= 300) %s, %.0f PDF bytes per page; peak memory %.0f MiB\n", args,
                    p, p >= 300 ? "ok" : "BELOW GOAL", informe.valor(run, "bytes/pagina"),
                    informe.valor(run, "pico_MiB"));
    }
    double pico = 0;
    for (const auto& [run, c] : informe.medidas)
        if (const auto it = c.find("pico_MiB"); it != c.end()) pico = std::max(pico, it->second);
    if (pico > 0) std::printf("peak memory of the program %.0f MiB (goal < 1024) %s\n", pico, pico < 1024 ? "ok" : "ABOVE GOAL");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gDist = qEnvironmentVariable("TDQ_DIST_DIR");
    if (gDist.isEmpty()) gDist = QCoreApplication::applicationDirPath() + QStringLiteral("/../dist");
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    resumen(informe);
    return 0;
}
