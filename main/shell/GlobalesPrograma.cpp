/*
 * Owns the program's single set of global objects, derives the database and INI paths, and
 * releases the set. gPrograma() creates it on the first call, with later calls returning the same
 * one. The paths are composed anew at each call and not stored.
 */
#include "GlobalesPrograma.h"

#include "ClsConversionBD.h"
#include "ZNG_FIC.h"
#include "clsGesValQ73.h"
#include "clsGestorConexSQL.h"
#include "clsGestorErrores.h"
#include "clsGestorMensajes.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "network/clsGestorRed.h"
#include "platform/Folders.h"
#include "platform/Program.h"

namespace shell {

GlobalesPrograma& gPrograma() {
    static GlobalesPrograma g;
    return g;
}

QString strCarpetaPrograma() { return platform::Folders::program(); }
QString strRutaPrograma(const QString& p_strNombre) {
    return ZNG_FIC::strComponerRuta(strCarpetaPrograma(), p_strNombre);
}
QString strBDLecturaRuta() { return strRutaPrograma(Programa::BDLectura); }
// Depends on strCarpetaTrabajo at the moment of the call, so the working folder must be set first,
// and a path obtained earlier does not follow a later change.
QString strBDEscrituraRuta() { return ZNG_FIC::strComponerRuta(gPrograma().strCarpetaTrabajo, Programa::BDEscritura); }
QString strFicheroIniRuta() { return strRutaPrograma(Programa::FicheroIni); }
bool booVersionPruebas() { return platform::programVersion().revision > 0; }

void LiberarObjetosGlobales(GlobalesPrograma& g) {
    // A reset gives up only this set's reference to the screen manager; a copy of the shared
    // pointer held elsewhere keeps the object alive.
    g.goGestorPantallas.reset();
    g.goGestorObjetos.reset();
    g.goGestorConexSQL.reset();
    g.goBDLectura.reset();
    g.goBDLectura6RK.reset();
    g.goBDEscritura.reset();
    g.colListas.reset();
    g.goGestorValidaciones.reset();
    g.goGestorMensajes.reset();
    g.goProcesadorFicheros.reset();
    g.goProcesadorFicheros6RK.reset();
    g.goGestorRed.reset();
    g.goGestorErrores.reset();
    g.goConversionBD.reset();
}

void LiberarObjetosGlobales() { LiberarObjetosGlobales(gPrograma()); }

}  // namespace shell
