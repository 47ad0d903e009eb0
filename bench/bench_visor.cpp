// The filing-file viewer over a large disk file: one return with 2,000 and
// 20,000 payees loaded into the viewer window (shown, offscreen), against the
// baseline of the same run: the same file read line by line and each line
// named and labelled by the viewer's entry alone, with no window. Each
// reports records per second ("filas/s"); at the end the program prints the
// time per record of the large file against the small one (1 when loading n
// records takes time in proportion to n) and the window against the
// baseline.
//
// The program folder with the built rules database is taken from
// TDQ_DIST_DIR, or ../dist beside this program.
#include "F_PANTALLA_VISOR.h"
#include "TasasFilas.h"
#include "ZNG_FINI.h"
#include "clsProcesadorFicheros.h"
#include "clsVisor.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

QString gDist;
QTemporaryDir* gCarpeta = nullptr;
std::map<int, QString> gFicheros;

QString strBDL() { return QDir(gDist).filePath(QStringLiteral("TDQ73R11.MDB")); }

// A record of the shipped layout: its defaults, then the given fields.
QString Registro(records::clsProcesadorFicheros& fto, const QString& tipo, const std::map<QString, QString>& campos) {
    QString r = fto.strGenerarRegistroValDefecto(tipo);
    for (const auto& [campo, valor] : campos) fto.booFTO_AsignarValor(r, valor, campo, QString(), 0, tipo, false);
    return r;
}

// The disk file of one return with n payees, made once per size.
QString Fichero(int n) {
    QString& ruta = gFicheros[n];
    if (!ruta.isEmpty()) return ruta;
    records::clsProcesadorFicheros fto;
    auto dtb = jet::Database::open(strBDL(), false, true);
    if (!dtb || !fto.booFormatos_Cargar(*dtb, QStringLiteral("MI_FORMATO_ENTRADA"))) return QString();
    const QString declarante =
        Registro(fto, QStringLiteral("1"),
                 {{QStringLiteral("EJERCICIO"), QStringLiteral("2011")}, {QStringLiteral("NIF_RET"), QStringLiteral("B12345674")},
                  {QStringLiteral("NOMBRE_RET"), QStringLiteral("EMPRESA EJEMPLO SL")}, {QStringLiteral("CP"), QStringLiteral("01001")},
                  {QStringLiteral("PROVINCIA_COD"), QStringLiteral("01")}, {QStringLiteral("TOT_PER"), QString::number(n)}});
    const QString perceptor =
        Registro(fto, QStringLiteral("2"),
                 {{QStringLiteral("EJERCICIO"), QStringLiteral("2011")}, {QStringLiteral("NIF_RET"), QStringLiteral("B12345674")},
                  {QStringLiteral("NIF_PER"), QStringLiteral("12345678Z")}, {QStringLiteral("NOMBRE_PER"), QStringLiteral("GARCIA LOPEZ JUAN")},
                  {QStringLiteral("PROVINCIA_COD"), QStringLiteral("20")}, {QStringLiteral("CLAVE_PER"), QStringLiteral("A")},
                  {QStringLiteral("SUBCLAVE"), QStringLiteral("00")}, {QStringLiteral("IMP_PERC_INT"), QStringLiteral("100000")},
                  {QStringLiteral("RETEN_PRACT"), QStringLiteral("15000")}, {QStringLiteral("EJ_DEVENGO"), QStringLiteral("0000")},
                  {QStringLiteral("DISCAPACIDAD"), QStringLiteral("0")}});
    ruta = gCarpeta->filePath(QStringLiteral("RT2011_%1").arg(n));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return ruta = QString();
    f.write(platform::toCp1252(declarante) + "\r\n");
    const QByteArray linea = platform::toCp1252(perceptor) + "\r\n";
    for (int i = 0; i < n; ++i) f.write(linea);
    return ruta;
}

bool booIniciar(viewer::clsVisor& visor) {
    visor.strFicheroConfiguracion = gCarpeta->filePath(QStringLiteral("Visor.ini"));
    visor.strBDL = strBDL();
    visor.strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
    visor.strMascaraFicDisquete = QStringLiteral("*.*");
    visor.strMascaraFicInternet = QStringLiteral("*.Q73");
    return visor.booInicializar();
}

// Baseline: every line named and labelled as the window does, no window.
void BM_Entrada(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString fichero = Fichero(n);
    viewer::clsVisor visor;
    if (fichero.isEmpty() || !booIniciar(visor)) return state.SkipWithError("no rules database");
    for (auto _ : state) {
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return state.SkipWithError("the file does not open");
        qint64 nodos = 0;
        while (!f.atEnd()) {
            QByteArray b = f.readLine();
            while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
            const QString linea = platform::fromCp1252(b);
            const QString tipo = visor.strObtenerFormato(linea);
            if (tipo.isEmpty()) continue;
            const QString texto = visor.strObtenerDescripcion(tipo) + QStringLiteral(": ") +
                                  visor.strObtenerValorCampo(linea, visor.strObtenerCampoContenido(tipo)).trimmed();
            nodos += texto.isEmpty() ? 0 : 1;
        }
        if (nodos != n + 1) return state.SkipWithError("a record was not named");
    }
    state.counters["filas/s"] = benchmark::Counter(double(n + 1), benchmark::Counter::kIsIterationInvariantRate);
}

// The viewer window loading the file as the user opens it.
void BM_Ventana(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString fichero = Fichero(n);
    viewer::clsVisor visor;
    if (fichero.isEmpty() || !booIniciar(visor)) return state.SkipWithError("no rules database");
    for (auto _ : state) {
        ZNG_FINI::GrabarValorIni(visor.strFicheroConfiguracion, QStringLiteral("Visor"), QStringLiteral("Fichero"),
                                 fichero);
        viewer::F_PANTALLA_VISOR v(&visor);
        v.show();
        if (v.Nodos().size() != n + 1) return state.SkipWithError("the tree does not hold every record");
        v.close();
    }
    state.counters["filas/s"] = benchmark::Counter(double(n + 1), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Entrada)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ventana)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* env = std::getenv("TDQ_DIST_DIR");
    gDist = env && *env ? QString::fromLocal8Bit(env)
                        : QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath(QStringLiteral("../dist"));
    QTemporaryDir carpeta;
    gCarpeta = &carpeta;
    ui::RecordingSink cajas;
    ui::ScopedSink scoped(cajas);
    benchmark::Initialize(&argc, argv);
    bench::TasasFilas informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    auto tasa = [&](const char* b) { return informe.tasa(b); };
    const double pequena = tasa("BM_Ventana/2000"), grande = tasa("BM_Ventana/20000");
    const double base = tasa("BM_Entrada/20000");
    if (pequena > 0 && grande > 0)
        std::printf("\ntime per record, 20,000 payees against 2,000: %.2f (1 = linear)\n", pequena / grande);
    if (base > 0 && grande > 0)
        std::printf("20,000 payees into the window against named without it: %.1f times\n", base / grande);
    if (!cajas.boxes().empty()) std::printf("boxes shown: %d\n", int(cajas.boxes().size()));
    return 0;
}
