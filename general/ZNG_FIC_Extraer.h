#pragma once
// File routine of the general library: splits the head off a file.
#include <QString>

namespace ZNG_FIC {

// Deletes destino, then: with pieza 0 copies origen whole into destino (texto
// stays empty); otherwise the first pieza bytes of origen become texto (read
// as Windows-1252) and the rest is written to destino, pieza bytes at a time.
// A failure shows its description titled "booExtraerCadenaFichero" and gives
// false.
bool booExtraerCadenaFichero(const QString& origen, const QString& destino, qint32 pieza,
                             QString& texto);

}  // namespace ZNG_FIC
