/*
 * Reads whole numbers out of column texts and writes values as plain text, using the regional
 * settings in force at the moment of the call where separators matter. booEnteroLlano tells
 * callers when lngEntero needs no such settings, so that they can keep the result. The error
 * makers build an exception for the caller to throw.
 */
#include "Lecturas.h"

#include "platform/Regional.h"
#include "vb/Currency.h"

namespace objects::lectura {

bool booEnteroLlano(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    bool digitos = false;
    t.toLongLong(&digitos, 10);
    // Qt also accepts a leading plus, which is left to the regional reading. 3000000000 counts as
    // plain although lngEntero refuses it: that refusal too depends on the text alone.
    return digitos && !t.startsWith(u'+');
}

qint32 lngEntero(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    // Plain digits (what whole-number columns hold) need no regional rules.
    bool digitos = false;
    const qint64 directo = t.toLongLong(&digitos, 10);
    if (digitos && !t.startsWith(u'+')) {
        if (directo > INT32_MAX || directo < INT32_MIN) throw vb::Error(vb::errOverflow);
        return qint32(directo);
    }
    const platform::Regional r = platform::Regional::current();
    QString limpio;
    limpio.reserve(t.size());
    bool decimales = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // With "." for groups and "," for decimals, "1.234,5" becomes "1234.5" and rounds to 1234,
        // while "1.235,5" gives 1236. A group separator in first place or after the decimal one is
        // kept, for the parser to judge.
        if (c == r.decimalSeparator && !decimales) {
            decimales = true;
            limpio += u'.';
        } else if (c == r.groupSeparator && !decimales && i > 0) {
            continue;  // grouping among the integer digits
        } else {
            limpio += c;
        }
    }
    vb::Currency valor;
    if (limpio.isEmpty() || !vb::Currency::tryParse(limpio, valor, u'.'))
        throw vb::Error(vb::errTypeMismatch);
    const qint64 entero = valor.toLongRounded();
    // Checked after rounding, since a fraction can carry the value past the limit.
    if (entero > INT32_MAX || entero < INT32_MIN) throw vb::Error(vb::errOverflow);
    return qint32(entero);
}

QString strTextoPlano(const vb::Variant& v) {
    if (v.vt() == vb::vbCurrency) return v.asCurrency().toString(platform::Regional::current().decimalSeparator);
    return v.toStr();
}

vb::Error errObjetoNoCargado(const QString& objeto) {
    return vb::Error(vb::errInvalidCall, QStringLiteral("No existe el objeto '%1'.").arg(objeto));
}

vb::Error errPropiedadNoDefinida(const QString& objeto, const QString& propiedad) {
    return vb::Error(vb::errInvalidCall,
                     QStringLiteral("El objeto '%1' no tiene la propiedad '%2'.").arg(objeto, propiedad));
}

vb::Error errPropiedadAusente(const QString& propiedad) {
    return vb::Error(vb::errInvalidCall,
                     QStringLiteral("El objeto no contiene la propiedad '%1'.").arg(propiedad));
}

}  // namespace objects::lectura
