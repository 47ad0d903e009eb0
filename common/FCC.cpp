/*
 * Turns amounts, whole numbers, flags, dates and times from text into typed values and back. An
 * amount text is split into sign, whole digits and decimals by SepararNumeroEnPartes, joined into
 * a raw count of ten-thousandths by curFormarCurrency and rounded by curRedondear; the way back
 * rounds first and then writes the digits. Database amounts take the same route with their point
 * swapped for the decimal separator, unless importeLlano can read them at once. strFormatearFecha
 * takes a date apart, rebuilds it and checks it against the calendar. The one shared state is the
 * decimal separator, set at first use.
 */
#include "FCC.h"

#include "ZNG_STR.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace FCC {

using ZNG_STR::Trim;
using vb::Currency;

namespace {

constexpr qsizetype kMaxInteger = 32767;            // the legacy 16-bit counters
constexpr qint64 kMaxWhole = 922337203685477LL;     // the whole part of the currency range

// Only "0" to "9" count: QChar::isDigit would also accept digits of other scripts, and the "minus
// u'0'" arithmetic below would turn those into wrong values.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Handed out by reference so that strSeparadorDecimal can fill it in; other code should ask that
// function, which never gives an empty text.
QString& separadorDecimal() {
    static QString sep;  // empty until first asked for
    return sep;
}

// The legacy Val: the leading number of a text ("." decimal point, an
// optional exponent); blanks, tabs and line feeds are skipped wherever they
// stand; reading stops at the first character that cannot continue the number.
double val(const QString& text) {
    std::string s;
    bool digits = false, point = false, exponent = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        const char16_t u = c.unicode();
        // A sign is taken only at the start or right after the exponent mark, so "12-5" stops at
        // 12.
        if ((u == u'+' || u == u'-') && (s.empty() || s.back() == 'e')) {
            s += char(u);
        } else if (isDigit(c)) {
            s += char(u);
            digits = true;
        } else if (u == u'.' && !point && !exponent) {
            s += '.';
            point = true;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && digits && !exponent) {
            // The exponent mark "d" is stored as "e", the form strtod reads: "1d3" gives 1000.
            s += 'e';
            exponent = true;
        } else {
            break;
        }
    }
    // Drop an exponent mark or sign without digits after it.
    while (!s.empty() && (s.back() == 'e' || s.back() == '+' || s.back() == '-')) s.pop_back();
    // A text such as "-." leaves characters in s but no digit, and counts as 0.
    if (!digits) return 0.0;
    return std::strtod(s.c_str(), nullptr);
}

// CLng: rounded half to even; 6 when it does not fit.
qint32 clng(double v) {
    // NaN would pass both range comparisons below, and converting it to an integer is undefined,
    // so it is refused first; so is the infinity strtod gives for "1e400".
    if (!std::isfinite(v)) throw vb::Error(vb::errOverflow);
    const double r = std::nearbyint(v);  // the default rounding mode: half to even
    // The range is tested after rounding: 2147483647.4 still fits, while 2147483647.5 rounds to
    // 2147483648 and overflows.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        throw vb::Error(vb::errOverflow);
    return qint32(r);
}

// Takes 64 bits so that a 32-bit count is clamped before it is narrowed: 65538 gives 4, where
// narrowing first would give 2.
qint16 clampDecimals(qint64 d) { return qint16(std::clamp<qint64>(d, 0, 4)); }

QString pad(qint64 v, int width) { return QStringLiteral("%1").arg(v, width, 10, QChar(u'0')); }

// A part of a date or a time: its digits as a long, 0 when empty or too large.
qint32 partValue(const QString& digits) {
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<qint32>::max()) return 0;
    return qint32(v);
}

// Reads digits into up to three parts, moving to the next part at any of `seps`.
void splitParts(const QString& text, const QString& seps, QString (&parts)[3]) {
    // Appends, so the parts must arrive empty. Other characters are skipped without ending a part,
    // and after the third part begins separators no longer count: "1-2-3-4" gives "1", "2" and
    // "34".
    int i = 0;
    for (QChar c : text) {
        if (isDigit(c))
            parts[i] += c;
        else if (seps.contains(c) && i < 2)
            ++i;
    }
}

// A database amount of the plainest form, read at once: an optional "-",
// digits and, after a point, more digits, whose whole part has at most 15
// digits once its leading zeros are dropped and fits the currency range,
// with its first four decimals. False for any other text: the general route
// reads it (and shows what it shows). What the general route makes of such a
// text, with "." or "," as the decimal separator, is the same amount.
bool importeLlano(const QString& t, Currency& valor) {
    const qsizetype n = t.size();
    const QChar* c = t.constData();
    qsizetype i = 0;
    const bool negativo = n > 0 && c[0] == u'-';
    if (negativo) ++i;
    const qsizetype inicio = i;
    qint64 whole = 0;
    int cifras = 0;  // of the whole part, without its leading zeros
    for (; i < n && isDigit(c[i]); ++i) {
        const int d = c[i].unicode() - u'0';
        // Leading zeros are passed over before the count, so they do not use up the 15 digits;
        // that limit also keeps whole from overflowing.
        if (cifras == 0 && d == 0) continue;
        if (++cifras > 15) return false;
        whole = whole * 10 + d;
    }
    // A text without a whole digit, such as ".5" or "-", is left to the general route.
    if (i == inicio || whole > kMaxWhole) return false;
    qint64 frac = 0;
    if (i < n) {
        if (c[i] != u'.') return false;
        const qsizetype desde = ++i;
        int k = 0;
        // Decimals after the fourth are read but dropped, not rounded: "1.23456" keeps 2345. They
        // must still be digits, since the check after the loop wants the text used up.
        for (; i < n && isDigit(c[i]); ++i)
            if (k < 4) {
                frac = frac * 10 + (c[i].unicode() - u'0');
                ++k;
            }
        if (i == desde || i != n) return false;
        // Fills up to four places: "1.5" has frac 5 after one digit and 5000 here, so raw becomes
        // 15000.
        for (; k < 4; ++k) frac *= 10;
    }
    qint64 raw = 0;
    if (__builtin_mul_overflow(whole, Currency::Scale, &raw) || __builtin_add_overflow(raw, frac, &raw)) return false;
    valor = Currency::fromRaw(negativo ? -raw : raw);
    return true;
}

// A database whole number of one to nine digits with an optional "-", read
// at once; false for any other text (the general route reads it).
bool enteroLlano(const QString& t, qint32& valor) {
    const qsizetype n = t.size();
    const QChar* c = t.constData();
    qsizetype i = n > 0 && c[0] == u'-' ? 1 : 0;
    // Nine digits reach 999999999 at most, so the 32-bit sum below cannot overflow. A lone "-" has
    // no digits left and is refused.
    if (n - i < 1 || n - i > 9) return false;
    qint32 v = 0;
    for (qsizetype k = i; k < n; ++k) {
        if (!isDigit(c[k])) return false;
        v = v * 10 + (c[k].unicode() - u'0');
    }
    valor = i ? -v : v;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- number texts

QString strSeparadorDecimal() {
    if (Trim(separadorDecimal()).isEmpty()) separadorDecimal() = QStringLiteral(",");
    return separadorDecimal();
}

// Derived from the decimal separator so that the two can never be the same character.
QString strSeparadorMiles() {
    return strSeparadorDecimal() == u"." ? QStringLiteral(",") : QStringLiteral(".");
}

// With "," as separator, "-1.234,56" gives "-", "1234" and "56": a character that is neither digit
// nor separator is dropped. The three results are cleared before texto is read, so none of them
// may be the same object as texto.
void SepararNumeroEnPartes(const QString& texto, const QString& separador, QString& signo,
                           QString& entero, QString& decimales, qint16 maxDecimales) {
    vb::Trap trap(QStringLiteral("Separar Numero en Partes"));
    signo.clear();
    entero.clear();
    decimales.clear();
    QString t = Trim(texto);
    if (t.size() > kMaxInteger) {
        // After this failure the code goes on to the defaults below, so the caller gets no sign
        // and "0" for both parts.
        trap.fail(vb::Error(vb::errOverflow).description());
    } else if (!t.isEmpty()) {
        if (t.at(0) == u'-' || t.at(0) == u'+') {
            signo = t.at(0);
            t[0] = u' ';
        }
        // With an empty separador no character can switch to the decimals, and every digit goes to
        // the whole part.
        const QChar sep = separador.isEmpty() ? QChar() : separador.at(0);
        bool enDecimales = false;
        for (QChar c : t) {
            if (isDigit(c))
                (enDecimales ? decimales : entero) += c;
            else if (!sep.isNull() && c == sep)
                enDecimales = true;
        }
    }
    if (signo == u"+") signo.clear();
    if (entero.isEmpty()) entero = QStringLiteral("0");
    if (decimales.isEmpty()) decimales = QStringLiteral("0");
    // Cuts without rounding; a maxDecimales of 0 or less keeps all the decimals.
    if (maxDecimales > 0 && decimales.size() > maxDecimales) decimales = decimales.left(maxDecimales);
}

// Expects parts holding digits only; an empty part counts as 0. "-", "12" and "5" make 120000 +
// 5000, returned as -125000 raw.
Currency curFormarCurrency(const QString& signo, const QString& entero, const QString& decimales) {
    vb::Trap trap(QStringLiteral("Formar Currency"));
    const QString s = Trim(signo), e = Trim(entero), d = Trim(decimales);
    auto demasiadoGrande = [] {
        ui::msgBox(QStringLiteral("Importe demasiado grande"), ui::Icon::Information,
                   ui::Buttons::Ok, QString());
    };
    qint64 whole = 0, frac = 0;
    bool overflow = false;
    trap.step([&] {
        if (e.isEmpty()) return;
        for (QChar c : e)
            if (!isDigit(c)) throw vb::Error(vb::errTypeMismatch);
        // The digits without their leading zeros (one zero at least), read in place.
        qsizetype k = 0;
        while (e.size() - k > 1 && e.at(k) == u'0') ++k;
        const QStringView digits = QStringView(e).mid(k);
        // The length is tested first: 15 digits always fit in 64 bits, and 16 or more are beyond
        // kMaxWhole anyway. The leading zeros are gone by now, so a long run of them is not taken
        // for a large amount.
        if (digits.size() > 15 || digits.toLongLong() > kMaxWhole) {
            // The return below leaves only the lambda; the flag carries the result out to the
            // function.
            overflow = true;
            return;
        }
        whole = digits.toLongLong();
    });
    if (overflow) {
        // An amount whose whole part does not fit is no amount: it counts as 0
        // as a whole, not as its decimals alone.
        demasiadoGrande();
        return Currency();
    }
    trap.step([&] {
        if (d.isEmpty()) return;
        for (QChar c : d)
            if (!isDigit(c)) throw vb::Error(vb::errTypeMismatch);
        // Four decimals at most: a currency holds no more.
        frac = (d.left(4) + QString(4 - std::min<qsizetype>(4, d.size()), u'0')).toLongLong();
    });
    // The sum needs its own check, because the largest whole part leaves room for decimals up to
    // 5807 only: 922337203685477 with 5808 overflows.
    qint64 raw = 0;
    if (__builtin_mul_overflow(whole, Currency::Scale, &raw) || __builtin_add_overflow(raw, frac, &raw)) {
        demasiadoGrande();
        return Currency();
    }
    return Currency::fromRaw(s == u"-" ? -raw : raw);
}

Currency curRedondear(Currency valor, qint16 decimales) {
    vb::Trap trap(QStringLiteral("Redondear"));
    if (valor.isZero()) return Currency();
    Currency result;
    trap.step([&] {
        const bool negativo = valor.isNegative();
        // The lowest amount has no positive counterpart, so taking its absolute value would
        // overflow.
        if (valor == Currency::min()) throw vb::Error(vb::errOverflow);
        const qint64 abs = negativo ? -valor.raw() : valor.raw();
        const int d = clampDecimals(decimales);
        qint64 kept = abs;
        if (d < 4) {
            // unit is the raw weight of the last decimal kept. With two decimals it is 100: 1.2350
            // is 12350 raw, kept is 12300, the first dropped digit is 5, and the result is 12400,
            // or 1.24. Working on the absolute value makes -1.2350 give -1.24.
            qint64 unit = 1;
            for (int i = d; i < 4; ++i) unit *= 10;
            kept = abs / unit * unit;
            // Only the first dropped digit decides; those after it cannot change the outcome of
            // rounding half away from zero.
            const qint64 decide = (abs / (unit / 10)) % 10;
            if (decide >= 5 && __builtin_add_overflow(kept, unit, &kept)) throw vb::Error(vb::errOverflow);
        }
        result = Currency::fromRaw(negativo ? -kept : kept);
    });
    return result;
}

QString strPonerSeparadoresMiles(const QString& texto) {
    vb::Trap trap(QStringLiteral("Poner Separadores Miles"));
    QString t = Trim(texto);
    if (t.size() > kMaxInteger) {
        trap.fail(vb::Error(vb::errOverflow).description());
        return QString();
    }
    bool negativo = false;
    if (!t.isEmpty() && t.at(0) == u'+') {
        t.remove(0, 1);
    } else if (!t.isEmpty() && t.at(0) == u'-') {
        negativo = true;
        t.remove(0, 1);
    }
    t = Trim(t);
    const QString sep = strSeparadorMiles();
    // Groups of three counted from the right, written from the left.
    QString result;
    result.reserve(t.size() + t.size() / 3 * sep.size() + 1);
    for (qsizetype i = 0; i < t.size(); ++i) {
        result += t.at(i);
        // quedan is the number of characters still to write; a separator goes in when it is a
        // multiple of three, as after the "1" and the "4" of "1234567". At 0 none is added, so the
        // text never ends in one.
        const qsizetype quedan = t.size() - 1 - i;
        if (quedan > 0 && quedan % 3 == 0) result += sep;
    }
    if (!result.isEmpty() && negativo) result += u'-';
    return result;
}

// ------------------------------------------------------ value conversions

QString strBAS_MEM_String(const QString& texto, qint32 longitud, const QString& tipoBD) {
    vb::Trap trap(QStringLiteral("(string) BAS -> MEM"));
    QString t = Trim(texto);
    // A "FEC" value goes to the date conversion whole: longitud plays no part in it.
    if (Trim(tipoBD).toUpper() == u"FEC") return strFechaBAS_MEM(t);
    // A longitud of 0 or less means no limit. The cut may fall just after a blank, hence the
    // second Trim.
    if (longitud >= 1 && longitud < t.size()) t = Trim(t.left(longitud));
    return t;
}

qint32 lngBAS_MEM(const QString& texto, qint32 longitud) {
    vb::Trap trap(QStringLiteral("(long) BAS -> MEM"));
    const QString t = strBAS_MEM_String(texto, longitud, QStringLiteral("TXT"));
    if (t.isEmpty()) return 0;
    qint32 result = 0;
    // Up to nine plain digits are read here; other texts go through val and clng, so "12.5" gives
    // 12 and a number that does not fit leaves 0.
    if (enteroLlano(t, result)) return result;
    trap.step([&] { result = clng(val(t)); });
    return result;
}

// "S" in either case is True; any other text, the empty one included, is False.
bool booBAS_MEM_Boolean(const QString& texto) {
    return strBAS_MEM_String(texto, 0, QStringLiteral("TXT")).toUpper() == u"S";
}

Currency curBAS_MEM(const QString& texto, qint32 decimales) {
    vb::Trap trap(QStringLiteral("(currency) BAS -> MEM"));
    QString t = Trim(texto.toUpper());
    if (t.isEmpty()) return Currency();
    const QString sep = strSeparadorDecimal();
    // The short route is taken only for the two separators with which it agrees with the general
    // one. It too cuts at four decimals before rounding.
    if (Currency llano; (sep == u"," || sep == u".") && importeLlano(t, llano))
        return curRedondear(llano, clampDecimals(decimales));
    if (sep != u".") {
        // Without this swap SepararNumeroEnPartes would drop the point and read "1234.56" as
        // 123456. Only the last point becomes the separator; earlier ones are dropped there as
        // grouping.
        const qsizetype p = t.lastIndexOf(u'.');
        if (p >= 0) t.replace(p, 1, sep);
    }
    return curPAN_MEM(t, decimales);
}

// The meaning of numero follows the type: decimals for a currency, greatest length for a string,
// and no effect on a long, which is not written at fixed width. A zero long or currency gives the
// empty text.
QString strMEM_BAS(const vb::Variant& valor, qint32 numero) {
    vb::Trap trap(QStringLiteral("MEM->BAS"));
    QString texto;
    trap.step([&] {
        switch (valor.vt()) {
        case vb::vbLong: texto = strLNG_PAN(valor.asLong(), numero, false, false, false); break;
        case vb::vbCurrency: texto = strMEM_BAS_Currency(valor.asCurrency(), numero); break;
        case vb::vbString:
            texto = strMEM_PAN_String(valor.asString(), numero, QString(), false, false, false);
            break;
        case vb::vbBoolean: texto = strMEM_PAN_Boolean(valor.asBoolean()); break;
        default:
            ui::msgBox(QStringLiteral("Variable de tipo no tratable '") + QString::number(valor.vt()) + u'\'',
                       ui::Icon::Information, ui::Buttons::Ok, std::nullopt, platform::appTitle());
        }
    });
    return Trim(texto);
}

// Written without thousands separators, so the only separator to turn into a point is the decimal
// one: -12.5 with two decimals goes from "-12,50" to "-12.50". Zero gives the empty text.
QString strMEM_BAS_Currency(Currency valor, qint32 decimales) {
    vb::Trap trap(QStringLiteral("MEM->BAS (currency)"));
    QString t = strMEM_PAN_Currency(valor, false, clampDecimals(decimales), false);
    const QString sep = strSeparadorDecimal();
    // A separator of one character is put back one character for one.
    if (sep.size() == 1) {
        if (sep[0] != u'.') t.replace(sep[0], u'.');
    } else if (sep != u".") {
        t.replace(sep, QStringLiteral("."));
    }
    return t;
}

// The same text as for the database; only the title of the failure box differs.
QString strMEM_FIC_Currency(Currency valor, qint32 decimales) {
    vb::Trap trap(QStringLiteral("MEM->FIC (currency)"));
    return strMEM_BAS_Currency(valor, decimales);
}

QString strQuitarPuntoDecimal(const QString& texto) {
    if (texto.size() > kMaxInteger) {
        vb::Trap trap(QStringLiteral("strQuitarPuntoDecimal"));
        trap.fail(vb::Error(vb::errOverflow).description());
        return QString();
    }
    // Only the first point is taken out: "12.50" gives "1250". A text without a point gives the
    // empty text, not itself, so callers must pass one that has decimals.
    const qsizetype p = texto.indexOf(u'.');
    if (p < 0) return QString();
    return texto.left(p) + texto.mid(p + 1);
}

Currency curPAN_MEM(const QString& texto, qint32 decimales) {
    vb::Trap trap(QStringLiteral("PAN->MEM (currency)"));
    const QString t = Trim(texto);
    if (t.isEmpty()) return Currency();
    QString signo, entero, decs;
    SepararNumeroEnPartes(t, strSeparadorDecimal(), signo, entero, decs, 4);
    // "1.234,565" with two decimals arrives here as "1234" and "565" and comes out as 1234.57.
    return curRedondear(curFormarCurrency(signo, entero, decs), clampDecimals(decimales));
}

qint32 lngPAN_MEM(const QString& texto) {
    vb::Trap trap(QStringLiteral("PAN->MEM (long)"));
    const QString t = Trim(texto);
    if (t.isEmpty()) return 0;
    qint32 result = 0;
    // val takes "." as the decimal point, so a grouped "1.234" gives 1 here, while curPAN_MEM
    // reads it as 1234.
    trap.step([&] { result = lngValorNumerico(t); });
    return result;
}

qint32 lngValorNumerico(const QString& texto) { return clng(val(texto)); }

QString strMEM_PAN_Currency(Currency valor, bool booSeparadoresMiles, qint16 decimales,
                            bool booMostrarCero) {
    vb::Trap trap(QStringLiteral("MEM->PAN (currency)"));
    const qint16 d = clampDecimals(decimales);
    // The test looks at the amount before rounding, so 0.001 with two decimals is still written,
    // as "0,00".
    if (valor.isZero() && !booMostrarCero) return QString();
    const Currency r = curRedondear(valor, d);
    // The sign, whole digits and four decimals of the rounded amount, as its
    // fixed text with four decimals splits into them.
    const qint64 raw = r.raw();
    // Negating in unsigned arithmetic is defined for every raw value, while -raw would overflow
    // for the lowest one.
    const quint64 abs = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    QString entero = QString::number(abs / quint64(Currency::Scale));
    if (booSeparadoresMiles) entero = strPonerSeparadoresMiles(entero);
    QString texto;
    texto.reserve(entero.size() + 2 + d);
    // The sign comes from the rounded amount, so -0.001 with two decimals shows no "-". It is
    // added after the grouping, which would otherwise move it behind the digits.
    if (raw < 0) texto += u'-';
    texto += entero;
    if (d > 0) {
        texto += strSeparadorDecimal();
        quint64 fraccion = abs % quint64(Currency::Scale);
        char16_t cifras[4];
        // Filled from the right so that leading zeros stay: a fraction of 500 gives "0500". The
        // first d digits are written; those left out are zeros after the rounding.
        for (int i = 3; i >= 0; --i, fraccion /= 10) cifras[i] = char16_t(u'0' + fraccion % 10);
        texto.append(reinterpret_cast<const QChar*>(cifras), d);
    }
    return texto;
}

QString strLNG_PAN(qint32 valor, qint32 longitud, bool booMostrarCero, bool booSeparadoresMiles,
                   bool booAnchoFijo) {
    vb::Trap trap(QStringLiteral("LNG->PAN (long)"));
    if (longitud < 0) longitud = 0;
    if (valor == 0 && !booMostrarCero) return QString();
    QString t = QString::number(valor);
    if (booAnchoFijo && longitud >= 1) {
        // Fixed width drops the sign, fills with zeros on the left and cuts on the right: -42 at
        // width 5 gives "00042". The 64-bit step is needed because the absolute value of the
        // lowest long does not fit in 32 bits.
        t = QString::number(std::abs(qint64(valor)));
        if (t.size() < longitud)
            t.prepend(QString(longitud - t.size(), u'0'));
        else if (t.size() > longitud)
            t = t.left(longitud);
    }
    // The text may still carry its sign here, so -1234 comes out as "1.234-", unlike the leading
    // sign of strMEM_PAN_Currency.
    if (booSeparadoresMiles) t = strPonerSeparadoresMiles(t);
    return t;
}

QString strMEM_PAN_String(const QString& texto, qint32 longitud, const QString& formato,
                          bool booRellenarCeros, bool booCerosDetras, bool booCerosDelante) {
    vb::Trap trap(QStringLiteral("MEM->PAN (string)"));
    QString t = Trim(texto);
    // Returns before the formats are looked at, so "FECHA" and "HORA" need a positive longitud,
    // whose size they then ignore.
    if (longitud <= 0) return t;
    const QString f = Trim(formato).toUpper();
    if (f == u"FECHA") return strFormatearFecha(t);
    if (f == u"HORA") return strFormatearHora(t);
    if (t.size() > longitud) return Trim(t.left(longitud));
    // Only a non-empty text of digits is filled: "42" at length 5 becomes "00042" with zeros in
    // front or "42000" with zeros behind.
    if (t.size() < longitud && booRellenarCeros && !t.isEmpty() && booSoloDigitos(t)) {
        const QString ceros(longitud - t.size(), u'0');
        if (booCerosDelante) t = ceros + t;
        if (booCerosDetras) t = t + ceros;
    }
    return t;
}

QString strMEM_PAN_Boolean(bool valor) { return valor ? QStringLiteral("S") : QStringLiteral("N"); }

bool booSoloDigitos(const QString& texto) {
    // The legacy counter stops at 32,767 characters: a longer text fails, silently.
    if (texto.size() > kMaxInteger) return false;
    for (QChar c : texto)
        if (!isDigit(c)) return false;
    // The empty text also gets True, so callers that need a digit test for emptiness themselves.
    return true;
}

// ---------------------------------------------------------------- dates and times

void DescomponerFecha(const QString& texto, qint32& dia, qint32& mes, qint32& anio) {
    // Takes the text apart without checking it against the calendar. Six or eight bare digits
    // first get separators: "010299" becomes "01-02-99" and gives 1, 2 and 1999.
    QString t = texto;
    if ((t.size() == 6 || t.size() == 8) && booSoloDigitos(t))
        t = t.left(2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4);
    QString parts[3];
    splitParts(t, QStringLiteral("-/."), parts);
    dia = partValue(parts[0]);
    mes = partValue(parts[1]);
    anio = partValue(parts[2]);
    // Years 0 to 50 become 2000 to 2050, and 51 to 99 become 1951 to 1999. A missing year reads as
    // 0 and so becomes 2000.
    if (anio >= 0 && anio <= 50)
        anio += 2000;
    else if (anio >= 51 && anio <= 99)
        anio += 1900;
}

QString strFormatearFecha(const QString& texto) {
    const QString t = Trim(texto);
    if (t.isEmpty()) return QString();
    qint32 d = 0, m = 0, y = 0;
    DescomponerFecha(t, d, m, y);
    // These limits keep each part within its padded width; a day the month lacks, such as 31-02,
    // is caught by strFechaDD_MM_YYYY just below.
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1 || y > 9999) return QString();
    const QString escrita = strFechaDD_MM_YYYY(pad(d, 2) + u'/' + pad(m, 2) + u'/' + pad(y, 4));
    if (escrita.isEmpty()) return QString();
    qint32 d2 = 0, m2 = 0, y2 = 0;
    DescomponerFecha(escrita, d2, m2, y2);
    return (d2 == d && m2 == m && y2 == y) ? escrita : QString();
}

QString strFechaDD_MM_YYYY(const QString& texto) {
    const QStringList p = texto.split(u'/');
    if (p.size() != 3) return QString();
    for (const QString& s : p)
        if (s.isEmpty() || !booSoloDigitos(s) || s.size() > 4) return QString();
    // QDate takes year, month, day. The year is used as written, without the two-digit widening of
    // DescomponerFecha, so "01/02/99" means the year 99.
    const QDate date(p[2].toInt(), p[1].toInt(), p[0].toInt());
    if (!date.isValid() || date.year() < 1) return QString();
    return pad(date.day(), 2) + u'-' + pad(date.month(), 2) + u'-' + pad(date.year(), 4);
}

QString strFechaBAS_MEM(const QString& texto) {
    const QString t = Trim(texto);
    if (t.size() != 10) return QString();
    // Reordered to day first, the order DescomponerFecha expects. The parts are taken by position,
    // so the two separators themselves are not checked.
    return strFormatearFecha(t.mid(8, 2) + u'-' + t.mid(5, 2) + u'-' + t.left(4));
}

QString strFechaMEM_BAS(const QString& texto) {
    const QString n = strFormatearFecha(texto);
    if (n.isEmpty()) return QString();
    // The positions are fixed because the date was normalised first: "1/2/24" becomes "01-02-2024"
    // and then "2024-02-01".
    return n.mid(6, 4) + u'-' + n.mid(3, 2) + u'-' + n.left(2);
}

QString strFechaYYYYMMDD(const QString& texto) {
    const QString t = Trim(texto);
    if (t.size() != 8) return QString();
    // Moves characters only, with no check of digits or calendar: "31122024" gives "20241231".
    return t.mid(4, 4) + t.mid(2, 2) + t.left(2);
}

// Missing parts are 0, so "9:5" gives 9, 5 and 0. Digits without ":" all go to the hours: "0930"
// is hour 930, which strFormatearHora refuses.
void DescomponerHora(const QString& texto, qint32& horas, qint32& minutos, qint32& segundos) {
    QString parts[3];
    splitParts(texto, QStringLiteral(":"), parts);
    horas = partValue(parts[0]);
    minutos = partValue(parts[1]);
    segundos = partValue(parts[2]);
}

QString strFormatearHora(const QString& texto) {
    const QString t = Trim(texto);
    if (t.isEmpty()) return QString();
    qint32 h = 0, m = 0, s = 0;
    DescomponerHora(t, h, m, s);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return QString();
    return pad(h, 2) + u':' + pad(m, 2) + u':' + pad(s, 2);
}

}  // namespace FCC
