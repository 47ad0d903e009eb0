#pragma once
// Routines for keyed collections.
#include "vb/Collection.h"

#include <QString>

namespace ZNG_COL {

// Removes every item; nothing for an unset collection.
void VaciarColeccion(vb::Collection& col);
void VaciarColeccion(const vb::CollectionRef& col);
// True when `clave`, trimmed and upper-cased, is a key of `col`. The
// collection comes back as it was.
bool booExisteClave(const QString& clave, vb::Collection& col);
bool booExisteClave(const QString& clave, const vb::CollectionRef& col);
// Replaces the item under `clave` by `valor`, keeping its position and key.
// An absent key leaves the collection as it was, after an information box
// titled "SustituirElementoConClave".
void SustituirElementoConClave(vb::Collection& col, const QString& clave, const vb::Variant& valor);

}  // namespace ZNG_COL
