/*
 * Free functions for padding and splitting text, rounding numbers, INI entries and conversion
 * between OEM and ANSI text. They keep no state between calls, but some build on others: the
 * aligners share one filler helper, and the INI section reader packs its names into one text that
 * intTrocear splits. Several catch vb::Error and answer with a neutral value such as zero or an
 * empty text, while strSustituirString lets its overflow error reach the caller.
 */
#include "FuncionesBasicas.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "ZNG_COL.h"
#include "ZNG_FIC.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "vb/Error.h"

namespace FuncionesBasicas {

namespace {

// Only the first character of the filler counts. With an empty filler nothing is added, so the
// aligned result stays shorter than the width asked for.
QString relleno(const QString& carRelleno, qsizetype n) {
    if (carRelleno.isEmpty() || n <= 0) return QString();
    return QString(n, carRelleno.at(0));
}

// Code page 850 from 0x80 to 0xFF.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

QChar desdeCp850(uchar b) {
    return b < 0x80 ? QChar(b) : QChar(kCp850[b - 0x80]);
}

// The code page 850 byte of a character, '?' when it has none.
uchar haciaCp850(QChar c) {
    if (c.unicode() < 0x80) return uchar(c.unicode());
    for (int i = 0; i < 128; ++i)
        if (kCp850[i] == c.unicode()) return uchar(0x80 + i);
    return '?';
}

}  // namespace

// Blocks the calling thread; zero or a negative time returns at once.
void Parar(qint32 p_lngMilliseconds) {
    if (p_lngMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(p_lngMilliseconds));
}

QString strGetTempPath() {
    return ZNG_FIC::strDirectorioTemporal();
}

// The name comes back unchanged unless it is empty or only blanks, which gives an empty text.
QString strGetShortFileName(const QString& p_strFileName) {
    return booStrVacio(p_strFileName) ? QString() : p_strFileName;
}

// Only the space character counts as blank: a tab makes the text non-empty. An empty text is true.
bool booStrVacio(const QString& p_strString) {
    for (QChar c : p_strString)
        if (c != u' ') return false;
    return true;
}

QString strAgregarBarraFinal(const QString& p_strPath) {
    QString p = p_strPath;
    while (p.startsWith(u' ')) p.remove(0, 1);
    while (p.endsWith(u' ')) p.chop(1);
    // Either kind of slash at the end is accepted as it is, and an empty path becomes "/".
    if (!p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
    return p;
}

namespace {
// Splits a number text into its sign and its digits, and the digits' width.
void separarSigno(const QString& numero, qint16 largo, QString& signo, QString& digitos, int& ancho) {
    // The sign uses up one place of the width: "-5" in 4 gives sign "-", digits "5" and width 3.
    if (numero.startsWith(u'+') || numero.startsWith(u'-')) {
        signo = numero.left(1);
        digitos = numero.mid(1);
        ancho = largo - 1;
    } else {
        signo.clear();
        digitos = numero;
        ancho = largo;
    }
    // A signed number in width 0 would give -1. With the clamp the digits vanish and the sign
    // alone remains.
    if (ancho < 0) ancho = 0;
}
}  // namespace

// Fills between the sign and the digits: "-5" in 4 with "0" gives "-005". A number too long loses
// its leading digits, so "12345" in 3 gives "345".
QString strAlinearNumeroDerecha(const QString& p_strNumero, qint16 p_intLong,
                                const QString& p_strCarRelleno) {
    QString signo, digitos;
    int ancho;
    separarSigno(p_strNumero, p_intLong, signo, digitos, ancho);
    if (digitos.size() < ancho)
        digitos = relleno(p_strCarRelleno, ancho - digitos.size()) + digitos;
    else
        digitos = digitos.right(ancho);
    return signo + digitos;
}

// Fills after the digits, so "-5" in 4 with "0" gives "-500". A number too long keeps its leading
// digits: "12345" in 3 gives "123".
QString strAlinNumeroIzq(const QString& p_strNumero, qint16 p_intLong, const QString& p_strCarRelleno) {
    QString signo, digitos;
    int ancho;
    separarSigno(p_strNumero, p_intLong, signo, digitos, ancho);
    if (digitos.size() < ancho)
        digitos += relleno(p_strCarRelleno, ancho - digitos.size());
    else
        digitos = digitos.left(ancho);
    return signo + digitos;
}

// A negative width counts as 0, and text that is too long keeps its left end.
QString strAlinCadenaIzq(const QString& p_strCadena, qint16 p_longitud, const QString& p_strCarRelleno) {
    const int largo = qMax<int>(p_longitud, 0);
    if (p_strCadena.size() >= largo) return p_strCadena.left(largo);
    return p_strCadena + relleno(p_strCarRelleno, largo - p_strCadena.size());
}

QString strCentrarCadena(const QString& p_strCadena, qint16 p_longitud, const QString& p_strCarRelleno) {
    const int largo = qMax<int>(p_longitud, 0);
    if (p_strCadena.size() >= largo) return p_strCadena.left(largo);
    const qsizetype falta = largo - p_strCadena.size();
    // Half the shortfall behind the text, rounded half to even.
    const qsizetype detras = qsizetype(std::nearbyint(double(falta) / 2.0));
    // "AB" in 5 is 3 short: 1.5 rounds to 2 behind and 1 goes in front. When 1 short, 0.5 rounds
    // to 0 and the filler goes in front.
    return relleno(p_strCarRelleno, falta - detras) + p_strCadena + relleno(p_strCarRelleno, detras);
}

// Text that is too long keeps its right end, unlike the other two text aligners: "ABCDE" in 3
// gives "CDE".
QString strAlinCadenaDer(const QString& p_strCadena, qint16 p_longitud, const QString& p_strCarRelleno) {
    const int largo = qMax<int>(p_longitud, 0);
    if (p_strCadena.size() >= largo) return p_strCadena.right(largo);
    return relleno(p_strCarRelleno, largo - p_strCadena.size()) + p_strCadena;
}

double dblMax(double a, double b) {
    return b > a ? b : a;
}
double dblMin(double a, double b) {
    return b < a ? b : a;
}

// Rounds to n decimals with halves going up, towards plus infinity: 2.5 gives 3, and -2.5 floors
// to -3, is 0.5 above it and gives -2. A whole number returns early unless n is negative.
double dblRound(double x, qint16 n) {
    if (std::floor(x) == x && n >= 0) return x;
    const double factor = n == 0 ? 1.0 : std::pow(10.0, n);
    const double t = x * factor;
    double e = std::floor(t);
    if (t - e >= 0.5) e += 1;
    const double r = e / factor;
    // When the power of ten or the scaled value overflows, the answer is 0.
    if (!std::isfinite(factor) || !std::isfinite(t) || !std::isfinite(r) || factor == 0) return 0;
    return r;
}

// Floors the scaled value, so -1.25 to one decimal goes from -12.5 to -13 and gives -1.3. Whole
// numbers return unchanged for any n.
double dblTruncar(double x, qint16 n) {
    if (std::floor(x) == x) return x;
    const double factor = std::pow(10.0, n);
    const double r = std::floor(x * factor) / factor;
    // Here an overflow gives back x itself, where dblRound gives 0.
    if (!std::isfinite(factor) || !std::isfinite(r) || factor == 0) return x;
    return r;
}

// The same half-up rule as dblRound, worked on the scaled integer inside Currency.
vb::Currency curRound(vb::Currency x, qint16 n) {
    constexpr qint64 uno = vb::Currency::Scale;
    if (x.raw() % uno == 0 && n >= 0) return x;
    try {
        const vb::Currency factor = vb::Currency::fromDouble(n == 0 ? 1.0 : std::pow(10.0, n));
        const vb::Currency t = x * factor;
        // Floor to a whole amount.
        qint64 entero = t.raw() / uno;
        // Integer division cuts towards zero, so a negative amount with a remainder needs one less
        // to be a floor: -2.5 divides to -2 and becomes -3.
        if (t.raw() % uno != 0 && t.raw() < 0) --entero;
        vb::Currency e = vb::Currency::fromLong(entero);
        if (t - e >= vb::Currency::fromRaw(uno / 2)) e += vb::Currency::fromLong(1);
        // Reached when n is so negative that the factor becomes zero as Currency; the handler
        // below turns the error into a zero amount.
        if (factor.isZero()) throw vb::Error(11);
        return vb::Currency::fromDouble(e.toDouble() / factor.toDouble());
    } catch (const vb::Error&) {
        return vb::Currency();
    }
}

// True for a folder as well as a file.
bool booExisteFile(const QString& p_strFile) {
    if (booStrVacio(p_strFile)) return false;
    return QFileInfo::exists(platform::nativePath(p_strFile));
}

// Lists the entry names of one section and returns how many there are. An unreadable file or an
// absent section gives 0, with a list holding one empty text.
qint16 INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion,
                          QStringList& p_strEntradas) {
    constexpr int kBuffer = 4096;
    QString nombres;
    QFile f(platform::nativePath(p_strFichero));
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lineas = platform::fromCp1252(f.readAll()).split(u'\n');
        const QString buscada = p_strSeccion.trimmed();
        bool dentro = false, hallada = false;
        for (QString linea : lineas) {
            linea = linea.trimmed();
            if (linea.startsWith(u'[')) {
                if (hallada) break;  // only the first section of that name
                const qsizetype fin = linea.indexOf(u']');
                // Without a closing bracket the rest of the line is the name.
                const QString nombre = linea.mid(1, fin < 0 ? -1 : fin - 1).trimmed();
                dentro = nombre.compare(buscada, Qt::CaseInsensitive) == 0;
                hallada = dentro;
                continue;
            }
            if (!dentro || linea.isEmpty() || linea.startsWith(u';')) continue;
            const qsizetype igual = linea.indexOf(u'=');
            // A line without "=" counts as a name in full. Each name ends in a null character, the
            // separator for the split below.
            nombres += (igual < 0 ? linea : linea.left(igual).trimmed()) + QChar(u'\0');
        }
    }
    // The legacy buffer keeps room for its two final terminators.
    if (nombres.size() > kBuffer - 2) nombres.truncate(kBuffer - 2);
    // The null after the last name adds no empty part, because intTrocear stops once the text is
    // consumed.
    return intTrocear(nombres, QString(QChar(u'\0')), p_strEntradas);
}

QString strLeerCadenaIni(const QString& p_strFichero, const QString& p_strSeccion,
                         const QString& p_strEntrada, const QString& p_strDefecto) {
    try {
        QString valor;
        platform::IniFile::getString(p_strSeccion, p_strEntrada, p_strDefecto, valor, 255, p_strFichero);
        return valor;
    } catch (const vb::Error&) {
        // On an error the result is empty, not the default passed in.
        return QString();
    }
}

// Returns 1 when written and 0 when the write raises a vb::Error.
qint16 intEscribirCadenaIni(const QString& p_strFichero, const QString& p_strSeccion,
                            const QString& p_strEntrada, const QString& p_strValor) {
    try {
        platform::IniFile::write(p_strFichero, p_strSeccion, p_strEntrada, p_strValor);
        return 1;
    } catch (const vb::Error&) {
        return 0;
    }
}

// Splits into parts and returns their count. The list has at least one element even when the count
// is 0, so index 0 can be read. A separator at the start yields an empty part, one at the very end
// does not: ",a," gives "" and "a".
qint16 intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino) {
    p_strDestino = QStringList{QString()};
    qint16 cuenta = 0;
    if (p_strLinea.isEmpty()) return 0;
    if (p_strSeparador.isEmpty()) {
        p_strDestino[0] = p_strLinea;
        return 1;
    }
    qsizetype alcanzada = 0;  // characters consumed so far
    while (alcanzada < p_strLinea.size()) {
        qsizetype hallada = p_strLinea.indexOf(p_strSeparador, alcanzada);
        if (hallada < 0) hallada = p_strLinea.size();
        const QString parte = p_strLinea.mid(alcanzada, hallada - alcanzada);
        // The count is a 16-bit integer, so splitting stops at 32767 parts and the rest of the
        // text is dropped.
        if (cuenta == 32767) break;
        ++cuenta;
        if (cuenta == 1)
            p_strDestino[0] = parte;
        else
            p_strDestino.append(parte);
        alcanzada = hallada + p_strSeparador.size();
    }
    return cuenta;
}

QString strGetWindowsDirectory() {
    return platform::Folders::windows();
}
QString strGetSystemDirectory() {
    return platform::Folders::system();
}

qint32 lngClearColeccion(const vb::CollectionRef& p_col) {
    if (!p_col) return 0;
    // The count is taken before emptying, since it is the return value.
    const qint32 n = p_col->Count();
    ::ZNG_COL::VaciarColeccion(p_col);
    return n;
}

// Empties the collection itself before dropping the caller's reference; a null reference gives 0.
qint32 lngBorrarColeccion(vb::CollectionRef& p_col) {
    if (!p_col) return 0;
    const qint32 n = lngClearColeccion(p_col);
    p_col.reset();
    return n;
}

// The text carries OEM bytes as if they were Windows-1252 characters. Each byte is recovered,
// looked up in code page 850 and encoded again: byte 0xA4, seen as "¤", becomes "ñ".
QString strOemAAnsi(const QString& p_strOEM) {
    bool sinPerdida = true;
    const QByteArray bytes = platform::toCp1252(p_strOEM, &sinPerdida);
    // A character outside Windows-1252 cannot stand for a byte, so the whole text is returned
    // unchanged.
    if (!sinPerdida) return p_strOEM;
    QByteArray ansi;
    ansi.reserve(bytes.size());
    for (char b : bytes) {
        bool ok = true;
        const QByteArray uno = platform::toCp1252(QString(desdeCp850(uchar(b))), &ok);
        // Characters that Windows-1252 lacks, such as the box-drawing ones, become "?".
        ansi += ok ? uno : QByteArray("?");
    }
    return platform::fromCp1252(ansi);
}

QString strAnsiAOem(const QString& p_strANSI) {
    // ASCII is the same in both code pages: a text of ASCII alone is its own
    // answer, as the way character by character would give it.
    if (std::all_of(p_strANSI.cbegin(), p_strANSI.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return p_strANSI;
    bool sinPerdida = true;
    const QByteArray bytes = platform::toCp1252(p_strANSI, &sinPerdida);
    if (!sinPerdida) return p_strANSI;
    const QString texto = platform::fromCp1252(bytes);
    QByteArray oem;
    oem.reserve(texto.size());
    // The other direction: "ñ" becomes byte 0xA4, which the return shows as "¤". Characters
    // missing from code page 850, such as the euro sign, become "?", so a round trip can lose
    // them.
    for (QChar c : texto) oem += char(haciaCp850(c));
    return platform::fromCp1252(oem);
}

QString strGetComputerName() {
    return QSysInfo::machineHostName();
}

// Replaces up to p_intVeces occurrences, or every one found when the count is negative.
QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                           bool p_booCaseSensitive, qint16 p_intVeces) {
    if (p_strDonde.isEmpty()) return QString();
    if (p_strOrigen.isEmpty() || p_intVeces == 0) return p_strDonde;
    const Qt::CaseSensitivity cs = p_booCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search resumes at the start of the inserted text, so an unlimited replacement containing
    // its own search text would never end; the error is raised before starting.
    if (p_intVeces < 0 && p_strDestino.contains(p_strOrigen, cs) && p_strDonde.contains(p_strOrigen, cs))
        throw vb::Error(vb::errOverflow);
    QString resultado = p_strDonde;
    qsizetype desde = 0;
    qint16 veces = p_intVeces;
    for (;;) {
        const qsizetype p = resultado.indexOf(p_strOrigen, desde, cs);
        if (p < 0) break;
        resultado = resultado.left(p) + p_strDestino + resultado.mid(p + p_strOrigen.size());
        // A negative count runs down to the 16-bit minimum: starting from -1, 32767 replacements
        // succeed and the next one raises the overflow.
        if (veces == -32768) throw vb::Error(vb::errOverflow);
        --veces;
        if (veces == 0) break;
        // Inserted text is searched again: "a" to "aa" twice in "ab" gives "aab", then "aaab".
        desde = p;
    }
    return resultado;
}

}  // namespace FuncionesBasicas
