#pragma once
// One group of the error tree: its key, its parent's key, its text, its type,
// whether it is shown expanded, the keys of its child groups and its error
// entries (each an ordered collection of three texts: message, field, value).
#include "vb/Collection.h"

#include <QString>
#include <vector>

namespace filing {

class clsGrupoErrores : public vb::Object {
public:
    QString strClave;
    QString strClavePadre;
    QString strDescripcion;
    bool booDesplegado = false;
    QString strTipoGrupo;
    // Child keys, each stored as item and as key, in the order added.
    vb::CollectionRef colHijos = vb::Collection::create();
    // Error entries in the order added.
    vb::CollectionRef colErrores = vb::Collection::create();

    // 3 "INFORMATIVO", 2 "GRUPO", 1 "ERROR", 0 otherwise (type trimmed, upper case).
    qint16 intImagen() const;
    // Appends one entry of the three texts, each trimmed.
    void AgregarError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor);
    // Errors of this group and of every group below it; p_colErrores is the
    // tree's flat collection of groups. 0 after a box on a failure.
    qint32 lngNumeroErrores(const vb::Collection& p_colErrores) const;
    // Removes a child key (upper-cased and trimmed).
    void EliminarHijo(const QString& p_strClave);
    // Removes several child keys in one pass over the children: what
    // EliminarHijo of each, in the order given, leaves and shows.
    void EliminarHijos(const std::vector<QString>& p_Claves);
};

using GrupoRef = std::shared_ptr<clsGrupoErrores>;

// The group stored in a tree's collection at a key or position.
GrupoRef grupoDe(const vb::Variant& v);

}  // namespace filing
