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

private:
    // The mandatory data of RETENEDOR and of DEC_Q73 (both checked); False
    // when either misses some.
    bool booValidarObligatorios(clsDeclaracion& p_Declaracion, const QString& p_strTipo);
    // The declaration, auxiliary and amount rules of the additional record,
    // under the declaration's reference; all run, False when any fails.
    bool booValidarRegistroAdicional(clsDeclaracion& p_Declaracion);
};

}  // namespace printmodule
