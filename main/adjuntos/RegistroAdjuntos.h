#pragma once
namespace adjuntos {
// Registers the three attached letters (rectification request, reply to a
// requirement, appeal) as the openers of their commands, and puts the
// letters' windows in place.
void RegistrarAdjuntos();
}  // namespace adjuntos
