#pragma once
// The 70 texts of the update wizard and of the failed-search notice (group
// "GESACTS", codes 1 to 70), each in Spanish and Basque.
#include <QString>

namespace general {

class clsGesMsgDll;

struct TextoActualizacion {
    qint32 lngCodigo;
    const char* strCastellano;  // UTF-8
    const char* strEuskera;     // UTF-8
};

// The texts in code order.
const TextoActualizacion* TextosActualizacion(qint32& p_lngNumero);
// Loads them into the table in its language (B_MAIN::CargarMensaje), codes 1 to 70 in order.
void CargarTextosActualizacion(clsGesMsgDll& p_objGesMsg);

}  // namespace general
