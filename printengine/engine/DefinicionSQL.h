#pragma once
// Small helpers the print definition readers share.
#include <QString>

namespace printengine::definicion {

// "[" + name + "]"; a name that is empty or holds a bracket is refused with
// run-time error 5 (table names come from the client, never from data).
QString strTabla(const QString& nombre);
// A column value read as a number: the numeric prefix of the text, an empty
// text giving 0.
qint32 lngNumero(const QString& texto);
// Trimmed and upper-cased, as codes and flags are read.
inline QString strMayus(const QString& texto) { return texto.trimmed().toUpper(); }

}  // namespace printengine::definicion
