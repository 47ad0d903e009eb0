#pragma once
// The definitions the error manager loads from the rules database: one error,
// warning or message (clsDefError), one validated object kind (clsDefObjeto)
// and one of its fields (clsDefCampo).
#include "ByRef.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace messages {

class clsGestorErrores;

class clsDefError : public vb::Object {
public:
    qint32 lngCodigo = 0;
    QString strDesCas;
    QString strDesEus;
    qint32 lngOrden = 0;  // rank: a lower value is reported first
    QString strTipo;      // the type exactly as read from the table

    // True when the value, normalised (and handed back so), is "GRAVE",
    // "AVISO" or "MENSAJE".
    bool booValidarTipoError(ByRef<vb::Variant> p_strTipo) const;
    // The normalised type is the manager's code or the short code.
    bool booEsAviso(const clsGestorErrores& p_objGesErrores) const;
    bool booEsGrave(const clsGestorErrores& p_objGesErrores) const;
    bool booEsMensaje(const clsGestorErrores& p_objGesErrores) const;
};
using clsDefErrorRef = std::shared_ptr<clsDefError>;

class clsDefCampo : public vb::Object {
public:
    QString strNombre;
    QString strDesCas;
    QString strDesEus;
    qint32 lngOrden = 0;  // rank of the field within its object kind
};
using clsDefCampoRef = std::shared_ptr<clsDefCampo>;

class clsDefObjeto : public vb::Object {
public:
    QString strNombre;
    QString strDesCas;
    QString strDesEus;
    qint32 lngOrden = 0;  // rank of the object kind
    vb::CollectionRef colCampos = vb::Collection::create();  // clsDefCampo by field name

    // The field under the name (normalised in place); none, after the
    // "Propiedad Obtener Campo" box, when the object has no such field.
    clsDefCampoRef objCampo(TextRef p_strNombreCampo) const;
};
using clsDefObjetoRef = std::shared_ptr<clsDefObjeto>;

}  // namespace messages
