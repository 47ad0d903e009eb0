/*
 * Keeps the result tree as a flat vector in which a node names its parent by key; lookups scan it
 * from the start and ignore case.
 */
#include "import/clsArbolImportacion.h"

namespace importacion {

// The pointer leads into the vector, so adding a node afterwards may leave it dangling.
clsArbolImportacion::Nodo* clsArbolImportacion::nodo(const QString& p_strClave) {
    for (Nodo& n : nodos_)
        if (n.strClave.compare(p_strClave, Qt::CaseInsensitive) == 0) return &n;
    return nullptr;
}

const clsArbolImportacion::Nodo* clsArbolImportacion::objNodo(const QString& p_strClave) const {
    return const_cast<clsArbolImportacion*>(this)->nodo(p_strClave);
}

bool clsArbolImportacion::booAgregarNodo(const QString& p_strTexto, const QString& p_strClave,
                                         const QString& p_strClavePadre, bool p_booDesplegado,
                                         const QString& p_strTipo) {
    if (p_strClave.trimmed().isEmpty() || nodo(p_strClave)) return false;
    // Keeps parents ahead of their children, which rules out cycles and lets a reader build the
    // tree in one pass.
    if (!p_strClavePadre.isEmpty() && !nodo(p_strClavePadre)) return false;
    nodos_.push_back(Nodo{p_strTexto, p_strClave, p_strClavePadre, p_booDesplegado, p_strTipo, {}});
    return true;
}

bool clsArbolImportacion::booAdjuntar(const QString& p_strClave, const vb::Collection& p_colTextos) {
    Nodo* n = nodo(p_strClave);
    if (!n) return false;
    // The collection counts from 1. An item holding "Error", a blank and "NIF" becomes the line
    // "Error - NIF"; one with only blanks adds no line.
    for (int i = 1; i <= p_colTextos.Count(); ++i) {
        const vb::Variant& v = p_colTextos.Item(i);
        if (const vb::CollectionRef partes = v.isObject() ? p_colTextos.Sub(i) : nullptr) {
            QStringList textos;
            for (int j = 1; j <= partes->Count(); ++j)
                if (!partes->Text(j).trimmed().isEmpty()) textos << partes->Text(j).trimmed();
            if (!textos.isEmpty()) n->lineas << textos.join(QStringLiteral(" - "));
        } else if (!v.toStr().trimmed().isEmpty()) {
            n->lineas << v.toStr();
        }
    }
    return true;
}

}  // namespace importacion
