#pragma once
// A value tagged with its type, as the legacy Variant: empty, null, 16/32-bit
// integer, single, double, currency, date, text, Boolean, object/collection.
// There is no implicit coercion: the conversion helpers below fail (run-time
// error 13 or 6) where the legacy run time failed.
#include "vb/Currency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <variant>

namespace vb {

// Legacy type codes (VarType), quoted by some messages.
enum VarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbBoolean = 11,
};

// Base of every class object that travels inside a Variant or a Collection.
class Object {
public:
    virtual ~Object();
};
using ObjectRef = std::shared_ptr<Object>;

class Collection;
using CollectionRef = std::shared_ptr<Collection>;

struct Null {
    bool operator==(const Null&) const = default;
};

class Variant {
public:
    Variant() = default;
    Variant(Null) : v_(Null{}) {}
    Variant(qint16 i) : v_(i) {}
    Variant(qint32 l) : v_(l) {}
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(const QDateTime& d) : v_(d) {}
    Variant(const QString& s) : v_(s) {}
    Variant(QString&& s) : v_(std::move(s)) {}
    Variant(const char16_t* s) : v_(QString::fromUtf16(s)) {}
    Variant(const char*) = delete;  // say QStringLiteral / u"" explicitly
    Variant(bool b) : v_(b) {}
    Variant(ObjectRef o) : v_(std::move(o)) {}
    Variant(CollectionRef c);

    static Variant null() { return Variant(Null{}); }

    int vt() const;  // legacy type code
    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isString() const { return std::holds_alternative<QString>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool isNumeric() const;  // integer, long, single, double or currency

    // Exact accessors: throw 13 unless the Variant holds that type.
    qint16 asInteger() const;
    qint32 asLong() const;
    double asDouble() const;
    Currency asCurrency() const;
    const QDateTime& asDate() const;
    const QString& asString() const;
    bool asBoolean() const;
    ObjectRef asObject() const;
    // The object held, without taking a reference; null when the Variant
    // holds none. Valid while the Variant holds it.
    Object* objectPtr() const noexcept {
        auto p = std::get_if<ObjectRef>(&v_);
        return p ? p->get() : nullptr;
    }
    // The text held, for reading or rewriting in place; null when the
    // Variant holds no text.
    const QString* stringPtr() const noexcept { return std::get_if<QString>(&v_); }
    QString* stringPtr() noexcept { return std::get_if<QString>(&v_); }
    // The collection held, or null when the Variant holds none.
    CollectionRef asCollection() const;
    template <class T>
    std::shared_ptr<T> asObjectOf() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Legacy conversions: CStr, CLng (half to even, 6 on overflow), CCur, CDbl,
    // CBool. Texts are read with "." as decimal point (the regional reading is
    // the caller's business); a text that is not a number gives 13.
    QString toStr() const;
    qint32 toLong() const;
    Currency toCurrency() const;
    double toDouble() const;
    bool toBool() const;

    bool operator==(const Variant& o) const;

private:
    std::variant<std::monostate, Null, qint16, qint32, float, double, Currency, QDateTime, QString,
                 bool, ObjectRef>
        v_;
};

}  // namespace vb
