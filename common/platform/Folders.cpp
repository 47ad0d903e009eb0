#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
QString& programOverride() {
    static QString folder;
    return folder;
}

QString& systemTempOverride() {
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

QString Folders::systemTemp() { return systemTempOverride().isEmpty() ? temp() : systemTempOverride(); }

void Folders::setSystemTemp(const QString& folder) {
    systemTempOverride() = folder.isEmpty() ? QString() : withoutTrailingSlash(QDir::cleanPath(folder));
}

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

QString nearestExistingFolder(const QString& path) {
    if (path.trimmed().isEmpty()) return QString();
    QString ruta = QFileInfo(nativePath(path)).absoluteFilePath();
    while (!QFileInfo(ruta).isDir()) {
        const QString arriba = QFileInfo(ruta).absolutePath();
        if (arriba == ruta) return QString();
        ruta = arriba;
    }
    return QDir::cleanPath(ruta);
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

bool isSymLink(const QString& path) {
    QString p = nativeExactPath(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    if (p.isEmpty()) return false;
    struct stat st;
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {

// Whether no name but `name` itself, among those equal to it without regard
// to letter case, is an entry of `folder`, found by looking each spelling up
// instead of reading a folder of thousands of entries. True: no twin. False:
// undecided (a spelling exists, which on a file system that ignores case may
// be the file itself; the name has letters outside ASCII, or more spellings
// than are worth looking up): the folder must be read.
bool noTwinByLookup(const QString& folder, const QString& name) {
    // A look-up costs about what reading four entries does, and a folder's
    // size tells roughly how many entries it holds (some 24 bytes each): the
    // names are looked up only where that is cheaper than reading the folder.
    const QByteArray prefix =
        QFile::encodeName(folder.isEmpty() ? QString() : folder.endsWith(u'/') ? folder : folder + u'/');
    const char* const ruta = prefix.isEmpty() ? "." : prefix.constData();
    // Only on the local file systems where a look-up is that cheap: on a
    // network share each one is a round trip to the server.
    struct statfs sistema;
    if (::statfs(ruta, &sistema) != 0) return false;
    switch (static_cast<unsigned long>(sistema.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x01021994UL:  // tmpfs
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x794C7630UL:  // overlayfs
    case 0xF2F52010UL:  // f2fs
    case 0x2FC12FC1UL:  // zfs
        break;
    default:
        return false;
    }
    struct stat carpeta;
    if (::stat(ruta, &carpeta) != 0) return false;
    const qsizetype kMostSpellings = std::min<qsizetype>(1024, qsizetype(carpeta.st_size / 24 / 4));
    // Each character's spellings, as bytes of a file name: an ASCII letter
    // in both cases, plus the two characters outside ASCII that fold to an
    // ASCII letter (the long s and the Kelvin sign); any other ASCII
    // character as it is.
    std::vector<std::vector<QByteArray>> choices;
    qsizetype spellings = 1;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) return false;
        const char b = char(c.unicode());
        std::vector<QByteArray> options{QByteArray(1, b)};
        if (c.isLetter()) {
            options = {QByteArray(1, char(c.toLower().unicode())), QByteArray(1, char(c.toUpper().unicode()))};
            if (c.toLower() == u's') options.push_back(QString(QChar(0x017F)).toUtf8());
            if (c.toLower() == u'k') options.push_back(QString(QChar(0x212A)).toUtf8());
        }
        spellings *= qsizetype(options.size());
        if (spellings > kMostSpellings) return false;
        choices.push_back(std::move(options));
    }
    const QByteArray exact = prefix + name.toLatin1();
    const size_t n = choices.size();
    std::vector<size_t> at(n, 0);
    QByteArray spelling;
    for (;;) {
        spelling = prefix;
        for (size_t j = 0; j < n; ++j) spelling += choices[j][at[j]];
        struct stat st;
        if (spelling != exact && ::lstat(spelling.constData(), &st) == 0) return false;
        // The next spelling, as an odometer over the choices.
        size_t i = 0;
        for (; i < n; ++i) {
            if (++at[i] < choices[i].size()) break;
            at[i] = 0;
        }
        if (i == n) return true;  // every spelling was looked up
    }
}

}  // namespace

QStringList nativeTargetPaths(const QStringList& paths) {
    // The case-folded names of each folder read, with how many entries
    // share each one: a path is refused when its name is shared. A few paths
    // are checked by looking up the other spellings of their names; many go
    // with one reading of each folder, in its own order (a temporary folder
    // can hold thousands of entries and a run deletes them all).
    constexpr qsizetype kMostLookedUp = 16;
    QHash<QString, QHash<QString, int>> folders;
    QStringList r;
    r.reserve(paths.size());
    for (const QString& path : paths) {
        QString p = legacyToNative(path);
        while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
        if (p.isEmpty()) {
            r << QString();
            continue;
        }
        const qsizetype slash = p.lastIndexOf(u'/');
        const QString name = p.mid(slash + 1);
        if (name.isEmpty() || name == u"." || name == u".." || !QFileInfo::exists(p)) {
            r << p;
            continue;
        }
        const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : p.left(slash);
        auto f = folders.find(folder);
        if (f == folders.end() && paths.size() <= kMostLookedUp && noTwinByLookup(folder, name)) {
            r << p;
            continue;
        }
        if (f == folders.end()) {
            f = folders.insert(folder, {});
            QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder,
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            while (it.hasNext()) {
                it.next();
                ++(*f)[it.fileName().toCaseFolded()];
            }
        }
        r << (f->value(name.toCaseFolded()) > 1 ? QString() : p);
    }
    return r;
}

QString nativeTargetPath(const QString& path) { return nativeTargetPaths({path}).constFirst(); }

}  // namespace platform
