/*
 * Runs four test objects in turn on one QApplication, adding up their failures for the exit code.
 */
#include "tst_shell.h"

#include "shell/GlobalesPrograma.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::Programa::Titulo);  // as the program names itself
    int fallos = 0;
    {
        TstRutinas t;
        fallos += QTest::qExec(&t, argc, argv);
    }
    {
        TstInicio t;
        fallos += QTest::qExec(&t, argc, argv);
    }
    {
        TstComandos t;
        fallos += QTest::qExec(&t, argc, argv);
    }
    {
        TstCajas t;
        fallos += QTest::qExec(&t, argc, argv);
    }
    // Not the sum itself: Unix keeps only the low eight bits of an exit status, so 256 failures
    // would read as success.
    return fallos == 0 ? 0 : 1;
}
