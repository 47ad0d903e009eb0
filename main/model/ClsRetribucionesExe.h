#pragma once
// Exempt pay and social-security contributions of the certificate: "M6RK_COTIZ" from every record
// of the year, and the key "L" pay of the year or of earlier years in "M6RK_DIET" (sub-key 1),
// "M6RK_INDEM" (sub-key 5) or "M6RK_RESTO".
#include "ClsBloque6RK.h"

namespace model {

class ClsRetribucionesExe : public ClsBloque6RK {
public:
    explicit ClsRetribucionesExe(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsRetribucionesExe")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
