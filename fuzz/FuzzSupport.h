#pragma once
// What every fuzz target shares: boxes go to a recording sink that is emptied
// after each input, the configuration and temporary folders are folders of
// the run's own, and a broken promise of the code under test aborts (which
// libFuzzer reports as a finding, as it does a crash or a sanitizer report).
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

class Entorno {
public:
    Entorno() {
        QDir().mkpath(ruta(QStringLiteral("config")));
        QDir().mkpath(ruta(QStringLiteral("tmp")));
        qputenv("TDQ73_CONFIG_DIR", QFile::encodeName(ruta(QStringLiteral("config"))));
        qputenv("TMPDIR", QFile::encodeName(ruta(QStringLiteral("tmp"))));
        ui::setSink(&sink);
    }
    ~Entorno() { ui::setSink(nullptr); }

    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }
    // Writes bytes into a file of the run's folder and returns its path.
    QString escribir(const QString& nombre, const QByteArray& bytes) const {
        const QString r = ruta(nombre);
        QFile f(r);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
        return r;
    }

    ui::RecordingSink sink;

private:
    QTemporaryDir dir_;
};

inline Entorno& entorno() {
    static Entorno e;
    return e;
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The built rules database, opened read-only once (targets that need it
// are built after the databases).
inline std::shared_ptr<jet::Database> reglas() {
#ifdef TDQ_DIST_DIR
    static std::shared_ptr<jet::Database> db =
        jet::Database::open(QStringLiteral(TDQ_DIST_DIR "/TDQ73R11.MDB"), false, true);
    return db;
#else
    return nullptr;
#endif
}

// The names in a folder, below it included, relative to it and sorted.
inline QStringList arbol(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

// What a folder holds (names of its own entries); it is emptied.
inline QStringList vaciar(const QString& carpeta) {
    QDir d(carpeta);
    const QStringList r = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& n : r)
        if (!QDir(d.filePath(n)).removeRecursively()) QFile::remove(d.filePath(n));
    return r;
}

// The input as the text a file in Windows-1252 holds.
inline QString texto(const uint8_t* data, size_t size) { return platform::fromCp1252(bytes(data, size)); }

// A promise of the code under test that must hold for every input.
// The boxes shown for the input go with the report.
inline void exigir(bool cumplido, const char* promesa, const QString& detalle = QString()) {
    if (!cumplido) {
        std::fprintf(stderr, "broken promise: %s\n", promesa);
        if (!detalle.isEmpty()) std::fprintf(stderr, "%s\n", detalle.toLocal8Bit().constData());
        for (const QString& caja : entorno().sink.summary())
            std::fprintf(stderr, "box: %s\n", caja.toLocal8Bit().constData());
        std::abort();
    }
}

// Runs the code for one input; a question no script answers ends the input
// (the code asked the user, which is no fault), and the boxes are dropped.
template <class F>
void una(F&& f) {
    entorno();
    try {
        f();
    } catch (const ui::UnscriptedQuestion&) {
    }
    entorno().sink.clear();
}

}  // namespace fuzz
