/*
 * Turns record texts into memory values and works on path texts, keeping no state between calls.
 * The numeric conversions adjust or pre-check the text and leave the general reading to the global
 * FCC routines. The path routines pick one separator per path and cut only there, so a path
 * holding a backslash treats its slashes as ordinary characters.
 */
#include "ConversionesModulo.h"

#include <QStringList>

#include "FCC.h"

namespace printmodule {

namespace {
// Paths of this system use "/"; a path written with "\\" keeps its own.
QChar chSeparador(const QString& ruta) {
    return ruta.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
}
}  // namespace

namespace FCC {

vb::Currency curMAO_MEM(const QString& p_strValor, qint32& p_lngDecimales) {
    QString copia = p_strValor;
    copia.replace(QLatin1Char('.'), QLatin1Char(','));
    return ::FCC::curPAN_MEM(copia, p_lngDecimales);
}

bool booMAO_MEM(const QString& p_strValor) {
    const QString v = p_strValor.trimmed().toUpper();
    return v == QLatin1String("S") || v == QLatin1String("X");
}

qint32 lngMAO_MEM(const QString& p_strValor) {
    // Up to nine plain digits are the number they write, as the screen
    // reading gives it; any other text is read that way.
    const qsizetype n = p_strValor.size();
    // Nine digits reach at most 999999999, which fits qint32; a tenth could overflow.
    if (n > 0 && n <= 9) {
        const QChar* c = p_strValor.constData();
        qint32 valor = 0;
        qsizetype i = 0;
        for (; i < n && c[i] >= u'0' && c[i] <= u'9'; ++i) valor = valor * 10 + (c[i].unicode() - u'0');
        if (i == n) return valor;
    }
    return ::FCC::lngPAN_MEM(p_strValor);
}

QString strMAO_MEM(const QString& p_strValor) {
    return p_strValor.trimmed();
}

QString strAbreviarRuta(const QString& p_strRuta, qint32 p_lngLongitud) {
    const qint32 n = std::max<qint32>(p_lngLongitud, 0);
    const QChar sep = chSeparador(p_strRuta);
    const QStringList partes = p_strRuta.split(sep);
    const QString cabeza = partes.size() > 1 ? partes.first() : QString();
    const QString nombre = partes.last();
    if (nombre.size() > n) return QString(n, QLatin1Char('#'));
    if (p_strRuta.size() <= n) return p_strRuta;
    const QString inicio = cabeza + sep + QStringLiteral("...");
    if (n < nombre.size() + inicio.size()) return nombre;
    // With 20 characters, C:\datos\2024\fichero.txt keeps C:\... (6) and its own last 14, giving
    // C:\...24\fichero.txt; the cut may fall inside a folder name.
    return inicio + p_strRuta.right(n - inicio.size());
}

}  // namespace FCC

namespace ZNG_FIC {

QString strCarpetaPadre(const QString& p_strRuta) {
    if (p_strRuta.isEmpty()) return QString();
    const QChar sep = chSeparador(p_strRuta);
    if (p_strRuta.endsWith(sep)) {
        QString r = p_strRuta;
        r[r.size() - 1] = QLatin1Char(' ');
        return strCarpetaPadre(r.trimmed());
    }
    const qsizetype i = p_strRuta.lastIndexOf(sep);
    if (i <= 0) return QString();
    return p_strRuta.left(i);
}

}  // namespace ZNG_FIC

}  // namespace printmodule
