/*
 * Opens the update wizard on request, or runs its search unattended after deciding from the INI
 * whether one is due. Both routes build the wizard through PrepararAsistente, which keeps it and
 * its message table in members until the run ends. The unattended search is bracketed by
 * booEmpezarComprobacion, which leaves CheckAuto at "N", and TerminarComprobacion, which puts it
 * back to "S" and drops the wizard, so a start that answers true must be followed by the end. The
 * work is cut into separately trapped steps, and those that use the wizard or the table check the
 * pointer first.
 */
#include "clsGesActualiz.h"

#include "FCC.h"
#include "F_ZNV_FTP.h"
#include "TextosActualizacion.h"
#include "ZNG_FINI.h"
#include "clsGesMsgDll.h"
#include "frmAviso.h"
#include "vb/Trap.h"

#include <QRegularExpression>

namespace general {

namespace {

const QString kSeccion = QStringLiteral("Actualizacion");
const QString kAutomatica = QStringLiteral("Automatica");
const QString kPeriodo = QStringLiteral("Periodo");
const QString kFecha = QStringLiteral("FechaUltimaComprobacion");
const QString kHora = QStringLiteral("HoraUltimaComprobacion");
// Handled by the check itself and not by CargarParametrosINI or GuardarParametrosINI, so saving
// the settings in the middle of a search does not wipe the mark that it is still running.
const QString kCheckAuto = QStringLiteral("CheckAuto");
const QString kDobleSalto = QStringLiteral("\r\n\r\n");

// A date written day, month and year with any separators ("17/12/2026",
// "1-2-2026"); a two-digit year counts from 1930 to 2029. Invalid otherwise.
QDate fechaDiaMesAnio(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch()) return {};
    int anio = m.captured(3).toInt();
    // "1-2-29" gives 2029 and "1-2-30" gives 1930. A three-digit year never gets here, as the
    // pattern takes two or four digits.
    if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
    // The pattern checks digits, not the calendar: "31/02/2026" matches, but gives an invalid
    // QDate, which callers treat like text that is no date.
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the wizard
// and the message table, and unique_ptr needs the complete types to destroy them.
clsGesActualiz::clsGesActualiz() = default;
clsGesActualiz::~clsGesActualiz() = default;

void clsGesActualiz::CargarParametrosINI(const QString& p_strINI) {
    // The clock is read once, so the default date and the default time belong to the same instant
    // even around midnight.
    const QDateTime momento = ahora();
    vb::Trap t;
    t.silent([&] {
        booAutomat = ZNG_FINI::strLeerValorIni(p_strINI, kSeccion, kAutomatica, QStringLiteral("N")).trimmed().toUpper() ==
                     QStringLiteral("S");
    });
    t.silent([&] { lngPeriodo = FCC::lngValorNumerico(ZNG_FINI::strLeerValorIni(p_strINI, kSeccion, kPeriodo, QStringLiteral("0"))); });
    // Without a stored date the last search counts as made today. The distance is then 0 days, so
    // a search is due only when the period is 0 or less.
    t.silent([&] {
        strUltimaF = ZNG_FINI::strLeerValorIni(p_strINI, kSeccion, kFecha, momento.date().toString(QStringLiteral("dd/MM/yyyy")));
    });
    t.silent([&] {
        strUltimaH = ZNG_FINI::strLeerValorIni(p_strINI, kSeccion, kHora, momento.time().toString(QStringLiteral("HH:mm:ss")));
    });
}

// Writes what the fields hold now, so they must have been loaded or set before: on a fresh object
// this would store "N" and a period of 0. Each write has its own guard, and one that fails does
// not hold back the rest.
void clsGesActualiz::GuardarParametrosINI(const QString& p_strINI) {
    vb::Trap t;
    t.silent([&] { ZNG_FINI::GrabarValorIni(p_strINI, kSeccion, kAutomatica, booAutomat ? QStringLiteral("S") : QStringLiteral("N")); });
    t.silent([&] { ZNG_FINI::GrabarValorIni(p_strINI, kSeccion, kPeriodo, QString::number(lngPeriodo)); });
    t.silent([&] { ZNG_FINI::GrabarValorIni(p_strINI, kSeccion, kFecha, strUltimaF); });
    t.silent([&] { ZNG_FINI::GrabarValorIni(p_strINI, kSeccion, kHora, strUltimaH); });
}

bool clsGesActualiz::booBusquedaPendiente(const QString& p_strUltimaF, qint32 p_lngPeriodo, const QDate& p_hoy) {
    const QDate ultima = fechaDiaMesAnio(p_strUltimaF);
    if (!ultima.isValid()) return true;
    // With a period of 7 and a last search on 01/03/2026, 07/03 gives 6 days and is not due, while
    // 08/03 gives 7 and is. Dropping the sign means that a stored date far in the future, left by
    // a wrong clock, also makes a search due instead of blocking it until that day.
    const qint64 dias = qAbs(ultima.daysTo(p_hoy));
    return dias >= p_lngPeriodo;
}

void clsGesActualiz::PrepararAsistente(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                       qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                       const QString& p_strCarpetaTrabajo) {
    vb::Trap t(QStringLiteral("objFormFTP"));
    t.step([&] {
        objGesMsg_ = std::make_unique<clsGesMsgDll>();
        objGesMsg_->strIdioma = p_strIdioma;
    });
    vb::Trap(QStringLiteral("CargarMensajes")).step([&] {
        if (!objGesMsg_) throw vb::Error(91);
        CargarTextosActualizacion(*objGesMsg_);
    });
    t.step([&] { CargarParametrosINI(p_strArchivoINI); });
    t.step([&] {
        // The old wizard goes before the new one is built. If building fails the pointer stays
        // null, and the next step stops there instead of filling in a stale form.
        objFormFTP_.reset();
        objFormFTP_ = std::make_unique<F_ZNV_FTP>();
    });
    t.step([&] {
        if (!objFormFTP_) throw vb::Error(91);
        F_ZNV_FTP& f = *objFormFTP_;
        f.strArchivoINI = p_strArchivoINI;
        f.lngAppMajor = p_lngAppMajor;
        f.lngAppMinor = p_lngAppMinor;
        f.lngAppRevision = p_lngAppRevision;
        f.strCarpetaTrabajo = p_strCarpetaTrabajo;
        f.strArchivoActualizaciones =
            ZNG_FINI::strLeerValorIni(p_strArchivoINI, QStringLiteral("GesAct"), QStringLiteral("Archivo"), QString());
        f.booLogActivado = true;
        f.booPruebas = p_booPruebas;
        // The wizard borrows both pointers. The message table is declared before the wizard in the
        // class, so on destruction the wizard member goes first.
        f.objGesMsg = objGesMsg_.get();
        f.objGesActualiz = this;
    });
}

void clsGesActualiz::GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma,
                                              const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                              qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                              const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                              bool& p_booLanzarCopiaSeguridad) {
    vb::Trap t(QStringLiteral("GestionarActualizaciones"));
    p_booTerminarAplicacion = false;
    PrepararAsistente(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor, p_lngAppRevision,
                      p_strCarpetaTrabajo);
    t.step([&] {
        if (!objFormFTP_) throw vb::Error(91);
        objFormFTP_->Form_Load();
        if (mostrarAsistente) mostrarAsistente(*objFormFTP_);
        else objFormFTP_->exec();
    });
    // The user's decisions live in the wizard, so they are copied out before it is released below.
    t.step([&] {
        if (!objFormFTP_) throw vb::Error(91);
        p_booTerminarAplicacion = objFormFTP_->booTerminarAplicacion();
        p_booLanzarCopiaSeguridad = objFormFTP_->booLanzarCopiaSeguridad();
    });
    objFormFTP_.reset();
}

void clsGesActualiz::ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma,
                                              const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                              qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                              const QString& p_strCarpetaTrabajo, bool& p_booHayNuevaVersion,
                                              QString& p_strMensajeVersion) {
    p_booHayNuevaVersion = false;
    p_strMensajeVersion.clear();
    if (!booEmpezarComprobacion(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                p_lngAppRevision, p_strCarpetaTrabajo))
        return;
    vb::Trap t(QStringLiteral("ComprobarActualizaciones"));
    t.step([&] {
        if (!objFormFTP_) throw vb::Error(91);
        objFormFTP_->ProcesoBusqueda(true, p_booHayNuevaVersion, p_strMensajeVersion);
    });
    TerminarComprobacion(p_strArchivoINI, p_strMensajeVersion, false);
}

void clsGesActualiz::ComprobarActualizacionesSinEsperar(
    bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI, qint32 p_lngAppMajor,
    qint32 p_lngAppMinor, qint32 p_lngAppRevision, const QString& p_strCarpetaTrabajo,
    std::function<void(bool, const QString&)> p_alTerminar) {
    if (!booEmpezarComprobacion(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                p_lngAppRevision, p_strCarpetaTrabajo)) {
        if (p_alTerminar) p_alTerminar(false, QString());
        return;
    }
    vb::Trap t(QStringLiteral("ComprobarActualizaciones"));
    const bool empezada = t.step([&] {
        if (!objFormFTP_) throw vb::Error(91);
        // The INI path and the callback are captured by value because this method has returned by
        // the time the search ends. The message is copied inside, as TerminarComprobacion rewrites
        // it in place.
        objFormFTP_->ProcesoBusquedaSinEsperar(
            [this, p_strArchivoINI, p_alTerminar](bool p_booNueva, const QString& p_strMensaje) {
                QString mensaje = p_strMensaje;
                TerminarComprobacion(p_strArchivoINI, mensaje, true);
                if (p_alTerminar) p_alTerminar(p_booNueva, mensaje);
            });
    });
    // A search that could not start will give no notice of its end, so the closing work is done
    // here and the caller still gets its answer, with false. No wizard code is running now, hence
    // the immediate release.
    if (!empezada) {
        QString mensaje;
        TerminarComprobacion(p_strArchivoINI, mensaje, false);
        if (p_alTerminar) p_alTerminar(false, mensaje);
    }
}

bool clsGesActualiz::booEmpezarComprobacion(bool p_booPruebas, const QString& p_strIdioma,
                                            const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                            qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                            const QString& p_strCarpetaTrabajo) {
    vb::Trap t(QStringLiteral("ComprobarActualizaciones"));
    t.step([&] { CargarParametrosINI(p_strArchivoINI); });
    if (!booAutomat) return false;
    // Starts as true so that a failure while working out the date leads to a search rather than to
    // skipping it.
    bool pendiente = true;
    t.step([&] { pendiente = booBusquedaPendiente(strUltimaF, lngPeriodo, ahora().date()); });
    if (!pendiente) return false;

    PrepararAsistente(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor, p_lngAppRevision,
                      p_strCarpetaTrabajo);
    QString checkAuto;
    t.step([&] {
        checkAuto = ZNG_FINI::strLeerValorIni(p_strArchivoINI, kSeccion, kCheckAuto, QStringLiteral("S")).trimmed().toUpper();
    });
    if (checkAuto == QStringLiteral("N")) {
        // The last automatic search never returned: ask before trying again.
        qint32 opcion = 0;
        t.step([&] {
            frmAviso aviso;
            aviso.objGesMsg = objGesMsg_.get();
            aviso.Form_Load();
            if (mostrarAviso) mostrarAviso(aviso);
            else aviso.exec();
            opcion = aviso.intOpcion;
        });
        // Only option 1 switches the automatic search off. Any other answer, including the initial
        // 0 left by a notice that failed to show, goes on to search with CheckAuto still at "N",
        // so another search that never returns is noticed as well.
        if (opcion == 1) {
            t.step([&] {
                booAutomat = false;
                ZNG_FINI::GrabarValorIni(p_strArchivoINI, kSeccion, kAutomatica, QStringLiteral("N"));
            });
            // The callers return without calling TerminarComprobacion when the answer is false, so
            // the prepared wizard has to be dropped here.
            objFormFTP_.reset();
            return false;
        }
    } else {
        // Written before the search begins: if the program dies during it, the "N" stays in the
        // INI for the next start to find.
        t.step([&] { ZNG_FINI::GrabarValorIni(p_strArchivoINI, kSeccion, kCheckAuto, QStringLiteral("N")); });
    }
    return true;
}

void clsGesActualiz::TerminarComprobacion(const QString& p_strArchivoINI, QString& p_strMensajeVersion,
                                          bool p_booDiferido) {
    vb::Trap t(QStringLiteral("ComprobarActualizaciones"));
    // The search's text is wrapped whether or not a newer version was found, so callers must go by
    // the boolean result and not by the message being filled.
    t.step([&] {
        if (!objGesMsg_) throw vb::Error(91);
        p_strMensajeVersion =
            objGesMsg_->strMensaje(62, QStringLiteral("Tiene disponible una nueva versión de la aplicación")) +
            kDobleSalto + p_strMensajeVersion + kDobleSalto +
            objGesMsg_->strMensaje(63, QStringLiteral("¿Desea acceder al módulo de búsqueda y descarga de actualizaciones?"));
    });
    // Reached after a search that failed with a trapped error too, so "N" survives only when
    // control never came back.
    t.step([&] { ZNG_FINI::GrabarValorIni(p_strArchivoINI, kSeccion, kCheckAuto, QStringLiteral("S")); });
    // The wizard goes; from inside its own notice of the end of a search, once
    // that notice has returned.
    if (p_booDiferido && objFormFTP_) objFormFTP_.release()->deleteLater();
    // Does nothing after the release above, which has already emptied the pointer. Otherwise it
    // destroys the wizard at once. Either way this object holds no wizard when the caller's
    // callback runs.
    objFormFTP_.reset();
}

}  // namespace general
