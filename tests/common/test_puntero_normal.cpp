// The normal pointer over a box asked under the work's wait: none of the
// work's pointers shows inside, and all of them come back after, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <vector>

#include "CommonTestHelpers.h"
#include "ui/DefaultCursor.h"

namespace {

std::vector<Qt::CursorShape> pila() {
    std::vector<Qt::CursorShape> formas;
    while (const QCursor* c = QGuiApplication::overrideCursor()) {
        formas.insert(formas.begin(), c->shape());
        QGuiApplication::restoreOverrideCursor();
    }
    for (const Qt::CursorShape f : formas) QGuiApplication::setOverrideCursor(QCursor(f));
    return formas;
}

TEST(PunteroNormal, QuitaLaEsperaMientrasViveYLaDevuelve) {
    commontest::app();
    ASSERT_FALSE(QGuiApplication::overrideCursor());
    {
        // Nothing to take off: nothing comes back.
        const ui::DefaultCursor normal;
        EXPECT_FALSE(QGuiApplication::overrideCursor());
    }
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    {
        const ui::DefaultCursor normal;
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        {
            // A wait inside the box's own work ends inside it.
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            const ui::DefaultCursor otra;
            EXPECT_FALSE(QGuiApplication::overrideCursor());
        }
        EXPECT_EQ(pila(), (std::vector<Qt::CursorShape>{Qt::WaitCursor}));
        QGuiApplication::restoreOverrideCursor();
    }
    EXPECT_EQ(pila(), (std::vector<Qt::CursorShape>{Qt::BusyCursor, Qt::WaitCursor}));
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::restoreOverrideCursor();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

}  // namespace
