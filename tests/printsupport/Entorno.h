#pragma once
// Shared pieces of the print-support tests: the rules database as built,
// temporary folders and file helpers.
#include "TestSupport.h"
#include "jet/Database.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace pstest {

inline std::shared_ptr<jet::Database> reglas() {
    return jet::Database::open(testsupport::distFile("TDQ73R11.MDB"), false, true);
}

inline void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline QByteArray leer(const QString& ruta) { return testsupport::readAll(ruta); }

}  // namespace pstest
