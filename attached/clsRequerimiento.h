#pragma once
// The reply to a requirement of the tax authority (document "REQ", object
// "CONTESTACION", table DA_REQUERIMIENTO).
#include "clsDocumento.h"

namespace attached {

class clsRequerimiento : public clsDocumento {
public:
    clsRequerimiento();
    // Opens the reply's main window modally and returns when it closes.
    void MostrarRequerimiento(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas);
};

}  // namespace attached
