#pragma once
// Puts the query screens' openers into the main window's registry.
namespace query {
void RegistrarConsultas();
}
