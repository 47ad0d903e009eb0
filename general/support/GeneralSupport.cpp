/*
 * Gathers free helpers for the rest of the library: paths and files, INI values, text padding and
 * splitting, and Windows-1252 conversion. They keep no state between calls, and their results
 * depend on the arguments, the environment and the disk. Text read by leerValorIni or written by
 * appendLine passes through the code page functions, as does the text hashed by md5Hex. Most
 * failures come back as false, an empty text or the caller's default.
 */
#include "support/GeneralSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace general::support {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five undefined positions, which
// map to the control character of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString configFolder() {
    // The environment variable wins over the folder under the user's home.
    QString dir = qEnvironmentVariable("TDQ73_CONFIG_DIR");
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/tdq73");
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        // Access is limited to the owner only when the folder is created here; an existing one
        // keeps its permissions.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

// Joins with a single slash when either side or both bring one: "/tmp/" and "/a.txt" give
// "/tmp/a.txt". Only one leading slash is taken from the name, and with an empty folder the name
// returns unchanged apart from trimming.
QString componerRuta(const QString& carpeta, const QString& nombre) {
    QString folder = carpeta.trimmed();
    QString name = nombre.trimmed();
    if (folder.isEmpty()) return name;
    if (!folder.endsWith(u'/')) folder += u'/';
    if (name.startsWith(u'/')) name = name.mid(1).trimmed();
    return folder + name;
}

QString tempFolder() {
    QString t = QDir::tempPath();
    if (t.isEmpty()) return t;  // the configured folder does not exist
    if (!t.endsWith(u'/')) t += u'/';
    return t;
}

// Creates the file as well as naming it: the empty file stays on disk to hold the name, and
// removing it is left to the caller. A prefix such as "informe" is cut to "INF".
QString nombreFicheroTemporal(const QString& prefijo) {
    QString prefix = prefijo.trimmed().toUpper();
    if (prefix.isEmpty()) prefix = QStringLiteral("_$$");
    prefix = prefix.left(3);
    if (tempFolder().isEmpty()) return QString();
    QByteArray tmpl = QFile::encodeName(tempFolder() + prefix + QStringLiteral("XXXXXX.TMP"));
    // The 4 is the length of ".TMP"; mkstemps needs it to find the six X characters, which it
    // replaces in the buffer itself.
    int fd = mkstemps(tmpl.data(), 4);
    if (fd < 0) return QString();
    ::close(fd);
    return QFile::decodeName(tmpl);
}

// A folder of that name gives false.
bool existeFichero(const QString& ruta) {
    QFileInfo fi(ruta.trimmed());
    return fi.exists() && fi.isFile();
}

bool borrarFichero(const QString& ruta) {
    const QString path = ruta.trimmed();
    // An empty path counts as done, whereas a path to a file that does not exist gives false.
    if (path.isEmpty()) return true;
    return QFile::remove(path);
}

bool copiarFichero(const QString& origen, const QString& destino) {
    if (!QFileInfo(origen).isFile()) return false;
    // QFile::copy refuses an existing target, so it is removed first. The source has been checked
    // by then, so a missing source does not cost the old copy.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) return false;
    return QFile::copy(origen, destino);
}

// The final slash is kept: "/a/b.txt" gives "/a/", and a bare name gives an empty text.
QString extraerRuta(const QString& ruta) {
    const int p = ruta.lastIndexOf(u'/');
    return p < 0 ? QString() : ruta.left(p + 1);
}

// Only the last extension goes: "/a/b.tar.gz" gives "b.tar". A name that begins with a dot gives
// an empty text.
QString extraerNombreSinExtension(const QString& ruta) {
    QString name = ruta.mid(ruta.lastIndexOf(u'/') + 1);
    if (name.startsWith(u'.')) return QString();
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0) name = name.left(dot);
    return name.trimmed();
}

// Section and key are compared without regard to case, and the first match wins. The default is
// returned only when the file cannot be opened or the key is not found; "KEY=" with nothing behind
// it gives an empty text.
QString leerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                     const QString& valorDefecto) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return valorDefecto;
    const QString wantSection = seccion.trimmed().toCaseFolded();
    const QString wantKey = clave.trimmed().toCaseFolded();
    bool inSection = false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        // Trimming also removes the carriage return that splitting at the line feed leaves on
        // files with Windows line ends.
        const QString line = fromCp1252(raw).trimmed();
        if (line.startsWith(u'[')) {
            const int close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.toCaseFolded() == wantSection;
            continue;
        }
        if (!inSection) continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().toCaseFolded() != wantKey) continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a value made of a single quote mark from counting as both its
        // opening and its closing quote.
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                                  (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        return value.left(255).trimmed();
    }
    return valorDefecto;
}

QString justificar(const QString& texto, int tipo, int alineacion, int longitud) {
    const bool numeric = tipo == 33;
    QString t = texto.trimmed();
    if (longitud < 0) longitud = 0;
    if (t.size() > longitud) {
        // A number keeps its right end and a text its left: at length 3, "12345" gives "345" and
        // "ABCDE" gives "ABC". The trim that follows can shorten the result again, so the missing
        // length is computed afterwards.
        t = numeric ? t.right(longitud) : t.left(longitud);
        t = t.trimmed();
    }
    const int missing = longitud - int(t.size());
    if (missing <= 0) return t;
    const QChar fill = numeric ? u'0' : u' ';
    switch (alineacion) {
    case 10: return QString(missing, fill) + t;
    case 11: return t + QString(missing, fill);
    // Centred: an odd remainder goes behind, so 3 missing characters become 1 in front and 2
    // behind.
    case 12: {
        const int front = missing / 2;
        return QString(front, fill) + t + QString(missing - front, fill);
    }
    // An unknown alignment adds no fill, so the result can be shorter than longitud.
    default: return t;
    }
}

QStringList descomponerCadena(const QString& cadena, const QString& separador) {
    QStringList parts;
    if (separador.isEmpty()) {
        if (!cadena.trimmed().isEmpty()) parts << cadena.trimmed();
        return parts;
    }
    // Only the first character of the separator counts. "a,,b" gives three parts with an empty one
    // in the middle, while "a," gives just "a" because the loop ends when nothing remains.
    const QChar sep = separador.at(0);
    QString rest = cadena;
    while (!rest.isEmpty()) {
        const int p = rest.indexOf(sep);
        if (p < 0) {
            parts << rest.trimmed();
            break;
        }
        parts << rest.left(p).trimmed();
        rest = rest.mid(p + 1).trimmed();
    }
    return parts;
}

// An empty text passes, so callers that need at least one digit must test for that themselves.
// Signs and digits of other scripts fail.
bool todoDigitos(const QString& texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i)) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

// The digest is taken over Windows-1252 bytes, so "á" counts as the single byte 0xE1; hashing
// UTF-8 would give other results for accented text.
QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(toCp1252(text), QCryptographicHash::Md5).toHex());
}

QString groupThousands(qint64 value) {
    const bool negative = value < 0;
    // The sign is removed from the text, not by negating the value, which would overflow for the
    // smallest qint64. Left in place it would be counted as a digit and -123456 would become
    // "-.123.456".
    QString digits = QString::number(value).remove(u'-');
    // Works from the right so that earlier insertions do not shift the next position: 1234567
    // becomes "1234.567" and then "1.234.567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u'.');
    return negative ? QStringLiteral("-") + digits : digits;
}

bool appendLine(const QString& path, const QString& line) {
    // Must be asked before opening, because opening for append creates the file. Only a new file
    // is then limited to its owner.
    const bool existed = QFileInfo::exists(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    if (!existed) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray bytes = toCp1252(line);
    bytes.append("\r\n");
    return f.write(bytes) == bytes.size();
}

}  // namespace general::support
