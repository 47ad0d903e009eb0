#pragma once
// The main program's global objects: what the start-up builds once and every
// window and command of the main program reaches for the whole run. The data
// classes see the model::Globales part of it.
//
//   goConversionBD     the database converter with the user tables to carry
//                      over on an upgrade or a restore
//   goGestorPantallas  the screen manager (also makes the start window)
//   goGestorRed        network users and record locks
//   (model::Globales)  connections, managers, code lists, working folder
#include "model/Globales.h"

#include <QString>
#include <memory>

namespace backup {
class ClsConversionBD;
}
namespace screens {
class clsGestorPantallas;
}
namespace network {
class clsGestorRed;
}

namespace shell {

struct GlobalesPrograma : model::Globales {
    std::shared_ptr<backup::ClsConversionBD> goConversionBD;
    std::shared_ptr<screens::clsGestorPantallas> goGestorPantallas;
    std::shared_ptr<network::clsGestorRed> goGestorRed;
};

// The program's one set of global objects.
GlobalesPrograma& gPrograma();

// The main program's fixed texts.
namespace Programa {
inline const QString Titulo = QStringLiteral("Retenciones e ingresos a cuenta");
inline const QString TextoModelo = QStringLiteral("Modelo Q73");
inline const QString Modelo = QStringLiteral("Q73");
inline const QString Ejercicio = QStringLiteral("2011");
inline constexpr qint16 intEjercicio = 2011;
inline const QString FicheroIni = QStringLiteral("TDQ73_2011.INI");
inline const QString BDLectura = QStringLiteral("TDQ73R11.MDB");
inline const QString BDLectura6RK = QStringLiteral("TD6RKR11.MDB");
inline const QString BDEscritura = QStringLiteral("TDQ73W11.MDB");
inline const QString BDRed = QStringLiteral("TDQ73N11.MDB");
inline const QString BDVacia = QStringLiteral("TDQ73W11VB.MDB");
inline const QString Ejecutable = QStringLiteral("TDQ73_2011");
}  // namespace Programa

// The folders and files the commands hand on: the program folder, the rules
// database and the program INI there; the user database in the working folder.
QString strCarpetaPrograma();
QString strRutaPrograma(const QString& p_strNombre);
QString strBDLecturaRuta();
QString strBDEscrituraRuta();
QString strFicheroIniRuta();
// True when the program's revision number is above 0 (a test build).
bool booVersionPruebas();

// Releases the global objects in the fixed order: screens, objects, SQL
// connections, the three databases, code lists, validation rules, messages,
// record formats, network users, errors, converter. Each release runs even
// when one before it failed. The working folder stays.
void LiberarObjetosGlobales(GlobalesPrograma& g);
void LiberarObjetosGlobales();

}  // namespace shell
