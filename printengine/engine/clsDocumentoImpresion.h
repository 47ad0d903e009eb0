#pragma once
// One printable document of a print definition: its code, its description
// and the names of the marks its pages may set. Filled from one row of the
// documents table; mark names are kept upper-cased and trimmed.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsDocumentoImpresion : public vb::Object {
public:
    QString strCodigo;
    QString strDescripcion;

    // The registered mark names, each under itself; null until filled.
    vb::CollectionRef colMarcasRegistradas() const { return colMarcasRegistradas_; }

    // Fills the document from a row (ID_DOCUMENTO, DESCRIPCION, MARCAS).
    // A column that cannot be read shows a "booAsignarPopiedades" box; the
    // other steps still run and the result is false.
    bool booAsignarPopiedades(const vb::Collection& p_Datos);
    // The name, upper-cased and trimmed, is registered. An empty name never is.
    bool booMarcaRegistrada(const QString& p_strMarca) const;

private:
    vb::CollectionRef colMarcasRegistradas_;
};

}  // namespace printengine
