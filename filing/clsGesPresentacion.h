#pragma once
// The filing manager: the object through which the main program files
// returns. It loads the selection list's columns, filter boxes and sort order
// from the rules database, keeps the user's filters and sort order in an INI
// file, shows the selection screen, and serves the caller's presentation
// object during a run with its print-options dialog, progress window, error
// tree, message table, the start of the print module and the display of its
// error file, and the name of the internet file.
#include "clsArbolErrores.h"
#include "clsObjetoPresentacion.h"
#include "clsOpcionesImpresion.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace printengine {
class clsGesMSG;
}

namespace filing {

class F_AVISOFORMAPAGO;
class F_CAMBIARFP;
class F_SELECCION;

class clsGesPresentacion {
public:
    // How long a run waits for the print module by default: it may ask the
    // user for a folder, so the wait is long, but a hung module never keeps
    // the program waiting for ever.
    static constexpr qint32 kEsperaModuloImpresionMs = 30 * 60 * 1000;

    clsGesPresentacion();
    ~clsGesPresentacion();
    clsGesPresentacion(const clsGesPresentacion&) = delete;
    clsGesPresentacion& operator=(const clsGesPresentacion&) = delete;

    QString strNombre = QStringLiteral("PRESENTACION");
    QString strIdioma = QStringLiteral("C");
    QString strCaption;
    QString strBD;
    std::shared_ptr<jet::Database> dtbW;
    QString strConsulta;
    bool booExclusivo = false;
    QString strFicConfiguracion;
    std::shared_ptr<IObjetoPresentacion> objPresentacion;
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    std::shared_ptr<IGrabDatosBanco> objGrabDatosBanco;
    QString strModelo;
    // Columns (clsCampoConsulta) and filter boxes (clsComboConsulta) keyed by
    // name in table order; the rows offered; the sort columns in sort order.
    vb::CollectionRef colCampos = vb::Collection::create();
    vb::CollectionRef colCombos = vb::Collection::create();
    vb::CollectionRef colDeclaraciones = vb::Collection::create();
    vb::CollectionRef colOrden = vb::Collection::create();
    // The dialogs and windows of a run (tests may replace them).
    std::shared_ptr<clsOpcionesImpresion> frmImpresora;
    std::shared_ptr<clsProgresoPresentacion> frmAvance;
    std::shared_ptr<F_SELECCION> frmSeleccion;
    std::shared_ptr<F_AVISOFORMAPAGO> frmAvisoCartaPago;
    std::shared_ptr<F_CAMBIARFP> frmCambiarFP;
    std::shared_ptr<clsProgresoPresentacion> frmProgreso;
    printengine::clsGesMSG& objGestorMensajes() { return *objGestorMensajes_; }
    clsArbolErrores& objArbolErrores() { return *objArbolErrores_; }

    // Saves the personal settings (once), releases everything, closes dtbW.
    void Cerrar();
    // Messages, columns, combos, initial and personal sort order and filters
    // from the rules database p_strBDL; then opens strBD and reads the
    // combos' entries. False after a box titled "Cargar Configuracion
    // Gestor de Presentacion" (or of the failing step).
    bool booCargarConfiguracion(const QString& p_strBDL);
    // Only the message table (for a run without a selection screen).
    bool booCargarMensajes(jet::Database& p_DtbReglas);

    // --- the selection query and the personal settings
    // The statement as text, with the filter values as SQL literals.
    QString strSQL_SELECT();
    void CargarConfiguracionPersonal();
    void GuardarConfiguracionPersonal();
    // Reloads colDeclaraciones; the filter values are bound, not pasted.
    bool booCargarDeclaraciones();
    QString strListaOrdenacion() const;

    // Shows the selection screen and returns when it has been closed.
    bool booMostrarPantallaSeleccion();
    // How the screen is waited for (an event loop until it closes); tests
    // may act on the open screen first.
    std::function<void(F_SELECCION&)> alMostrarSeleccion;

    // True when every row holds the same value under p_strCampo (upper case,
    // trimmed); True for fewer than two rows; False after a box with an empty
    // title when a row lacks the item.
    bool booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones);

    void MostrarFormularioAvance();
    void MostrarFormularioImpresion();
    void MostrarFormularioAvisoCartaPago(QWidget* p_Formulario);
    void MostrarFormularioCambiarFP();
    void MostrarMensajeDomiciliacionCartaPago(qint16 p_intDomi, qint16 p_intCP, bool& p_booCancelado,
                                              QWidget* p_Formulario);
    void MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje);

    // Starts the command line (program, then its arguments; double quotes
    // group blanks) and waits until it ends. True when it was started, ended
    // by itself within the wait and exited with 0 (or the command was blank).
    // A program that cannot start, crashes, exits non-zero or outlives the
    // wait (it is then killed) gives False and a box that says why.
    bool booLlamarModuloImpresion(const QString& p_strComando);
    // The wait; 0 or less: kEsperaModuloImpresionMs. The program INI may set
    // it in seconds: section "Presentacion", key "EsperaModuloImpresion".
    qint32 lngEsperaMaximaMs = 0;

    // Shows a text file in the viewer, modally.
    void booMostrarFichero(const QString& p_strFichero);
    // Shows the selection screen again.
    void booActivarFormularioSeleccion();
    // The full path of the internet file in p_strRuta; "" when every
    // counter is taken (no existing file is ever named).
    QString strNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strPeriodicidad,
                                     qint32 p_intNumeroPeriodo, qint32 p_lngNumDeclaraciones,
                                     const QString& p_strNif, const QString& p_strModelo,
                                     const QString& p_strRuta);
    void ActivarFormularioSeleccion();
    // After an internet-file run: the online filing prompt, with its settings
    // in strFicConfiguracion. True when the user accepted.
    bool booMostrarConexionPordalia();
    void MostrarFormularioProgreso();
    // Prints the rows of colDeclaraciones as the selection screen's list.
    void ImprimirLista();

    // How a modal window is shown (QDialog::exec by default); tests replace it.
    std::function<void(QDialog&)> mostrarModal;

    QString strMensajePregunta;
    QString strMensajeCheck;
    QString strMensajeAviso;

private:
    bool booCargarCampos(jet::Database& p_Dtb);
    bool booCargarCombos(jet::Database& p_Dtb);
    void CargarOrdenacionInicial();
    QString strListaCampos(const vb::Collection& p_colCampos) const;
    QString strClausulaWhere() const;
    qint32 lngEspera() const;

    std::shared_ptr<F_SELECCION> frmSeleccionActiva_;
    std::unique_ptr<clsArbolErrores> objArbolErrores_;
    std::unique_ptr<printengine::clsGesMSG> objGestorMensajes_;
    bool booGuardarAlCerrar_ = false;
};

}  // namespace filing
