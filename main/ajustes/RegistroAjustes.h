#pragma once
// Puts the general library's settings dialog and its installer of
// packages into the main window's registry.
namespace ajustes {
void RegistrarAjustes();
}
