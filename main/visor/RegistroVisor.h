#pragma once
namespace visor {
// Registers the filing-file viewer as the opener of its menu command.
void RegistrarVisor();
}  // namespace visor
