#pragma once
// Pay in kind of the certificate: value, payments on account passed on and not passed on
// ("M6RK_VAL_n", "M6RK_IACR_n", "M6RK_IACNR_n"); one slot per record for up to two records,
// everything in slot 1 above two.
#include "ClsBloque6RK.h"

namespace model {

class ClsRetribucionesEsp : public ClsBloque6RK {
public:
    explicit ClsRetribucionesEsp(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsRetribucionsEsp")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
