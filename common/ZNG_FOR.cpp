/*
 * Converts number texts into Currency amounts, 32-bit whole numbers and doubles. Amounts follow
 * one chain: curFic_VAL places the implied decimal point, curBAS_VAL normalises the text and
 * splits it at ".", and curCrearCurrency builds the value from sign, whole part and rounded
 * decimals. Plain digit amounts from files leave that chain early through centimosEnteros.
 * lngBAS_VAL stands apart, with its own parser for the regional separators. Conversions that can
 * throw run in Trap steps over a variable already set to zero, so a failed first conversion leaves
 * zero.
 */
#include "ZNG_FOR.h"

#include "ZNG_STR.h"
#include "platform/Regional.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ZNG_FOR {

using ZNG_STR::Trim;
using vb::Currency;

namespace {

QString titulo(const char16_t* rutina) {
    return QString::fromUtf16(kTitulo) + u':' + QString::fromUtf16(rutina);
}

// Only ASCII digits count, unlike QChar::isDigit, so the casts to char in this module lose
// nothing.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// IsNumeric and CDbl under the regional settings: blanks around, an optional
// sign, digits with group separators, the decimal separator and decimals, an
// optional exponent. Returns false when the text is no number.
bool regionalNumber(const QString& text, double& value) {
    const platform::Regional reg = platform::Regional::current();
    const QString t = text.trimmed();
    // The number is rebuilt here with "." as its point, whatever the regional separator, ready for
    // strtod.
    std::string s;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        s += char(t.at(i).unicode());
        ++i;
        while (i < t.size() && t.at(i) == u' ') ++i;
    }
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isDigit(c)) {
            s += char(c.unicode());
            digits = true;
        } else if (c == reg.decimalSeparator && !point) {
            s += '.';
            point = true;
        } else if (c == reg.groupSeparator && !point) {
            // Group separators are dropped without checking where they stand: with "." as group
            // separator, "1.2.34" reads as 1234. After the decimal separator one ends the scan,
            // and the text is then refused as having a leftover.
            continue;
        } else {
            break;
        }
    }
    // A lone sign or separator is no number, while "5," and ",5" are, with "," as decimal
    // separator.
    if (!digits) return false;
    if (i < t.size() && (t.at(i) == u'E' || t.at(i) == u'e')) {
        std::string e = "e";
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == u'+' || t.at(j) == u'-')) e += char(t.at(j++).unicode());
        bool expDigits = false;
        while (j < t.size() && isDigit(t.at(j))) {
            e += char(t.at(j++).unicode());
            expDigits = true;
        }
        // "1E" or "1E+" is refused whole, not read as 1.
        if (!expDigits) return false;
        s += e;
        i = j;
    }
    if (i != t.size()) return false;
    // A huge exponent such as "1E999" still returns true with an infinite value; the caller has to
    // check the range.
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

// A text of digits as a whole number; 13 for anything else.
qint64 wholeDigits(const QString& digits) {
    if (digits.isEmpty()) return 0;
    // toLongLong would also accept a sign and blanks, so digits are checked first; after that, its
    // only possible failure is overflow.
    for (QChar c : digits)
        if (!isDigit(c)) throw vb::Error(vb::errTypeMismatch);
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok) throw vb::Error(vb::errOverflow);
    return v;
}

// An amount of implied cents as the data files carry it, an optional sign
// then only digits (at most 16): its value, read at once. Any other text
// gives nothing and takes the general route.
std::optional<Currency> centimosEnteros(const QString& t) {
    qsizetype i = 0;
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        i = 1;
    }
    // Sixteen digits times 100 stay below 10^18, so neither v nor the scaled raw value can
    // overflow a qint64.
    if (t.size() - i < 1 || t.size() - i > 16) return std::nullopt;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    // Currency's raw unit is a ten-thousandth, so cents are multiplied by 100: "-12345" gives raw
    // -1234500, that is -123.45.
    return Currency::fromRaw((negativo ? -v : v) * 100);
}

}  // namespace

QString strEliminarCaracteresNoNumericos(const QString& texto) {
    QString out;
    for (QChar c : texto)
        if (isDigit(c)) out += c;
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// One character is always left, so "000" gives "0"; an empty text stays empty.
QString strEliminarCerosIzquierda(const QString& texto) {
    qsizetype i = 0;
    while (texto.size() - i > 1 && texto.at(i) == u'0') ++i;
    return texto.mid(i);
}

// Meant for decimal digits only, where "50" and "5" are worth the same; on a whole part it would
// change the value.
QString strEliminarCerosDerecha(const QString& texto) {
    qsizetype n = texto.size();
    while (n > 1 && texto.at(n - 1) == u'0') --n;
    return texto.left(n);
}

// Gives one canonical form: "-" if negative, the whole part without leading zeros, then "." and
// decimals only when they are not zero. "-1.234,50" splits at the comma into "01.234" and "500",
// which become "1234" and "5", giving "-1234.5".
QString strFormalizarValorBaseDatos(const QString& texto) {
    vb::Trap trap(titulo(u"strFormalizarValorBaseDatos"));
    QString t = Trim(texto);
    if (t.isEmpty()) return QStringLiteral("0");
    const QString signo = t.front() == u'-' ? QStringLiteral("-") : QString();
    if (t.front() == u'-' || t.front() == u'+') {
        // Blanking the sign and trimming again also removes blanks between sign and digits, as in
        // "- 5".
        t[0] = u' ';
        t = Trim(t);
        if (t.isEmpty()) return QStringLiteral("0");
    }
    // The last non-digit is the decimal separator, whatever character it is.
    qsizetype p = -1;
    // A single group separator is therefore read as decimal: "1.234" stays 1.234, not 1234.
    for (qsizetype i = t.size() - 1; i >= 0; --i)
        if (!isDigit(t.at(i))) {
            p = i;
            break;
        }
    QString entero, decimales;
    if (p >= 0) {
        // The added zeros keep both sides filled for ",5" or "5,"; the stripping below removes
        // them when they are not needed.
        entero = u'0' + t.left(p);
        decimales = t.mid(p + 1) + u'0';
    } else {
        entero = t;
        decimales = QStringLiteral("0");
    }
    entero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(entero));
    decimales = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimales));
    if (decimales != u"0") return signo + entero + u'.' + decimales;
    if (entero != u"0") return signo + entero;
    // Zero loses its sign, so "-0,00" gives "0".
    return QStringLiteral("0");
}

void voidTrocearNumero(const QString& texto, QString& signo, QString& entero, QString& decimales,
                       const QString& separador) {
    vb::Trap trap(titulo(u"voidTrocearNumero"));
    // The parts are preset so that a blank text still leaves a valid zero for curCrearCurrency.
    signo = QStringLiteral("+");
    entero = QStringLiteral("0");
    decimales = QStringLiteral("0");
    QString t = Trim(texto);
    if (t.isEmpty()) return;
    if (t.front() == u'+' || t.front() == u'-') {
        signo = t.front();
        t[0] = u' ';
        t = Trim(t);
    }
    // Only the first character of separador is used, at its last occurrence; with an empty
    // separador every digit goes to the whole part.
    const qsizetype p = separador.isEmpty() ? -1 : t.lastIndexOf(separador.at(0));
    if (p >= 0) {
        entero = u'0' + t.left(p);
        decimales = t.mid(p + 1) + u'0';
    } else {
        entero = t;
    }
    entero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(entero));
    decimales = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimales));
}

// Keeps the digits as typed: zeros are not stripped, and an absent part stays empty instead of
// becoming "0" or "+".
QString strTrocearNumero(const QString& texto, QString& signo, QString& entero, QString& decimales) {
    vb::Trap trap(titulo(u"voidTrocearNumero"));
    signo.clear();
    entero.clear();
    decimales.clear();
    const QString t = Trim(texto);
    if (t.isEmpty()) return QString();
    // A comma wins as decimal separator, and a dot serves only when it is the single one.
    // "1.234,50" gives "1234" and "50", while "1.234.567" has no decimals and gives "1234567".
    // After the first separator, all further digits are decimals.
    QChar sep;
    if (t.contains(u','))
        sep = u',';
    else if (t.count(u'.') == 1)
        sep = u'.';
    if (t.front() == u'+' || t.front() == u'-') signo = t.front();
    bool enDecimales = false;
    for (QChar c : t) {
        if (isDigit(c))
            (enDecimales ? decimales : entero) += c;
        else if (!sep.isNull() && c == sep)
            enDecimales = true;
    }
    return QString();
}

// A negative exponent gives 0, not a fraction, so a caller that divides by the result must keep
// the exponent at 0 or above.
double lngPotencia(qint32 base, qint16 exponente) {
    if (exponente < 0) return 0.0;
    double r = 1.0;
    for (int i = 0; i < exponente; ++i) r *= double(base);
    return r;
}

// Turns a run of decimal digits into a fraction rounded to intDecimales places. With 2 places, "5"
// is padded to "50" and gives 0.5; "456" keeps 45, sees the 6 and gives 0.46. "995" rounds up to
// 100 and gives 1.0, a carry the caller must add to the whole part.
double strRedondearDecimales(const QString& strDecimales, qint16 intDecimales) {
    vb::Trap trap(titulo(u"strRedondearDecimales"));
    const qsizetype n = strDecimales.size();
    const qint16 d = intDecimales;
    qint64 k = 0;
    trap.step([&] {
        if (n == d) {
            k = wholeDigits(strDecimales);
        } else if (n < d) {
            k = wholeDigits(strDecimales + QString(d - n, u'0'));
        } else {
            k = d < 1 ? 0 : wholeDigits(strDecimales.left(d));
            const QString resto = strDecimales.mid(std::max<qint16>(d, 0));
            // The rest is compared with 5 followed by zeros to its length
            // (halves go up): its first digit decides, however long it is.
            for (QChar c : resto)
                if (!isDigit(c)) throw vb::Error(vb::errTypeMismatch);
            if (resto.front() >= u'5') ++k;
        }
    });
    // The clamp to 0 keeps the divisor at 1 or more, since lngPotencia answers 0 below that.
    return double(k) / lngPotencia(10, std::max<qint16>(d, 0));
}

Currency curCrearCurrency(const QString& signo, const QString& entero, const QString& decimales,
                          const QString& strTipo) {
    vb::Trap trap(titulo(u"curCrearCurrency"));
    const qint16 kept = strTipo == u"E" ? 2 : 0;
    Currency valor;
    bool overflow = false;
    // The second lambda notes whether the failure was an overflow. After another failure valor is
    // still 0 and the decimals are added all the same.
    trap.step(
        [&] {
            if (!entero.isEmpty()) valor = Currency::parse(Trim(entero));
        },
        [&](const vb::Error& e) {
            overflow = e.number() == vb::errOverflow;
            return e.description();
        });
    // An amount whose whole part does not fit is no amount: it stays 0 as a
    // whole instead of shrinking to its decimals.
    if (overflow) return Currency();
    // Adding, rather than joining texts, lets a rounding carry reach the whole part: "1" and "999"
    // with two decimals give 2.00.
    trap.step([&] { valor += Currency::fromDouble(strRedondearDecimales(decimales, kept)); });
    // The sign comes last, so rounding works on the magnitude and halves move away from zero:
    // -2.345 becomes -2.35.
    if (signo == u"-") trap.step([&] { valor = -valor; });
    return valor;
}

Currency curBAS_VAL(const QString& strValor, const QString& strTipo) {
    vb::Trap trap(titulo(u"curBAS_VAL"));
    QString signo, entero, decimales;
    // Normalising first guarantees that "." is the only separator left to split at, whichever one
    // the text had.
    voidTrocearNumero(strFormalizarValorBaseDatos(strValor), signo, entero, decimales,
                      QStringLiteral("."));
    return curCrearCurrency(signo, entero, decimales, strTipo);
}

qint32 lngBAS_VAL(const QString& strValor) {
    vb::Trap trap(titulo(u"lngBAS_VAL"));
    const QString t = Trim(strValor);
    double v = 0;
    // A blank or non-numeric text answers 0 without raising an error; only a number out of range
    // goes through the trap.
    if (t.isEmpty() || !regionalNumber(t, v)) return 0;
    qint32 result = 0;
    trap.step([&] {
        const double r = std::nearbyint(v);  // half to even, as CLng
        // The range is checked before the cast because converting an infinite or too large double
        // to qint32 is undefined.
        if (!std::isfinite(r) || r < double(std::numeric_limits<qint32>::min()) ||
            r > double(std::numeric_limits<qint32>::max()))
            throw vb::Error(vb::errOverflow);
        result = qint32(r);
    });
    return result;
}

double lngPAN_VAL(const QString& strValor) {
    vb::Trap trap(titulo(u"lngPAN_VAL"));
    double result = 0;
    trap.step([&] { result = double(lngBAS_VAL(strValor)); });
    return result;
}

// Counts characters from the right and puts the separator before the last intDecimales of them:
// "12345" with 2 gives "123.45", and "12" gives ".12". Shorter texts are padded, so "5" gives
// "0.05" and an empty text "0.00". A sign would be counted as a digit, so callers take it off
// first.
QString insertarseparadordecimales(const QString& texto, const QString& separador,
                                   qint16 intDecimales) {
    const QString t = Trim(texto);
    if (intDecimales < 1) return t;
    QString result;
    qsizetype count = 0;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        result.prepend(t.at(i));
        if (++count == intDecimales) result.prepend(separador);
    }
    if (count < intDecimales) return u'0' + separador + QString(intDecimales - count, u'0') + t;
    return result;
}

Currency curFic_VAL(const QString& strValor, const QString& strTipo) {
    vb::Trap trap(titulo(u"curFic_VAL"));
    QString texto = Trim(strValor);
    if (strTipo == u"E") {
        if (const std::optional<Currency> c = centimosEnteros(texto)) return *c;
        // The sign stands apart from the implied decimals: "-5" is -0.05.
        QString signo;
        if (!texto.isEmpty() && (texto.front() == u'-' || texto.front() == u'+')) {
            signo = texto.front();
            texto = Trim(texto.mid(1));
        }
        texto = signo + insertarseparadordecimales(texto, QStringLiteral("."), 2);
    }
    // Without "E" no decimals are implied: the text keeps its own separator and is rounded to
    // whole units, so "12,5" gives 13.
    return curBAS_VAL(texto, strTipo);
}

}  // namespace ZNG_FOR
