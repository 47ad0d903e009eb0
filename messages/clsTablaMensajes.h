#pragma once
// One preloaded message set: the Spanish and Basque texts of one object
// (section), by message number.
#include "vb/Collection.h"

#include <QString>

namespace messages {

class clsTablaMensajes : public vb::Object {
public:
    clsTablaMensajes();

    // The object whose messages the set holds; "" while empty.
    const QString& strNombre() const { return strNombre_; }
    void setStrNombre(const QString& v) { strNombre_ = v; }

    // Empties the set and its name.
    void Inicializar();
    // Adds the two texts of one number; a number already in the set shows one
    // "Agregar Mensaje" box per refused text and gives false.
    bool booAgregarMensaje(qint32 p_lngIndice, const QString& p_strMensaje_CAS,
                           const QString& p_strMensaje_EUS);
    // The text in a language ("E" Basque, anything else Spanish); a missing
    // number shows the "Mensaje" box and gives "".
    QString strMensaje(qint32 p_lngIndice, const QString& p_strIdioma) const;

    int count() const { return colMensajes_->Count(); }

private:
    static QString strClave(qint32 indice, const QString& idioma);

    QString strNombre_;
    vb::CollectionRef colMensajes_;
};

// A number written with at least six digits ("000012", "-000005").
QString seisDigitos(qint32 n);

}  // namespace messages
