/*
 * Joins the main window's filing command to the filing manager it wraps. The command's settings
 * are copied into the inner manager at the moment its configuration is loaded, so loading comes
 * before the selection screen, and a setting changed afterwards waits for the next load. The
 * registration at the end supplies a callback that builds the presentation object and this wrapper
 * together.
 */
#include "GestorPresentacion.h"

#include "ClsPresentacion.h"
#include "shell/GlobalesPrograma.h"
#include "shell/RutinasPrograma.h"

namespace model {

bool GestorPresentacion::booCargarConfiguracion(const QString& p_strBDLectura) {
    gestor_.strIdioma = strIdioma;
    gestor_.strModelo = strModelo;
    gestor_.strBD = strBD;
    gestor_.strCaption = strCaption;
    gestor_.strConsulta = strConsulta;
    gestor_.strFicConfiguracion = strFicConfiguracion;
    gestor_.booExclusivo = booExclusivo;
    // The cast leaves a null pointer when the object set by the command does not implement the
    // filing interface.
    gestor_.objPresentacion = std::dynamic_pointer_cast<filing::IObjetoPresentacion>(objPresentacion);
    return gestor_.booCargarConfiguracion(p_strBDLectura);
}

void GestorPresentacion::booMostrarPantallaSeleccion() { gestor_.booMostrarPantallaSeleccion(); }

void GestorPresentacion::Cerrar() { gestor_.Cerrar(); }

void RegistrarPresentacion() {
    shell::RegistroVentanas::instancia().registrar<shell::ComponentesPresentacion>(shell::Ventana::Presentacion, [] {
        shell::ComponentesPresentacion c;
        auto presentacion = std::make_shared<ClsPresentacion>(shell::gPrograma());
        presentacion->mostrarDatosPresentador = [](const QString& p_strIdioma) {
            shell::TDQ73_MAIN::MostrarDatosPresentador(shell::gPrograma(), p_strIdioma);
        };
        c.presentacion = presentacion;
        c.gestor = std::make_unique<GestorPresentacion>();
        return c;
    });
}

}  // namespace model
