#pragma once
// The return summary of a withholder (kind "DEC_Q73"): twelve monthly
// amounts, their total and the mark of a monthly breakdown. It has no table
// of its own: the connection "DATOS_DEC_Q73" maps it onto columns of the
// withholder's row, keyed by the withholder's NIF, so a summary is always
// saved with an UPDATE and goes with its withholder. Member pattern of
// clsRetenedor.
#include "Globales.h"
#include "vb/Collection.h"
#include <QString>

namespace model {

class clsDeclaracion {
public:
    explicit clsDeclaracion(Globales& g) : g_(g) {}

    // Empties p_Datos and fills it as a new summary with default values.
    bool booNUEVA(vb::Collection& p_Datos);
    // Loads the summary of the withholder p_Retenedor (its NIF).
    bool booBAS_MEM(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor);
    // Saves the group's "DEC_Q73" into the row of its "RETENEDOR". Only an
    // existing summary can be saved (p_booAlta False).
    bool booMEM_BAS(vb::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    // Puts the withholder's summary back to a new summary's values; the
    // withholder's row stays.
    bool booELIMINAR(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_Retenedor,
                     const QString& p_strIdioma);
    bool booValidar(vb::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // TOTAL = the sum of the months; unless p_booSinMarca, an empty mark
    // becomes "S" when some month is not zero.
    void Calcular(vb::Collection& p_Datos, bool p_booSinMarca);
    // The rows {NIF, COD_REP, COD_PER, NOMBRE, CLAVE_PER, SUBCLAVE} of the
    // withholder's payees, by name.
    bool booObtenerPerceptores(const QString& p_strNifRet, vb::Collection& p_Datos);

private:
    Globales& g_;
};

}  // namespace model
