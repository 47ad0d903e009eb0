#pragma once
// The main program's way to the online update of its installation:
//  - the automatic-search settings of section [Actualizacion] of the program
//    INI (on or off, every how many days, when the last accepted search ran,
//    and CheckAuto, which stays "N" while an automatic search is running so
//    that a search that never returned is noticed at the next start);
//  - ComprobarActualizaciones, at start-up: when a search is due, the
//    wizard's search step runs without showing anything and answers whether
//    a newer version exists, with a message ready for the user; when the
//    previous automatic search never returned, the failed-search notice asks
//    first whether to search again or to switch the automatic search off;
//  - GestionarActualizaciones, from the help menu: the three-step wizard,
//    modal, and what the user decided there (close the program so that the
//    update can be installed; make a backup first).
//
// [Actualizacion] keys (texts): Automatica "S"/"N" (missing: off),
// Periodo days (missing: 0, every start), FechaUltimaComprobacion
// "DD/MM/YYYY" and HoraUltimaComprobacion "HH:MM:SS" (missing: now),
// CheckAuto "S"/"N" (missing: "S"). [GesAct] Archivo: the address of the
// update information file.
#include "clsPasosActualizacion.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace general {

class F_ZNV_FTP;
class clsGesMsgDll;
class frmAviso;

class clsGesActualiz : public IGesActualizBusqueda {
public:
    clsGesActualiz();
    ~clsGesActualiz() override;
    clsGesActualiz(const clsGesActualiz&) = delete;
    clsGesActualiz& operator=(const clsGesActualiz&) = delete;

    bool booAutomat = false;
    // Days between automatic searches; 0 or less: every start.
    qint32 lngPeriodo = 0;
    QString strUltimaF;  // "DD/MM/YYYY"
    QString strUltimaH;  // "HH:MM:SS"

    // Reads the four settings; a key that cannot be read keeps going with the next.
    void CargarParametrosINI(const QString& p_strINI);
    // Writes Automatica, Periodo, FechaUltimaComprobacion and HoraUltimaComprobacion, in that order.
    void GuardarParametrosINI(const QString& p_strINI) override;

    void GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                  bool& p_booLanzarCopiaSeguridad);
    void ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booHayNuevaVersion,
                                  QString& p_strMensajeVersion);
    // The same check without waiting for the search: the call returns as soon
    // as the search has started (the failed-search notice, when due, still
    // comes first), the transfer runs on a thread of its own, and
    // p_alTerminar gets the two outputs on this thread when the check has
    // ended, or at once when no search is due. When this object goes first,
    // the search stops and p_alTerminar is not called.
    void ComprobarActualizacionesSinEsperar(bool p_booPruebas, const QString& p_strIdioma,
                                            const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                            qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                            const QString& p_strCarpetaTrabajo,
                                            std::function<void(bool, const QString&)> p_alTerminar);

    void setStrUltimaF(const QString& p_strFecha) override { strUltimaF = p_strFecha; }
    void setStrUltimaH(const QString& p_strHora) override { strUltimaH = p_strHora; }

    // Whether an automatic search is due today after one on p_strUltimaF
    // (read as day/month/year): always when that is no date, otherwise when
    // the days between the two dates, without sign, reach p_lngPeriodo.
    static bool booBusquedaPendiente(const QString& p_strUltimaF, qint32 p_lngPeriodo, const QDate& p_hoy);

    // How the prepared wizard and the notice are shown: modally by default.
    // Tests drive them through these instead.
    std::function<void(F_ZNV_FTP&)> mostrarAsistente;
    std::function<void(frmAviso&)> mostrarAviso;
    // The clock of the schedule and of the INI defaults.
    std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };

private:
    // Steps 1 to 8 of the check: true when a search is to run, the wizard prepared.
    bool booEmpezarComprobacion(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                const QString& p_strCarpetaTrabajo);
    // After the search: the user's message, CheckAuto "S", the wizard released
    // (later, when p_booDiferido, as the wizard's own notice is running).
    void TerminarComprobacion(const QString& p_strArchivoINI, QString& p_strMensajeVersion,
                              bool p_booDiferido);
    void PrepararAsistente(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                           qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                           const QString& p_strCarpetaTrabajo);

    std::unique_ptr<clsGesMsgDll> objGesMsg_;
    std::unique_ptr<F_ZNV_FTP> objFormFTP_;
};

}  // namespace general
