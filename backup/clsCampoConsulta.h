#pragma once
// One column definition of the backup content report, loaded from a row of
// COPIASEGURIDAD_CAMPOS (a collection keyed by field name).
#include "vb/Collection.h"

#include <QString>

namespace backup {

class clsCampoConsulta {
public:
    // "C" selects the Spanish texts, anything else the Basque ones.
    QString strIdioma = QStringLiteral("C");

    // Loads CAMPO, TIPO, LONGITUD, ALINEACION, DES_*, TIT_* and VISIBLE.
    // Each failed step shows a box titled "Cargar Valores de Campo"; False then.
    bool booCargar(const vb::Collection& p_Valores);

    QString strNombre;
    QString strTipo;
    QString strTitulo;
    QString strDescripcion;
    QString strAlinecion;
    QString strValorSeleccion;
    qint32 lngLongitud = 0;
    bool booVisible = false;

    // 2 centred ("C"), 1 right ("D"), 0 left.
    qint32 lngColAlignment() const;
};

}  // namespace backup
