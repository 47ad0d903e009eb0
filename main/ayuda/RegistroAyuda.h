#pragma once
namespace ayuda {
// Registers the help viewer as the opener of the help menu's command.
void RegistrarAyuda();
}  // namespace ayuda
