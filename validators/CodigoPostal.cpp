/*
 * Pads a typed postal code to five characters, choosing the side by its length and never
 * shortening it.
 */
#include "CodigoPostal.h"

namespace validators {

QString strCompletarCodigoPostal(const QString& p_strCodigo) {
    QString cp = p_strCodigo.trimmed();
    if (cp.isEmpty()) return cp;
    if (cp.size() == 1 && cp.toInt() != 0) cp.prepend(u'0');
    // A lone "0" skips the step above and becomes "00000".
    if (cp.size() < 4) return cp.leftJustified(5, u'0');
    if (cp.size() < 5) return cp.rightJustified(5, u'0');
    return cp;
}

}  // namespace validators
