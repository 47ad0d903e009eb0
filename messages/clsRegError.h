#pragma once
// One entry of an error list: the code, the object validated and its index,
// the field at fault, an optional second field, a complementary text, further
// values and a show flag; and the texts made from them.
#include "ByRef.h"
#include "clsGestorErrores.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace messages {

class clsCampoRegError : public vb::Object {
public:
    QString strNombre;  // normalised
    qint32 lngNdx = 0;  // index among repeated fields, as reported
    QString strValor;   // normalised
};
using clsCampoRegErrorRef = std::shared_ptr<clsCampoRegError>;

// The data of one entry, as texts, for a caller that shows or stores it.
class clsPropiedadesError : public vb::Object {
public:
    QString strObjeto_Nombre;
    QString strObjeto_Descripcion;
    QString strObjeto_Index;
    QString strCampo_Nombre;
    QString strCampo_Index;
    QString strCampo_Descripcion;
    QString strCampo_Valor;
    QString strCampoAdicional_Nombre;
    QString strCampoAdicional_Index;
    QString strCampoAdicional_Descripcion;
    QString strCampoAdicional_Valor;
    QString strError_Tipo;
    qint32 strError_Codigo = 0;
    QString strError_Descripcion;
    QString strTextoComplementario;
    vb::CollectionRef colValoresAdicionales;
};
using clsPropiedadesErrorRef = std::shared_ptr<clsPropiedadesError>;

class clsRegError : public vb::Object {
public:
    qint32 lngCodigo = 0;
    QString strObjeto;
    qint32 lngObjetoNdx = 0;
    QString strTextoComplementario;
    bool booMostrar = true;
    clsCampoRegErrorRef objCampo = std::make_shared<clsCampoRegError>();
    clsCampoRegErrorRef objCampoAdicional = std::make_shared<clsCampoRegError>();
    vb::CollectionRef colValoresAdicionales = vb::Collection::create();

    // The message text in the language ("E" Basque, else Spanish):
    //   "$AVISO"   -> "Aviso: " + description
    //   "$GENERAL" -> "Error: " + description
    //   any other  -> "Campo: " + field description + CR + description
    // with ". " + the complementary text after the description when there is
    // one. A real field's name is written to p_strCampo; "" on failure.
    QString strMsgBox(const clsGestorErrores& p_objGesErrores, TextRef p_strIdioma,
                      TextRef p_strCampo) const;
    // The parts of that text: field description, error description (with the
    // complementary text) and the definition's type as stored.
    void ObtenerPartesError(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma,
                            QString& p_strDescripcionCampo, QString& p_strDescripcionError,
                            QString& p_strTipo) const;
    // A new property record of this entry.
    clsPropiedadesErrorRef objPropiedades(const clsGestorErrores& p_objGesErrores,
                                          const QString& p_strIdioma) const;

private:
    QString strDescripcionCampo(const clsGestorErrores& ge, const clsCampoRegError& campo,
                                const QString& idioma) const;
    QString strDescripcionObjeto(const clsGestorErrores& ge, const QString& idioma) const;
};
using clsRegErrorRef = std::shared_ptr<clsRegError>;

}  // namespace messages
