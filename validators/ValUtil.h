#pragma once
// Small helpers the validators share: digit tests and 16-bit counting with the
// legacy overflow failure.
#include <QChar>
#include <QString>
#include <cmath>

#include "vb/Error.h"

namespace validators::detail {

inline bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The legacy Trim: blanks only, tabs and line ends stay.
inline QString trimBlancos(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == u' ') ++a;
    while (b > a && s.at(b - 1) == u' ') --b;
    return s.mid(a, b - a);
}

// Adds one to a 16-bit counter; past 32767 it fails with 6, as the legacy
// integer did.
inline void incrementar(qint16& contador) {
    if (contador == 32767) throw vb::Error(vb::errOverflow);
    ++contador;
}

// The value of a text of digits as a double; 6 when it does not fit.
inline double valorDigitos(const QString& digitos) {
    if (digitos.isEmpty()) return 0;
    bool ok = false;
    const double v = digitos.toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw vb::Error(vb::errOverflow);
    return v;
}

}  // namespace validators::detail
