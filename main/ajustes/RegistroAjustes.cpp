#include "RegistroAjustes.h"

#include "clsGesParamApp.h"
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

}  // namespace

void RegistrarAjustes() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGesParamApp>>(
        shell::Ventana::Parametros, [] { return std::unique_ptr<shell::IGesParamApp>(new GesParamApp); });
}

}  // namespace ajustes
