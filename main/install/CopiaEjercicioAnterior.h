#pragma once
// The copy of the previous year's data into the new user database: the
// known persons, the presenter, the withholders and the payees, read from
// the previous year's database (this system's SQLite file or the former
// engine's Jet file) and written into this year's tables column by column
// by name, all in one transaction: a copy that fails anywhere leaves the new
// database as it was.
//
//   PERSONAS     every column the two tables share
//   PRESENTADOR  the new table's rows replaced by the old ones
//   RETENEDOR    NIF, NOM_CONTACTO, TEL_CONTACTO, TIPO_CONTACTO and the
//                three *REPRESENT6RK columns; then EJERCICIO 2011, FECHA,
//                HORA and ACCESO empty, DESTINO "-", TIPO "N"
//   PERCEPTOR    exact copy: every shared column, then EJ_DEVENGO 2010
//                emptied; identification only: NIF_RET, NIF, COD_REP,
//                COD_PER, PRO_COD_REP, NIF_REP, PRO_DES_REP and MARCAGASTOS "N"
#include "install/LectorBaseDatos.h"

#include <QString>

namespace jet {
class Database;
}

namespace install {

class CopiaEjercicioAnterior {
public:
    // True when everything was copied; otherwise p_strError says why and the
    // new database is unchanged.
    static bool booCopiar(const ILectorBaseDatos& p_Origen, jet::Database& p_Destino, bool p_booCopiaExacta,
                          QString& p_strError);
};

}  // namespace install
