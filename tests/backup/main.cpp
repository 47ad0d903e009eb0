// Runs every test class of this folder in one program.
#include "Pruebas.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("backup_tests"));
    int fallos = 0;
    for (auto& fabrica : pruebas::registro()) {
        std::unique_ptr<QObject> prueba = fabrica();
        fallos += QTest::qExec(prueba.get(), argc, argv);
    }
    return fallos == 0 ? 0 : 1;
}
