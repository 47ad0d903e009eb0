#pragma once
// Income from economic activities of the certificate: keys "G" and "F" (sub-key 2) professional,
// "H" agricultural ("H" with sub-key 4 other), "I" other activities, each an amount and its
// withholding.
#include "ClsBloque6RK.h"

namespace model {

class ClsActividadesEc : public ClsBloque6RK {
public:
    explicit ClsActividadesEc(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsActividadEc")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
