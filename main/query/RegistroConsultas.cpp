/*
 * Registers a factory for the Consultas window: each call builds a new F_CONSULTA_PER on the
 * program globals and hands over ownership.
 */
#include "RegistroConsultas.h"

#include "F_CONSULTA_PER.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"

namespace query {

void RegistrarConsultas() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IConsultaPerceptores>>(
        shell::Ventana::Consultas,
        [] { return std::unique_ptr<shell::IConsultaPerceptores>(new F_CONSULTA_PER(shell::gPrograma())); });
}

}  // namespace query
