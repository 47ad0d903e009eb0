#pragma once
// How wide a window must be for the window manager to show its caption
// whole: the caption in bold type of the application's font, with the room
// of the window manager's icon, buttons and borders beside it.
class QWidget;

namespace ui {

// The width the window's caption needs; 0 for an empty caption.
int intAnchoTitulo(const QWidget& p_Ventana);

}  // namespace ui
