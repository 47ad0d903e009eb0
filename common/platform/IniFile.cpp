#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t')) ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t')) --e;
    return s.mid(b, e - b);
}

QStringList readLines(const QString& nativeFile, bool& exists) {
    QFile f(nativeFile);
    exists = f.exists();
    if (!exists || !f.open(QIODevice::ReadOnly)) {
        exists = exists && f.isOpen();
        return {};
    }
    QStringList lines = fromCp1252(f.readAll()).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // A final line end leaves one empty piece that is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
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

bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// True when an entry reads back under its section and key as one line.
bool canWrite(const QString& section, const QString& key, const QString& value) {
    const QString s = trimBlanks(section), k = trimBlanks(key);
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    // "[name]" ends at the first "]".
    if (s.contains(u']')) return false;
    // "key=value" ends the key at the first "="; a line that starts with "["
    // is a section and one that starts with ";" a comment.
    if (k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';')) return false;
    return true;
}

}  // namespace

std::optional<QString> IniFile::value(const QString& path, const QString& section,
                                      const QString& key) {
    bool exists = false;
    const QStringList lines = readLines(nativePath(path), exists);
    if (!exists) return std::nullopt;
    const Location loc = locate(lines, section, key);
    if (loc.key < 0) return std::nullopt;
    return valueOf(lines.at(loc.key));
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
    if (!canWrite(section, key, value)) throw vb::Error(vb::errInvalidCall);
    const QString file = nativePath(path);
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        throw vb::Error(vb::errPathNotFound);
    // A file without its owner's write permission is read-only, as the legacy
    // attribute was, even for a user whom the file system would let write.
    if (info.exists() &&
        (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw vb::Error(vb::errPathFileAccess);

    bool exists = false;
    QStringList lines = readLines(file, exists);
    if (info.exists() && !exists) throw vb::Error(vb::errPathFileAccess);

    const QString entry = trimBlanks(key) + u'=' + value;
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

    QByteArray bytes;
    for (const QString& l : lines) bytes += toCp1252(l) + "\r\n";
    QSaveFile out(file);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw vb::Error(vb::errPathFileAccess);
}

}  // namespace platform
