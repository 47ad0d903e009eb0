#pragma once
// Puts the general library's settings dialog, its update component and its
// installer of packages into the main window's registry.
namespace ajustes {
void RegistrarAjustes();
}
