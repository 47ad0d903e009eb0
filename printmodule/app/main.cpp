// KZMQ7311, the print module: one filing run for the parameter file named by
// its one argument. Exit status 0 only when the run ended without failure.
#include "Principal.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KZMQ7311"));
    const QString lineaComandos = QApplication::arguments().mid(1).join(u' ');
    return printmodule::Principal::Main(lineaComandos, QApplication::applicationDirPath());
}
