#pragma once
// The built program's data for a benchmark: where the built databases are,
// and a program folder made from them as an installation that has run before.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "ui/MessageSink.h"

namespace basesqlite {

// The boxes the program under measure shows, answered and kept.
inline ui::RecordingSink& cajas() {
    static ui::RecordingSink s;
    return s;
}

// Ends a benchmark as failed, with the boxes shown so far on standard error.
inline void Fallo(benchmark::State& state, const char* que) {
    state.SkipWithError(que);
    for (const QString& c : cajas().summary()) std::fprintf(stderr, "%s\n", qPrintable(c));
}

// TDQ_BENCH_PERCEPTORES when it gives a number of payees, else p_intDefecto.
inline int perceptoresPedidos(int p_intDefecto) {
    const char* n = std::getenv("TDQ_BENCH_PERCEPTORES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : p_intDefecto;
}

// TDQ_DIST_DIR, or the dist folder beside the benchmark's own.
inline QString carpetaDist() {
    if (const char* d = std::getenv("TDQ_DIST_DIR"); d && *d) return QString::fromLocal8Bit(d);
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../dist")).absoluteFilePath();
}

// Copies the built databases into p_Programa, writes the INI of an
// installation past its first start with no backup reminder, and makes
// p_Programa the program folder.
inline bool booPrepararPrograma(const QDir& p_Programa, const QString& p_strDist) {
    for (const char* f : {"TDQ73R11.MDB", "TD6RKR11.MDB", "TDQ73W11.MDB", "TDQ73N11.MDB", "TDQ73W11VB.MDB"}) {
        const QString destino = p_Programa.filePath(QString::fromLatin1(f));
        if (!QFile::copy(p_strDist + u'/' + QString::fromLatin1(f), destino)) return false;
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString ini = p_Programa.filePath(QStringLiteral("TDQ73_2011.INI"));
    platform::IniFile::write(ini, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    platform::IniFile::write(ini, QStringLiteral("CSA"), QStringLiteral("Activa"), QStringLiteral("N"));
    platform::Folders::setProgram(p_Programa.path());
    return true;
}

}  // namespace basesqlite
