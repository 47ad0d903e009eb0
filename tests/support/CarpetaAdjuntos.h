#pragma once
// A program folder for the attached documents, from the build: _DA/DAR11.MDB,
// _DA/DAW11.MDB and the page backgrounds, the rules database beside them,
// and a user database in a working folder (both folders made when missing).
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

struct CarpetaAdjuntos {
    QString reglas;   // the rules database in the program folder
    QString usuario;  // the user database in the working folder
};

inline CarpetaAdjuntos prepararCarpetaAdjuntos(const QString& programa, const QString& trabajo) {
    QDir().mkpath(programa + QStringLiteral("/_DA/_WMF"));
    QDir().mkpath(trabajo);
    copyDist(QStringLiteral("_DA/DAR11.MDB"), programa);
    copyDist(QStringLiteral("_DA/DAW11.MDB"), programa);
    const QDir fondos(distFile(QStringLiteral("_DA/_WMF")));
    for (const QString& f : fondos.entryList(QDir::Files))
        QFile::copy(fondos.filePath(f), programa + QStringLiteral("/_DA/_WMF/") + f);
    return {copyDist(QStringLiteral("TDQ73R11.MDB"), programa), copyDist(QStringLiteral("TDQ73W11.MDB"), trabajo)};
}

}  // namespace testsupport
