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
    void PrepararAsistente(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                           qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                           const QString& p_strCarpetaTrabajo);

    std::unique_ptr<clsGesMsgDll> objGesMsg_;
    std::unique_ptr<F_ZNV_FTP> objFormFTP_;
};

}  // namespace general
