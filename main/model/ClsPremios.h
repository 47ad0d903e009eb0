#pragma once
// Prizes of the certificate (key "K", sub-key 1): monetary prizes and their withholding, prizes
// in kind and their payments on account.
#include "ClsBloque6RK.h"

namespace model {

class ClsPremios : public ClsBloque6RK {
public:
    explicit ClsPremios(Globales& g) : ClsBloque6RK(g, QStringLiteral("ClsPremios")) {}
    bool booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) override;
    bool booObtenerDatos6RK(const vb::Collection& p_M6RK) override;
};

}  // namespace model
