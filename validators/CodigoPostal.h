#pragma once
// The completion of a typed postal code to its five characters, one rule for
// every form that takes one: a code of fewer than four characters is a
// province prefix completed with zeros on the right (a single non-zero digit
// first gets its leading zero: "7" -> "07000", "35" -> "35000"), a code of
// four characters lost its leading zero ("1201" -> "01201"), and a code of
// five or more characters, or an empty one, stays as it is. Blanks around
// the code are dropped.
#include <QString>

namespace validators {

QString strCompletarCodigoPostal(const QString& p_strCodigo);

}  // namespace validators
