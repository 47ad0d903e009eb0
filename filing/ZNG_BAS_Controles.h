#pragma once
// The enabled state of every control of a window, recorded so that a long
// operation can switch them all off and give each back what it had.
// A control is a named descendant widget; one of a control array carries its
// index in the dynamic property kPropiedadIndice (an int), others have none.
#include <QList>
#include <QString>

class QWidget;

namespace filing::ZNG_BAS {

inline constexpr const char* kPropiedadIndice = "indice";

struct EstadoControl {
    QString NAME;
    qint32 INDEX = -1;
    bool ENABLED = true;
};
using EstadosControles = QList<EstadoControl>;

enum ModoEstado { Habilitar = 1, Deshabilitar = 2, Restaurar = 3 };

// Empties col, records every control of frm in the window's order and, with
// booDeshabilitar, disables them all.
void GuardarYDeshabilitarControles(QWidget& frm, EstadosControles& col, bool booDeshabilitar);
// Gives every listed control its recorded state.
void RestaurarEstadoControles(QWidget& frm, const EstadosControles& col);
// 1 enables, 2 disables, 3 restores every listed control; any other mode
// changes nothing. An entry whose control is gone is skipped.
void AplicarEstadoControles(QWidget& frm, const EstadosControles& col, int modo);

}  // namespace filing::ZNG_BAS
