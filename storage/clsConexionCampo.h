#pragma once
// One mapped column of a named SQL connection: the column CAMPO of a table,
// holding property PROPIEDAD of object kind OBJETO, written as TIPO_BAS
// ("NUM" unquoted number, "TXT" quoted text, "FEC" quoted yyyy-mm-dd date).
#include "vb/Collection.h"

#include <QString>

namespace objects {
class clsgestorObjetos;
}

namespace storage {

// A property value ready for a statement: the text that stands for it in the
// statement as shown to people (NULL, 12.50, 'O''Hara') and the value bound
// in its place when the statement runs (Null, a currency amount or a text).
struct ValorSQL {
    QString strTexto;
    vb::Variant valor;
    bool booNulo() const { return valor.isNull(); }
};

class clsConexionCampo : public vb::Object {
public:
    const QString& strNombre() const { return strNombre_; }
    bool booClave() const { return booClave_; }
    const QString& strObjeto() const { return strObjeto_; }
    const QString& strPropiedad() const { return strPropiedad_; }
    const QString& strTipo() const { return strTipo_; }
    // The key hashes of strObjeto and strPropiedad (vb::Collection::KeyHash).
    size_t hashObjeto() const { return hashObjeto_; }
    size_t hashPropiedad() const { return hashPropiedad_; }
    // "[" + the upper-cased, trimmed column name + "]".
    QString strNombreSQL() const;

    // Loads the row's five values by position: CAMPO, CLAVE, OBJETO,
    // PROPIEDAD, TIPO_BAS. False (after the box) on an unknown TIPO_BAS.
    bool booCargarPropiedades(const QString& p_strConexion, const QString& p_strTabla, const vb::Collection& p_Fila);

    // The field's value text, read from the object keyed strObjeto in the
    // object collection. A value that cannot be read is reported and gives NULL.
    QString strValorBAS(const vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos) const;
    // The same, with the value to bind. Raises when a "NUM" field's value is
    // not a number text, so that no outside text can reach a statement as SQL.
    ValorSQL valorBAS(const vb::Collection& p_Valores, objects::clsgestorObjetos& p_GestorObjetos) const;
    // The two halves of valorBAS: the value as the object holds it (Empty,
    // after the box, when it cannot be read), and that value made ready with
    // its property's length (NUM), raising as valorBAS does.
    vb::Variant valorMEM(const vb::Collection& p_Valores) const;
    // The object found last by valorEnObjeto in one collection of objects,
    // under the kind's name as its field spelled it; for the next field of
    // the same kind while that collection does not change.
    struct ObjetoVisto {
        size_t hash = 0;
        QString nombre;
        const vb::Collection* objeto = nullptr;
    };
    // The value as the object holds it, found under the kept hashes and read
    // in place; null when it is not found so (valorMEM then reads it by name
    // and shows its box). p_Visto: the object found last in p_Valores.
    const vb::Variant* valorEnObjeto(const vb::Collection& p_Valores, ObjetoVisto* p_Visto = nullptr) const;
    ValorSQL valorBAS(const vb::Variant& p_valor, qint32 p_lngNumero) const;

private:
    QString strNombre_;
    bool booClave_ = false;
    QString strObjeto_;
    QString strPropiedad_;
    QString strTipo_;
    // The key hashes of strObjeto_ and strPropiedad_, for the look-ups of
    // every value.
    size_t hashObjeto_ = 0;
    size_t hashPropiedad_ = 0;
};

using clsConexionCampoRef = std::shared_ptr<clsConexionCampo>;

}  // namespace storage
