#pragma once
// Small helpers shared by the tests: a private configuration folder, copies of
// the built databases, and file reading.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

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
