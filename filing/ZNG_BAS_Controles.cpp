#include "ZNG_BAS_Controles.h"

#include <QVariant>
#include <QWidget>

namespace filing::ZNG_BAS {

namespace {
qint32 indiceDe(const QWidget& w) {
    bool ok = false;
    const int i = w.property(kPropiedadIndice).toInt(&ok);
    return ok ? i : -1;
}

QWidget* buscar(QWidget& frm, const EstadoControl& e) {
    for (QWidget* w : frm.findChildren<QWidget*>(e.NAME))
        if (e.INDEX < 0 || indiceDe(*w) == e.INDEX) return w;
    return nullptr;
}
}  // namespace

void GuardarYDeshabilitarControles(QWidget& frm, EstadosControles& col, bool booDeshabilitar) {
    col.clear();
    for (QWidget* w : frm.findChildren<QWidget*>()) {
        // Unnamed widgets are parts of other controls, not controls of the window.
        if (w->objectName().isEmpty()) continue;
        // The control's own setting, not what its container imposes: a
        // disabled parent marks its children WA_Disabled too, but only the
        // widget that was itself switched off carries WA_ForceDisabled.
        col.append({w->objectName(), indiceDe(*w), !w->testAttribute(Qt::WA_ForceDisabled)});
    }
    if (booDeshabilitar) AplicarEstadoControles(frm, col, Deshabilitar);
}

void RestaurarEstadoControles(QWidget& frm, const EstadosControles& col) { AplicarEstadoControles(frm, col, Restaurar); }

void AplicarEstadoControles(QWidget& frm, const EstadosControles& col, int modo) {
    if (modo < Habilitar || modo > Restaurar) return;
    for (const EstadoControl& e : col) {
        QWidget* w = buscar(frm, e);
        if (!w) continue;
        w->setEnabled(modo == Habilitar ? true : modo == Deshabilitar ? false : e.ENABLED);
    }
}

}  // namespace filing::ZNG_BAS
