/*
 * Converts between text and the bytes of print-file and XML lines, and reads numbers and shows
 * boxes for the callers. Lines are written with CR LF; leerLinea keeps the line end it read, and
 * textoLinea strips it while decoding.
 */
#include "Internos.h"

#include "jet/Dialect.h"
#include "platform/Cp1252.h"

#include <cmath>

namespace printengine::internos {

qint32 lngNumero(const QString& texto) {
    // Halves go to the even number under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The range is checked before the cast, which is undefined for a double that does not fit.
    const double r = std::nearbyint(jet::jetVal(texto));
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) return 0;
    return qint32(r);
}

void caja(const QString& texto, std::optional<QString> titulo) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, std::move(titulo));
}

QByteArray lineaCp1252(const QString& linea) { return platform::toCp1252(linea) + "\r\n"; }

namespace {
// The line's characters up to `ultimo` as themselves (but the controls 127
// to 159), every other one as a character reference; CR LF added.
QByteArray lineaXML(const QString& linea, char32_t ultimo) {
    QByteArray r;
    r.reserve(linea.size() + 2);
    // Going through UCS-4 makes a surrogate pair one reference instead of two. Markup characters
    // such as & and < pass unchanged, so the line must already be escaped.
    for (const char32_t c : linea.toUcs4()) {
        if (c < 0x7F || (c >= 0xA0 && c <= ultimo))
            r += char(c);
        else
            r += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return r + "\r\n";
}
}  // namespace

QByteArray lineaLatin1XML(const QString& linea) { return lineaXML(linea, 0xFF); }
QByteArray lineaAsciiXML(const QString& linea) { return lineaXML(linea, 0x7E); }

QString textoLinea(const QByteArray& bytes) {
    qsizetype n = bytes.size();
    while (n > 0 && (bytes.at(n - 1) == '\n' || bytes.at(n - 1) == '\r')) --n;
    return platform::fromCp1252(bytes.left(n));
}

bool leerLinea(QIODevice& f, QByteArray& linea, bool* demasiadoLarga) {
    if (demasiadoLarga) *demasiadoLarga = false;
    linea.clear();
    char bloque[4096];
    for (;;) {
        // readLine stops at a full block too, so a long line arrives in pieces until one ends in a
        // line feed.
        const qint64 n = f.readLine(bloque, sizeof bloque);
        if (n <= 0) break;
        linea.append(bloque, n);
        if (linea.endsWith('\n')) break;
        if (linea.size() > MaxLinea) {
            if (demasiadoLarga) *demasiadoLarga = true;
            return false;
        }
    }
    // A last line without a line end still counts as read.
    return !linea.isEmpty();
}

}  // namespace printengine::internos
