#pragma once
// The version check and upgrade of the user database that the installation
// object runs at every start.
//
// The program carries an empty database of its own design, the template
// (strBDVacia, "TDQ73W11VB.MDB" in the program folder). A user database of
// the template's version is used unchanged; an older one is upgraded by
// carrying its data into a fresh copy of the template, which then replaces
// it; a newer one stops the start. The data move is the converter's work
// (clsConverBD), prepared by the start-up with the user tables.
//
// Use: the installation object keeps one ClsActualizacionBD, gives it the
// template's name, the converter, the program and working folders and its
// collection of shared files (the user database under the key
// "BD_ESCRITURA"), and calls booActualizarVersion; its public booAgregarTabla
// forwards here.
//
// The old user database is kept in "_bak" of the working folder, as
// "<base>_V<old version>_<n>.BAK", when an upgrade replaces it (the
// replacement itself is a complete copy renamed over it, never written in
// place: a working folder that takes no new file fails the upgrade). An
// upgrade cut short (the program killed) can leave half copies under work
// names beside the user database and in "_bak" (where the file system has
// no unnamed files); the next upgrade, which runs again since the database
// was not replaced, removes them once it holds the working folder alone.
// Boxes: information icon, title "ZNV" unless said otherwise.
#include "ClsConversionBD.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace upgrade {

class ClsActualizacionBD {
public:
    // File name of the template in the program folder.
    QString strBDVacia;
    // The database converter.
    std::shared_ptr<backup::ClsConversionBD> clsConverBD;
    // Program folder (where the template is) and working folder (where the
    // user database is).
    QString strCarpetaPrograma;
    QString strCarpetaTrabajo;
    // The installation's shared files, keyed; "BD_ESCRITURA" names the user
    // database (its file name is used).
    vb::CollectionRef colFicherosCompartidos = vb::Collection::create();

    // Asked just before an older user database is replaced, when another
    // workstation may be using it: answers a holder of exclusive access kept
    // until the replacement ends, or null when the database cannot be had
    // alone (the upgrade then stops and replaces nothing). Unset: no one else
    // can be using it.
    std::function<std::shared_ptr<void>()> objAccesoExclusivo;

    // The template's version, read by the check (0 until read or when the
    // read failed).
    qint32 lngVersionBD = 0;

    // Hands the table (trimmed, upper-cased) to the converter's
    // booAgregarTabla; True when it accepted. Error title "booAgregarTabla".
    bool booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos);

    // True when the user database is at the program's version after the call
    // (upgraded when it was older). Error title "booActualizarVersion".
    bool booActualizarVersion();
    // True when the user database can be used; booActualizar tells whether an
    // upgrade is due. Error title "booComprobarVersion".
    bool booComprobarVersion(bool& booActualizar, const QString& p_strBDEscritura);
    // Reads the template's version into lngVersionBD. Error title
    // "booAsignarValoresBD".
    bool booAsignarValoresBD(const QString& p_strBDVacia);
};

}  // namespace upgrade
