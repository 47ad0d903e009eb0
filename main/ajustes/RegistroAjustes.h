#pragma once
// Puts the general library's settings dialog into the main window's registry.
namespace ajustes {
void RegistrarAjustes();
}
