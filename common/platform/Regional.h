#pragma once
// The machine's regional number and date settings, read from the system
// locale; tests set their own values for the length of a scope.
#include <QChar>

namespace platform {

struct Regional {
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    QChar decimalSeparator = u'.';
    QChar groupSeparator = u',';
    DateOrder dateOrder = DateOrder::DayMonthYear;

    // The settings in force: the ones set by set(), else the system's.
    static Regional current();
    static Regional fromSystem();
    static void set(const Regional& r);
    static void reset();
};

// Sets regional settings for the life of the object (tests).
class ScopedRegional {
public:
    explicit ScopedRegional(const Regional& r);
    ScopedRegional(QChar decimalSeparator, QChar groupSeparator);
    ~ScopedRegional();
    ScopedRegional(const ScopedRegional&) = delete;
    ScopedRegional& operator=(const ScopedRegional&) = delete;

private:
    bool hadOverride_;
    Regional previous_;
};

}  // namespace platform
