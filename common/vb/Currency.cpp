/*
 * Does exact decimal arithmetic on amounts held as a 64-bit count of ten-thousandths, so 12.5 is
 * 125000. Operations compute in 128 bits, round where digits are lost, and pass through checked(),
 * which raises an overflow instead of wrapping. Parsing, products and quotients round ties to
 * even, while toFixed and roundedHalfUp round them away from zero. Doubles enter through decimal
 * text and the same parser as typed amounts.
 */
#include "vb/Currency.h"

#include "vb/Error.h"

#include <cmath>

namespace vb {

namespace {

using i128 = __int128;

// A sum or product of two 64-bit values fits in 128 bits, so it is enough to check the range after
// the operation.
qint64 checked(i128 v) {
    if (v > i128(INT64_MAX) || v < i128(INT64_MIN))
        throw Error(errOverflow);
    return qint64(v);
}

// n / d rounded half to even (d > 0).
i128 divHalfEven(i128 n, i128 d) {
    // Rounds the magnitude and restores the sign, so both signs behave alike: 25 / 10 gives 2, 35
    // / 10 gives 4 and -25 / 10 gives -2.
    bool neg = n < 0;
    if (neg) n = -n;
    i128 q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return neg ? -q : q;
}

// n / d rounded half away from zero (d > 0).
i128 divHalfUp(i128 n, i128 d) {
    // Here ties grow in magnitude: 25 / 10 gives 3 and -25 / 10 gives -3.
    bool neg = n < 0;
    if (neg) n = -n;
    i128 q = n / d, r = n % d;
    if (2 * r >= d)
        ++q;
    return neg ? -q : q;
}

qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

Currency Currency::fromLong(qint64 whole) { return fromRaw(checked(i128(whole) * Scale)); }

Currency Currency::fromDouble(double value) {
    // Tested first because NaN compares false with both limits below and would pass them.
    if (!std::isfinite(value))
        throw Error(errOverflow);
    double scaled = value * double(Scale);
    // The limit is 2^63, which is itself one too many for the raw value, while -2^63 still fits;
    // hence >= on one side and < on the other.
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        throw Error(errOverflow);
    // Through the shortest decimal text so that 0.1 stays 0.1 exactly.
    return parse(QString::number(value, 'f', 10));
}

bool Currency::tryParse(const QString& text, Currency& out, QChar sep) {
    const QString t = text.trimmed();  // only read: shared with the text, never copied
    if (t.isEmpty()) return false;
    int i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    i128 whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        whole = whole * 10 + (t[i].unicode() - u'0');
        // Stops a long run of digits before it can overflow even 128 bits; the exact range is
        // checked at the end.
        if (whole > i128(INT64_MAX)) return false;
        ++wholeDigits;
    }
    i128 frac = 0;
    int fracDigits = 0;
    // roundDigit is the fifth decimal, -1 if there is none; sticky tells whether a nonzero digit
    // follows it, which turns a tie into a clear round-up.
    int roundDigit = -1;
    bool sticky = false;
    if (i < t.size() && t[i] == sep) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            int d = t[i].unicode() - u'0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                sticky = true;
            }
        }
    }
    // Refuses leftover characters and texts without a digit, such as "-" or a lone separator. With
    // a point as separator, "5." and ".5" both pass.
    if (i != t.size() || (wholeDigits == 0 && fracDigits == 0 && roundDigit < 0)) return false;
    // Pads to four decimals, so the 5 of "1.5" becomes 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = whole * Scale + frac;
    // 1.00005 is a tie on the even 10000 and stays; 1.00015 goes from the odd 10001 to 10002;
    // 1.000051 is past the tie and becomes 10001.
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (raw & 1)))) ++raw;
    if (neg) raw = -raw;
    // Checked after the sign is applied, because the negative range reaches one unit further than
    // the positive one.
    if (raw > i128(INT64_MAX) || raw < i128(INT64_MIN)) return false;
    out = fromRaw(qint64(raw));
    return true;
}

Currency Currency::parse(const QString& text, QChar sep) {
    Currency c;
    if (!tryParse(text, c, sep)) {
        // Distinguish a well-formed but too large number from a malformed one.
        QString t = text.trimmed();
        bool digitsOnly = !t.isEmpty();
        for (int i = 0; i < t.size(); ++i) {
            QChar ch = t[i];
            if (!(ch.isDigit() || ch == sep || (i == 0 && (ch == u'-' || ch == u'+')))) digitsOnly = false;
        }
        throw Error(digitsOnly ? errOverflow : errTypeMismatch);
    }
    return c;
}

qint64 Currency::toLongRounded() const { return qint64(divHalfEven(raw_, Scale)); }

Currency Currency::roundedHalfUp(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    // The raw units in one step of the last kept decimal: 100 for two decimals. 1.245 is 12450, or
    // 124.5 steps, which gives 125 and so 1.25; roundedHalfEven gives 1.24.
    qint64 unit = pow10(4 - decimals);
    return fromRaw(checked(divHalfUp(raw_, unit) * unit));
}

Currency Currency::roundedHalfEven(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    qint64 unit = pow10(4 - decimals);
    return fromRaw(checked(divHalfEven(raw_, unit) * unit));
}

QString Currency::toString(QChar sep) const {
    // Widened before the sign is dropped, since the lowest 64-bit value has no positive
    // counterpart.
    i128 v = raw_;
    bool neg = v < 0;
    if (neg) v = -v;
    qint64 whole = qint64(v / Scale);
    int frac = int(v % Scale);
    QString s = QString::number(whole);
    if (frac) {
        // Padding keeps the leading zeros: for 1.05 the fraction 500 becomes "0500" and then "05".
        // It is not zero here, so the trimming stops at a digit.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0')) f.chop(1);
        s += sep + f;
    }
    if (neg) s.prepend(u'-');
    return s;
}

QString Currency::toFixed(int decimals, QChar sep) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    // Rounding comes before the text is cut, so a carry reaches the whole part: 1.999 with two
    // decimals becomes "2.00", and the cut removes only zeros.
    i128 v = roundedHalfUp(decimals).raw_;
    bool neg = v < 0;
    if (neg) v = -v;
    qint64 whole = qint64(v / Scale);
    int frac = int(v % Scale);
    QString s = QString::number(whole);
    if (decimals > 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0')).left(decimals);
        s += sep + f;
    }
    if (neg && v != 0) s.prepend(u'-');
    return s;
}

Currency Currency::operator-() const { return fromRaw(checked(-i128(raw_))); }
Currency Currency::operator+(Currency o) const { return fromRaw(checked(i128(raw_) + o.raw_)); }
Currency Currency::operator-(Currency o) const { return fromRaw(checked(i128(raw_) - o.raw_)); }
Currency Currency::operator*(Currency o) const {
    // The product carries the scale twice, so one is divided out: 1.5 * 0.5 is 15000 * 5000 /
    // 10000 = 7500, or 0.75.
    return fromRaw(checked(divHalfEven(i128(raw_) * o.raw_, Scale)));
}
Currency Currency::operator*(qint64 n) const { return fromRaw(checked(i128(raw_) * n)); }
Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) throw Error(11);
    // Dividing two raw values cancels the scale, so it is put back beforehand: 1 / 3 is 100000000
    // / 30000 = 3333, or 0.3333.
    i128 n = i128(raw_) * Scale;
    i128 d = o.raw_;
    if (d < 0) { n = -n; d = -d; }
    return fromRaw(checked(divHalfEven(n, d)));
}
Currency Currency::operator/(qint64 n) const {
    if (n == 0) throw Error(11);
    i128 a = raw_;
    i128 d = n;
    // divHalfEven needs a positive divisor, so the sign moves to the dividend. A plain integer
    // divisor has no scale to make up for.
    if (d < 0) { a = -a; d = -d; }
    return fromRaw(checked(divHalfEven(a, d)));
}

}  // namespace vb
