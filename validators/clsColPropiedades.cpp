/*
 * Reads typed values out of a collection that the caller hands over. Each typed read goes through
 * booTieneValor and booExiste down to Propiedad, which does the lookup. booExiste swallows lookup
 * errors, so a missing key gives "" or zero there, while a value that fails to convert still
 * raises its error.
 */
#include "clsColPropiedades.h"

#include "vb/Error.h"

namespace validators {

vb::Variant clsColPropiedades::Propiedad(const vb::Variant& p_varClave) const {
    if (!col_) throw vb::Error(91);
    // A text is taken as a key even when it holds digits: "2" looks for the key "2", the number 2
    // for the second item.
    if (p_varClave.isString()) return col_->Item(p_varClave.asString());
    return col_->Item(int(p_varClave.toLong()));
}

bool clsColPropiedades::booExiste(const vb::Variant& p_varClave, vb::Variant* p_varValor) const {
    try {
        vb::Variant v = Propiedad(p_varClave);
        if (p_varValor) *p_varValor = v;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool clsColPropiedades::booTieneValor(const vb::Variant& p_varClave, vb::Variant* p_varValor) const {
    vb::Variant v;
    // Read into a local first, so p_varValor stays untouched when the answer is False.
    if (!booExiste(p_varClave, &v) || v.isEmpty() || v.isNull()) return false;
    if (p_varValor) *p_varValor = v;
    return true;
}

QString clsColPropiedades::strPropiedad(const vb::Variant& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toStr() : QString();
}

qint32 clsColPropiedades::lngPropiedad(const vb::Variant& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toLong() : 0;
}

qint16 clsColPropiedades::intPropiedad(const vb::Variant& p_varClave) const {
    vb::Variant v;
    if (!booTieneValor(p_varClave, &v)) return 0;
    const qint32 n = v.toLong();
    // Tested before narrowing, so 40000 fails instead of wrapping to -25536.
    if (n < -32768 || n > 32767) throw vb::Error(vb::errOverflow);
    return qint16(n);
}

vb::Currency clsColPropiedades::curPropiedad(const vb::Variant& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toCurrency() : vb::Currency();
}

double clsColPropiedades::dblPropiedad(const vb::Variant& p_varClave) const {
    vb::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toDouble() : 0.0;
}

}  // namespace validators
