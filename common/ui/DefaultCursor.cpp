/*
 * Qt's stack of override cursors is moved into a list by the constructor and pushed back, bottom
 * first, by the destructor.
 */
#include "ui/DefaultCursor.h"

#include <QGuiApplication>

namespace ui {

DefaultCursor::DefaultCursor() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (const QCursor* c = QGuiApplication::overrideCursor()) {
        cursores_.prepend(*c);
        QGuiApplication::restoreOverrideCursor();
    }
}

DefaultCursor::~DefaultCursor() {
    for (const QCursor& c : cursores_) QGuiApplication::setOverrideCursor(c);
}

}  // namespace ui
