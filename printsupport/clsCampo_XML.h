#pragma once
// One element row of the XML layout table (MI_FORMATO_XML): its name, where
// its value comes from and how it is written.
#include <QString>

namespace printsupport {

class clsCampo_XML {
public:
    QString strNombre;
    qint32 lngLongitud = 0;
    qint32 lngContador = 0;
    QString strVDefecto;
    QString strObjeto;
    QString strPropiedad;
    bool booImprimible = false;
    bool booTratable = false;
    QString strFTO_XML;
    QString strTabla;
    QString strFormatoNombre;
    bool booGenerable = true;
    bool booBiling = false;
    bool booCampoTabla() const { return !strTabla.isEmpty(); }
};

}  // namespace printsupport
