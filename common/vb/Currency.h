#pragma once
// Exact money: a signed 64-bit count of ten-thousandths (four fixed decimals),
// every operation checked for overflow (run-time error 6).
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    // A whole amount (12 -> 12,0000).
    static Currency fromLong(qint64 whole);
    // The raw count of ten-thousandths.
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.raw_ = raw; return c; }
    // Rounded half to even to four decimals, as the legacy CCur did.
    static Currency fromDouble(double value);
    // Exact reading of "[-+]digits[.digits]" with the given decimal separator;
    // more than four decimals are rounded half to even. Throws 13 on a malformed
    // text and 6 when the value does not fit.
    static Currency parse(const QString& text, QChar decimalSeparator = u'.');
    static bool tryParse(const QString& text, Currency& out, QChar decimalSeparator = u'.');

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Whole part, truncated towards zero.
    qint64 wholePart() const { return raw_ / Scale; }
    // Rounded to a whole number half to even (CLng).
    qint64 toLongRounded() const;
    // Rounded half away from zero to the given number of decimals (0..4).
    Currency roundedHalfUp(int decimals) const;
    // Rounded half to even to the given number of decimals (0..4).
    Currency roundedHalfEven(int decimals) const;

    // "1234.5" / "-0.25" / "0": no grouping, no trailing zeros.
    QString toString(QChar decimalSeparator = u'.') const;
    // Fixed number of decimals (0..4), truncating nothing: the value is rounded
    // half away from zero first. No grouping.
    QString toFixed(int decimals, QChar decimalSeparator = u'.') const;

    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    // Product rounded half to even to four decimals.
    Currency operator*(Currency o) const;
    Currency operator*(qint64 n) const;
    // Quotient rounded half to even to four decimals; 11 on division by zero.
    Currency operator/(Currency o) const;
    Currency operator/(qint64 n) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    static constexpr Currency max() { return fromRaw(INT64_MAX); }
    static constexpr Currency min() { return fromRaw(INT64_MIN); }

private:
    qint64 raw_ = 0;
};

}  // namespace vb
