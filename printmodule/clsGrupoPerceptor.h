#pragma once
// The payees of a declaration: each record "2" validated with the payee
// rules; their count and the totals of the accepted ones.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace printmodule {

class clsDeclaracion;

class clsGrupoPerceptor {
public:
    clsDeclaracion* objDeclaracion = nullptr;
    // Validates one payee record with the payee rules and adds its amounts
    // to the group's totals when it passes; every record read is counted.
    bool booValidar(const QString& p_strRegistro);
    qint32 lngTotalPerceptores = 0;
    vb::Currency curTotal_Percepciones;
    vb::Currency curTotal_Retenciones;
};

}  // namespace printmodule
