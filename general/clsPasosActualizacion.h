#pragma once
// The work of the update wizard's three steps, apart from the window:
//  1 search: fetch the update information file (or fall back on the copy
//    kept from an earlier search), load and check it, stamp the time of the
//    search, compare versions (ProcesoBusqueda, also silent at start-up);
//  2 download: fetch the update file (or reuse the stored one), check its
//    size and MD5 digest, keep it in the downloads folder (ProcesoDescarga);
//  3 installation: check the stored file again and start it, asking the
//    program to close (ProcesoInstalacion).
// It also keeps what the window's steps share: the log file, the temporary
// files, the progress texts (ControlProceso) and the cancel of the running
// operation. The window (F_ZNV_FTP) owns one object, implements
// IVentanaActualizacion for it and forwards its next and exit buttons.
//
// Every box goes through ui::MessageSink; the update file starts through
// B_API::booLanzarPrograma (an argument list, no shell). A downloaded file is
// started only after its size and digest match the signed update
// information, and a stored file is checked again before every use.
#include "clsMD5.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace general {

class clsActualizacion;
class clsGesMsgDll;
class clsZNV_FTP;

// What the steps need of the window. Without a window (silent search) no
// control is touched.
class IVentanaActualizacion {
public:
    virtual ~IVentanaActualizacion();
    // The status line: the text, with the blinking network picture when
    // p_booAnimar, or emptied and hidden when p_booLimpiar. A shown text
    // disables the cmd buttons until the next EstablecerEstado; an animated
    // one turns cmdSalir's caption into text 40.
    virtual void MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booLimpiar) = 0;
    // Draws the current step (lngPaso): its frame, the step counter, the
    // buttons' captions and states, the detail list of step 3.
    virtual void MostrarPaso() = 0;
    // Enables or disables cmdSalir.
    virtual void HabilitarSalir(bool p_booHabilitado) = 0;
    // txtVersion: the release report of a newer version.
    virtual void MostrarInforme(const QString& p_strTexto) = 0;
    // Closes the window (the update file was started).
    virtual void Cerrar() = 0;
};

// What the search needs of the update manager: the date and time of the
// last accepted search, stored into the program INI.
class IGesActualizBusqueda {
public:
    virtual ~IGesActualizBusqueda();
    virtual void setStrUltimaF(const QString& p_strFecha) = 0;
    virtual void setStrUltimaH(const QString& p_strHora) = 0;
    virtual void GuardarParametrosINI(const QString& p_strINI) = 0;
};

class clsPasosActualizacion : public printengine::IControlProceso {
public:
    // Title of the steps' boxes.
    static const QString kTitulo;  // "Valdriako Zenvora"

    // p_objVentana may be null (silent use); it must outlive this object.
    explicit clsPasosActualizacion(IVentanaActualizacion* p_objVentana = nullptr);
    ~clsPasosActualizacion() override;
    clsPasosActualizacion(const clsPasosActualizacion&) = delete;
    clsPasosActualizacion& operator=(const clsPasosActualizacion&) = delete;

    // Set by the opener before use (the wizard's public variables).
    QString strArchivoINI;
    QString strArchivoActualizaciones;
    QString strCarpetaTrabajo;
    bool booLogActivado = false;
    qint32 lngAppMajor = 0;
    qint32 lngAppMinor = 0;
    qint32 lngAppRevision = 0;
    const clsGesMsgDll* objGesMsg = nullptr;
    bool booPruebas = false;
    IGesActualizBusqueda* objGesActualiz = nullptr;

    // The working folder's "Descargas", created with every missing level.
    QString strCarpetaDescargas() const;
    // False when a link stands in the place of "Descargas" (one planted in
    // a shared working folder): nothing is then kept, read back or deleted
    // there.
    bool booCarpetaDescargasPropia() const;
    // When a link stands there: says so, naming the file it would receive
    // (true).
    bool booRechazarCarpetaDescargas() const;
    // The stored update file: empty while no update information is loaded.
    QString strFicheroMemorizado() const;
    // True once the update file was started.
    bool booTerminarAplicacion() const { return booTerminarAplicacion_; }
    // The table's language when it is "C" or "E", otherwise "C".
    QString strIdioma() const;

    // Progress notices of the transfer (ESTADO, BYTES_LEIDOS) and of the
    // digest (its percentage), shown on the status line.
    void ControlProceso(vb::CollectionRef p_colParametros) override;

    // Step 1. Silent: shows nothing, touches no control and answers whether
    // a newer version exists with its number and date.
    void ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje);
    // The silent search without waiting for it: the call returns at once,
    // the transfer runs on a thread of its own, and p_alTerminar gets the
    // two outputs on this thread when the search has ended. It is not
    // called when this object goes first (the transfer is then stopped).
    void ProcesoBusquedaSinEsperar(std::function<void(bool, const QString&)> p_alTerminar);
    // True while such a search runs.
    bool booBuscando() const { return hilo_ != nullptr; }
    // Step 2 (the next button): download or reuse, check, store; step 3 on success.
    void ProcesoDescarga();
    // Step 3 (the next button): start the stored update file.
    void ProcesoInstalacion();
    // The next button: the step's work under the error title "cmd_Click".
    void cmdSiguiente_Click();
    // Copies the verified file to strFicheroMemorizado.
    void MemorizarDescarga(const QString& p_strArchivo, bool& p_booResultado);

    // The current step, 1 to 3.
    qint32 lngPaso() const { return lngPaso_; }
    void setLngPaso(qint32 p_lngPaso);
    // Shows the current step: step 1 first deletes the temporary files and
    // drops the loaded update information; then the window's MostrarPaso.
    void EstablecerEstado();
    // The running operation: 0 none, 1 transfer, 2 integrity check.
    qint32 lngOperacion() const { return lngOperacion_; }
    // The exit button during an operation: asks the transfer or the digest
    // to stop (each asks the user first). False when nothing runs.
    bool booCancelarOperacion();
    // The window may close only while no operation runs.
    bool booPuedeCerrar() const { return lngOperacion_ == 0; }

    // The loaded update information, or null.
    const clsActualizacion* objActualizacion() const { return objActualizacion_.get(); }
    void DescartarActualizacion();

    // The text of a code in the table's language; empty without a table.
    QString strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const;
    // The log: a file made anew by each object, written only with booLogActivado.
    QString strRutaLog() const { return strRutaLog_; }
    void EscribirLog(const QString& p_strLinea);
    void CerrarLog();
    // The log header of the window's load (eight lines).
    void EscribirCabeceraLog();
    // Deletes the temporary files of the steps.
    void BorrarTemporales();
    const QStringList& colTemporales() const { return colTemporales_; }

private:
    // What a search's transfer left: done, its failure text and state, or a
    // failure before it could start.
    struct Transferencia {
        bool booHecha = false;
        bool booFallo = false;
        QString strError;
        qint32 lngEstado = 0;
    };
    // The search before its transfer: the temporary file to fetch into.
    QString strEmpezarBusqueda();
    // The search after its transfer: fall back, load, check, stamp, compare.
    void TerminarBusqueda(const QString& p_strDestino, const Transferencia& p_transferencia,
                          bool& p_booHayNuevaVersion, QString& p_strMensaje);
    // The messages, test mode, stop flag and bounds of one transfer: the
    // update information file's (1 MiB, [GesAct] TiempoMaximo seconds, 60 by
    // default) or the update file's (one byte past its signed size, [GesAct]
    // TiempoMaximoDescarga seconds, 3600 by default).
    void PrepararTransferencia(clsZNV_FTP& p_objTransferencia, bool p_booInformacion) const;
    QString strNuevoTemporal();
    void Estado(const QString& p_strTexto, bool p_booAnimar);
    void LimpiarEstado();
    void Salir(bool p_booHabilitado);
    // One download, cancellable through the window while it runs; the exit
    // button is switched off for it (the caller switches it on again).
    // p_booInformacion: the update information file, else the update file.
    bool booTransferir(const QString& p_strOrigen, const QString& p_strDestino, bool p_booInformacion,
                       bool p_booNotificar, QString& p_strError, qint32& p_lngEstado);
    // Size and digest of a file against the loaded update information;
    // p_booCancelado when the user stopped the digest.
    bool booComprobarArchivo(const QString& p_strArchivo, bool& p_booCancelado);

    IVentanaActualizacion* objVentana_;
    qint32 lngPaso_ = 1;
    qint32 lngOperacion_ = 0;
    qint64 lngTamanoEsperado_ = 0;
    qint32 lngContadorDigest_ = 0;
    bool booTerminarAplicacion_ = false;
    bool booSilencioso_ = false;
    QStringList colTemporales_;
    QString strRutaLog_;
    // The log was made by this run: its next lines are added to it.
    bool booLogAbierto_ = false;
    std::unique_ptr<clsActualizacion> objActualizacion_;
    clsZNV_FTP* objTransferencia_ = nullptr;
    printengine::clsMD5* objDigest_ = nullptr;
    std::atomic_bool detener_ = false;
    std::unique_ptr<QThread> hilo_;
    QObject contexto_;  // receives the end of a search's thread; goes with this object
};

}  // namespace general
