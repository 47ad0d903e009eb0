#include "GuardiaVentanas.h"

#include "ui/AnchoTitulo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace shell {

namespace {

bool booVentanaPropia(const QWidget* w) {
    if (!w || !w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}
}  // namespace

GuardiaVentanas::GuardiaVentanas(QWidget* p_Principal) : QObject(p_Principal), principal_(p_Principal) {
    qApp->installEventFilter(this);
}

bool GuardiaVentanas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) return booTeclaDeAcceso(o, static_cast<QKeyEvent*>(e));
    if (e->type() != QEvent::Show && e->type() != QEvent::WindowTitleChange) return false;
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w == principal_ || !booVentanaPropia(w)) return false;
    if (e->type() == QEvent::Show) Colocar(w);
    if (e->type() == QEvent::Show || w->isVisible()) AnchoTitulo(w);
    return false;
}

bool GuardiaVentanas::booTeclaDeAcceso(QObject* o, const QKeyEvent* k) {
    // Alt or Meta with a character is an access key that nothing took.
    const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m != Qt::AltModifier && !(m & Qt::MetaModifier)) return false;
    if (k->text().isEmpty() || !k->text().at(0).isPrint()) return false;
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QTextEdit*>(o) ||
           qobject_cast<QPlainTextEdit*>(o);
}

void GuardiaVentanas::Colocar(QWidget* w) {
    if (!principal_) return;
    QWindow* ventana = w->windowHandle();
    if (!ventana) return;
    // The window manager keeps a window above the one it is transient for
    // only when it is a dialog: a plain window, even with a transient
    // parent, goes behind the main window at the first click on it. The
    // native window is not mapped yet at the show event, so the type holds.
    if (ventana->type() == Qt::Window) ventana->setFlags((ventana->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // A window that a command waits for, with the main window disabled and
    // no modal window above it, blocks the main window as a modal dialog
    // does: a click on the main window, or its close box, reaches nothing.
    if (!principal_->isEnabled() && w->windowModality() == Qt::NonModal && !QApplication::activeModalWidget())
        w->setWindowModality(Qt::WindowModal);
    if (w->parentWidget() || ventana->transientParent()) return;
    QWidget* origen = QApplication::activeModalWidget();
    if (!origen || origen == w || !origen->isVisible()) origen = QApplication::activeWindow();
    if (!origen || origen == w || !origen->isVisible()) origen = principal_;
    if (!origen->windowHandle()) return;
    ventana->setTransientParent(origen->window()->windowHandle());
}

void GuardiaVentanas::AnchoTitulo(QWidget* w) {
    int ancho = ui::intAnchoTitulo(*w);
    if (ancho <= w->width()) return;
    if (const QScreen* pantalla = w->screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
    if (ancho <= w->width()) return;
    if (w->minimumWidth() == w->maximumWidth()) {
        w->setFixedWidth(ancho);
    } else {
        w->setMinimumWidth(std::max(w->minimumWidth(), std::min(ancho, w->maximumWidth())));
        w->resize(std::min(ancho, w->maximumWidth()), w->height());
    }
}

}  // namespace shell
