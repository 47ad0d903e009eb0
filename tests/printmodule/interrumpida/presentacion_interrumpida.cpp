// Plays the main program's part of a filing run for the test of a run cut
// short: records the run with its files, starts the print module through the
// program's own launcher and waits for it. The test kills this process while
// the module works.
//   presentacion_interrumpida <module> <parameter file> <file>...
#include <QApplication>
#include <QStringList>

#include "clsGesPresentacion.h"
#include "filing/RegistroPresentacionEnCurso.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) return 90;
    model::RegistroPresentacionEnCurso enCurso;
    if (!enCurso.booAgregar(args.mid(3))) return 91;
    filing::clsGesPresentacion gestor;
    gestor.lngEsperaMaximaMs = 600000;
    const auto entreComillas = [](const QString& s) { return u'"' + s + u'"'; };
    const bool ok =
        gestor.booLlamarModuloImpresion(entreComillas(args.at(1)) + u' ' + entreComillas(args.at(2)));
    enCurso.Terminar();
    return ok ? 0 : 1;
}
