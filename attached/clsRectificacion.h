#pragma once
// The rectification request (document "REC", object "RECTIFICACION", table
// DA_RECTIFICACION).
#include "clsDocumento.h"

namespace attached {

class clsRectificacion : public clsDocumento {
public:
    clsRectificacion();
    // Opens the request's main window modally and returns when it closes.
    void MostrarRectificacion(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas);
};

}  // namespace attached
