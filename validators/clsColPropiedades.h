#pragma once
// Typed reads from a caller's keyed collection of property values. A missing
// key or a missing collection is a failure passed to the caller (vb::Error), as
// is a value that cannot be converted; whole numbers round halves to even.
#include "vb/Collection.h"

namespace validators {

class clsColPropiedades {
public:
    void colPropiedades(vb::CollectionRef col) { col_ = std::move(col); }

    vb::Variant Propiedad(const vb::Variant& p_varClave) const;
    // The value converted when booTieneValor, else "", 0.
    QString strPropiedad(const vb::Variant& p_varClave) const;
    qint32 lngPropiedad(const vb::Variant& p_varClave) const;
    qint16 intPropiedad(const vb::Variant& p_varClave) const;
    vb::Currency curPropiedad(const vb::Variant& p_varClave) const;
    double dblPropiedad(const vb::Variant& p_varClave) const;
    // Whether the collection yields a value for the key; copied into
    // p_varValor when given.
    bool booExiste(const vb::Variant& p_varClave, vb::Variant* p_varValor = nullptr) const;
    // booExiste, and the value is neither unset nor null.
    bool booTieneValor(const vb::Variant& p_varClave, vb::Variant* p_varValor = nullptr) const;

private:
    vb::CollectionRef col_;
};

}  // namespace validators
