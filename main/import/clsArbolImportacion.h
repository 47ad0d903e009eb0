#pragma once
// The result tree of an import run: the withholders and payees of the file
// with the groups under them and, attached to a node, the texts of the
// corrections made while reading and of the rule errors. Nodes keep the
// order they were added in; the window shows them as a tree.
#include <QString>
#include <vector>

#include "vb/Collection.h"

namespace importacion {

class clsArbolImportacion {
public:
    struct Nodo {
        QString strTexto;
        QString strClave;
        QString strClavePadre;  // "" for a top node
        bool booDesplegado = true;
        QString strTipo;     // "INFORMATIVO" or "GRUPO"
        QStringList lineas;  // the attached texts, one per line
    };

    // Adds a node under its parent (which must already be there, or be "").
    // False for a key already used or an unknown parent.
    bool booAgregarNodo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                        bool p_booDesplegado, const QString& p_strTipo);
    // Attaches a collection to the node: each text item is one line; each
    // item that is itself a collection of texts (one rule error: its text,
    // the field's description and the value) becomes one line of its
    // non-empty texts. False for an unknown node.
    bool booAdjuntar(const QString& p_strClave, const vb::Collection& p_colTextos);

    const std::vector<Nodo>& Nodos() const { return nodos_; }
    const Nodo* objNodo(const QString& p_strClave) const;
    void Vaciar() { nodos_.clear(); }

private:
    Nodo* nodo(const QString& p_strClave);
    std::vector<Nodo> nodos_;
};

// What the importer uses of the import manager: its result tree and a
// question to the user (the answer 6 means Yes).
class IGestorArbolImportacion {
public:
    virtual ~IGestorArbolImportacion() = default;
    virtual clsArbolImportacion& Arbol() = 0;
    virtual int intPreguntar(const QString& p_strTexto) = 0;
};

}  // namespace importacion
