#include "ZNG_COL.h"

#include "ZNG_STR.h"
#include "vb/Trap.h"

namespace ZNG_COL {

void VaciarColeccion(vb::Collection& col) { col.Clear(); }

void VaciarColeccion(const vb::CollectionRef& col) {
    if (col) col->Clear();
}

bool booExisteClave(const QString& clave, vb::Collection& col) {
    // Asking is the same as adding and taking back an item under the key: an
    // addition that would fail means the key is there.
    return col.Contains(ZNG_STR::Trim(clave).toUpper());
}

bool booExisteClave(const QString& clave, const vb::CollectionRef& col) {
    // An unset collection refuses the probe's addition, which counts as present.
    if (!col) return true;
    return booExisteClave(clave, *col);
}

void SustituirElementoConClave(vb::Collection& col, const QString& clave, const vb::Variant& valor) {
    // A placeholder holds the place while the old item goes and the new one
    // comes in before it; each step is reported on its own and the next one
    // still runs, so an absent key changes nothing.
    vb::Trap t(QStringLiteral("SustituirElementoConClave"));
    const QString temporal = QStringLiteral("*#@_") + clave + QStringLiteral("_#*");
    bool puesto = false;
    QString guardada = clave;
    t.step([&] {
        const int pos = col.IndexOf(clave);
        if (pos == 0) throw vb::Error(vb::errInvalidCall);
        guardada = col.KeyAt(pos);
        col.AddBefore(QString(), temporal, pos);
        puesto = true;
    });
    if (puesto) {
        t.step([&] { col.Remove(guardada); });
        t.step([&] { col.AddBefore(valor, guardada, col.IndexOf(temporal)); });
        t.step([&] { col.Remove(temporal); });
    }
}

}  // namespace ZNG_COL
