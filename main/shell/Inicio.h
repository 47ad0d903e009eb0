#pragma once
// The main program's start-up and its automatic backup.
//
// Main builds, in a fixed order, everything the rest of the program relies
// on (the converter, the installation and working folder, the automatic
// backup, the installation files, the help package, the screen manager and
// start window, the pending tasks, the update check, the network
// registration, the three databases and the managers and code lists), then
// shows the main window. When a step fails the later steps are skipped, one
// box tells that the application could not start, and every global object is
// released in the fixed order.
#include <QString>
#include <memory>

namespace install {
class IDialogosInstalacion;
}

namespace shell {

class Mdi;

struct OpcionesInicio {
    // The first-run questions of the installation (the program's dialogs
    // when none is given).
    std::shared_ptr<install::IDialogosInstalacion> dialogosInstalacion;
};

// The start-up. Answers the main window, shown; none after a failure.
Mdi* Main(const OpcionesInicio& p_Opciones = {});

// Writes the backup keys of the program INI and, unless "CSA"/"Activa" is
// exactly "N", runs the automatic-backup program "CSA.exe" of the program
// folder with the INI as its argument and waits for it. False when the
// program could not be run or failed.
bool BooCSA();

}  // namespace shell
