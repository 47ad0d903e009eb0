#pragma once
// The part of the main program's start-up that opens the databases and loads
// the managers the data classes use, in the start-up's order: certificate
// definitions and rules database (read-only), user database (read-write,
// shared), messages, objects, code lists, errors, validation rules, SQL
// connections with the design check of the user database, record layouts.
#include "Globales.h"
#include <QString>
#include <functional>

namespace model {

// The steps of the load, in their order. The screen manager's load belongs
// to the main program; its place in the order is the step Pantallas.
enum class PasoCarga {
    BDLectura6RK,
    BDLectura,
    BDEscritura,
    ControlCambios,
    Mensajes,
    Pantallas,
    Objetos,
    Listas,
    Errores,
    Validaciones,
    ConexionesSQL,
    DisenoBaseDatos,
    Formatos
};
// Called before each step (to show it, or to do the caller's own work at
// that place); an answer of False fails the load there.
using AvisoPasoCarga = std::function<bool(PasoCarga)>;

// Fills g from the databases TD6RKR11.MDB and TDQ73R11.MDB of the program
// folder and the user database at p_strBDUsuario. False at the first step
// that failed (each step has shown its own box); g then holds what loaded.
bool booCargarGlobales(Globales& g, const QString& p_strCarpetaPrograma, const QString& p_strBDUsuario,
                       const AvisoPasoCarga& p_Aviso = {});

// The code lists of the rules database into g.colListas ("SIGLAS", "MESES",
// "PROVINCIAS" with numeric codes, "ERRORES", "DISCAPACIDAD",
// "CLAVEPERCEPCION", "SUBCLAVE_B" ... "SUBCLAVE_L"). False at the first
// list that failed.
bool booCargarListas(Globales& g);

}  // namespace model
