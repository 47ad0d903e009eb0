#pragma once
// The statistical mark of a return: one letter from the ZNV flag of the run,
// the installation's origin type and whether the withholder was imported.
#include <QString>

namespace printsupport {

class clsMarcasEspeciales {
public:
    //  ZNV    origin "C"   imported   mark
    //  False  any          any        M
    //  True   yes          True/False U / V
    //  True   no           True/False W / X
    QString strMarcaEstadistica(bool p_booZNV, const QString& p_strTipoOrigen, bool p_booImportado) const;
};

}  // namespace printsupport
