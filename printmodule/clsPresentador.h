#pragma once
// The presenter of a filing: its records "0" and "6", stored and read into
// the object PRESENTADOR, with the presenter rules applied.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace printmodule {

class clsPresentacion;

class clsPresentador {
public:
    clsPresentador();
    bool booCargarRegistro(clsPresentacion& p_Presentacion, const QString& p_strRegistro, const QString& p_strTipo,
                           bool& p_booDatosObligatoriosOK);
    bool booGuardarRegistro(clsPresentacion& p_Presentacion, QString& p_strRegistro, const QString& p_strTipo);
    QStringList colRegistros;
    vb::CollectionRef colValores;  // "PRESENTADOR"
};

}  // namespace printmodule
