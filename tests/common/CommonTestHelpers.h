#pragma once
// Helpers for the common routines' tests: a recording message sink that is
// installed for the scope, and texts of collections.
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Collection.h"

#include <QApplication>
#include <QStringList>

namespace commontest {

// Records every box shown while it lives.
struct Boxes {
    ui::RecordingSink sink;
    ui::ScopedSink scope{sink};

    int count() const { return sink.count(); }
    QString title(int i = 0) const { return sink.boxes().at(size_t(i)).shownTitle(); }
    QString text(int i = 0) const { return sink.boxes().at(size_t(i)).text; }
    ui::Icon icon(int i = 0) const { return sink.boxes().at(size_t(i)).icon; }
};

// The items of a collection of texts, in order.
inline QStringList texts(const vb::Collection& c) {
    QStringList out;
    for (const auto& e : c.entries()) out.append(e.value.toStr());
    return out;
}

inline QStringList keys(const vb::Collection& c) {
    QStringList out;
    for (int i = 1; i <= c.Count(); ++i) out.append(c.KeyAt(i));
    return out;
}

// One application object for the widget tests, on the offscreen platform.
inline QApplication& app() {
    static int argc = 1;
    static char name[] = "common_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down among the other statics at exit crashes.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace commontest

// Lets GoogleTest print QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
