// The main program: shows its boxes through Qt, runs the start-up and, when
// the main window is up, its event loop until the window closes.
#include "adjuntos/RegistroAdjuntos.h"
#include "ajustes/RegistroAjustes.h"
#include "ayuda/RegistroAyuda.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "forms/RegistroFormularios.h"
#include "import/RegistroImportacion.h"
#include "query/RegistroConsultas.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Inicio.h"
#include "shell/QtMessageSink.h"
#include "visor/RegistroVisor.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    // A write past the user's file-size limit fails with its cause (EFBIG),
    // which the program names, instead of ending the program unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::Programa::Titulo);
    shell::QtMessageSink sink;
    ui::ScopedSink scoped(sink);
    // Every temporary file of this run, and of the programs it starts, goes
    // into a folder of its own that the next start removes should this run
    // be cut short.
    model::CarpetaTemporalEnCurso temporal;
    temporal.booIniciar();
    forms::RegistrarFormularios();
    adjuntos::RegistrarAdjuntos();
    ayuda::RegistrarAyuda();
    visor::RegistrarVisor();
    query::RegistrarConsultas();
    ajustes::RegistrarAjustes();
    importacion::RegistrarImportacion();
    if (!shell::Main()) return 1;
    return app.exec();
}
