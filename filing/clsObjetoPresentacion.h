#pragma once
// What the filing manager's selection screen calls on the caller's
// presentation object, and what the payment-form dialogs call on the
// caller's bank-data writer. The caller supplies both; the filing manager
// knows nothing of the return.
#include "vb/Collection.h"
#include "vb/Error.h"

#include <QString>

namespace filing {

class clsGesPresentacion;

class IObjetoPresentacion {
public:
    virtual ~IObjetoPresentacion() = default;
    // True when the selection may be filed; otherwise p_colErrores holds the
    // texts of its faults, the first of which the screen shows.
    virtual bool booValidarSeleccion(const vb::Collection& p_Datos, const QString& p_strTipo,
                                     vb::Collection& p_colErrores) = 0;
    // The run of kind "P" (print) or "I" (internet file). p_booRefresh comes
    // back True when stored data that the list shows has changed.
    virtual bool booRealizarPresentacion(const vb::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                         clsGesPresentacion* p_Presentacion) = 0;
    // Changes the payment form of one return. An object without the member
    // answers as the legacy call of a missing member did: with an error.
    virtual bool booModificarFormaPago(clsGesPresentacion* /*p_Presentacion*/, vb::Collection& /*p_Declaracion*/) {
        throw vb::Error(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    }
};

class IGrabDatosBanco {
public:
    virtual ~IGrabDatosBanco() = default;
    QString strNif;
    QString strCuenta;
    QString strDC;
    QString strEntidad;
    QString strSucursal;
    QString strIdioma;
    qint32 lngEjercicio = 0;
    QString strPeriodo;
    qint32 lngContador = 0;
    QString strModelo;
    // True when the account code (all parts empty: the payment letter) has
    // been stored for the return.
    virtual bool booMEM_BAS() = 0;
};

}  // namespace filing
