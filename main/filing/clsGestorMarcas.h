#pragma once
// Error codes to payee marks: "*" for identification errors, "@" (the
// default) for every other code.
#include "vb/Collection.h"

#include <QString>

namespace messages {
class clsListaErrores;
}

namespace model {

class clsGestorMarcas {
public:
    QString strMarcaDefecto = QStringLiteral("@");
    // A code registered twice keeps its first mark (a box with an empty title).
    void AgregarMarca(qint32 p_lngCodigoError, const QString& p_strMarca);
    QString strObtenerMarca(qint32 p_lngError) const;

    // The mark of a payee's error list: "*" when every error is an
    // identification error (field NIF with code 1, or codes 2 and 89), "@"
    // at the first other error; "" for an empty list.
    static QString strMarcaPerceptor(const messages::clsListaErrores& p_Lista);

private:
    static QString strClaveMarca(qint32 p_lngCodigo) { return u'K' + QString::number(p_lngCodigo); }
    vb::Collection colMarcas_;
};

}  // namespace model
