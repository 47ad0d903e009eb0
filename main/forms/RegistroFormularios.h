#pragma once
// Puts the entry forms' openers into the main window's registry.
namespace forms {
void RegistrarFormularios();
}
