// The import of a file of one withholder and 100,000 payees, as the user runs
// it: the main program started on a copy of the built program folder, its
// import command, and in the import window the reading (read, split, check
// every line against its layout), the validation of every entity with the
// result tree shown, and the storing of the withholder and its payees.
//   Base        the raw SQLite baseline of bench_model, measured in the
//               same run (BaseSQLite.h): as many rows of 40 text columns
//               through one prepared statement in one transaction
//   Importacion the window's "Leer" (read + validate + tree) and "Importar"
//               (store); counters give each part's seconds
// At the end the program prints the import against the baseline (goal: at
// most 10 times) and the peak memory (goal: under 1 GiB).
// The program folder is taken from TDQ_DIST_DIR, or ../dist beside this
// program; TDQ_BENCH_PERCEPTORES sets another number of payees.
#include "BaseSQLite.h"
#include "ProgramaDePrueba.h"

#include "../tests/import/LineasImportacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "import/F_IMPORTACION.h"
#include "import/RegistroImportacion.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Inicio.h"
#include "shell/Mdi.h"
#include "ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using basesqlite::cajas;
using basesqlite::Fallo;

int kPerceptores = 100000;
QString gDist;
const QString kRetenedor = QStringLiteral("A48111116");

struct Carpeta {
    QTemporaryDir programa;
    QTemporaryDir config;
    QString fichero;
};

// The program folder (the built databases, the INI of an installation that
// has run before, a presenter) and the import file.
bool preparar(Carpeta& c) {
    qputenv("TDQ73_CONFIG_DIR", c.config.path().toLocal8Bit());
    if (!basesqlite::booPrepararPrograma(QDir(c.programa.path()), gDist)) return false;
    auto db = jet::Database::open(c.programa.filePath(QStringLiteral("TDQ73W11.MDB")));
    db->executeScript(QStringLiteral(
        "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B20000006', 'ASESORES SL');"
        "INSERT INTO PRESENTADOR (COD_PRESENTADOR, NIF, NOM_CONTACTO) VALUES ('PRESENTADOR', 'B20000006',"
        " 'RUIZ GIL ANA');"));
    db.reset();

    QStringList lineas{pruebas::lineaRetenedor(kRetenedor, QStringLiteral("TALLERES SA"))};
    for (int i = 1; i <= kPerceptores; ++i)
        lineas << pruebas::lineaPerceptor(kRetenedor, basesqlite::dni(30000000 + i),
                                          QStringLiteral("APELLIDO APELLIDO NOMBRE %1").arg(i), 100000 + i);
    c.fichero = c.config.filePath(QStringLiteral("importacion.txt"));
    QFile f(c.fichero);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(platform::toCp1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return true;
}

void BM_Base(benchmark::State& state) {
    if (const char* fallo = basesqlite::Base(state, gDist, kPerceptores)) Fallo(state, fallo);
}

int contar(const QString& p_strSQL) {
    auto rs = shell::gPrograma().goBDEscritura->Dtb()->openRecordset(p_strSQL);
    return rs.eof() ? -1 : rs.text(0).toInt();
}

void BM_Importacion(benchmark::State& state) {
    Carpeta c;
    if (!preparar(c)) return Fallo(state, "the program folder could not be made");
    importacion::RegistrarImportacion();
    double leer = 0, importar = 0;
    int guardados = 0;
    bool visto = false;
    for (auto _ : state) {
        state.PauseTiming();
        shell::Mdi* mdi = shell::Main();
        if (!mdi || cajas().count() != 0) return Fallo(state, "the program did not start");
        shell::mostrarModal() = [&](QWidget* w) {
            auto* f = qobject_cast<importacion::F_IMPORTACION*>(w);
            if (!f) return;
            visto = true;
            f->show();
            f->txtFichero()->setText(c.fichero);
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            f->findChild<QPushButton*>(QStringLiteral("cmdLeer"))->click();
            leer = t.nsecsElapsed() / 1e9;
            t.restart();
            auto* importarBoton = f->findChild<QPushButton*>(QStringLiteral("cmdImportar"));
            if (importarBoton->isEnabled()) importarBoton->click();
            importar = t.nsecsElapsed() / 1e9;
            state.PauseTiming();
            f->close();
        };
        mdi->accion(QStringLiteral("MnuImportacion"))->trigger();
        guardados = contar(QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR"));
        shell::mostrarModal() = nullptr;
        delete mdi;
        shell::LiberarObjetosGlobales();
        state.ResumeTiming();
    }
    // The one box is the window's closing report of what was stored.
    if (!visto) return Fallo(state, "the import window did not open");
    if (guardados != kPerceptores || cajas().count() != 1) return Fallo(state, "the payees were not all stored");
    state.counters["leer_s"] = leer;
    state.counters["importar_s"] = importar;
    state.counters["perceptores/s"] = benchmark::Counter(kPerceptores, benchmark::Counter::kIsRate);
    state.counters["pico_MiB"] = basesqlite::picoMiB();
}

BENCHMARK(BM_Base)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Importacion)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kPerceptores = basesqlite::perceptoresPedidos(kPerceptores);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TDQ73_2011"));
    gDist = basesqlite::carpetaDist();
    ui::ScopedSink scoped(cajas());
    basesqlite::Informe informe;
    basesqlite::correr(informe, argc, argv);
    const double base = informe.segundos("BM_Base");
    const double total = informe.segundos("BM_Importacion");
    const double pico = std::max(informe.pico("BM_Base"), informe.pico("BM_Importacion"));
    basesqlite::imprimirRazon(std::to_string(kPerceptores) + " payees: import (read + validate + store)", total, base,
                              10);
    if (base > 0 && total >= 0)
        std::printf("peak memory %.0f MiB (goal < 1024) %s\n", pico, pico < 1024 ? "ok" : "ABOVE GOAL");
    return 0;
}
