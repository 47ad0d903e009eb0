#pragma once
// A keyed collection that also remembers each item's key (a key list in item
// order) and, for an item with a key, its position when it was added (an index
// list under the same key). The three lists are created on first use.
#include "vb/Collection.h"

namespace validators {

class clsColeccion {
public:
    ~clsColeccion() { Clear(); }

    // A blank key adds the item without key. A key already present adds
    // nothing, silently.
    void Add(const vb::Variant& p_varItem, const QString& p_strClave = QString());
    // Iteration over the items in order.
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    // Removes by key or position: first the key-list entry at the position the
    // index list holds for it, then the index entry, then the item. A failing
    // step ends the call silently and the earlier steps stay done.
    void Remove(const vb::Variant& p_varClave);
    // The item under a key or at a position; an empty value when there is none.
    vb::Variant Item(const vb::Variant& p_varClave) const;
    // The key-list entry at a position; "" when there is none.
    QString strClave(qint32 p_lngIndice) const;
    // The position the keyed item had when it was added; 0 for a missing key.
    qint32 lngIndice(const QString& p_strClave) const;
    qint32 lngCount() const { return colItems_ ? colItems_->Count() : 0; }
    // Empties and releases the three lists.
    void Clear();

private:
    const vb::Collection& items() const;
    void crear();

    vb::CollectionRef colItems_;
    vb::CollectionRef colClaves_;
    vb::CollectionRef colIndices_;
};

}  // namespace validators
