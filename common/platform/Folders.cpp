#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
QString& programOverride() {
    static QString folder;
    return folder;
}

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}
}  // namespace

QString Folders::config() {
    QString dir = qEnvironmentVariable("TDQ73_CONFIG_DIR");
    if (dir.trimmed().isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/tdq73");
    dir = withoutTrailingSlash(QDir::cleanPath(dir));
    QDir().mkpath(dir);
    return dir;
}

QString Folders::temp() { return withoutTrailingSlash(QDir::tempPath()); }

QString Folders::program() {
    if (!programOverride().isEmpty()) return programOverride();
    // The folder of the running executable, known with or without an application object.
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString target = exe.canonicalFilePath();
    if (!target.isEmpty()) return withoutTrailingSlash(QFileInfo(target).absolutePath());
    return withoutTrailingSlash(QDir::currentPath());
}

void Folders::setProgram(const QString& folder) {
    programOverride() = folder.isEmpty() ? QString() : withoutTrailingSlash(QDir::cleanPath(folder));
}

QString Folders::programFiles() { return config() + QStringLiteral("/Program Files"); }

QString Folders::userWork() { return config() + QStringLiteral("/TDQ73_2011"); }

namespace {

// "\" as "/" and a drive "C:" as the configuration folder.
QString legacyToNative(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.size() >= 2 && p.at(1) == u':' && (p.at(0) == u'C' || p.at(0) == u'c')) {
        QString rest = p.mid(2);
        if (!rest.startsWith(u'/')) rest.prepend(u'/');
        p = Folders::config() + rest;
    }
    return p;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString joined(const QString& built, const QString& part) {
    return built.isEmpty() || built.endsWith(u'/') ? built + part : built + u'/' + part;
}

// Resolves the levels of a native path that do not exist as spelt, each by
// the first entry that matches without regard to case.
QString resolveLevels(const QString& p) {
    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/');
    QString built = absolute ? QStringLiteral("/") : QString();
    bool searching = true;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty()) {
            if (i > 0 && i == parts.size() - 1) built += u'/';
            continue;
        }
        QString candidate = joined(built, part);
        if (searching && part != u"." && part != u".." && !QFileInfo::exists(candidate)) {
            QString match;
            for (const QString& e : entriesOf(built)) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            if (match.isEmpty())
                searching = false;  // the rest does not exist yet: keep it as written
            else
                candidate = joined(built, match);
        }
        built = candidate;
    }
    return built;
}

}  // namespace

QString nativePath(const QString& path) {
    const QString p = legacyToNative(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    return resolveLevels(p);
}

QStringList nativeCaseVariants(const QString& path) {
    QString p = legacyToNative(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString name = p.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..") return {};
    const QString folder = slash < 0    ? QString()
                           : slash == 0 ? QStringLiteral("/")
                                        : nativePath(p.left(slash));
    QStringList r;
    for (const QString& e : entriesOf(folder))
        if (e.compare(name, Qt::CaseInsensitive) == 0) r << (folder.isEmpty() ? e : joined(folder, e));
    return r;
}

QString nativeExactPath(const QString& path) {
    return legacyToNative(path);
}

QString nativeTargetPath(const QString& path) {
    QString p = legacyToNative(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    if (p.isEmpty()) return QString();
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString name = p.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u".." || !QFileInfo::exists(p)) return p;
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : p.left(slash);
    // Any twin refuses the path, so the folder is read in its own order: no
    // sorted listing (a temporary folder can hold thousands of entries).
    QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString e = it.fileName();
        if (e != name && e.compare(name, Qt::CaseInsensitive) == 0) return QString();
    }
    return p;
}

}  // namespace platform
