#include "ui/AnchoTitulo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace ui {

namespace {
// The window manager's icon, buttons and borders beside the caption.
constexpr int kMargenTitulo = 140;
}  // namespace

int intAnchoTitulo(const QWidget& p_Ventana) {
    QString titulo = p_Ventana.windowTitle();
    titulo.remove(QStringLiteral("[*]"));
    if (titulo.trimmed().isEmpty()) return 0;
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(titulo) + kMargenTitulo;
}

}  // namespace ui
