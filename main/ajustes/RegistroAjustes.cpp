#include "RegistroAjustes.h"

#include "clsGesParamApp.h"
#include "clsInstalacionCIN.h"
#include "shell/Componentes.h"

namespace ajustes {

namespace {

class GesParamApp : public shell::IGesParamApp {
public:
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, qint32 p_lngAppMajor, qint32 p_lngAppMinor,
                   qint32 p_lngAppRevision, bool& p_booHabiliarCSA) override {
        general::clsGesParamApp().Gestionar(p_strIdioma, p_strINI, p_strBdW, p_strBdN, p_strEXE, p_lngAppMajor,
                                            p_lngAppMinor, p_lngAppRevision, p_booHabiliarCSA);
    }
};

class InstalacionCIN : public shell::IInstalacionCIN {
public:
    void GestionarArchivoCIN(const QString& p_strArchivo) override { cin_.GestionarArchivoCIN(p_strArchivo); }

private:
    general::clsInstalacionCIN cin_;
};

}  // namespace

void RegistrarAjustes() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesParamApp>>(
        shell::Ventana::Parametros, [] { return std::unique_ptr<shell::IGesParamApp>(new GesParamApp); });
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IInstalacionCIN>>(
        shell::Ventana::InstalacionCIN, [] { return std::unique_ptr<shell::IInstalacionCIN>(new InstalacionCIN); });
}

}  // namespace ajustes
