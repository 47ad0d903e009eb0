#pragma once
// Small helpers shared by the tests: a private configuration folder, copies of
// the built databases and of the program folder, and file reading.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <unistd.h>

namespace testsupport {

// A temporary folder that also stands in for the configuration folder
// (TDQ73_CONFIG_DIR) while it lives.
class TempConfig {
public:
    TempConfig() {
        old_ = qgetenv("TDQ73_CONFIG_DIR");
        qputenv("TDQ73_CONFIG_DIR", dir_.path().toLocal8Bit());
    }
    ~TempConfig() {
        if (old_.isEmpty())
            qunsetenv("TDQ73_CONFIG_DIR");
        else
            qputenv("TDQ73_CONFIG_DIR", old_);
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

// The path of a database built into the program folder.
inline QString distFile(const QString& name) { return QStringLiteral(TDQ_DIST_DIR "/") + name; }

// A writable copy of a built database in a folder.
inline QString copyDist(const QString& name, const QString& folder) {
    QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    QFile::copy(distFile(name), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Puts a built file of the program folder at the same place below `folder`:
// a hard link where the file system allows (the programs never write these
// files), else a copy; the file keeps its permissions.
inline bool placeDist(const QString& relative, const QString& folder) {
    const QString source = distFile(relative);
    const QString target = QDir(folder).filePath(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
    QFile::remove(target);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target) && QFile::setPermissions(target, QFile(source).permissions());
}

// The print module of the build below `folder`, as installed: MODIMP/KZMQ7311
// with the page backgrounds beside it. Answers the program's path, or an
// empty text when it could not be laid out.
inline QString copyPrintModule(const QString& folder) {
    const QDir dist(QStringLiteral(TDQ_DIST_DIR));
    QStringList files{QStringLiteral("MODIMP/KZMQ7311")};
    for (const QString& f : QDir(dist.filePath(QStringLiteral("MODIMP/_WMF"))).entryList(QDir::Files))
        files << QStringLiteral("MODIMP/_WMF/") + f;
    for (const QString& f : files)
        if (!placeDist(f, folder)) return QString();
    return QDir(folder).filePath(QStringLiteral("MODIMP/KZMQ7311"));
}

// A program folder of the test's own, laid out as the built one, so that a
// run writes nothing into the build's program folder and parallel tests never
// share one: the print module (copyPrintModule), the rules database and the
// forms' page backgrounds. Answers the print module's path, or an empty text.
inline QString copyProgramFolder(const QString& folder) {
    const QString modulo = copyPrintModule(folder);
    if (modulo.isEmpty() || copyDist(QStringLiteral("TDQ73R11.MDB"), folder).isEmpty()) return QString();
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("TDQ73R11.MDB")))) return QString();
    for (const QString& f : QDir(QStringLiteral(TDQ_DIST_DIR "/_WMF")).entryList(QDir::Files))
        if (!placeDist(QStringLiteral("_WMF/") + f, folder)) return QString();
    return modulo;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The bytes this process has handed to write calls so far (/proc/self/io,
// "wchar"): the difference across a call is the most the call can have
// written to files. -1 when the system does not tell.
inline qint64 bytesEscritos() {
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("wchar:")) return linea.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace testsupport
