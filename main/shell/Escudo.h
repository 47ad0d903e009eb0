#pragma once
// The emblem the model description screen shows at its top: a shield of
// this program's own drawing (a tree on gold over waves on red), kept as
// SVG text so that it scales to any screen and needs no file beside the
// program.
#include <QByteArray>
#include <QPixmap>
#include <QSize>

namespace shell {

// The emblem's SVG text.
QByteArray svgEscudo();
// The emblem drawn at `tamano` logical pixels for a screen of the given
// pixel ratio, on a transparent background.
QPixmap pixmapEscudo(const QSize& tamano, qreal proporcion = 1.0);

}  // namespace shell
