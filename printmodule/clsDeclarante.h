#pragma once
// The declarant of a declaration: its records "1" and "8", stored and read
// into the objects RETENEDOR and DEC_Q73, with the declarant rules applied.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace printmodule {

class clsDeclaracion;

class clsDeclarante {
public:
    clsDeclarante();
    bool booCargarRegistro(clsDeclaracion& p_Declaracion, const QString& p_strRegistro, const QString& p_strTipo,
                           bool& p_booDatosObligatoriosOK);
    bool booAdicionalCargado = false;
    QStringList colRegistros;
    vb::CollectionRef colValores;  // "RETENEDOR" and "DEC_Q73"
};

}  // namespace printmodule
