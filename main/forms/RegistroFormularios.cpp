#include "RegistroFormularios.h"

#include "F_PRESENTADOR.h"
#include "shell/Componentes.h"

namespace forms {

void RegistrarFormularios() {
    auto& r = shell::RegistroVentanas::instancia();
    r.registrar<std::unique_ptr<shell::IFormularioPresentador>>(shell::Ventana::Presentador, [] {
        return std::unique_ptr<shell::IFormularioPresentador>(new FormularioPresentador(shell::gPrograma()));
    });
}

}  // namespace forms
