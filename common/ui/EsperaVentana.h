#pragma once
// The one wait on a window that the caller shows without blocking: the
// window's events and every other window's keep running, and the wait ends
// however the window goes away.
#include <QWidget>
#include <functional>

namespace ui {

// Runs pending window events until the window is no longer shown (closed,
// hidden by its own code, as a dialog hides on Escape, or destroyed), or
// until p_Activo, when given, answers false. A window the user minimises is
// still shown. With no window the wait follows p_Activo alone. Returns at
// once when there is nothing to wait for.
void EsperarVentana(QWidget* p_Ventana, const std::function<bool()>& p_Activo = {});

}  // namespace ui
