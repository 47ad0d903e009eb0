#pragma once
// The modal window "Gestión de actualizaciones": the three steps through which
// the user brings the installed program up to date: 1 search (fetch the
// update information file and compare versions), 2 download (fetch, check and
// keep the update file), 3 installation (start it and let the program close).
//
// The window shows the steps, the status line with its blinking network
// picture, the release report and the details of the kept file; the work of
// each step, the progress texts, the log and the temporary files belong to
// its clsPasosActualizacion, which the next and exit buttons drive. While a
// transfer or an integrity check runs, the exit button cancels it, the other
// buttons are disabled and the window refuses to close.
#include "clsPasosActualizacion.h"

#include <QDialog>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace printengine {
class clsListView;
}

namespace general {

class F_ZNV_FTP : public QDialog, public IVentanaActualizacion {
    // First, so that the public variables below can stand for its own.
    std::unique_ptr<clsPasosActualizacion> pasos_;

public:
    explicit F_ZNV_FTP(QWidget* parent = nullptr);
    ~F_ZNV_FTP() override;

    // Set by the opener before the window is shown or used.
    QString& strArchivoINI;
    QString& strArchivoActualizaciones;
    QString& strCarpetaTrabajo;
    bool& booLogActivado;
    qint32& lngAppMajor;
    qint32& lngAppMinor;
    qint32& lngAppRevision;
    const clsGesMsgDll*& objGesMsg;
    bool& booPruebas;
    IGesActualizBusqueda*& objGesActualiz;

    // True once the user pressed the backup button.
    bool booLanzarCopiaSeguridad() const { return booLanzarCopiaSeguridad_; }
    QString strCarpetaDescargas() const;
    // Progress of the running transfer or integrity check, on the status line.
    void ControlProceso(vb::CollectionRef p_colParametros);
    QString strFicheroMemorizado() const;
    // True once the update file was started.
    bool booTerminarAplicacion() const;
    // The search step; silent, it shows nothing and touches no control.
    void ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje);
    // The silent search on a thread of its own (clsPasosActualizacion).
    void ProcesoBusquedaSinEsperar(std::function<void(bool, const QString&)> p_alTerminar);
    QString strIdioma() const;

    // Captions, detail list and the log's header; called once the public
    // variables are set, before the window is shown.
    void Form_Load();
    // 0 back, 1 next or install, 2 backup.
    void cmd_Click(int p_intIndice);
    void cmdSalir_Click();
    void lvDetalles_DblClick();
    void timEjecucion_Timer();

    // The current step (1 to 3) and the running operation (0 none, 1
    // transfer, 2 integrity check).
    qint32 lngPaso() const;
    qint32 lngOperacion() const;
    clsPasosActualizacion& pasos() { return *pasos_; }

    // IVentanaActualizacion
    void MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booLimpiar) override;
    void MostrarPaso() override;
    void HabilitarSalir(bool p_booHabilitado) override;
    void MostrarInforme(const QString& p_strTexto) override;
    // A closing request under the window's rules.
    void Cerrar() override;

    // Shows the current step with its buttons (step 1 first drops the
    // temporary files and the loaded update information).
    void EstablecerEstado();

    // The controls, under their names.
    QFrame* fra = nullptr;
    QLabel* lbl0 = nullptr;
    QLabel* lblPaso = nullptr;
    std::array<QFrame*, 4> frmPaso{};    // 1 to 3
    std::array<QLabel*, 16> lblEstado{};  // by their index
    std::array<QPushButton*, 3> cmd{};
    QPushButton* cmdSalir = nullptr;
    QPlainTextEdit* txtVersion = nullptr;
    QTreeWidget* lvDetalles = nullptr;
    QFrame* fraStatus = nullptr;
    QLabel* imgNet = nullptr;
    QLabel* lblStatus = nullptr;
    QTimer* timEjecucion = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void AgregarDetalle(const QString& p_strEtiqueta, const QString& p_strValor, bool p_booNegrita,
                        const QString& p_strTag);
    QString strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const;
    bool booPuedeCerrar() const;

    std::unique_ptr<printengine::clsListView> objListView_;
    bool booLanzarCopiaSeguridad_ = false;
};

}  // namespace general
