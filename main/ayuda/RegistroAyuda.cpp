/*
 * Puts the help viewer behind the main program's help interface and registers a factory that makes
 * a new viewer, owned by the caller, each time it runs.
 */
#include "RegistroAyuda.h"

#include "clsGestorAyuda.h"
#include "shell/Componentes.h"

namespace ayuda {

namespace {

class GestorAyuda : public shell::IGestorAyuda {
public:
    void MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador,
                      const QString& p_strExtenFichero) override {
        // The viewer looks for pages in its own strRuta, so the interface's folder is copied
        // before each call and a change made in between takes effect.
        gestor_.strRuta = strRuta;
        gestor_.MostrarAyuda(p_strNombre, p_strIdioma, p_strMarcador, p_strExtenFichero);
    }

private:
    help::clsGestorAyuda gestor_;
};

}  // namespace

void RegistrarAyuda() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IGestorAyuda>>(
        shell::Ventana::Ayuda, [] { return std::unique_ptr<shell::IGestorAyuda>(std::make_unique<GestorAyuda>()); });
}

}  // namespace ayuda
