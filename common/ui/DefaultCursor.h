#pragma once
// Shows the normal pointer while it lives (only when a GUI application
// runs): for a window or box in which the user is to choose while the work
// waits under a wait cursor. Every pointer the work had set is taken off, so
// the window's own pointers show (the arrow, a text field's bar), and comes
// back, in its order, after it.
#include <QCursor>
#include <QList>

namespace ui {

class DefaultCursor {
public:
    DefaultCursor();
    ~DefaultCursor();
    DefaultCursor(const DefaultCursor&) = delete;
    DefaultCursor& operator=(const DefaultCursor&) = delete;

private:
    QList<QCursor> cursores_;
};

}  // namespace ui
