#pragma once
// The province list as the province and postal-code look-ups walk it (items
// "K_1" to "K_<n-1>", then "K_98"), read once: each item's code, names and
// accent-free upper-cased names. It is read again as soon as the list or any
// of its items may have changed: the list is known by its entries (key and
// item object, the items held so that none can be taken for another) and by
// the Version() of the list and of every item.
#include "vb/Collection.h"

#include <QString>
#include <vector>

namespace rules {

class IndiceProvincias {
public:
    struct Item {
        QString desCas, desEus;            // as the list writes them
        QString claveCas, claveEus;        // without accents, upper case
        qint64 codigo = 0;                 // the number of CODIGO
    };

    // The items in walk order; null when the walk cannot read the whole list
    // (a missing key, an item that is no collection or lacks a field): the
    // caller then walks the list itself and meets the failure where it lies.
    const std::vector<Item>* items(const vb::Collection& p_Lista);

private:
    bool vigente(const vb::Collection& p_Lista) const;
    void leer(const vb::Collection& p_Lista);

    const vb::Collection* lista_ = nullptr;
    quint64 version_ = 0;
    struct Entrada {
        QString clave;
        vb::ObjectRef objeto;      // the entry's object, held (null when none)
        vb::CollectionRef coleccion;  // the same when it is a collection
        quint64 version = 0;       // of that collection
    };
    std::vector<Entrada> entradas_;
    std::vector<Item> items_;
    bool completo_ = false;
};

}  // namespace rules
