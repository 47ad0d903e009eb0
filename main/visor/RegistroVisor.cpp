/*
 * Adapts viewer::clsVisor to the shell's IVisor interface and registers a factory for it under
 * shell::Ventana::Visor; each call of the factory builds a viewer of its own.
 */
#include "RegistroVisor.h"

#include "clsVisor.h"
#include "shell/Componentes.h"

namespace visor {

namespace {

class Visor : public shell::IVisor {
public:
    // The settings are copied here and nowhere else: values set on the interface later do not
    // reach visor_ until this runs again.
    bool booInicializar() override {
        visor_.strFicheroConfiguracion = strFicheroConfiguracion;
        visor_.strIdioma = strIdioma;
        visor_.lngTamaño = lngTamaño;
        visor_.strBDL = strBDL;
        visor_.strTablaFormatoEntrada = strTablaFormatoEntrada;
        visor_.strMascaraFicDisquete = strMascaraFicDisquete;
        visor_.strMascaraFicInternet = strMascaraFicInternet;
        return visor_.booInicializar();
    }
    void Mostrar() override { visor_.Mostrar(); }

private:
    viewer::clsVisor visor_;
};

}  // namespace

void RegistrarVisor() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IVisor>>(
        shell::Ventana::Visor, [] { return std::unique_ptr<shell::IVisor>(std::make_unique<Visor>()); });
}

}  // namespace visor
