/*
 * Lets the main program reach the settings dialog, the update component and the package installer
 * through shell interfaces. Three thin adapters pass their arguments on unchanged, and
 * RegistrarAjustes stores a factory for each under its window key. Results come back through the
 * reference parameters or, for the check that does not wait, through a callback.
 */
#include "RegistroAjustes.h"

#include "clsGesActualiz.h"
#include "clsGesParamApp.h"
#include "clsInstalacionCIN.h"
#include "shell/Componentes.h"

namespace ajustes {

namespace {

// Keeps no component: each call works on a temporary one that is gone when Gestionar returns, so
// nothing carries over between calls. The caller's p_booHabiliarCSA is passed by reference and can
// be changed by the dialog.
class GesParamApp : public shell::IGesParamApp {
public:
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, qint32 p_lngAppMajor, qint32 p_lngAppMinor,
                   qint32 p_lngAppRevision, bool& p_booHabiliarCSA) override {
        general::clsGesParamApp().Gestionar(p_strIdioma, p_strINI, p_strBdW, p_strBdN, p_strEXE, p_lngAppMajor,
                                            p_lngAppMinor, p_lngAppRevision, p_booHabiliarCSA);
    }
};

// Unlike the settings adapter, this one holds a single component for its whole life, so a check
// and a later update made through the same adapter work on the same object.
class GesActualiz : public shell::IGesActualiz {
public:
    // p_booNuevaVersion and p_strMensaje are the caller's own variables, passed through for the
    // component to fill in.
    void ComprobarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booNuevaVersion,
                                  QString& p_strMensaje) override {
        act_.ComprobarActualizaciones(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                      p_lngAppRevision, p_strCarpetaTrabajo, p_booNuevaVersion, p_strMensaje);
    }
    void ComprobarActualizacionesSinEsperar(bool p_booPruebas, const QString& p_strIdioma,
                                            const QString& p_strArchivoINI, qint32 p_lngAppMajor,
                                            qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                            const QString& p_strCarpetaTrabajo,
                                            std::function<void(bool, const QString&)> p_alTerminar) override {
        act_.ComprobarActualizacionesSinEsperar(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor,
                                                p_lngAppMinor, p_lngAppRevision, p_strCarpetaTrabajo,
                                                std::move(p_alTerminar));
    }
    void GestionarActualizaciones(bool p_booPruebas, const QString& p_strIdioma, const QString& p_strArchivoINI,
                                  qint32 p_lngAppMajor, qint32 p_lngAppMinor, qint32 p_lngAppRevision,
                                  const QString& p_strCarpetaTrabajo, bool& p_booTerminarAplicacion,
                                  bool& p_booLanzarCopiaSeguridad) override {
        act_.GestionarActualizaciones(p_booPruebas, p_strIdioma, p_strArchivoINI, p_lngAppMajor, p_lngAppMinor,
                                      p_lngAppRevision, p_strCarpetaTrabajo, p_booTerminarAplicacion,
                                      p_booLanzarCopiaSeguridad);
    }

private:
    // Destroyed together with the adapter, so whoever holds the adapter decides how long the
    // component exists, also after a check that does not wait.
    general::clsGesActualiz act_;
};

class InstalacionCIN : public shell::IInstalacionCIN {
public:
    void GestionarArchivoCIN(const QString& p_strArchivo, const QString& p_strCarpeta) override {
        cin_.GestionarArchivoCIN(p_strArchivo, p_strCarpeta);
    }

private:
    general::clsInstalacionCIN cin_;
};

}  // namespace

// Only factories are stored here; a component comes into being when its factory runs. Each lambda
// captures nothing, so it can run long after this function has returned, and it hands over
// ownership through a pointer to the interface, the type given to registrar.
void RegistrarAjustes() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesParamApp>>(
        shell::Ventana::Parametros, [] { return std::unique_ptr<shell::IGesParamApp>(new GesParamApp); });
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesActualiz>>(
        shell::Ventana::Actualizaciones, [] { return std::unique_ptr<shell::IGesActualiz>(new GesActualiz); });
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IInstalacionCIN>>(
        shell::Ventana::InstalacionCIN, [] { return std::unique_ptr<shell::IInstalacionCIN>(new InstalacionCIN); });
}

}  // namespace ajustes
