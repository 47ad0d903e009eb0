/*
 * Keeps one slot set, built empty on the first call.
 */
#include "Ventanas.h"

namespace attached {

Ventanas& ventanas() {
    static Ventanas v;
    return v;
}

}  // namespace attached
