#pragma once
// File routine of the general library: splits the head off a file. The
// common file routines stay reachable through this namespace.
#include "ZNG_FIC.h"  // the common module (common/)

#include <QString>

namespace general::ZNG_FIC {
using namespace ::ZNG_FIC;

// Deletes destino, then: with pieza 0 copies origen whole into destino (texto
// stays empty; a failed copy shows the common copy routine's box); otherwise
// the first pieza bytes of origen become texto (read as Windows-1252) and the
// rest is written to destino, pieza bytes at a time. A failure shows its
// description titled "booExtraerCadenaFichero" and gives false.
bool booExtraerCadenaFichero(const QString& origen, const QString& destino, qint32 pieza,
                             QString& texto);

}  // namespace general::ZNG_FIC
