/*
 * Ties the entry windows to their openers: one call stores lambdas that build a form when they are
 * invoked, so other code gets it through an interface without knowing the form's class. Each
 * lambda hands a newly built object to its caller, who owns it through the unique_ptr.
 */
#include "RegistroFormularios.h"

#include "F_ATTCON.h"
#include "F_NIF.h"
#include "F_PERCEPTOR_LISTA.h"
#include "F_PRESENTADOR.h"
#include "F_RETENEDOR_LISTA.h"
#include "filing/GestorPresentacion.h"
#include "install/F_RDQ73.h"
#include "shell/Componentes.h"

namespace forms {

void RegistrarFormularios() {
    auto& r = shell::RegistroVentanas::instancia();
    r.registrar<std::unique_ptr<shell::IFormularioPresentador>>(shell::Ventana::Presentador, [] {
        return std::unique_ptr<shell::IFormularioPresentador>(new FormularioPresentador(shell::gPrograma()));
    });
    r.registrar<std::unique_ptr<shell::IListaRetenedores>>(shell::Ventana::ListaRetenedores, [] {
        return std::unique_ptr<shell::IListaRetenedores>(new F_RETENEDOR_LISTA);
    });
    model::RegistrarPresentacion();
    r.registrar<std::unique_ptr<shell::IPaginaContacto>>(shell::Ventana::Contacto, [] {
        return std::unique_ptr<shell::IPaginaContacto>(new F_ATTCON);
    });
    RegistrarListaPerceptores();
    r.registrar<std::unique_ptr<install::IDialogoRecuperacion>>(shell::Ventana::RecuperacionAnterior, [] {
        return std::unique_ptr<install::IDialogoRecuperacion>(new install::F_RDQ73(shell::gPrograma()));
    });
    // This factory sits on the program object itself, not in the window registry; a second call
    // would replace it.
    shell::gPrograma().crearFormularioNif = [] {
        return std::unique_ptr<model::IFormularioNif>(new F_NIF(shell::gPrograma()));
    };
}

}  // namespace forms
