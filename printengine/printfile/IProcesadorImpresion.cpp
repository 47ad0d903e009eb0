/*
 * Defines the destructors of both interfaces out of line, each one defaulted.
 */
#include "IProcesadorImpresion.h"

namespace printengine {

IProcesadorImpresion::~IProcesadorImpresion() = default;
IListaImpresion::~IListaImpresion() = default;

}  // namespace printengine
