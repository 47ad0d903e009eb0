#pragma once
// The test of a rule under a trap: a test that fails with a run-time error
// shows the trap's box and counts as held, so the rule's consequence runs.
#include "vb/Trap.h"

namespace rules {

template <class F>
bool prueba(vb::Trap& t, F&& test) {
    bool held = true;
    t.step([&] { held = test(); });
    return held;
}

}  // namespace rules
