#pragma once
// Arrears of the certificate: pay of earlier accrual years, one entry per year in the order the
// years first appear ("M6RK_AAD_n", "M6RK_AIMP_n", "M6RK_ARET_n"); one slot per year for up to
// two years, everything in slot 1 (year left unwritten) above two.
#include "ClsBloque6RK.h"

namespace model {

class ClsAtrasos : public ClsBloque6RK {
public:
    explicit ClsAtrasos(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsAtraso")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
