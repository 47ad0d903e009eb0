#pragma once
// Fixed-width column routines of the listings and the record-order check of
// data-file processing.
#include <QString>

namespace records::ModFunction {

// The text left-aligned in `ancho` characters: blanks added on the right;
// a longer text is cut to its first `ancho` characters when `cortar` is True
// and returned whole otherwise. The text itself is left unchanged.
QString strAjustarTexto(qint16 ancho, const QString& texto, bool cortar);

// The number right-aligned in `ancho` characters: 0 gives blanks only; a
// longer text is cut to its first `ancho` characters.
QString strAjustarNumero(qint32 numero, double ancho);

// The order of an INI / DEC / FIR data file: True when a record of type
// `tipo` is accepted in state `estado` (" ", "I" or "D"), which then moves on.
bool booComprobarSecuencia(const QString& tipo, QString& estado);

}  // namespace records::ModFunction
