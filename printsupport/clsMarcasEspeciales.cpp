/*
 * Picks the letter by elimination: without p_booZNV the other arguments are not looked at, and the
 * origin is compared trimmed and upper-cased, so " c" counts as "C".
 */
#include "clsMarcasEspeciales.h"

namespace printsupport {

QString clsMarcasEspeciales::strMarcaEstadistica(bool p_booZNV, const QString& p_strTipoOrigen,
                                                 bool p_booImportado) const {
    if (!p_booZNV) return QStringLiteral("M");
    if (p_strTipoOrigen.trimmed().toUpper() == QLatin1String("C"))
        return p_booImportado ? QStringLiteral("U") : QStringLiteral("V");
    return p_booImportado ? QStringLiteral("W") : QStringLiteral("X");
}

}  // namespace printsupport
