#pragma once
// A definitions database for print engine tests: the shipped schema of the
// print definition tables, a messages table and the rows a test gives as SQL.
#include "jet/Database.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

namespace testsupport {

inline QString leerTexto(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

inline std::shared_ptr<jet::Database> crearDefiniciones(const QString& carpeta, const QString& filas,
                                                        const QString& nombre = QStringLiteral("DEFIMP.MDB")) {
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile::remove(ruta);
    auto db = jet::Database::create(ruta);
    db->executeScript(QStringLiteral("BEGIN;"));
    db->executeScript(leerTexto(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73R11/30-printengine.sql")));
    db->executeScript(QStringLiteral("CREATE TABLE MI_MENSAJES_PROIMP (CODIGO TEXT COLLATE NOCASE PRIMARY KEY, "
                                     "DES_CAS TEXT COLLATE NOCASE, DES_EUS TEXT COLLATE NOCASE);"
                                     "INSERT INTO MI_MENSAJES_PROIMP VALUES ('IMPRIMIR','Imprimir','Inprimatu');"));
    db->executeScript(filas);
    db->executeScript(QStringLiteral("COMMIT;"));
    return db;
}

}  // namespace testsupport
