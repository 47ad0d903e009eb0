// The main program's whole internet filing of one withholder and its payees:
// ClsPresentacion's run with the filing manager and the real print module
// (the built MODIMP/KZMQ7311), offscreen, as the user starts it once the
// print options are accepted. The run loads and validates every payee,
// writes the data file, runs the print module (internet file and internet
// sheet, to a PDF) and stamps the return.
//   Base          the raw SQLite baseline of bench_model, measured in the
//                 same run (BaseSQLite.h), for as many rows as payees
//   Presentacion  the filing run; counters give this process's processor
//                 time over the run (programa_cpu_s) and the print
//                 module's (modulo_cpu_s)
// At the end the program prints the filing against the baseline (goal: at
// most 10 times), the peak memory of this process and of the print module
// (goal: each under 1 GiB), and the size and SHA-1 of the data file the
// print module read (ZNVDAT.TXT), so that runs of two builds on the same
// data can be compared.
//
// An internet file carries at most 50,000 records, the withholder's two
// included: the run files 49,998 payees unless TDQ_BENCH_PERCEPTORES says
// otherwise (a larger number is refused by the print module, as it must).
// TDQ_BENCH_RETENEDORES files that many withholders, each with as many
// payees (a filing of several returns, with its presenter's records);
// TDQ_BENCH_PAPEL=1 files on paper (the forms to a PDF file) instead of
// over the internet; TDQ_BENCH_ERRONEOS=1 gives every payee a NIF with a
// wrong check letter, so that the run stops at validation and shows its
// error tree (counted in arboles); TDQ_BENCH_IDIOMA=E runs in Basque.
// The program folder with the built databases and the print module is
// taken from TDQ_DIST_DIR, or ../dist beside this program.
#include "BaseSQLite.h"
#include "ProgramaDePrueba.h"

#include "clsArbolErrores.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "filing/ClsPresentacion.h"
#include "model/CargaGlobales.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

using basesqlite::cajas;
using basesqlite::Fallo;

int kPerceptores = 49998;
int kRetenedores = 1;
bool kPapel = false;
bool kErroneos = false;
QString gDist;
QString kIdioma = QStringLiteral("C");
const QString kNif = QStringLiteral("A13585625");

// The NIF of the r-th withholder (0 is the first, kNif).
QString nifRetenedor(int r) { return r == 0 ? kNif : basesqlite::dni(10000000 + r); }

// A payee's NIF; a wrong check letter for a payee in error.
QString nifPerceptor(int n) {
    QString nif = basesqlite::dni(30000000 + n);
    if (kErroneos) nif[nif.size() - 1] = nif.back() == u'A' ? u'B' : u'A';
    return nif;
}

// The print options as the user accepts them for an internet filing: the
// proposed internet file, the sheet to a PDF file.
class Opciones : public filing::clsOpcionesImpresion {
public:
    QHash<QString, QString> valores;
    QString strValorParametro(const QString& k) const override { return valores.value(k); }
    void setStrValorParametro(const QString& k, const QString& v) override { valores[k] = v; }
    void Mostrar() override { booAceptarPulsado = true; }
};

vb::CollectionRef objeto(model::Globales& g, const QString& tipo,
                         std::initializer_list<std::pair<QString, vb::Variant>> valores) {
    auto o = vb::Collection::create();
    g.goGestorObjetos->booCrearObjeto(tipo, *o);
    for (const auto& [p, v] : valores) g.goGestorObjetos->AsignarValor(tipo, p, v, *o);
    return o;
}

vb::Collection grupo(std::initializer_list<std::pair<QString, vb::CollectionRef>> objetos) {
    vb::Collection c;
    for (const auto& [k, o] : objetos) c.Add(vb::Variant(o), k);
    return c;
}

// The program folder: the user database with a presenter and one
// withholder with its summary and payees, saved through the data model;
// the print module and the rules database are the built ones.
bool preparar(const QString& p_strCarpeta, model::Globales& g) {
    if (!QFile::link(gDist + QStringLiteral("/MODIMP"), p_strCarpeta + QStringLiteral("/MODIMP"))) return false;
    const QString bd = p_strCarpeta + QStringLiteral("/TDQ73W11.MDB");
    if (!QFile::copy(gDist + QStringLiteral("/TDQ73W11.MDB"), bd)) return false;
    QFile::setPermissions(bd, QFile::ReadOwner | QFile::WriteOwner);
    platform::Folders::setProgram(p_strCarpeta);
    g.strCarpetaTrabajo = p_strCarpeta;
    if (!model::booCargarGlobales(g, gDist, bd)) return false;
    auto pre = objeto(g, QStringLiteral("PRESENTADOR"),
                      {{QStringLiteral("COD_PRESENTADOR"), QStringLiteral("PRESENTADOR")},
                       {QStringLiteral("NIF"), QStringLiteral("12345678Z")},
                       {QStringLiteral("NOMBRE"), QStringLiteral("GARCIA LOPEZ JUAN")},
                       {QStringLiteral("PROVINCIA"), QStringLiteral("GIPUZKOA")},
                       {QStringLiteral("PROVINCIA_COD"), QStringLiteral("20")},
                       {QStringLiteral("TIPO_CONTACTO"), QStringLiteral("P")},
                       {QStringLiteral("TEL_CONTACTO"), QStringLiteral("943000000")}});
    model::clsPresentador(g).Calcular(*pre);
    vb::Collection gp = grupo({{QStringLiteral("PRESENTADOR"), pre}});
    if (!model::clsPresentador(g).booMEM_BAS(gp, true, kIdioma, false)) return false;
    model::clsPerceptor perceptor(g);
    for (int r = 0; r < kRetenedores; ++r) {
        auto ret = objeto(g, QStringLiteral("RETENEDOR"),
                          {{QStringLiteral("NIF"), nifRetenedor(r)},
                           {QStringLiteral("NOMBRE"), QStringLiteral("EMPRESA EJEMPLO %1 SL").arg(r)},
                           {QStringLiteral("TIPO_CONTACTO"), QStringLiteral("P")},
                           {QStringLiteral("NOM_CONTACTO"), QStringLiteral("ANA PEREZ")},
                           {QStringLiteral("TEL_CONTACTO"), QStringLiteral("943000000")}});
        model::clsRetenedor(g).Calcular(*pre, *ret);
        vb::Collection gr = grupo({{QStringLiteral("RETENEDOR"), ret}});
        if (!model::clsRetenedor(g).booMEM_BAS(gr, true, kIdioma, false)) return false;
        auto dec = objeto(g, QStringLiteral("DEC_Q73"),
                          {{QStringLiteral("MAYO"), vb::Currency::fromLong(150) * kPerceptores},
                           {QStringLiteral("ACCESO"), QStringLiteral("S")}});
        model::clsDeclaracion(g).Calcular(*dec, false);
        vb::Collection gd = grupo({{QStringLiteral("DEC_Q73"), dec}, {QStringLiteral("RETENEDOR"), ret}});
        if (!model::clsDeclaracion(g).booMEM_BAS(gd, false, kIdioma)) return false;
        g.goBDEscritura->booIniciarTransaccion();
        for (int n = 0; n < kPerceptores; ++n) {
            auto per = objeto(g, QStringLiteral("PERCEPTOR"),
                              {{QStringLiteral("NIF"), nifPerceptor(n)},
                               {QStringLiteral("NOMBRE"), QStringLiteral("APELLIDO APELLIDO NOMBRE %1").arg(n)},
                               {QStringLiteral("PROVINCIA"), QStringLiteral("GIPUZKOA")},
                               {QStringLiteral("PROVINCIA_COD"), QStringLiteral("20")},
                               {QStringLiteral("CLAVE_PER"), QStringLiteral("G")},
                               {QStringLiteral("SUBCLAVE"), qint32(1)},
                               {QStringLiteral("IMP_PERC_INT"), vb::Currency::parse(QStringLiteral("1000"))},
                               {QStringLiteral("RETEN_PRACT"), vb::Currency::parse(QStringLiteral("150"))}});
            perceptor.Calcular(*per, *ret);
            vb::Collection gpe = grupo({{QStringLiteral("PERCEPTOR"), per}, {QStringLiteral("RETENEDOR"), ret}});
            if (!perceptor.booMEM_BAS(gpe, true, kIdioma, false, false)) return false;
        }
        if (!g.goBDEscritura->booConfirmarTransaccion()) return false;
    }
    return true;
}

// Peak resident memory of the finished child processes (the print module), in MiB.
double picoHijosMiB() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Processor time of this process (RUSAGE_SELF) or of its finished child
// processes (RUSAGE_CHILDREN), in seconds.
double cpu(int p_intQuien) {
    rusage u{};
    getrusage(p_intQuien, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double cpuHijos() { return cpu(RUSAGE_CHILDREN); }

// The data file of the last filing: its size and SHA-1, printed at the end.
QString gDatos;

void BM_Base(benchmark::State& state) {
    if (const char* fallo = basesqlite::Base(state, gDist, kRetenedores * kPerceptores)) Fallo(state, fallo);
}

void BM_Presentacion(benchmark::State& state) {
    QTemporaryDir carpeta;
    model::Globales g;
    if (!preparar(carpeta.path(), g)) return Fallo(state, "preparation failed");
    cajas().clear();
    auto opciones = std::make_shared<Opciones>();
    opciones->valores = {{QStringLiteral("IMP"), QStringLiteral("PDF:") + carpeta.filePath(QStringLiteral("hoja.pdf"))},
                         {QStringLiteral("PREV"), QStringLiteral(" ")},
                         {QStringLiteral("LOC"), QStringLiteral("DONOSTIA")},
                         {QStringLiteral("FEC"), QStringLiteral("15/01/2012")},
                         {QStringLiteral("INT"), QStringLiteral("1")},
                         {QStringLiteral("ADM"), QStringLiteral("1")}};
    int arboles = 0, ficheros = 0;
    bool hecho = false;
    const double cpuAntes = cpuHijos();
    double cpuPrograma = 0;
    for (auto _ : state) {
        const double cpuPropia = cpu(RUSAGE_SELF);
        filing::clsGesPresentacion gestor;
        gestor.objArbolErrores().mostrarModal = [&](QDialog&) { ++arboles; };
        gestor.mostrarModal = [&](QDialog&) { ++ficheros; };
        gestor.strIdioma = kIdioma;
        if (!gestor.booCargarMensajes(*g.goBDLectura->Dtb())) return Fallo(state, "filing messages");
        gestor.frmImpresora = opciones;
        model::ClsPresentacion presentacion(g);
        presentacion.strIdioma = kIdioma;
        vb::Collection seleccion;
        for (int r = 0; r < kRetenedores; ++r) {
            auto fila = vb::Collection::create();
            fila->Add(nifRetenedor(r), QStringLiteral("NIF"));
            fila->Add(QStringLiteral("2011"), QStringLiteral("EJERCICIO"));
            seleccion.Add(vb::Variant(fila));
        }
        bool refresco = false;
        hecho = presentacion.booRealizarPresentacion(seleccion, kPapel ? QStringLiteral("P") : QStringLiteral("I"),
                                                     refresco, &gestor);
        cpuPrograma += cpu(RUSAGE_SELF) - cpuPropia;
        state.PauseTiming();
        gestor.Cerrar();
        state.ResumeTiming();
    }
    if (kErroneos) {
        if (hecho || arboles != 1) return Fallo(state, "the run in error did not show its error tree");
        state.counters["arboles"] = arboles;
        g.goBDEscritura->CerrarBD();
        platform::Folders::setProgram(QString());
        return;
    }
    if (!hecho || arboles != 0 || ficheros != 0) return Fallo(state, "the filing failed");
    auto rs = g.goBDEscritura->Dtb()->openRecordset(QStringLiteral("SELECT DESTINO FROM RETENEDOR WHERE NIF = ?"),
                                                    {vb::Variant(kNif)});
    const QString internet = opciones->valores.value(QStringLiteral("FIN"));
    if (rs.eof() || rs.text(0) != (kPapel ? QStringLiteral("P") : QStringLiteral("I")) ||
        (!kPapel && !QFileInfo(internet).isFile()))
        return Fallo(state, "the return was not stamped or has no internet file");
    state.counters["perceptores/s"] = benchmark::Counter(kRetenedores * kPerceptores, benchmark::Counter::kIsRate);
    state.counters["internet_bytes"] = double(QFileInfo(internet).size());
    state.counters["pico_MiB"] = basesqlite::picoMiB();
    state.counters["pico_modulo_MiB"] = picoHijosMiB();
    state.counters["modulo_cpu_s"] = cpuHijos() - cpuAntes;
    state.counters["programa_cpu_s"] = cpuPrograma;
    QFile datos(carpeta.filePath(QStringLiteral("ZNVDAT.TXT")));
    if (datos.open(QIODevice::ReadOnly)) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        sha1.addData(&datos);
        gDatos = QStringLiteral("%1 bytes, SHA-1 %2").arg(datos.size()).arg(QString::fromLatin1(sha1.result().toHex()));
    }
    g.goBDEscritura->CerrarBD();
    platform::Folders::setProgram(QString());
}

BENCHMARK(BM_Base)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Presentacion)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kPerceptores = basesqlite::perceptoresPedidos(kPerceptores);
    if (const char* r = std::getenv("TDQ_BENCH_RETENEDORES"); r && std::atoi(r) > 0) kRetenedores = std::atoi(r);
    kPapel = qEnvironmentVariableIntValue("TDQ_BENCH_PAPEL") == 1;
    if (qEnvironmentVariable("TDQ_BENCH_IDIOMA") == QStringLiteral("E")) kIdioma = QStringLiteral("E");
    kErroneos = qEnvironmentVariableIntValue("TDQ_BENCH_ERRONEOS") == 1;
    QApplication app(argc, argv);
    gDist = basesqlite::carpetaDist();
    ui::ScopedSink scoped(cajas());
    basesqlite::Informe informe;
    basesqlite::correr(informe, argc, argv);
    const double base = informe.segundos("BM_Base");
    const double total = informe.segundos("BM_Presentacion");
    const double pico = std::max(informe.pico("BM_Base"), informe.pico("BM_Presentacion"));
    basesqlite::imprimirRazon(std::to_string(kRetenedores) + " withholder(s) x " + std::to_string(kPerceptores) +
                                  " payees: " + (kPapel ? "paper" : "internet") + " filing" +
                                  (kErroneos ? ", every payee in error" : ""),
                              total,
                              base, 10);
    if (base > 0 && total >= 0)
        std::printf("peak memory %.0f MiB, print module %.0f MiB (goal < 1024 each) %s\n", pico, picoHijosMiB(),
                    std::max(pico, picoHijosMiB()) < 1024 ? "ok" : "ABOVE GOAL");
    if (!gDatos.isEmpty()) std::printf("data file ZNVDAT.TXT: %s\n", qPrintable(gDatos));
    return 0;
}
