#pragma once
// Shows the normal arrow while it lives (only when a GUI application runs),
// over a wait cursor shown around it: for a window or box in which the user
// is to choose while the work waits. The cursor before comes back after it.
#include <QCursor>
#include <QGuiApplication>

namespace general::support {

class DefaultCursor {
public:
    DefaultCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~DefaultCursor() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }
    DefaultCursor(const DefaultCursor&) = delete;
    DefaultCursor& operator=(const DefaultCursor&) = delete;

private:
    bool active_;
};

}  // namespace general::support
