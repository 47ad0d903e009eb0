#pragma once
// Keeps the program's windows in view while the main window lives: every
// window shown without a parent window of its own is made transient for
// the window it was opened from (the active modal window, else the active
// window, else the main window), and every window is shown as a dialog, so
// that the window manager keeps it above the main window the user may click
// while it is disabled; a window that a command waits for with the main
// window disabled is modal to the main window; and every
// window is made at least as wide as its caption needs, so that the window
// manager does not cut the caption. An access key that no control took
// types nothing into the field that has the focus.
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace shell {

class GuardiaVentanas : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application; ends with p_Principal.
    explicit GuardiaVentanas(QWidget* p_Principal);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static bool booTeclaDeAcceso(QObject* o, const QKeyEvent* k);
    void Colocar(QWidget* p_Ventana);
    void AnchoTitulo(QWidget* p_Ventana);

    QPointer<QWidget> principal_;
};

}  // namespace shell
