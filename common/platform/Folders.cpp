#include "platform/Folders.h"

#include <QDir>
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

QString nativePath(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    // A drive "C:" stands for the configuration folder.
    if (p.size() >= 2 && p.at(1) == u':' && (p.at(0) == u'C' || p.at(0) == u'c')) {
        QString rest = p.mid(2);
        if (!rest.startsWith(u'/')) rest.prepend(u'/');
        p = Folders::config() + rest;
    }
    if (p.isEmpty() || QFileInfo::exists(p)) return p;

    // Find each missing level without regard to letter case.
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
        QString candidate = built.isEmpty() || built.endsWith(u'/') ? built + part : built + u'/' + part;
        if (searching && !QFileInfo::exists(candidate) && part != u"." && part != u"..") {
            QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            if (match.isEmpty()) {
                searching = false;  // the rest does not exist yet: keep it as written
            } else {
                candidate = built.isEmpty() || built.endsWith(u'/') ? built + match : built + u'/' + match;
            }
        }
        built = candidate;
    }
    return built;
}

}  // namespace platform
