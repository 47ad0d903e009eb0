#pragma once
// Monetary pay of the certificate: gross pay, amounts not included, pay to include and
// withholding ("M6RK_RI_n", "M6RK_CNI_n", "M6RK_RAI_n", "M6RK_RET_n") in up to three groups:
// records with both pay and non-included amounts, records without non-included amounts, and
// records that carry a non-included amount only.
#include "ClsBloque6RK.h"

namespace model {

class ClsRetribucionesDin : public ClsBloque6RK {
public:
    explicit ClsRetribucionesDin(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsRetribucionesDin")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
