#pragma once
// The filing manager as the main window's filing command sees it: the
// command's settings are handed to the filing manager, whose selection
// screen runs the main program's presentation object.
#include "clsGesPresentacion.h"
#include "shell/Componentes.h"

namespace model {

class GestorPresentacion : public shell::IGestorPresentacion {
public:
    bool booCargarConfiguracion(const QString& p_strBDLectura) override;
    void booMostrarPantallaSeleccion() override;
    void Cerrar() override;

    filing::clsGesPresentacion& gestor() { return gestor_; }

private:
    filing::clsGesPresentacion gestor_;
};

// Registers the filing command's opener: a filing manager and the main
// program's presentation object.
void RegistrarPresentacion();

}  // namespace model
