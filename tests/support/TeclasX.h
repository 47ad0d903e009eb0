#pragma once
// Keys as the X keyboard sends them, where they differ from QTest's: the
// Delete key carries the text DEL (0x7f), which QTest leaves out, so that a
// key filter that takes it for a typed character passes the tests and fails
// the user.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

inline void pulsarTeclaX(QWidget* p_Destino, int p_intTecla, const QString& p_strTexto,
                         Qt::KeyboardModifiers p_Modificadores = Qt::NoModifier) {
    QKeyEvent pulsada(QEvent::KeyPress, p_intTecla, p_Modificadores, p_strTexto);
    QApplication::sendEvent(p_Destino, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, p_intTecla, p_Modificadores, p_strTexto);
    QApplication::sendEvent(p_Destino, &soltada);
}

// Delete, as X sends it.
inline void suprimir(QWidget* p_Destino) { pulsarTeclaX(p_Destino, Qt::Key_Delete, QStringLiteral("\x7f")); }

}  // namespace testsupport
