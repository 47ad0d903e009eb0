/*
 * Runs the registered test classes one after another under a single QApplication, each built by
 * its factory just before its run, and adds up their failures, so the process exits with 1 when a
 * class that ran had one.
 */
#include "RegistroPruebas.h"

#include "shell/GlobalesPrograma.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::Programa::Titulo);  // as the program names itself
    // TDQ_PRUEBAS="TstA,TstB" runs only those classes.
    const QStringList solo = qEnvironmentVariable("TDQ_PRUEBAS").split(u',', Qt::SkipEmptyParts);
    int fallos = 0;
    for (const auto& crear : pruebas::registroPruebas()) {
        auto prueba = crear();
        if (!solo.isEmpty() && !solo.contains(QString::fromLatin1(prueba->metaObject()->className()))) continue;
        fallos += QTest::qExec(prueba.get(), argc, argv);
    }
    return fallos == 0 ? 0 : 1;
}
