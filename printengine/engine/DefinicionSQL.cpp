/*
 * Turns client table names into bracketed SQL identifiers and column text into numbers for the
 * definition readers.
 */
#include "engine/DefinicionSQL.h"

#include "FCC.h"
#include "vb/Error.h"

namespace printengine::definicion {

QString strTabla(const QString& nombre) {
    const QString n = nombre.trimmed();
    // A closing bracket inside the name would end the identifier early.
    if (n.isEmpty() || n.contains(u'[') || n.contains(u']'))
        throw vb::Error(vb::errInvalidCall, QStringLiteral("Nombre de tabla incorrecto: '%1'.").arg(nombre));
    return u'[' + n + u']';
}

qint32 lngNumero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    return FCC::lngPAN_MEM(t);
}

}  // namespace printengine::definicion
