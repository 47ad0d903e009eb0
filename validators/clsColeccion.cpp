/*
 * Stores items with their keys and adding positions in three collections. Add and Remove create
 * the lists when needed and swallow collection errors, so their callers see no failure. The reads
 * also work without lists and then answer an empty value, "" or 0. After Clear, the next Add
 * starts with new lists.
 */
#include "clsColeccion.h"

#include "FuncionesBasicas.h"
#include "vb/Error.h"

namespace validators {

namespace {
// Reads a Variant key-or-position from a collection; throws as the legacy
// collection did.
const vb::Variant& leer(const vb::Collection& col, const vb::Variant& clave) {
    if (clave.isString()) return col.Item(clave.asString());
    return col.Item(int(clave.toLong()));
}

void quitar(vb::Collection& col, const vb::Variant& clave) {
    if (clave.isString())
        col.Remove(clave.asString());
    else
        col.Remove(int(clave.toLong()));
}
}  // namespace

void clsColeccion::crear() {
    if (!colItems_) colItems_ = vb::Collection::create();
    if (!colClaves_) colClaves_ = vb::Collection::create();
    if (!colIndices_) colIndices_ = vb::Collection::create();
}

const vb::Collection& clsColeccion::items() const {
    // Shared empty collection, so that begin and end are valid before the first Add and after
    // Clear.
    static const vb::Collection vacia;
    return colItems_ ? *colItems_ : vacia;
}

void clsColeccion::Add(const vb::Variant& p_varItem, const QString& p_strClave) {
    crear();
    try {
        if (FuncionesBasicas::booStrVacio(p_strClave)) {
            colItems_->Add(p_varItem);
            // An empty entry keeps the key list in step with the item positions.
            colClaves_->Add(vb::Variant(QString()));
            colIndices_->Add(vb::Variant(qint32(0)));
        } else {
            // The item goes first: a taken key throws here, before the other two lists have
            // changed.
            colItems_->Add(p_varItem, p_strClave);
            colClaves_->Add(vb::Variant(p_strClave));
            // Counted after the item went in, so the third item gets 3.
            colIndices_->Add(vb::Variant(qint32(colItems_->Count())), p_strClave);
        }
    } catch (const vb::Error&) {
    }
}

void clsColeccion::Remove(const vb::Variant& p_varClave) {
    crear();
    try {
        // Needs the index entry, so it runs before that entry is removed: with "a", "b" and "c"
        // added, removing "b" reads 2 and drops the second key.
        colClaves_->Remove(int(leer(*colIndices_, p_varClave).toLong()));
        quitar(*colIndices_, p_varClave);
        quitar(*colItems_, p_varClave);
    } catch (const vb::Error&) {
    }
}

vb::Variant clsColeccion::Item(const vb::Variant& p_varClave) const {
    if (!colItems_) return vb::Variant();
    try {
        return leer(*colItems_, p_varClave);
    } catch (const vb::Error&) {
        return vb::Variant();
    }
}

QString clsColeccion::strClave(qint32 p_lngIndice) const {
    if (!colClaves_ || p_lngIndice < 1 || p_lngIndice > colClaves_->Count()) return QString();
    return colClaves_->Item(int(p_lngIndice)).toStr();
}

qint32 clsColeccion::lngIndice(const QString& p_strClave) const {
    // Tested first so that a missing key gives 0 instead of an error from Item.
    if (!colIndices_ || !colIndices_->Contains(p_strClave)) return 0;
    return colIndices_->Item(p_strClave).toLong();
}

void clsColeccion::Clear() {
    FuncionesBasicas::lngBorrarColeccion(colItems_);
    FuncionesBasicas::lngBorrarColeccion(colClaves_);
    FuncionesBasicas::lngBorrarColeccion(colIndices_);
}

}  // namespace validators
