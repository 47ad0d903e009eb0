/*
 * Loads the filing settings, runs the selection screen and gives a filing run its windows,
 * messages, print module and file name. A full load reads messages, columns and filter boxes from
 * the rules database in that order, lays the personal settings over them, then opens the data
 * database that feeds the boxes. The selection query and the saved settings both work from the
 * collections filled there. The run's dialogs are made with the manager and are missing without a
 * window system, so the methods that show them test the pointer first. Cerrar ends the cycle by
 * saving the settings and releasing the windows and collections.
 */
#include "clsGesPresentacion.h"
#include "F_AVANCE.h"

#include "F_AVISOFORMAPAGO.h"
#include "F_CAMBIARFP.h"
#include "F_IMPRESORA.h"
#include "F_MOSTRAR.h"
#include "F_PORDALIA.h"
#include "F_SELECCION.h"
#include "ListadoSeleccion.h"
#include "ZNG_BAS.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesMSG.h"
#include "frmProgreso.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>

namespace filing {

namespace {

// Tells the user that a value was replaced and lets the caller go on: the box has a single button
// and its answer is dropped.
void aviso(const QString& texto) {
    ui::msgBox(texto, ui::Icon::None, ui::Buttons::Ok, std::nullopt, platform::appTitle());
}

// Windows can only be made inside a program with windows.
bool hayVentanas() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Hides a window for the length of a scope and shows it again.
class Ocultar {
public:
    // A null widget is accepted; then nothing is hidden and nothing is shown later.
    explicit Ocultar(QWidget* w) : w_(w) {
        if (w_) w_->hide();
    }
    // Runs on every way out of the scope, an exception included, so a hidden window comes back
    // even if the dialog shown meanwhile fails.
    ~Ocultar() {
        if (w_) w_->show();
    }

private:
    // Becomes null by itself when the window is destroyed while hidden, so the destructor does not
    // call show on a deleted widget.
    QPointer<QWidget> w_;
};

}  // namespace

// The result of exec is dropped, so a dialog has to hand its outcome back through its own members
// or the manager. The error tree and message table are made even without windows, because the
// message methods use them without a null test.
clsGesPresentacion::clsGesPresentacion()
    : mostrarModal([](QDialog& d) { d.exec(); }),
      objArbolErrores_(std::make_unique<clsArbolErrores>()),
      objGestorMensajes_(std::make_unique<printengine::clsGesMSG>()) {
    // The default settings file lies beside the program. The same path holds the personal filters
    // and sort order, the print module's wait and the settings of the online prompt, so a caller
    // that wants another file must set it before loading.
    strFicConfiguracion = ZNG_FIC::strComponerRuta(QCoreApplication::applicationDirPath(), u"KZ11_GPRE.INI"_qs);
    // Without a window system the dialogs are not made; the bare object
    // still names internet files.
    if (hayVentanas()) {
        frmImpresora = std::make_shared<F_IMPRESORA>();
        frmAvisoCartaPago = std::make_shared<F_AVISOFORMAPAGO>();
        frmCambiarFP = std::make_shared<F_CAMBIARFP>();
        // The namespace is needed here: inside the class the plain name means the member, not the
        // window type.
        frmProgreso = std::make_shared<filing::frmProgreso>();
        frmAvance = std::make_shared<AvancePresentacion>();
    }
    // The model is still empty at this point, as callers set it after construction. Both load
    // methods therefore copy it to the error tree again.
    objArbolErrores_->strModelo = strModelo;
}

clsGesPresentacion::~clsGesPresentacion() { Cerrar(); }

// Takes a rules database that the caller has already opened and leaves it open. Columns, boxes and
// personal settings are not touched, so a later Cerrar does not save any settings on account of
// this load.
bool clsGesPresentacion::booCargarMensajes(jet::Database& p_DtbReglas) {
    vb::Trap trap(QStringLiteral("Cargar Configuracion Gestor de Presentacion"), platform::appTitle());
    bool ok = false;
    trap.step([&] {
        objGestorMensajes_->setStrIdioma(strIdioma);
        // The table name comes from strNombre: with the default PRESENTACION it is
        // PRESENTACION_MENSAJES. Language, table and column names must be set before booCargar
        // reads the rows.
        objGestorMensajes_->setStrTabla(strNombre + u"_MENSAJES"_qs);
        objGestorMensajes_->setStrCampoCas(QStringLiteral("DES_CAS"));
        objGestorMensajes_->setStrCampoEus(QStringLiteral("DES_EUS"));
        ok = objGestorMensajes_->booCargar(p_DtbReglas);
        objArbolErrores_->strModelo = strModelo;
    });
    if (ok) {
        // These three texts are kept as members because booMostrarConexionPordalia passes them on
        // to its prompt; they keep their former values when the table does not load.
        strMensajePregunta = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_PREGUNTA"));
        strMensajeCheck = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_CHECK"));
        strMensajeAviso = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_AVISO"));
    }
    return ok && trap.ok();
}

// Failures are gathered in one flag instead of returning early, so that the end of the method,
// where the cursor is restored, is reached. Each stage on the rules database runs only if the
// stages before it succeeded.
bool clsGesPresentacion::booCargarConfiguracion(const QString& p_strBDL) {
    vb::Trap trap(QStringLiteral("Cargar Configuracion Gestor de Presentacion"), platform::appTitle());
    // Override cursors are stacked, so this call needs its matching restoreOverrideCursor below; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool error = false;
    std::shared_ptr<jet::Database> reglas;
    if (!trap.step([&] { reglas = jet::Database::open(platform::nativePath(p_strBDL), false, true); }) || !reglas) {
        error = true;
    } else {
        objGestorMensajes_->setStrIdioma(strIdioma);
        objGestorMensajes_->setStrTabla(strNombre + u"_MENSAJES"_qs);
        objGestorMensajes_->setStrCampoCas(QStringLiteral("DES_CAS"));
        objGestorMensajes_->setStrCampoEus(QStringLiteral("DES_EUS"));
        if (!trap.step([&] { error = !objGestorMensajes_->booCargar(*reglas); })) error = true;
        // Columns come before boxes because a box names its code and description columns and fails
        // to load when a name is not a column.
        if (!error && !booCargarCampos(*reglas)) error = true;
        if (!error && !booCargarCombos(*reglas)) error = true;
        if (!error) objArbolErrores_->strModelo = strModelo;
        if (!error) {
            // The initial order goes first: a saved order, if there is one, replaces it, and
            // otherwise it stays. Both need the columns to be loaded already.
            CargarOrdenacionInicial();
            CargarConfiguracionPersonal();
            // From here on Cerrar may write the settings back. Set any earlier, a failed load
            // would overwrite the user's saved filters with an incomplete set of columns.
            booGuardarAlCerrar_ = true;
        }
        // Lets go of the rules database before the data database is opened.
        reglas.reset();
    }
    if (!trap.step(
            [&] { dtbW = jet::Database::open(platform::nativeTargetPath(strBD), booExclusivo, false); }) ||
        !dtbW) {
        dtbW.reset();
        error = true;
    }
    // The entries come from dtbW, which is why they are read here and not while the boxes
    // themselves were loaded.
    for (const auto& e : colCombos->entries())
        if (auto combo = e.value.asObjectOf<clsComboConsulta>()) combo->CargarValores();
    strMensajePregunta = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_PREGUNTA"));
    strMensajeCheck = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_CHECK"));
    strMensajeAviso = objGestorMensajes_->strMensaje(QStringLiteral("M_PORDALIA_AVISO"));
    // The program INI may shorten or lengthen the wait for the print module.
    const qint32 segundos =
        ZNG_FINI::strLeerValorIni(strFicConfiguracion, u"Presentacion"_qs, u"EsperaModuloImpresion"_qs, u"0"_qs)
            .toInt();
    // Zero, a negative number, text that is not a number or more than a day leaves
    // lngEsperaMaximaMs as it was. For example 120 becomes 120000 ms; the largest value, 86400
    // seconds, gives 86400000 ms and still fits in 32 bits.
    if (segundos > 0 && segundos <= 24 * 3600) lngEsperaMaximaMs = segundos * 1000;
    QApplication::restoreOverrideCursor();
    return !error && trap.ok();
}

namespace {

// One object of type T per row of the table, in ORDEN order, kept in p_col
// under its name. A row that does not load, or a name already taken, is
// dropped (with a box) and the result is False; the other rows still load.
template <class T>
bool booCargarObjetos(jet::Database& p_Dtb, const QString& p_strTabla, const QString& p_strTitulo,
                      clsGesPresentacion* p_Gestor, vb::Collection& p_col) {
    vb::Trap trap(p_strTitulo, platform::appTitle());
    vb::Collection filas;
    // Without rows to read there is nothing to build, so a failed query ends the load; a bad row
    // further down does not.
    if (!::ZNG_BAS::booConsultaDAO(p_Dtb, filas, u"SELECT * FROM "_qs + p_strTabla + u" ORDER BY ORDEN"_qs))
        return false;
    bool error = false;
    for (const auto& e : filas.entries()) {
        auto objeto = std::make_shared<T>();
        // Set before booCargar so that the object can reach its manager while it loads. It is a
        // plain pointer: the manager owns these objects through its collections, and they must not
        // be used after it is gone.
        objeto->objGesPresentacion = p_Gestor;
        if (!objeto->booCargar(*e.value.asCollection())) {
            error = true;
            continue;
        }
        if (!trap.step([&] {
                // Testing the name first gives an error that carries the repeated name; the first
                // object with that name stays.
                if (p_col.Contains(objeto->strNombre)) throw vb::Error(vb::errDuplicateKey, objeto->strNombre);
                p_col.Add(vb::Variant(vb::ObjectRef(objeto)), objeto->strNombre);
            }))
            error = true;
    }
    return !error;
}

}  // namespace

bool clsGesPresentacion::booCargarCampos(jet::Database& p_Dtb) {
    return booCargarObjetos<clsCampoConsulta>(p_Dtb, strNombre + u"_CAMPOS"_qs, u"Cargar Campos"_qs, this, *colCampos);
}

bool clsGesPresentacion::booCargarCombos(jet::Database& p_Dtb) {
    return booCargarObjetos<clsComboConsulta>(p_Dtb, strNombre + u"_COMBOS"_qs, u"Cargar Combos"_qs, this, *colCombos);
}

// Looks for position 1, then 2 and so on up to the number of columns, and takes the first column
// that has each. With positions 2, 0, 1 for columns A, B, C the order is C, A; B, with 0, does not
// sort. A gap in the numbers is skipped, and of two columns with the same position the later one
// is left out.
void clsGesPresentacion::CargarOrdenacionInicial() {
    vb::Trap trap(QStringLiteral("Cargar Ordenacion Inicial"), platform::appTitle());
    trap.step([&] {
        colOrden->Clear();
        for (int i = 1; i <= colCampos->Count(); ++i) {
            for (const auto& e : colCampos->entries()) {
                auto campo = e.value.asObjectOf<clsCampoConsulta>();
                if (campo && campo->intOrdenInicial == i) {
                    // The same column object is put in both collections, so colOrden is a second
                    // view of colCampos and not a copy.
                    if (!colOrden->Contains(campo->strNombre))
                        colOrden->Add(vb::Variant(vb::ObjectRef(campo)), campo->strNombre);
                    break;
                }
            }
        }
    });
}

// Blocks in a local event loop until the screen reports that it was unloaded, while the rest of
// the program's windows keep working. frmSeleccion goes on holding the screen afterwards, until
// the next call or Cerrar; frmSeleccionActiva_ is dropped when the wait ends.
bool clsGesPresentacion::booMostrarPantallaSeleccion() {
    vb::Trap trap(QStringLiteral("Mostrar Pantalla Seleccion"), platform::appTitle());
    trap.step([&] {
        if (!hayVentanas()) throw vb::Error(vb::errObjectRequired);
        frmSeleccionActiva_.reset();
        // Released later: a run started from the screen may close the manager.
        frmSeleccionActiva_ = std::shared_ptr<F_SELECCION>(new F_SELECCION(*this), [](F_SELECCION* f) {
            f->deleteLater();
        });
        frmSeleccion = frmSeleccionActiva_;
        // This local reference keeps the screen alive through the wait even if Cerrar, called from
        // within the loop, resets both members.
        std::shared_ptr<F_SELECCION> pantalla = frmSeleccionActiva_;
        QEventLoop espera;
        pantalla->alDescargar = [&espera] { espera.quit(); };
        pantalla->show();
        if (alMostrarSeleccion) alMostrarSeleccion(*pantalla);
        // The callback above may already have closed the screen. A quit sent before exec has no
        // effect, so entering the loop then would wait for an event that has passed.
        if (pantalla->booActivo) espera.exec();
        // The handler refers to the local event loop and must not outlive it, since the screen
        // itself can.
        pantalla->alDescargar = nullptr;
        frmSeleccionActiva_.reset();
    });
    return trap.ok();
}

// Compares each row with the first and stops at the first difference; " ab" and "AB" count as
// equal. Rows are numbered from 1.
bool clsGesPresentacion::booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones) {
    if (p_colDeclaraciones.Count() < 2) return true;
    vb::Trap trap(QString(), platform::appTitle());
    bool iguales = true;
    trap.step([&] {
        const QString referencia = p_colDeclaraciones.Sub(1)->Text(p_strCampo).trimmed().toUpper();
        for (int i = 2; i <= p_colDeclaraciones.Count() && iguales; ++i)
            iguales = p_colDeclaraciones.Sub(i)->Text(p_strCampo).trimmed().toUpper() == referencia;
    });
    return iguales && trap.ok();
}

// The texts are read from the message table at each call, so messages must have been loaded
// before. After Cerrar the window is gone and the call does nothing.
void clsGesPresentacion::MostrarFormularioAvance() {
    if (!frmAvance) return;
    frmAvance->strTitulo = objGestorMensajes_->strMensaje(QStringLiteral("M_TRANSMISION"));
    frmAvance->strCancelar = objGestorMensajes_->strMensaje(QStringLiteral("M_CANCELAR"));
    frmAvance->Mostrar();
}

void clsGesPresentacion::MostrarFormularioImpresion() {
    if (frmImpresora) frmImpresora->Mostrar();
}

// p_Formulario stays hidden until mostrarModal returns and reappears when the scope ends, so a
// replacement for mostrarModal has to return only once the dialog is done.
void clsGesPresentacion::MostrarFormularioAvisoCartaPago(QWidget* p_Formulario) {
    if (!frmAvisoCartaPago) return;
    Ocultar oculto(p_Formulario);
    frmAvisoCartaPago->objGesPresentacion = this;
    mostrarModal(*frmAvisoCartaPago);
}

void clsGesPresentacion::MostrarFormularioCambiarFP() {
    if (!frmCambiarFP) return;
    frmCambiarFP->objGesPresentacion = this;
    mostrarModal(*frmCambiarFP);
}

// Shows how many returns go by each way of payment and asks whether to go on. Counts of 3 and 2
// give two lines, 0 and 2 only the second text; with both 0 there is no box and the run is not
// cancelled.
void clsGesPresentacion::MostrarMensajeDomiciliacionCartaPago(qint16 p_intDomi, qint16 p_intCP, bool& p_booCancelado,
                                                              QWidget* p_Formulario) {
    Ocultar oculto(p_Formulario);
    p_booCancelado = false;
    QString texto;
    if (p_intDomi > 0) texto = objGestorMensajes_->strMensaje(u"M_MENSAJE1"_qs) + QString::number(p_intDomi) + u"\r\n"_qs;
    if (p_intCP > 0) texto += objGestorMensajes_->strMensaje(u"M_MENSAJE2"_qs) + QString::number(p_intCP);
    if (p_intDomi != 0 || p_intCP != 0) {
        const ui::Answer r = ui::msgBox(texto, ui::Icon::Information, ui::Buttons::OkCancel,
                                        objGestorMensajes_->strMensaje(u"M_MENTITULO"_qs), platform::appTitle());
        // Any answer other than Ok counts as cancelling.
        if (r != ui::Answer::Ok) p_booCancelado = true;
    }
}

void clsGesPresentacion::MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje) {
    ui::msgBox(objGestorMensajes_->strMensaje(p_strMensaje.trimmed()), ui::Icon::Information, ui::Buttons::Ok,
               objGestorMensajes_->strMensaje(u"M_MENTITULO2"_qs), platform::appTitle());
}

void clsGesPresentacion::MostrarFormularioProgreso() {
    if (!frmProgreso) return;
    frmProgreso->strTitulo = objGestorMensajes_->strMensaje(QStringLiteral("M_TRANSMISION"));
    frmProgreso->strCancelar = objGestorMensajes_->strMensaje(QStringLiteral("M_CANCELAR"));
    frmProgreso->Mostrar();
}

qint32 clsGesPresentacion::lngEspera() const {
    return lngEsperaMaximaMs > 0 ? lngEsperaMaximaMs : kEsperaModuloImpresionMs;
}

// Blocks the caller until the module ends. The tests below run in order, start, wait, crash, exit
// code, and the first that fails picks the message; an empty codigo at the end means success.
bool clsGesPresentacion::booLlamarModuloImpresion(const QString& p_strComando) {
    const QStringList palabras = platform::splitCommandLine(p_strComando.trimmed());
    if (palabras.isEmpty()) return true;
    QProcess proceso;
    proceso.setProgram(palabras.first());
    proceso.setArguments(palabras.mid(1));
    // The module's output goes straight to this program's own output instead of being collected
    // here.
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    // The print module ends with this program: a run nobody waits for would
    // write filing files for returns that are never recorded as filed. The
    // signal is asked for before the module starts, so no end of this
    // program is missed (one already past makes the module end at once).
    const pid_t programa = ::getpid();
    // This runs in the child between fork and exec, where only async-signal-safe calls are
    // allowed: no Qt, no memory allocation. The parent's id is captured by value beforehand,
    // because a changed parent id is how the child learns that the program has already ended.
    proceso.setChildProcessModifier([programa] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != programa) ::_exit(127);
    });
    proceso.start();
    QString codigo, detalle;
    if (!proceso.waitForStarted(30000)) {
        codigo = QStringLiteral("M_MODIMP_NO_INICIA");
        detalle = proceso.errorString();
    } else if (!proceso.waitForFinished(lngEspera())) {
        proceso.kill();
        // Gives the killed process up to five seconds to be gone before the box opens.
        proceso.waitForFinished(5000);
        codigo = QStringLiteral("M_MODIMP_ESPERA");
    } else if (proceso.exitStatus() != QProcess::NormalExit) {
        codigo = QStringLiteral("M_MODIMP_TERMINADO");
    } else if (proceso.exitCode() != 0) {
        codigo = QStringLiteral("M_MODIMP_ESTADO");
        detalle = QString::number(proceso.exitCode());
    }
    if (codigo.isEmpty()) return true;
    QString texto = objGestorMensajes_->strMensaje(codigo);
    // If no text is found, the message code itself is shown, so the box still says which case
    // occurred.
    if (texto.isEmpty()) texto = codigo;
    ui::msgBox(texto + u' ' + detalle + u"\n"_qs + palabras.first(), ui::Icon::Critical, ui::Buttons::Ok, strCaption,
               platform::appTitle());
    return false;
}

bool clsGesPresentacion::booMostrarConexionPordalia() {
    F_PORDALIA prompt;
    return prompt.booConectarPordalia(strIdioma, strMensajePregunta, strMensajeCheck, strMensajeAviso,
                                      strFicConfiguracion);
}

// The window is local and lives just for the modal call. The path has to be set before Cargar, and
// a failure in any step ends in the trap's box.
void clsGesPresentacion::booMostrarFichero(const QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Mostrar Fichero"), platform::appTitle());
    trap.step([&] {
        F_MOSTRAR ventana(strIdioma);
        ventana.strFichero = p_strFichero;
        ventana.EstiloTexto();
        ventana.Cargar();
        mostrarModal(ventana);
    });
}

// Uses frmSeleccion, which still refers to the screen after it was closed, so this can bring it
// back; ActivarFormularioSeleccion works on the pointer held while the screen is being waited for.
void clsGesPresentacion::booActivarFormularioSeleccion() {
    if (frmSeleccion) frmSeleccion->show();
}

void clsGesPresentacion::ActivarFormularioSeleccion() {
    if (frmSeleccionActiva_) frmSeleccionActiva_->show();
}

// Joins year, periodicity, two-digit period and a letter, i for one return or c for several. One
// return of 2024, T, period 2, NIF 12345678Z and model 300 gives 2024T02i12345678.300; several
// give 2024T02cE000001.300 or the next free number. Wrong values are reported and replaced, not
// refused.
QString clsGesPresentacion::strNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strPeriodicidad,
                                                     qint32 p_intNumeroPeriodo, qint32 p_lngNumDeclaraciones,
                                                     const QString& p_strNif, const QString& p_strModelo,
                                                     const QString& p_strRuta) {
    QString periodicidad = p_strPeriodicidad.trimmed().toUpper();
    qint32 ejercicio = p_intEjercicio;
    if (ejercicio < 0 || ejercicio > 9999) {
        const int actual = QDate::currentDate().year();
        aviso(u"Ejercicio incorrecto '"_qs + QString::number(ejercicio) + u"' se asume '"_qs +
              QString::number(actual) + u"'"_qs);
        ejercicio = actual;
    }
    const bool individual = p_lngNumDeclaraciones == 1;
    const QString identidad = individual ? p_strNif.trimmed().toUpper().left(8) : QString();
    const QString modelo = p_strModelo.trimmed().toUpper();
    if (periodicidad != u"M" && periodicidad != u"T" && periodicidad != u"S" && periodicidad != u"A") {
        aviso(u"Periodicidad para el nombre del fichero de internet incorrecta: '"_qs + periodicidad + u"'"_qs);
        periodicidad = QStringLiteral("X");
    }
    qint32 periodo = p_intNumeroPeriodo;
    if (periodo < 0 || periodo > 12) {
        aviso(u"Número de periodo erróneo '"_qs + QString::number(periodo) + u"' se asume 0"_qs);
        periodo = 0;
    } else {
        // The highest period is 12 for M, 4 for T and 2 for S. For A the period becomes 0 without
        // a message; for the substitute X there is no upper test beyond the general 0 to 12.
        const int maximo = periodicidad == u"M" ? 12 : periodicidad == u"T" ? 4 : periodicidad == u"S" ? 2 : -1;
        if (periodicidad == u"A") {
            periodo = 0;
        } else if (maximo > 0 && (periodo < 1 || periodo > maximo)) {
            aviso(u"Número de periodo erróneo '"_qs + QString::number(periodo) + u"' "_qs +
                  u"para una periodicidad '"_qs + periodicidad + u"'.(Se asume 0)."_qs);
            periodo = 0;
        }
    }
    const QString raiz = QStringLiteral("%1").arg(ejercicio, 4, 10, QChar(u'0')) + periodicidad +
                         QStringLiteral("%1").arg(periodo, 2, 10, QChar(u'0')) + (individual ? u"i"_qs : u"c"_qs);
    // The name of a single return has no counter and the folder is not looked at, so filing the
    // same return and period again gives the same path.
    if (individual) return ZNG_FIC::strComponerRuta(p_strRuta, raiz + identidad + u'.' + modelo);
    // Tries 1 to 4999 and takes the first number without a file, so gaps left by deleted files are
    // used again.
    for (int contador = 1; contador < 5000; ++contador) {
        const QString ruta = ZNG_FIC::strComponerRuta(
            p_strRuta, raiz + u'E' + QStringLiteral("%1").arg(contador, 6, 10, QChar(u'0')) + u'.' + modelo);
        if (!ZNG_FIC::booExisteFichero(ruta)) return ruta;
    }
    // Every counter is taken: no name rather than one that would replace a file.
    return QString();
}

void clsGesPresentacion::ImprimirLista() {
    vb::Trap trap(QStringLiteral("Imprimir Lista"), platform::appTitle());
    trap.step([&] {
        // Exactly 500 rows still print without a question. The return below leaves only the
        // lambda, which ends the method without printing.
        if (colDeclaraciones->Count() > 500) {
            const QString texto = strIdioma == u"E" ? u"Erregistro guztiak inprimatuko dituzu. Ziur al zaude?"_qs
                                                    : u"Va a imprimir todos los registros. ¿Está Vd. seguro?"_qs;
            if (ui::msgBox(texto, ui::Icon::Question, ui::Buttons::YesNo,
                           objGestorMensajes_->strMensaje(u"M_IMPRESO_TITULO"_qs),
                           platform::appTitle()) != ui::Answer::Yes)
                return;
        }
        ImprimirListadoSeleccion(*this);
    });
}

// Also called by the destructor, so it must bear a second call: the save flag is then off, the
// collections are new and empty, and the window pointers are null.
void clsGesPresentacion::Cerrar() {
    // Settings are saved once, and only by a manager that loaded them: a bare
    // manager that only named a file leaves the user's settings alone.
    if (booGuardarAlCerrar_) GuardarConfiguracionPersonal();
    booGuardarAlCerrar_ = false;
    colCampos = vb::Collection::create();
    colCombos = vb::Collection::create();
    colDeclaraciones = vb::Collection::create();
    colOrden = vb::Collection::create();
    objPresentacion.reset();
    objGrabDatosBanco.reset();
    frmImpresora.reset();
    // The window is unloaded before the reference is dropped, as another holder of the shared
    // pointer could keep the object alive.
    if (frmAvance) frmAvance->Descargar();
    frmAvance.reset();
    frmAvisoCartaPago.reset();
    frmCambiarFP.reset();
    if (frmSeleccion) frmSeleccion->Descargar();
    frmSeleccion.reset();
    if (frmProgreso) frmProgreso->Descargar();
    frmProgreso.reset();
    frmSeleccionActiva_.reset();
    if (dtbW) dtbW->close();
}

}  // namespace filing
