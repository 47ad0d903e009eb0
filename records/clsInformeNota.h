#pragma once
// One repair noted while a record is corrected: which field, at which row,
// what it held, which fault and what was written in its place.
#include "vb/Variant.h"

#include <QString>

namespace records {

class clsInformeNota : public vb::Object {
public:
    QString strFormato;  // never filled by the engine
    QString strCampo;
    QString strDescripcionCampo;
    qint32 lngContador = 0;
    qint32 lngFila = 0;
    QString strValor;
    // 1 mandatory value missing, 2 wrong content, 3 wrong prefix or suffix.
    qint32 lngError = 0;
    QString strDesCas;
    QString strDesEus;
    bool booCorregido = false;
    QString strValorCorregido;
};

using clsInformeNotaRef = std::shared_ptr<clsInformeNota>;

}  // namespace records
