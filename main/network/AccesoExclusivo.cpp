/*
 * Takes exclusive use on construction; a refusal that reconnected shared leaves the destructor
 * nothing to do.
 */
#include "network/AccesoExclusivo.h"

namespace network {

AccesoExclusivo::AccesoExclusivo(clsGestorRed& red) : red_(red) { obtenido_ = red_.booConectarAccesoExclusivo(); }

AccesoExclusivo::~AccesoExclusivo() {
    if (obtenido_ || !red_.booConectado()) red_.booConectarAccesoCompartido();
}

}  // namespace network
