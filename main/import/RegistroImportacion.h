#pragma once
namespace importacion {
// Registers the import manager and its importer as the opener of the main
// window's import command.
void RegistrarImportacion();
}  // namespace importacion
