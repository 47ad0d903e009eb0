/*
 * Splits, justifies and searches text, strips accents, and escapes or unescapes XML values, in
 * free functions that keep no state between calls. DescomponerCadena builds its list by calling
 * DividirCadena again and again on what is left of the text. lngPosicionNoXML decides what an XML
 * file can carry: strMotivoNoXML puts its finding into words, and strEscaparXML throws those words
 * as an error. The splitting and justifying routines report failures through a vb::Trap titled
 * with the routine's name.
 */
#include "ZNG_STR.h"

#include "ZNG_COL.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace ZNG_STR {

namespace {
QString titulo(const char16_t* rutina) {
    return QString::fromUtf16(kTitulo) + u':' + QString::fromUtf16(rutina);
}
constexpr qsizetype kMaxInteger = 32767;  // the legacy 16-bit counters
}  // namespace

QString Trim(const QString& texto) {
    qsizetype b = 0, e = texto.size();
    while (b < e && texto.at(b) == u' ') ++b;
    while (e > b && texto.at(e - 1) == u' ') --e;
    return (b == 0 && e == texto.size()) ? texto : texto.mid(b, e - b);
}

// `cadena` is a copy, so clearing `derecha` cannot destroy the text being split when one variable
// serves as both, as in DescomponerCadena. The answer is false only for an empty text, which is
// what ends that caller's loop.
bool DividirCadena(QString cadena, const QString& separador, QString& izquierda, QString& derecha,
                   bool booRecortar) {
    vb::Trap trap(titulo(u"DividirCadena"));
    const QChar sep = separador.isEmpty() ? QChar(u'|') : separador.at(0);
    const qsizetype p = cadena.indexOf(sep) + 1;  // 1-based, 0 when absent
    bool result = false;
    izquierda.clear();
    derecha.clear();
    if (cadena.size() > kMaxInteger) {
        // The legacy counters overflow: the box, then what the steps reached.
        trap.fail(vb::Error(vb::errOverflow).description());
        // A separator beyond position 32767 counts as not reached, so the whole text is handed
        // back. `derecha` stays empty in either case, so a caller looping on the remainder stops
        // after this part.
        izquierda = (p > 0 && p <= kMaxInteger) ? cadena.left(p - 1) : cadena;
        result = true;
    } else if (p > 0) {
        // For "A|B|C" p is 2: left(1) gives "A" and mid(2) gives "B|C". For "A|" the right half is
        // empty, so a trailing separator adds no empty last part to a list.
        izquierda = cadena.left(p - 1);
        derecha = cadena.mid(p);
        result = true;
    } else if (!cadena.isEmpty()) {
        izquierda = cadena;
        result = true;
    }
    if (booRecortar) {
        izquierda = Trim(izquierda);
        derecha = Trim(derecha);
    }
    return result;
}

void DescomponerCadena(const QString& cadena, const QString& separador, vb::Collection& col,
                       qint16 intMinimo, bool booRecortar, bool booConClave) {
    vb::Trap trap(titulo(u"DescomponerCadena"));
    ZNG_COL::VaciarColeccion(col);
    QString resto = cadena, parte;
    while (DividirCadena(resto, separador, parte, resto, false)) {
        // The remainder is trimmed too, so one made of spaces alone becomes empty and ends the
        // loop. With a space as separator, "A  B" gives "A" and "B"; untrimmed it gives "A", ""
        // and "B".
        if (booRecortar) {
            parte = Trim(parte);
            resto = Trim(resto);
        }
        trap.step([&] { col.Add(vb::Variant(parte), booConClave ? parte : QString()); });
    }
    // The fill is the only way to a fixed number of parts; a failed step skips it.
    while (!trap.failed() && col.Count() < intMinimo)
        trap.step([&] { col.Add(vb::Variant(QString())); });
}

void DescomponerCadena(const QString& cadena, const QString& separador,
                       const vb::CollectionRef& col, qint16 intMinimo, bool booRecortar,
                       bool booConClave) {
    if (col) {
        DescomponerCadena(cadena, separador, *col, intMinimo, booRecortar, booConClave);
        return;
    }
    vb::Trap trap(titulo(u"DescomponerCadena"));
    // Error 91 is Visual Basic's "object variable not set": a null reference is reported and
    // nothing is split.
    trap.fail(vb::Error(91).description());
}

QString strJustificar(const QString& texto, qint16 tipo, qint16 alineacion, qint32 longitud) {
    const bool numerico = tipo == TIPO_NUMERICO;
    QString t = Trim(texto);
    // Only one leading sign goes, and the second Trim removes blanks that followed it: "- 5"
    // becomes "5".
    if (numerico && !t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) t = Trim(t.mid(1));
    if (longitud < 0) {
        vb::Trap trap(titulo(u"strJustificar"));
        trap.fail(vb::Error(vb::errInvalidCall).description());
        return t;
    }
    // Cut to 3, numeric "12345" keeps "345" and text "ABCDE" keeps "ABC". The cut can expose a
    // blank, as "AB " from "AB CD"; trimming it again lets the fill below place it by the
    // alignment.
    if (t.size() > longitud) t = Trim(numerico ? t.right(longitud) : t.left(longitud));
    const qsizetype falta = longitud - t.size();
    if (falta <= 0) return t;
    const QChar relleno = numerico ? QChar(u'0') : QChar(u' ');
    switch (alineacion) {
    case ALINEACION_DERECHA: return QString(falta, relleno) + t;
    case ALINEACION_IZQUIERDA: return t + QString(falta, relleno);
    // An odd fill puts the extra character on the right: "AB" in 5 places gets one blank before
    // and two after.
    case ALINEACION_CENTRADA: return QString(falta / 2, relleno) + t + QString(falta - falta / 2, relleno);
    // An unknown alignment adds no fill, so the result may be shorter than `longitud`.
    default: return t;
    }
}

QString strJustificarTexto(const QString& texto, qint16 alineacion, qint32 longitud) {
    return strJustificar(texto, TIPO_TEXTO, alineacion, longitud);
}

qint32 strBurcarCaracterDesdeElFinal(const QString& cadena, const QString& caracter) {
    if (caracter.isEmpty()) return 0;
    // lastIndexOf answers -1 when the character is absent, so adding 1 gives 0 for "not found" and
    // otherwise a position from 1: "." in "a.b.c" gives 4.
    return qint32(cadena.lastIndexOf(caracter.at(0)) + 1);
}

QString strSinAcentos(const QString& texto) {
    QString r;
    // Form D splits an accented letter into its base letter and separate marks, and the marks are
    // then dropped. Letters that have no such decomposition, like "ø", stay as they are.
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) r += c;
    return r;
}

bool booContieneCadena(const QString& cadena, const QString& buscado) {
    // Qt finds an empty text inside any text, even an empty one; this test makes an empty `cadena`
    // contain nothing.
    if (cadena.isEmpty()) return false;
    return cadena.contains(buscado, Qt::CaseSensitive);
}

// Gives the position, from 1 and in UTF-16 units, of the first unit XML cannot carry, or 0 when
// there is none. Tab, line feed and carriage return are the control characters below 0x20 that
// pass.
qsizetype lngPosicionNoXML(const QString& texto) {
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = texto.at(i).unicode();
        if (u < 0x20) {
            if (u != 0x09 && u != 0x0A && u != 0x0D) return i + 1;
        } else if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(texto.at(i + 1).unicode())) return i + 1;
            // The low half was checked with its high half; visited by itself it would be taken for
            // a stray one.
            ++i;
        } else if (QChar::isLowSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
            return i + 1;
        }
    }
    return 0;
}

QString strMotivoNoXML(const QString& texto) {
    const qsizetype p = lngPosicionNoXML(texto);
    if (p == 0) return QString();
    // The value as it can be shown: every such character as '?'.
    const QString corto = texto.left(200);
    // Only the first 200 units are shown, while the position and code come from the whole text and
    // may lie beyond them. A surrogate pair split by that cut shows as '?'.
    QString visible;
    for (qsizetype i = 0; i < corto.size(); ++i) {
        const QChar c = corto.at(i);
        if (c.isHighSurrogate() && i + 1 < corto.size() && corto.at(i + 1).isLowSurrogate()) {
            visible += c;
            visible += corto.at(++i);
        } else {
            visible += lngPosicionNoXML(QString(c)) == 0 ? c : QChar(u'?');
        }
    }
    return QStringLiteral(
               "El valor '%1' lleva en la posición %2 un carácter (código %3) que no puede ir en un "
               "fichero XML.")
        .arg(visible)
        .arg(p)
        .arg(texto.at(p - 1).unicode());
}

QString strEscaparXML(const QString& texto) {
    // Most values hold only characters that XML carries as they are: the
    // value itself is the answer.
    {
        const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
        const char16_t* const fin = c + texto.size();
        for (; c != fin; ++c) {
            const char16_t u = *c;
            // Stopping here does not mean the text is bad: tabs, line breaks and everything from
            // 0xD800 up merely go to the full check and the copying loop below.
            if (u < 0x20 || u >= 0xD800 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'') break;
        }
        if (c == fin && !texto.isEmpty()) return texto;
    }
    if (lngPosicionNoXML(texto) != 0) throw vb::Error(vb::errInvalidCall, strMotivoNoXML(texto));
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
            case '&': r += QStringLiteral("&amp;"); break;
            case '<': r += QStringLiteral("&lt;"); break;
            case '>': r += QStringLiteral("&gt;"); break;
            case '"': r += QStringLiteral("&quot;"); break;
            case '\'': r += QStringLiteral("&apos;"); break;
            default: r += c;
        }
    }
    return r;
}

QString strDesescaparXML(const QString& texto) {
    static const struct {
        const char16_t* entidad;
        char16_t caracter;
    } kEntidades[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    QString r;
    r.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype fin = texto.at(i) == u'&' ? texto.indexOf(u';', i + 1) : -1;
        // The longest reference is "&#x10FFFF;": a farther ";" closes no reference.
        if (fin < 0 || fin - i > 9) {
            r += texto.at(i++);
            continue;
        }
        // For "&lt;" at i = 0, fin is 3 and the name is the 2 characters "lt". Names compare
        // exactly, so "&LT;" stays as written.
        const QStringView nombre = QStringView(texto).mid(i + 1, fin - i - 1);
        bool hecho = false;
        for (const auto& e : kEntidades)
            if (nombre == QStringView(e.entidad)) {
                r += QChar(e.caracter);
                hecho = true;
            }
        if (!hecho && nombre.size() > 1 && nombre.at(0) == u'#') {
            const bool hex = nombre.at(1) == u'x' || nombre.at(1) == u'X';
            const QStringView cifras = nombre.mid(hex ? 2 : 1);
            bool ok = !cifras.isEmpty();
            // The digits are checked one by one because toUInt would also take a sign or leading
            // blanks, which no character reference may have.
            for (const QChar c : cifras) {
                const char16_t u = c.unicode();
                const bool letra = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
                ok = ok && ((u >= u'0' && u <= u'9') || (hex && letra));
            }
            const uint codigo = ok ? cifras.toUInt(&ok, hex ? 16 : 10) : 0;
            if (ok && codigo > 0 && codigo <= 0x10FFFF && !(codigo >= 0xD800 && codigo <= 0xDFFF)) {
                const char32_t c = char32_t(codigo);
                // A code above 0xFFFF becomes a surrogate pair, two QChars, which a single QChar
                // could not hold.
                r += QString::fromUcs4(&c, 1);
                hecho = true;
            }
        }
        if (hecho) {
            // Going on after the ";" keeps a decoded "&" from being read again: "&amp;lt;" gives
            // "&lt;", not "<".
            i = fin + 1;
        } else {
            // Only the "&" is copied, so a reference inside the rejected stretch is still found:
            // "&x&lt;" gives "&x<".
            r += texto.at(i++);
        }
    }
    return r;
}

}  // namespace ZNG_STR
