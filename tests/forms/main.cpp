/*
 * Runs the registered test classes one after another, each freshly created, and returns 1 if any
 * test function failed.
 */
#include "RegistroPruebas.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TDQ73_2011"));
    int fallos = 0;
    for (const auto& crear : pruebas::registroPruebas()) {
        auto prueba = crear();
        fallos += QTest::qExec(prueba.get(), argc, argv);
    }
    return fallos == 0 ? 0 : 1;
}
