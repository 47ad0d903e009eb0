/*
 * Drives a three-step program update: search for a published version, download its package, start
 * it. lngPaso_ holds the step, and the shared objActualizacion_, loaded by the search, supplies
 * the version, address, size and digest that the later steps rely on. Transfers and digest checks
 * report progress through ControlProceso, which tells them apart by lngOperacion_; the exit button
 * uses the same mark to find what to cancel. A search can also run silently, either blocking or
 * with its transfer on a thread, and then just reports whether a newer version exists. Downloads
 * go to temporary files first and reach the Descargas folder after passing their checks.
 */
#include "clsPasosActualizacion.h"

#include "B_API.h"
#include "FCC.h"
#include "ZNG_FIC.h"
#include "clsActualizacion.h"
#include "clsGesMsgDll.h"
#include "clsZNV_FTP.h"
#include "platform/Cp1252.h"
#include "bibliotecas/AjustesZNV.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"
#include "vb/Currency.h"
#include "vb/Error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace general {

const QString clsPasosActualizacion::kTitulo = QStringLiteral("Valdriako Zenvora");

IVentanaActualizacion::~IVentanaActualizacion() = default;
IGesActualizBusqueda::~IGesActualizBusqueda() = default;

namespace {

const QString kSaltos = QStringLiteral("\r\n\r\n");
const QString kPuntos = QStringLiteral(" ...");

void caja(const QString& texto, const QString& titulo = clsPasosActualizacion::kTitulo) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, titulo);
}

// Seconds from a setting of [GesAct]; the default when missing or not positive.
qint64 lngSegundos(const QString& p_strClave, qint64 p_lngDefecto) {
    bool ok = false;
    // Empty or non-numeric text leaves ok false, so a missing key, "abc", "0" and "-5" all give
    // the default.
    const qint64 n = printengine::AjustesZNV::strValorSeccion(QStringLiteral("GesAct"), p_strClave, QString())
                         .trimmed()
                         .toLongLong(&ok);
    return ok && n > 0 ? n : p_lngDefecto;
}

// Megabytes with two decimals and the thousands separator: "1,50".
QString strMegas(qint64 bytes) {
    return FCC::strMEM_PAN_Currency(vb::Currency::fromDouble(double(bytes) / 1024.0 / 1024.0), true, 2, true);
}

// Marks the running operation and the object that serves the exit button for
// as long as the guard lives, whatever way the step leaves.
template <class T>
class Operacion {
public:
    // Both references point at members of the owner, so the guard must not outlive it. Declare it
    // after the object it announces: it is then destroyed first, and the pointer is cleared while
    // that object still exists.
    Operacion(qint32& operacion, T*& objeto, qint32 valor, T* actual)
        : operacion_(operacion), objeto_(objeto) {
        operacion_ = valor;
        objeto_ = actual;
    }
    ~Operacion() {
        // The mark goes back to 0, not to an earlier value, so two guards must not be nested.
        operacion_ = 0;
        objeto_ = nullptr;
    }
    Operacion(const Operacion&) = delete;
    Operacion& operator=(const Operacion&) = delete;

private:
    qint32& operacion_;
    T*& objeto_;
};

}  // namespace

// The log of the previous run is deleted even when logging is off.
clsPasosActualizacion::clsPasosActualizacion(IVentanaActualizacion* p_objVentana) : objVentana_(p_objVentana) {
    strRutaLog_ = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("KZ11_GDLL.LOG"));
    if (ZNG_FIC::booExisteFichero(strRutaLog_)) ZNG_FIC::booBorrarFichero(strRutaLog_);
}

// The wait must come before the temporary files are deleted, because the thread may still be
// writing to one of them. Once the thread has ended here, its queued finish call is dropped
// together with contexto_, so the search's callback does not run on a dying object.
clsPasosActualizacion::~clsPasosActualizacion() {
    // A search still running behind stops at its next look at the flag.
    if (hilo_) {
        detener_ = true;
        hilo_->wait();
        hilo_.reset();
    }
    CerrarLog();
    BorrarTemporales();
}

// --- Shared state ---

QString clsPasosActualizacion::strCarpetaDescargas() const {
    const QString carpeta = ZNG_FIC::strComponerRuta(strCarpetaTrabajo, QStringLiteral("Descargas"));
    if (!ZNG_FIC::booExisteCarpeta(carpeta)) ZNG_FIC::booCrearRuta(carpeta);
    return carpeta;
}

// False when Descargas is a symbolic link; its content is then neither read nor written by the
// steps below.
bool clsPasosActualizacion::booCarpetaDescargasPropia() const {
    return !platform::isSymLink(ZNG_FIC::strComponerRuta(strCarpetaTrabajo, QStringLiteral("Descargas")));
}

// True means that the calling step must stop; the user has already been told why.
bool clsPasosActualizacion::booRechazarCarpetaDescargas() const {
    if (booCarpetaDescargasPropia()) return false;
    caja(strTextoMensaje(52, QStringLiteral("No se pudo crear el fichero local")) + u'.' + kSaltos +
         strFicheroMemorizado());
    return true;
}

// Where the package is kept between steps 2 and 3: the file name from the published address,
// placed in Descargas. Empty while no update information is loaded, so the steps check
// objActualizacion_ before asking.
QString clsPasosActualizacion::strFicheroMemorizado() const {
    if (!objActualizacion_) return QString();
    return ZNG_FIC::strComponerRuta(strCarpetaDescargas(), ZNG_FIC::strExtraerNombreFichero(objActualizacion_->strFile));
}

// Reduces the language to the two report variants asked for here: "E" stays, and anything else,
// including no message object, becomes "C".
QString clsPasosActualizacion::strIdioma() const {
    const QString idioma = objGesMsg ? objGesMsg->strIdioma : QString();
    return idioma == QStringLiteral("E") ? idioma : QStringLiteral("C");
}

QString clsPasosActualizacion::strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const {
    return objGesMsg ? objGesMsg->strMensaje(p_lngCodigo, p_strDefecto) : QString();
}

// Out-of-range values are clamped: 0 becomes 1 and 7 becomes 3. The window is not refreshed, which
// takes a call to EstablecerEstado.
void clsPasosActualizacion::setLngPaso(qint32 p_lngPaso) { lngPaso_ = qBound(1, p_lngPaso, 3); }

// Entering step 1 drops the temporary files and the loaded update, so steps 2 and 3 cannot run on
// old information. A search that found a newer version must therefore set lngPaso_ to 2 before
// calling this.
void clsPasosActualizacion::EstablecerEstado() {
    if (lngPaso_ == 1) {
        BorrarTemporales();
        DescartarActualizacion();
    }
    if (objVentana_) objVentana_->MostrarPaso();
}

void clsPasosActualizacion::DescartarActualizacion() { objActualizacion_.reset(); }

// Asks the running transfer or digest to stop and returns at once; the operation ends later, in
// its own loop. False means that nothing cancellable is running. The threaded search counts as
// that, since it sets no operation mark and is stopped through detener_.
bool clsPasosActualizacion::booCancelarOperacion() {
    if (lngOperacion_ == 1 && objTransferencia_) {
        objTransferencia_->Socilitud_CancelarProceso();
        return true;
    }
    if (lngOperacion_ == 2 && objDigest_) {
        objDigest_->setBooSolicitudCancelacion(true);
        return true;
    }
    return false;
}

// Silent mode is filtered here and in the next two methods, so the search code can report its
// status without asking which mode it runs in.
void clsPasosActualizacion::Estado(const QString& p_strTexto, bool p_booAnimar) {
    if (objVentana_ && !booSilencioso_) objVentana_->MostrarEstado(p_strTexto, p_booAnimar, false);
}

void clsPasosActualizacion::LimpiarEstado() {
    if (objVentana_ && !booSilencioso_) objVentana_->MostrarEstado(QString(), false, true);
}

void clsPasosActualizacion::Salir(bool p_booHabilitado) {
    if (objVentana_ && !booSilencioso_) objVentana_->HabilitarSalir(p_booHabilitado);
}

// Sets the limits of a transfer by its kind: a fixed maximum and 60 seconds by default for the
// information file, the announced size and 3600 seconds for the package. lngTamanoEsperado_ must
// be set before this call; with 1000 bytes announced the limit is 1001.
void clsPasosActualizacion::PrepararTransferencia(clsZNV_FTP& p_objTransferencia,
                                                  bool p_booInformacion) const {
    p_objTransferencia.objGesMensajes = objGesMsg;
    p_objTransferencia.booPruebas = booPruebas;
    p_objTransferencia.pDetener = &detener_;
    if (p_booInformacion) {
        p_objTransferencia.lngTamanoMaximo = clsActualizacion::kTamanoMaximo;
        p_objTransferencia.lngTiempoMaximo = lngSegundos(QStringLiteral("TiempoMaximo"), 60);
    } else {
        // One byte more than signed: a longer file is then refused by the size
        // check that follows, with its own message.
        p_objTransferencia.lngTamanoMaximo = qMax<qint64>(lngTamanoEsperado_, 0) + 1;
        p_objTransferencia.lngTiempoMaximo = lngSegundos(QStringLiteral("TiempoMaximoDescarga"), 3600);
    }
}

// Runs one transfer to its end in the calling thread. While it runs, the guard makes it reachable
// for booCancelarOperacion, and the exit button is enabled for that purpose; the caller disables
// it again. Without p_booNotificar no progress arrives at ControlProceso.
bool clsPasosActualizacion::booTransferir(const QString& p_strOrigen, const QString& p_strDestino,
                                          bool p_booInformacion, bool p_booNotificar, QString& p_strError,
                                          qint32& p_lngEstado) {
    clsZNV_FTP transferencia;
    Operacion<clsZNV_FTP> op(lngOperacion_, objTransferencia_, 1, &transferencia);
    Salir(true);
    PrepararTransferencia(transferencia, p_booInformacion);
    return transferencia.booDescargarFicheroFTP(p_strOrigen, p_strDestino, p_strError, p_booNotificar ? this : nullptr,
                                                p_lngEstado);
}

// Progress callback of both the transfer and the digest. Calls that arrive while no operation is
// marked are ignored.
void clsPasosActualizacion::ControlProceso(vb::CollectionRef p_colParametros) {
    if (!p_colParametros) return;
    if (lngOperacion_ == 1) {
        const qint64 bytes = p_colParametros->Item(QStringLiteral("BYTES_LEIDOS")).toLong();
        const qint32 estado = p_colParametros->Item(QStringLiteral("ESTADO")).toLong();
        QString texto;
        switch (estado) {
        case 1: texto = strTextoMensaje(41, QStringLiteral("Inicializando")) + kPuntos; break;
        case 2: texto = strTextoMensaje(42, QStringLiteral("Comprobando conexión con Internet")) + kPuntos; break;
        case 3: texto = strTextoMensaje(43, QStringLiteral("Localizando archivo")) + kPuntos; break;
        case 5: texto = strTextoMensaje(46, QStringLiteral("Cerrando conexión")) + kPuntos; break;
        case 4:
            if (bytes > 0) {
                texto = strTextoMensaje(44, QStringLiteral("Descargando archivo")) + QStringLiteral(" ... ") + strMegas(bytes);
                // The total is known for the package alone; the search sets the expected size to
                // 0. With 1572864 of 3145728 bytes read the text ends in "1,50 / 3,00 Mb".
                if (lngTamanoEsperado_ > 0) texto += QStringLiteral(" / ") + strMegas(lngTamanoEsperado_);
                texto += QStringLiteral(" Mb");
            } else {
                texto = strTextoMensaje(45, QStringLiteral("Iniciando descarga del archivo")) + kPuntos;
            }
            break;
        default: texto = QStringLiteral("Proceso en Estado '") + QString::number(estado) + QStringLiteral("'.");
        }
        Estado(texto, true);
    } else if (lngOperacion_ == 2) {
        // The digest reports far more often than the window needs: 1199 calls are swallowed and
        // the 1200th is shown, then counting starts again.
        if (++lngContadorDigest_ < 1200) return;
        lngContadorDigest_ = 0;
        const QString avance = p_colParametros->Count() > 0 ? p_colParametros->Text(1) : QString();
        Estado(strTextoMensaje(21, QStringLiteral("Comprobando la integridad del archivo descargado")) +
                   QStringLiteral(" ... ") + avance,
               false);
    }
}

// --- Log and temporary files ---

void clsPasosActualizacion::EscribirLog(const QString& p_strLinea) {
    if (!booLogActivado) return;
    // The first line of a run replaces the log; each later one is added to
    // it, so the log on disk holds every line written so far. A line that
    // cannot be written is lost (and a first one is tried again with the
    // next line); a link planted at the log's name is never written through.
    platform::SaveFile f(platform::nativeTargetPath(strRutaLog_), strRutaLog_);
    f.setEsperarDisco(false);  // a log line need not survive a power cut
    if (!f.open(booLogAbierto_ ? (QIODevice::WriteOnly | QIODevice::Append) : QIODevice::WriteOnly)) return;
    f.write(platform::toCp1252(p_strLinea + QStringLiteral("\r\n")));
    if (f.commit()) booLogAbierto_ = true;
}

// No file is held open between lines, so closing means forgetting that the log was begun; a line
// written after this would replace the log.
void clsPasosActualizacion::CerrarLog() {
    booLogAbierto_ = false;
}

void clsPasosActualizacion::EscribirCabeceraLog() {
    const QString guiones = u' ' + QString(80, u'-');
    const QDateTime ahora = QDateTime::currentDateTime();
    EscribirLog(guiones);
    EscribirLog(QStringLiteral("     Inicio Proceso "));
    EscribirLog(guiones);
    EscribirLog(QStringLiteral("     Fecha           : ") + ahora.toString(QStringLiteral("yyyy/MM/dd")));
    EscribirLog(QStringLiteral("     Hora            : ") + ahora.toString(QStringLiteral("HH:mm:ss")));
    EscribirLog(QStringLiteral("     Carpeta Trabajo : ") + strCarpetaTrabajo);
    EscribirLog(QStringLiteral("     Archivo acts.   : ") + clsZNV_FTP::strDireccionVisible(strArchivoActualizaciones));
    EscribirLog(guiones);
}

// Each path leaves the list before its file is deleted, so a file that cannot be deleted is not
// tried again and the loop still ends.
void clsPasosActualizacion::BorrarTemporales() {
    while (!colTemporales_.isEmpty()) ZNG_FIC::booBorrarFichero(colTemporales_.takeFirst());
}

// The path is registered for BorrarTemporales, so callers do not delete it themselves. It throws
// when no name can be had, hence the calls inside try blocks.
QString clsPasosActualizacion::strNuevoTemporal() {
    const QString ruta = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("FTP"));
    if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
    colTemporales_ << ruta;
    return ruta;
}

// --- Step 1: search ---

void clsPasosActualizacion::ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje) {
    // The mode must be set before strEmpezarBusqueda, whose status calls depend on it;
    // TerminarBusqueda switches it back. That method runs after an error too, so the window is
    // restored on each path.
    p_booHayNuevaVersion = false;
    p_strMensaje.clear();
    booSilencioso_ = p_booModoSilecioso;
    QString destino;
    Transferencia t;
    try {
        destino = strEmpezarBusqueda();
        t.booHecha = booTransferir(strArchivoActualizaciones, destino, true, !p_booModoSilecioso, t.strError,
                                   t.lngEstado);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("ProcesoBusqueda"));
        t.booFallo = true;
    }
    TerminarBusqueda(destino, t, p_booHayNuevaVersion, p_strMensaje);
}

// Returns while the transfer is still running and calls p_alTerminar later, from the event loop of
// the thread contexto_ belongs to. If the start fails, p_alTerminar is called before this method
// returns, with false and an empty message.
void clsPasosActualizacion::ProcesoBusquedaSinEsperar(
    std::function<void(bool, const QString&)> p_alTerminar) {
    booSilencioso_ = true;
    QString destino;
    // Shared by the thread, which fills it, and by the finishing code, which reads it after the
    // thread has ended; neither needs a lock.
    auto t = std::make_shared<Transferencia>();
    auto terminar = [this, t, p_alTerminar](const QString& p_strDestino) {
        bool nueva = false;
        QString mensaje;
        TerminarBusqueda(p_strDestino, *t, nueva, mensaje);
        if (p_alTerminar) p_alTerminar(nueva, mensaje);
    };
    try {
        if (hilo_) throw vb::Error(vb::errInvalidCall);
        destino = strEmpezarBusqueda();
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("ProcesoBusqueda"));
        t->booFallo = true;
        terminar(destino);
        return;
    }
    // Only the transfer runs on its own thread, with everything it needs
    // copied; the file's checks and the writing of the INI come back here.
    auto transferencia = std::make_shared<clsZNV_FTP>();
    lngTamanoEsperado_ = 0;
    PrepararTransferencia(*transferencia, true);
    const QString origen = strArchivoActualizaciones;
    hilo_.reset(QThread::create([transferencia, t, origen, destino] {
        // No progress receiver is passed, because ControlProceso would then touch the window from
        // the wrong thread.
        t->booHecha =
            transferencia->booDescargarFicheroFTP(origen, destino, t->strError, nullptr, t->lngEstado);
    }));
    // Having contexto_ as receiver moves this call out of the worker thread. hilo_ is released
    // before terminar, so the callback may start another search without meeting the check for a
    // running one.
    QObject::connect(hilo_.get(), &QThread::finished, &contexto_, [this, terminar, destino] {
        hilo_->wait();
        hilo_.reset();
        terminar(destino);
    });
    hilo_->start();
}

QString clsPasosActualizacion::strEmpezarBusqueda() {
    Salir(false);
    const QString destino = strNuevoTemporal();
    Estado(strTextoMensaje(24, QStringLiteral("Iniciando descarga")) + kPuntos, true);
    lngTamanoEsperado_ = 0;
    return destino;
}

// Common end of both kinds of search: choose the file, load and check it, compare versions,
// report. An interactive search moves to step 2 when a newer version is published and otherwise
// falls back to step 1. A silent one answers through the two output parameters and leaves the step
// alone.
void clsPasosActualizacion::TerminarBusqueda(const QString& p_strDestino,
                                             const Transferencia& p_transferencia, bool& p_booHayNuevaVersion,
                                             QString& p_strMensaje) {
    p_booHayNuevaVersion = false;
    p_strMensaje.clear();
    const bool interactivo = !booSilencioso_;
    bool fallo = p_transferencia.booFallo;
    try {
        const QString copia = ZNG_FIC::strComponerRuta(strCarpetaDescargas(),
                                                       ZNG_FIC::strExtraerNombreFichero(strArchivoActualizaciones));
        QString archivo = p_strDestino;
        if (!fallo && !p_transferencia.booHecha) {
            EscribirLog(QStringLiteral("Error en Descarga del archivo de Actualizaciones"));
            EscribirLog(p_transferencia.strError + QStringLiteral(" en estado ") +
                        QString::number(p_transferencia.lngEstado));
            fallo = true;
            // The copy kept from an earlier search is offered in interactive mode alone, with its
            // date so that the user can judge its age. It passes the same loading checks below as
            // a fresh file.
            if (interactivo && booCarpetaDescargasPropia() && ZNG_FIC::booExisteFichero(copia)) {
                const QDateTime cuando = QFileInfo(platform::nativePath(copia)).lastModified();
                const QString pregunta =
                    strTextoMensaje(25,
                                    QStringLiteral("No se puede recuperar el archivo de actualizaciones")) +
                    u'.' + kSaltos +
                    strTextoMensaje(26,
                                    QStringLiteral("¿Desea utilizar el archivo recuperado anteriormente?")) +
                    u' ' + cuando.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" .. ") +
                    cuando.toString(QStringLiteral("HH:mm:ss"));
                if (ui::msgBox(pregunta, ui::Icon::Question, ui::Buttons::YesNo, kTitulo) ==
                    ui::Answer::Yes) {
                    fallo = false;
                    archivo = copia;
                }
            } else if (interactivo) {
                caja(p_transferencia.strError);
            }
        }
        if (!p_transferencia.booFallo) Salir(false);

        if (!fallo) {
            Estado(strTextoMensaje(27, QStringLiteral("Cargando fichero de configuración")) + kPuntos, false);
            objActualizacion_ = std::make_unique<clsActualizacion>();
            if (!objActualizacion_->booCargarArchivoIAV(archivo)) {
                if (interactivo)
                    caja(strTextoMensaje(55, QStringLiteral("El archivo de actualizaciones está dañado, pruebe a descargarlo de nuevo")) +
                         kSaltos + QStringLiteral("Error: ") + objActualizacion_->strMensajeError);
                // A rejected file must not stay loaded, since the later steps take a non-null
                // object as usable information.
                objActualizacion_.reset();
                fallo = true;
            }
        }
        // Only a file that passed its checks (its signature included) replaces the kept copy.
        if (!fallo && archivo == p_strDestino && booCarpetaDescargasPropia())
            ZNG_FIC::booCopiarFichero(p_strDestino, copia);

        if (!fallo) {
            // The time of the search is recorded whatever the version comparison says, so a search
            // that finds nothing new counts as well.
            const QDateTime ahora = QDateTime::currentDateTime();
            if (objGesActualiz) {
                objGesActualiz->setStrUltimaF(ahora.toString(QStringLiteral("dd/MM/yyyy")));
                objGesActualiz->setStrUltimaH(ahora.toString(QStringLiteral("HH:mm:ss")));
                objGesActualiz->GuardarParametrosINI(strArchivoINI);
            }
            Estado(strTextoMensaje(28, QStringLiteral("Comprobando versión")) + kPuntos, false);
            // Both versions are packed into single numbers, so one comparison covers major, minor
            // and revision.
            const qint32 instalada = clsActualizacion::lngComponerVersion(lngAppMajor, lngAppMinor, lngAppRevision);
            const qint32 anunciada = objActualizacion_->lngVersionUnica();
            if (instalada == anunciada) {
                if (interactivo)
                    caja(strTextoMensaje(29, QStringLiteral("Su aplicación ya está actualizada con la última versión")) +
                         QStringLiteral(". (") + objActualizacion_->strDescripcionVersion() + QStringLiteral(" )"));
            } else if (instalada > anunciada) {
                if (interactivo)
                    caja(strTextoMensaje(30, QStringLiteral("Su aplicación tiene una versión superior a la disponible en Internet")) +
                         u'.');
            } else if (!interactivo) {
                p_booHayNuevaVersion = true;
                p_strMensaje = strTextoMensaje(58, QStringLiteral("Versión")) + QStringLiteral(": ") +
                               objActualizacion_->strDescripcionVersion_Numero() + kSaltos +
                               strTextoMensaje(59, QStringLiteral("Fecha de publicación")) + QStringLiteral(": ") +
                               objActualizacion_->strDate;
            } else {
                // Leading empty lines vanish; later ones stay.
                QString texto;
                if (const vb::CollectionRef informe = objActualizacion_->colInforme(strIdioma()))
                    for (const auto& linea : informe->entries()) {
                        if (!texto.isEmpty()) texto += QStringLiteral("\r\n");
                        texto += linea.value.toStr();
                    }
                if (objVentana_) objVentana_->MostrarInforme(texto);
                lngPaso_ = 2;
            }
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("ProcesoBusqueda"));
    }
    // The mode is reset before the final refresh, which would otherwise be suppressed; the local
    // interactivo remembers how this search was started. A silent search leaves here without
    // touching the window.
    booSilencioso_ = false;
    if (!interactivo) return;
    LimpiarEstado();
    EstablecerEstado();
}

// --- Steps 2 and 3: download, check, store, start ---

bool clsPasosActualizacion::booComprobarArchivo(const QString& p_strArchivo, bool& p_booCancelado) {
    p_booCancelado = false;
    Estado(strTextoMensaje(20, QStringLiteral("Comprobando tamaño del archivo descargado")) + kPuntos, false);
    if (QFileInfo(platform::nativePath(p_strArchivo)).size() != qint64(objActualizacion_->lngSize)) {
        caja(QStringLiteral("Tamaño del archivo Incorrecto."));
        return false;
    }
    Estado(strTextoMensaje(21, QStringLiteral("Comprobando la integridad del archivo descargado")) + kPuntos, false);
    QString digest;
    {
        printengine::clsMD5 md5;
        Operacion<printengine::clsMD5> op(lngOperacion_, objDigest_, 2, &md5);
        lngContadorDigest_ = 0;
        Salir(true);
        md5.setBooSolicitudCancelacion(false);
        md5.setStrMensajeSolicitudCancelacion(strTextoMensaje(
            54, QStringLiteral("¿Desea cancelar el proceso de comprobación de la integridad del archivo?")));
        digest = md5.DigestFileToHexStr(p_strArchivo, 0, std::nullopt, this);
        // An unfinished digest is emptied so that it cannot be compared; empty then means
        // cancelled or failed, and the request flag tells which.
        if (!md5.booProcesoOK()) digest.clear();
        p_booCancelado = digest.isEmpty() && md5.booSolicitudCancelacion();
    }
    Salir(false);
    if (p_booCancelado) return false;
    if (digest.isEmpty() || digest != objActualizacion_->strControl) {
        caja(strTextoMensaje(22, QStringLiteral("El archivo de actualizaciones no se descargó correctamente")) + u'.');
        return false;
    }
    return true;
}

void clsPasosActualizacion::MemorizarDescarga(const QString& p_strArchivo, bool& p_booResultado) {
    p_booResultado = false;
    try {
        // The folder is looked at again because it may have been replaced by a link while the
        // download ran.
        if (booRechazarCarpetaDescargas()) return;
        p_booResultado = ZNG_FIC::booCopiarFichero(p_strArchivo, strFicheroMemorizado());
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("MemorizarDescarga"));
        p_booResultado = false;
    }
}

// Fetches the package, or reuses the one stored earlier, checks it and stores it. A failure leaves
// lngPaso_ as it was, so the window shows the same step again and the user can retry.
void clsPasosActualizacion::ProcesoDescarga() {
    bool fallo = false;
    try {
        if (!objActualizacion_) throw vb::Error(91, QStringLiteral("No se ha cargado la información de la actualización."));
        Salir(false);
        const QString destino = strNuevoTemporal();
        Estado(strTextoMensaje(18, QStringLiteral("Comprobando descargas")) + kPuntos, false);
        const QString memorizado = strFicheroMemorizado();
        // Nothing is downloaded that cannot be kept.
        fallo = booRechazarCarpetaDescargas();
        const bool reutilizado = !fallo && ZNG_FIC::booExisteFichero(memorizado);
        const QString archivo = reutilizado ? memorizado : destino;
        if (!fallo && !reutilizado) {
            caja(strTextoMensaje(61, QStringLiteral("Dependiendo del tamaño de la actualización y de la velocidad de la "
                                                    "conexión, el proceso puede durar varios minutos.")));
            Estado(strTextoMensaje(19, QStringLiteral("Iniciando descarga")) + kPuntos, true);
            // Must precede booTransferir: it sets both the size limit of the transfer and the
            // total shown with the progress.
            lngTamanoEsperado_ = objActualizacion_->lngSize;
            {
                QString error;
                qint32 estado = 0;
                if (!booTransferir(objActualizacion_->strFile, destino, false, true, error, estado)) {
                    caja(error);
                    fallo = true;
                }
            }
            Salir(false);
        }
        // A stored file is checked again, as a fresh one: it lies in the
        // working folder, which others may write to.
        if (!fallo) {
            bool cancelado = false;
            if (!booComprobarArchivo(archivo, cancelado)) {
                fallo = true;
                // Without this a damaged stored file would be found again at each attempt and
                // block a new download. After a cancel it stays, as nothing was found wrong with
                // it.
                if (reutilizado && !cancelado) ZNG_FIC::booBorrarFichero(memorizado);
            }
        }
        if (!fallo) {
            Estado(strTextoMensaje(23, QStringLiteral("Guardando el archivo descargado")) + kPuntos, false);
            if (!reutilizado) {
                bool ok = false;
                MemorizarDescarga(archivo, ok);
                if (!ok) fallo = true;
            }
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("cmd_Click"));
        fallo = true;
    }
    LimpiarEstado();
    if (!fallo) lngPaso_ = 3;
    EstablecerEstado();
}

// Starts the stored package and closes the window. A failure keeps step 3 on screen; if the stored
// file was removed, the next press reports it as not found.
void clsPasosActualizacion::ProcesoInstalacion() {
    bool fallo = false;
    try {
        if (!objActualizacion_) throw vb::Error(91, QStringLiteral("No se ha cargado la información de la actualización."));
        Salir(false);
        const QString memorizado = strFicheroMemorizado();
        if (!booCarpetaDescargasPropia() || !ZNG_FIC::booExisteFichero(memorizado)) {
            caja(strTextoMensaje(17, QStringLiteral("Archivo no encontrado")) + QStringLiteral(" '") + memorizado +
                 QStringLiteral("'."));
            fallo = true;
        }
        // What runs is what was checked: the stored file is checked once more
        // right before it starts; a file that fails is removed.
        if (!fallo) {
            bool cancelado = false;
            if (!booComprobarArchivo(memorizado, cancelado)) {
                fallo = true;
                if (!cancelado) ZNG_FIC::booBorrarFichero(memorizado);
            }
            LimpiarEstado();
        }
        if (!fallo) {
            const QString ruta = platform::nativeTargetPath(memorizado);
            // A downloaded file normally lacks the execute permission on Unix systems; read and
            // execute for the owner are added to the permissions it already has.
            QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
            QString error;
            if (!B_API::booLanzarPrograma(memorizado, {}, 1, false, error)) {
                caja(error);
                fallo = true;
            }
        }
        Salir(true);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("cmd_Click"));
        fallo = true;
    }
    if (fallo) {
        // The check's status texts disabled the buttons: show step 3 again.
        LimpiarEstado();
        EstablecerEstado();
        return;
    }
    // Set before the window closes, so that code reacting to the closing already finds it.
    booTerminarAplicacion_ = true;
    if (objVentana_) objVentana_->Cerrar();
}

// One button serves the three steps. Each process changes lngPaso_ itself when it succeeds, so
// pressing again after a failed download repeats the download.
void clsPasosActualizacion::cmdSiguiente_Click() {
    if (lngPaso_ == 1) {
        bool nueva = false;
        QString mensaje;
        ProcesoBusqueda(false, nueva, mensaje);
    } else if (lngPaso_ == 2) {
        ProcesoDescarga();
    } else {
        ProcesoInstalacion();
    }
}

}  // namespace general
