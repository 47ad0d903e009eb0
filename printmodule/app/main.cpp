// KZMQ7311, the print module: one filing run for the parameter file named by
// its one argument. Exit status 0 only when the run ended without failure.
#include "Principal.h"
#include "SumideroConPantalla.h"
#include "SumideroSinPantalla.h"
#include "ui/Idioma.h"

#include <QApplication>
#include <QStringList>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    // A write past the user's file-size limit fails with its cause (EFBIG),
    // told in the error file, instead of ending the module without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    // The module ends with the program that started it, whoever that is (the
    // main program asks for it too, before the module starts): a run that
    // nobody waits for would write filing files for returns never recorded.
    const pid_t padre = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != padre) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KZMQ7311"));
    // Spanish until the parameter file gives the run's language.
    ui::setIdioma(QStringLiteral("C"));
    // With a display the boxes and dialogs are windows; without one they are
    // answered unseen and their texts go into the run's error file.
    std::unique_ptr<ui::MessageSink> sumidero;
    if (printmodule::SumideroSinPantalla::booHayPantalla())
        sumidero = printmodule::crearSumideroConPantalla();
    else
        sumidero = std::make_unique<printmodule::SumideroSinPantalla>(ui::sink());
    ui::ScopedSink ambito(*sumidero);
    const QString lineaComandos = QApplication::arguments().mid(1).join(u' ');
    return printmodule::Principal::Main(lineaComandos, QApplication::applicationDirPath());
}
