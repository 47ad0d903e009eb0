#include "ZNG_COL.h"

#include "ZNG_STR.h"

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

}  // namespace ZNG_COL
