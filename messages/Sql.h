#pragma once
// Helpers of this library for the SQL it runs: table and column names are
// written as bracketed identifiers (a name that cannot be one is refused), and
// values are always bound.
#include "vb/Error.h"

#include <QString>

namespace messages {

// "[NAME]"; a name holding "]" (or an empty one) raises 3000, which the
// caller traps like any failing query.
inline QString ident(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty() || n.contains(u']') || n.contains(u'['))
        throw vb::Error(vb::errDbGeneric, QStringLiteral("Nombre no válido en la consulta: '%1'").arg(name));
    return u'[' + n + u']';
}

// The legacy run time's "Invalid use of Null" when a text is read from a null.
inline vb::Error usoNoValidoDeNull() { return vb::Error(94, QStringLiteral("Uso no válido de Null")); }

}  // namespace messages
