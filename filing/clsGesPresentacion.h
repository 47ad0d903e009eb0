#pragma once
// The filing manager: the object through which the main program files
// returns. It serves the caller's presentation object during a run with its
// print-options dialog, progress window, error tree, message table, the start
// of the print module and the display of its error file, and the name of the
// internet file.
#include "clsArbolErrores.h"
#include "clsOpcionesImpresion.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace printengine {
class clsGesMSG;
}
namespace jet {
class Database;
}

namespace filing {

class clsGesPresentacion {
public:
    clsGesPresentacion();
    ~clsGesPresentacion();

    QString strNombre = QStringLiteral("PRESENTACION");
    QString strIdioma = QStringLiteral("C");
    QString strCaption;
    QString strBD;
    QString strConsulta;
    bool booExclusivo = false;
    QString strFicConfiguracion;
    QString strModelo;
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    QString strMensajePregunta;
    QString strMensajeCheck;
    QString strMensajeAviso;

    // Loads the message table PRESENTACION_MENSAJES (strNombre + "_MENSAJES")
    // from the rules database and the prompt texts. False after a box titled
    // "Cargar Configuracion Gestor de Presentacion".
    bool booCargarMensajes(jet::Database& p_DtbReglas);

    // The dialogs and windows of a run, set by whoever builds them.
    std::shared_ptr<clsOpcionesImpresion> frmImpresora;
    std::shared_ptr<clsProgresoPresentacion> frmProgreso;
    clsArbolErrores& objArbolErrores() { return *objArbolErrores_; }
    printengine::clsGesMSG& objGestorMensajes() { return *objGestorMensajes_; }

    void MostrarFormularioImpresion();
    void MostrarFormularioProgreso();

    // Starts the command line (program, then its one argument; double quotes
    // group blanks) and waits until it ends. True when it was started, ended
    // by itself within the wait and exited with 0 (or the command was blank).
    // A program that cannot start, crashes, exits non-zero or outlives
    // lngEsperaMaximaMs (0: no limit; it is then killed) gives False and a box
    // that says why.
    bool booLlamarModuloImpresion(const QString& p_strComando);
    qint32 lngEsperaMaximaMs = 0;

    // After an internet-file run: the online filing prompt, with its settings
    // in strFicConfiguracion. True when the user accepted.
    bool booMostrarConexionPordalia();

    // Shows a text file in the viewer, modally.
    void booMostrarFichero(const QString& p_strFichero);

    // The full path of the internet file in p_strRuta.
    QString strNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strPeriodicidad,
                                     qint32 p_intNumeroPeriodo, qint32 p_lngNumDeclaraciones,
                                     const QString& p_strNif, const QString& p_strModelo,
                                     const QString& p_strRuta);

    // True when every row holds the same value under p_strCampo (upper case,
    // trimmed); True for fewer than two rows; False after a box with an empty
    // title when a row lacks the item.
    bool booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones);

    // The selection screen: shown again / unloaded by a run. Set by the
    // screen's owner; empty functions do nothing.
    std::function<void()> booActivarFormularioSeleccion;
    std::function<void()> descargarSeleccion;
    // Releases the manager's windows and objects.
    void Cerrar();

    // How a modal window is shown (QDialog::exec by default); tests replace it.
    std::function<void(QDialog&)> mostrarModal;

private:
    std::unique_ptr<clsArbolErrores> objArbolErrores_;
    std::unique_ptr<printengine::clsGesMSG> objGestorMensajes_;
};

}  // namespace filing
