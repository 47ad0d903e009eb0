#include "vb/Variant.h"

#include "vb/Collection.h"
#include "vb/Error.h"

#include <cmath>
#include <typeinfo>

namespace vb {

Object::~Object() = default;

// Defined here because turning a CollectionRef into an ObjectRef needs the complete Collection
// class.
Variant::Variant(CollectionRef c) : v_(ObjectRef(std::move(c))) {}

// Positions and legacy codes part ways at the end: a Boolean sits at index 9 but has code 11, and
// an object sits at index 10 but has code 9.
int Variant::vt() const {
    switch (v_.index()) {
    case 0: return vbEmpty;
    case 1: return vbNull;
    case 2: return vbInteger;
    case 3: return vbLong;
    case 4: return vbSingle;
    case 5: return vbDouble;
    case 6: return vbCurrency;
    case 7: return vbDate;
    case 8: return vbString;
    case 9: return vbBoolean;
    default: return vbObject;
    }
}

bool Variant::isNumeric() const {
    int t = vt();
    return t == vbInteger || t == vbLong || t == vbSingle || t == vbDouble || t == vbCurrency;
}

namespace {
// Returns a reference into the Variant itself and converts nothing: a Long holding 5 read with
// asInteger gives error 13.
template <class T, class V>
const T& exact(const V& v) {
    if (auto p = std::get_if<T>(&v)) return *p;
    throw Error(errTypeMismatch);
}

// Exact number reading with "." as decimal point; 13 when it is no number.
Currency textToCurrency(const QString& s) {
    // The decimal reading comes first because it is exact. The detour through double serves forms
    // it does not accept, such as "1e3", which gives 1000.
    Currency c;
    if (Currency::tryParse(s, c, u'.')) return c;
    bool ok = false;
    double d = s.trimmed().toDouble(&ok);
    if (!ok) throw Error(errTypeMismatch);
    return Currency::fromDouble(d);
}
}  // namespace

qint16 Variant::asInteger() const { return exact<qint16>(v_); }
qint32 Variant::asLong() const { return exact<qint32>(v_); }
double Variant::asDouble() const { return exact<double>(v_); }
Currency Variant::asCurrency() const { return exact<Currency>(v_); }
const QDateTime& Variant::asDate() const { return exact<QDateTime>(v_); }
const QString& Variant::asString() const { return exact<QString>(v_); }
bool Variant::asBoolean() const { return exact<bool>(v_); }
ObjectRef Variant::asObject() const { return exact<ObjectRef>(v_); }

CollectionRef Variant::asCollection() const {
    // No class derives from Collection: comparing the dynamic type is enough
    // and spares the general cast.
    if (auto p = std::get_if<ObjectRef>(&v_); p && *p && typeid(**p) == typeid(Collection))
        return std::static_pointer_cast<Collection>(*p);
    // An object of another class, a null reference and a value that is no object all end here
    // without an error, unlike asObject.
    return nullptr;
}

QString Variant::toStr() const {
    switch (v_.index()) {
    // Empty converts to an empty text, while Null is an error.
    case 0: return QString();
    case 1: throw Error(94, QStringLiteral("Uso no válido de Null"));
    case 2: return QString::number(std::get<qint16>(v_));
    case 3: return QString::number(std::get<qint32>(v_));
    // Seven digits for a single and fifteen for a double hide the binary tail, so 0.1 is written
    // "0.1" in both.
    case 4: return QString::number(double(std::get<float>(v_)), 'g', 7);
    case 5: return QString::number(std::get<double>(v_), 'g', 15);
    case 6: return std::get<Currency>(v_).toString();
    case 7: {
        const QDateTime& d = std::get<QDateTime>(v_);
        // A time of exactly midnight counts as no time, so the text holds the date alone.
        if (d.time() == QTime(0, 0)) return d.toString(QStringLiteral("dd-MM-yyyy"));
        return d.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    case 8: return std::get<QString>(v_);
    case 9: return std::get<bool>(v_) ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default: throw Error(errTypeMismatch);
    }
}

Currency Variant::toCurrency() const {
    switch (v_.index()) {
    case 0: return Currency();
    case 2: return Currency::fromLong(std::get<qint16>(v_));
    case 3: return Currency::fromLong(std::get<qint32>(v_));
    case 4: return Currency::fromDouble(std::get<float>(v_));
    case 5: return Currency::fromDouble(std::get<double>(v_));
    case 6: return std::get<Currency>(v_);
    case 8: return textToCurrency(std::get<QString>(v_));
    // True counts as -1 in every numeric conversion here.
    case 9: return Currency::fromLong(std::get<bool>(v_) ? -1 : 0);
    default: throw Error(errTypeMismatch);
    }
}

qint32 Variant::toLong() const {
    switch (v_.index()) {
    case 0: return 0;
    case 2: return std::get<qint16>(v_);
    case 3: return std::get<qint32>(v_);
    case 9: return std::get<bool>(v_) ? -1 : 0;
    default: {
        double d;
        if (v_.index() == 4 || v_.index() == 5) {
            d = v_.index() == 4 ? double(std::get<float>(v_)) : std::get<double>(v_);
            // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, while
            // 2147483647.5 becomes 2147483648 and gives error 6. Ties go to the even number, so
            // 2.5 gives 2 and 3.5 gives 4.
            double r = std::nearbyint(d);  // half to even in the default rounding mode
            if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) throw Error(errOverflow);
            return qint32(r);
        }
        // Currency and text arrive here; Null, dates and objects also do, and toCurrency rejects
        // them with 13.
        qint64 l = toCurrency().toLongRounded();
        if (l > INT32_MAX || l < INT32_MIN) throw Error(errOverflow);
        return qint32(l);
    }
    }
}

double Variant::toDouble() const {
    switch (v_.index()) {
    case 0: return 0;
    case 2: return std::get<qint16>(v_);
    case 3: return std::get<qint32>(v_);
    case 4: return std::get<float>(v_);
    case 5: return std::get<double>(v_);
    case 6: return std::get<Currency>(v_).toDouble();
    case 8: {
        bool ok = false;
        double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        if (!ok) throw Error(errTypeMismatch);
        return d;
    }
    case 9: return std::get<bool>(v_) ? -1 : 0;
    default: throw Error(errTypeMismatch);
    }
}

bool Variant::toBool() const {
    switch (v_.index()) {
    case 0: return false;
    case 9: return std::get<bool>(v_);
    // The four words are tried before the number. A number is judged after rounding to four
    // decimals, so "0.00001" is False.
    case 8: {
        QString s = std::get<QString>(v_).trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s.compare(u"verdadero", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s.compare(u"falso", Qt::CaseInsensitive) == 0)
            return false;
        return !textToCurrency(s).isZero();
    }
    default:
        if (isNumeric()) return !toCurrency().isZero();
        throw Error(errTypeMismatch);
    }
}

// Types must match as well as values: an Integer 1 differs from a Long 1. Objects are equal when
// both references point to the same instance.
bool Variant::operator==(const Variant& o) const { return v_ == o.v_; }

}  // namespace vb
