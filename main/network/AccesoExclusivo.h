#pragma once
// A command that needs the user database alone holds one of these for its
// whole run: it asks for exclusive access to the network database and, when
// it leaves its scope, always goes back to shared access.
//
//     network::AccesoExclusivo acceso(*goGestorRed);
//     if (!acceso.booObtenido()) { /* another workstation is connected */ return; }
//     ... backup, restore, import, filing ...
#include "network/clsGestorRed.h"

namespace network {

class AccesoExclusivo {
public:
    explicit AccesoExclusivo(clsGestorRed& red);
    // Back to shared access: after an exclusive period, or when the refused
    // attempt could not reconnect shared either.
    ~AccesoExclusivo();
    AccesoExclusivo(const AccesoExclusivo&) = delete;
    AccesoExclusivo& operator=(const AccesoExclusivo&) = delete;

    // True while this scope holds the exclusive access.
    bool booObtenido() const { return obtenido_; }

private:
    clsGestorRed& red_;
    bool obtenido_ = false;
};

}  // namespace network
