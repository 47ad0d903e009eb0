/*
 * Registers a factory for the import window's components: when invoked, it builds a new importer,
 * held by a shared pointer, and a new manager with a single owner, both over the same program
 * object.
 */
#include "import/RegistroImportacion.h"

#include "import/clsGestorImportacion.h"
#include "import/clsImportador.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"

namespace importacion {

void RegistrarImportacion() {
    shell::RegistroVentanas::instancia().registrar<shell::ComponentesImportacion>(
        shell::Ventana::Importacion, [] {
            shell::ComponentesImportacion c;
            c.importador = std::make_shared<clsImportador>(shell::gPrograma());
            c.gestor = std::make_unique<clsGestorImportacion>(shell::gPrograma());
            return c;
        });
}

}  // namespace importacion
