#include "platform/IniFile.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t')) ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t')) --e;
    return s.mid(b, e - b);
}

// A file that starts with the UTF-8 byte-order mark is UTF-8; any other is
// Windows-1252, as every file written before values outside that code page
// were accepted.
const QByteArray kMarcaUtf8("\xEF\xBB\xBF");

bool isUtf8(const QByteArray& bytes) {
    return bytes.startsWith(kMarcaUtf8);
}

QString decode(const QByteArray& bytes) {
    return isUtf8(bytes)
               ? QString::fromUtf8(bytes.constData() + kMarcaUtf8.size(), bytes.size() - kMarcaUtf8.size())
               : fromCp1252(bytes);
}

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = decode(bytes).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // A final line end leaves one empty piece that is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList readLines(const QString& nativeFile, bool& exists, bool* utf8 = nullptr) {
    QFile f(nativeFile);
    exists = f.exists();
    if (!exists || !f.open(QIODevice::ReadOnly)) {
        exists = exists && f.isOpen();
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (utf8) *utf8 = isUtf8(bytes);
    return linesOf(bytes);
}

// "[name]" -> name (trimmed); nullopt for any other line.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'[')) return std::nullopt;
    qsizetype close = t.indexOf(u']');
    return trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

// "key=value" -> key (trimmed); nullopt for a line without "=" or a comment.
std::optional<QString> keyOf(const QString& line) {
    const QString t = trimBlanks(line);
    if (t.startsWith(u';')) return std::nullopt;
    qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return trimBlanks(t.left(eq));
}

QString valueOf(const QString& line) {
    QString v = trimBlanks(line.mid(line.indexOf(u'=') + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Location {
    qsizetype section = -1;  // line index of the section header
    qsizetype end = -1;      // one past the section's last line
    qsizetype key = -1;      // line index of the key
};

Location locate(const QStringList& lines, const QString& section, const QString& key) {
    Location loc;
    const QString s = trimBlanks(section), k = trimBlanks(key);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (auto name = sectionOf(lines.at(i))) {
            if (loc.section >= 0) {
                loc.end = i;
                return loc;
            }
            if (same(*name, s)) loc.section = i;
            continue;
        }
        if (loc.section >= 0 && loc.key < 0) {
            if (auto name = keyOf(lines.at(i)); name && same(*name, k)) loc.key = i;
        }
    }
    if (loc.section >= 0) loc.end = lines.size();
    return loc;
}

// The text that goes after "key=" so that the value reads back unchanged:
// a value with blanks around it or inside a pair of quotes is put between
// quotes, which the reader removes.
QString storedValue(const QString& value) {
    if (valueOf(u'=' + value) == value) return value;
    return u'"' + value + u'"';
}

bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// True when an entry reads back under its section and key as one line.
bool canWrite(const QString& section, const QString& key, const QString& value) {
    const QString s = trimBlanks(section), k = trimBlanks(key);
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    // Text that no encoding carries (a lone half of a surrogate pair).
    if (!section.isValidUtf16() || !key.isValidUtf16() || !value.isValidUtf16()) return false;
    // "[name]" ends at the first "]".
    if (s.contains(u']')) return false;
    // "key=value" ends the key at the first "="; a line that starts with "["
    // is a section and one that starts with ";" a comment.
    if (k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';')) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Reads go through a cache of parsed files, so that a file is read and split
// once for all the keys asked of it, not once per key. An entry holds while
// the file's identity, size, modification and change times are those seen
// when it was read. A file changed within the same tick of the file system's
// clock could keep all of them: an entry whose file was modified less than
// kAsentado before it was read is only trusted after its bytes are compared
// again. Writes through this class drop the file's entry.

// One file's sections in file order, each with its entries in order; lines
// before the first section, comments and lines without "=" are left out.
struct Parsed {
    struct Entry {
        QString key, value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections;

    explicit Parsed(const QStringList& lines) {
        for (const QString& line : lines) {
            if (auto name = sectionOf(line)) {
                sections.push_back(Section{*name, {}});
                continue;
            }
            if (sections.empty()) continue;
            if (auto k = keyOf(line)) sections.back().entries.push_back(Entry{*k, valueOf(line)});
        }
    }

    // As locate(): the first section of the name, then its first key of the name.
    std::optional<QString> find(const QString& section, const QString& key) const {
        const QString s = trimBlanks(section), k = trimBlanks(key);
        for (const Section& sec : sections) {
            if (!same(sec.name, s)) continue;
            for (const Entry& e : sec.entries)
                if (same(e.key, k)) return e.value;
            return std::nullopt;
        }
        return std::nullopt;
    }
};

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{}, ctime{};
    bool operator==(const Stamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct CacheEntry {
    Stamp stamp;
    QByteArray bytes;
    std::shared_ptr<const Parsed> parsed;
    qint64 readAtNs = 0;  // real-time clock when the bytes were read
};

constexpr qint64 kAsentado = 2'000'000'000;  // 2 s, in ns
constexpr size_t kMaxFiles = 64;

std::map<QString, CacheEntry>& cache() {
    static std::map<QString, CacheEntry> c;
    return c;
}

qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 ns(const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

void forget(const QString& nativeFile) { cache().erase(nativeFile); }

// The file parsed, or null when it cannot be read (missing, a folder,
// unreadable): the plain read then answers as before.
std::shared_ptr<const Parsed> parsedFile(const QString& nativeFile) {
    struct stat st{};
    if (::stat(QFile::encodeName(nativeFile).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        forget(nativeFile);
        return nullptr;
    }
    Stamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    auto& c = cache();
    auto it = c.find(nativeFile);
    if (it != c.end() && it->second.stamp == stamp && ns(stamp.mtime) + kAsentado < it->second.readAtNs)
        return it->second.parsed;
    const qint64 readAt = nowNs();
    QFile f(nativeFile);
    if (!f.open(QIODevice::ReadOnly)) {
        forget(nativeFile);
        return nullptr;
    }
    QByteArray bytes = f.readAll();
    if (it != c.end() && it->second.stamp == stamp && it->second.bytes == bytes) {
        it->second.readAtNs = readAt;
        return it->second.parsed;
    }
    auto parsed = std::make_shared<const Parsed>(linesOf(bytes));
    if (it == c.end() && c.size() >= kMaxFiles) c.clear();
    c[nativeFile] = CacheEntry{stamp, std::move(bytes), parsed, readAt};
    return parsed;
}

// True when a write of the file would be done: a file is replaced whole
// through a work file beside it, so its folder must take new files, and an
// existing file must be a plain file with its owner's write permission that
// this user may write.
bool writable(const QString& nativeFile) {
    const QFileInfo info(nativeFile);
    if (info.exists()) {
        if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner)) return false;
        if (::faccessat(AT_FDCWD, QFile::encodeName(nativeFile).constData(), W_OK, AT_EACCESS) != 0) return false;
    }
    Causa causa = Causa::Otra;
    return booCarpetaEscribible(info.absolutePath(), causa);
}

bool sameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// An INI of the program folder has a per-user copy of the same name in the
// user's working folder; empty for any other file. The copy stands in for
// it only while the program folder's file cannot be written (a program
// installed for every user).
QString userCopyOf(const QString& nativeFile) {
    const QFileInfo info(nativeFile);
    if (!info.fileName().endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) return {};
    const QString program = Folders::program();
    if (!sameFolder(info.absolutePath(), program)) return {};
    const QString work = Folders::userWork();
    if (sameFolder(work, program)) return {};
    return work + u'/' + info.fileName();
}

std::optional<QString> valueIn(const QString& file, const QString& section, const QString& key) {
    if (auto parsed = parsedFile(file)) return parsed->find(section, key);
    bool exists = false;
    const QStringList lines = readLines(file, exists);
    if (!exists) return std::nullopt;
    const Location loc = locate(lines, section, key);
    if (loc.key < 0) return std::nullopt;
    return valueOf(lines.at(loc.key));
}

}  // namespace

std::optional<QString> IniFile::value(const QString& path, const QString& section,
                                      const QString& key) {
    const QString file = nativePath(path);
    // A key the user wrote to the own copy, while the program folder's file
    // cannot be written; else the program folder's (the shipped default).
    const QString copy = userCopyOf(file);
    if (!copy.isEmpty() && QFileInfo(copy).isFile() && !writable(file))
        if (auto v = valueIn(copy, section, key)) return v;
    return valueIn(file, section, key);
}

int IniFile::getString(const QString& section, const QString& key, const QString& defaultValue,
                       QString& out, int bufferSize, const QString& path) {
    if (bufferSize <= 0) {
        out.clear();
        return 0;
    }
    out = value(path, section, key).value_or(defaultValue).left(bufferSize - 1);
    return int(out.size());
}

void IniFile::write(const QString& path, const QString& section, const QString& key,
                    const QString& value) {
    // An entry that would not read back under its own names (or would add
    // lines of its own) is refused before the file is touched.
    if (!canWrite(section, key, value))
        throw vb::Error(vb::errInvalidCall,
                        QStringLiteral("No se puede escribir la entrada '%1' de la sección '%2' "
                                       "con el valor '%3': no se leería tal como se escribe.")
                            .arg(key, section, value));
    // The entries are read where a reading finds them (a file named in
    // another case included) and written under the exact name, so that no
    // other file is replaced.
    const QString file = nativeTargetPath(path);
    if (file.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    const QString source = nativePath(path);
    // The program folder's INI that the user cannot write: the user's own copy takes the entry.
    const QString copy = userCopyOf(file);
    if (!copy.isEmpty() && !writable(file)) {
        QDir().mkpath(QFileInfo(copy).absolutePath());
        write(copy, section, key, value);
        return;
    }
    // A folder at the name is told before its reading fails; the write tells
    // every other refusal, with the file and the cause.
    if (QFileInfo(file).isDir())
        throw vb::Error(lngNumeroError(Causa::EsCarpeta), strCausa(Causa::EsCarpeta, file));

    bool exists = false, utf8 = false;
    QStringList lines = readLines(source, exists, &utf8);
    if (QFileInfo::exists(source) && !exists) throw vb::Error(vb::errPathFileAccess);

    const QString entry = trimBlanks(key) + u'=' + storedValue(value);
    const Location loc = locate(lines, section, key);
    if (loc.key >= 0) {
        lines[loc.key] = entry;
    } else if (loc.section >= 0) {
        // After the section's last line that is not blank.
        qsizetype at = loc.end;
        while (at - 1 > loc.section && trimBlanks(lines.at(at - 1)).isEmpty()) --at;
        lines.insert(at, entry);
    } else {
        lines.append(u'[' + trimBlanks(section) + u']');
        lines.append(entry);
    }

    // Windows-1252 while every line fits the code page; a file that needs
    // other characters, or already is UTF-8, is written as UTF-8 with its mark.
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    bool cp1252 = !utf8;
    QByteArray bytes = utf8 ? QByteArray() : toCp1252(text, &cp1252);
    if (!cp1252) bytes = kMarcaUtf8 + text.toUtf8();
    forget(file);
    QString why;
    Causa causa = Causa::Otra;
    const bool written = SaveFile::booEscribir(file, bytes, &why, QString(), &causa);
    forget(file);
    if (!written) throw vb::Error(lngNumeroError(causa), why);
}

}  // namespace platform
