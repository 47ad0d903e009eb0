#pragma once
// The print module's bilingual texts in memory: one row per message, under
// "K_" + type + "_" + code (both trimmed and upper-cased), so that one code
// can exist once per type.
#include "vb/Collection.h"

#include <QString>

namespace printsupport {

class clsTablaMensajes {
public:
    clsTablaMensajes();

    QString strCampoCas() const { return strCampoCas_; }
    void strCampoCas(const QString& v) { strCampoCas_ = v; }
    QString strCampoEus() const { return strCampoEus_; }
    void strCampoEus(const QString& v) { strCampoEus_ = v; }

    // A new empty collection.
    void Clear();
    // Removes the messages one by one.
    void Inicializar();
    // Adds the row under the key of type and code; False (box "Agregar
    // Mensaje") when that key is loaded already.
    bool booAgregarMensaje(const QString& p_strTipoMensaje, const QString& p_strCodigoMensaje,
                           const vb::CollectionRef& p_Mensaje);
    // The row's text in the language ("C" Spanish, "E" Basque, other: "") as
    // stored. Raises vb::Error 5 when no row has that key.
    QString strMensaje(const QString& p_strTipo, const QString& p_strCodigo,
                       const QString& p_strIdioma) const;
    bool booExiste(const QString& p_strTipo, const QString& p_strCodigo) const;
    int Count() const { return mensajes_->Count(); }

private:
    static QString strClave(const QString& tipo, const QString& codigo);

    QString strCampoCas_;
    QString strCampoEus_;
    vb::CollectionRef mensajes_;
};

}  // namespace printsupport
