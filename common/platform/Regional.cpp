/*
 * Supplies number and date settings from one static override or, when it is empty, from the system
 * locale read afresh on each call. ScopedRegional saves the override and puts it back on
 * destruction, so nested scopes must end in reverse order.
 */
#include "platform/Regional.h"

#include <QLocale>
#include <optional>

namespace platform {

namespace {
std::optional<Regional>& override_() {
    static std::optional<Regional> r;
    return r;
}
}  // namespace

Regional Regional::fromSystem() {
    const QLocale loc = QLocale::system();
    Regional r;
    const QString dec = loc.decimalPoint();
    const QString grp = loc.groupSeparator();
    r.decimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.at(0);
    r.groupSeparator = grp.isEmpty() ? QChar(u',') : grp.at(0);
    const QString fmt = loc.dateFormat(QLocale::ShortFormat).toLower();
    // The format was lower-cased, so the month's "M" is found as "m": "M/d/yy" gives m=0, d=2,
    // y=4, hence MonthDayYear. A missing letter is -1.
    const qsizetype d = fmt.indexOf(u'd'), m = fmt.indexOf(u'm'), y = fmt.indexOf(u'y');
    if (y >= 0 && y < d && y < m)
        r.dateOrder = DateOrder::YearMonthDay;
    else if (m >= 0 && d >= 0 && m < d)
        r.dateOrder = DateOrder::MonthDayYear;
    else
        r.dateOrder = DateOrder::DayMonthYear;
    return r;
}

Regional Regional::current() {
    if (override_()) return *override_();
    return fromSystem();
}

void Regional::set(const Regional& r) { override_() = r; }
void Regional::reset() { override_().reset(); }

// hadOverride_ tells a missing override from a real one; previous_ is then only a default that the
// destructor ignores.
ScopedRegional::ScopedRegional(const Regional& r)
    : hadOverride_(override_().has_value()), previous_(override_().value_or(Regional{})) {
    Regional::set(r);
}

ScopedRegional::ScopedRegional(QChar decimalSeparator, QChar groupSeparator)
    : ScopedRegional(Regional{decimalSeparator, groupSeparator, Regional::DateOrder::DayMonthYear}) {}

ScopedRegional::~ScopedRegional() {
    if (hadOverride_)
        Regional::set(previous_);
    else
        Regional::reset();
}

}  // namespace platform
