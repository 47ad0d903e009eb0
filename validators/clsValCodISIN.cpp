/*
 * Checks a code by expanding its first eleven characters into a string of digits, summing them
 * with alternate doubling from the right, and comparing the result with the twelfth character.
 */
#include "clsValCodISIN.h"

#include "ValUtil.h"

namespace validators {

QString clsValCodISIN::strLetraANumero(QChar c) {
    char16_t m = c.unicode();
    if (m >= u'a' && m <= u'z') m = char16_t(m - 32);
    if (m < u'A' || m > u'Z') return QString();
    return QString::number(m - 55);
}

// Needs the twelve characters that booValCorrecto tests first, since at() must stay in range.
bool clsValCodISIN::booComprobarCodigo() const {
    // Two letters in front (which also rules out a numeric prefix).
    if (strLetraANumero(strValor_.at(0)).isEmpty() || strLetraANumero(strValor_.at(1)).isEmpty())
        return false;
    return strCalcularNumeroControl() == strValor_.mid(11, 1);
}

QString clsValCodISIN::strCalcularNumeroControl() const {
    QString digitos;
    for (QChar c : strValor_.left(11)) {
        if (detail::esDigito(c))
            digitos += c;
        else
            digitos += strLetraANumero(c);  // nothing for other characters
    }
    int suma = 0;
    int k = 0;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        ++k;
        // The rightmost digit is doubled, then every second one; a two-digit product adds both its
        // digits, so 7 gives 14 and adds 5.
        const int producto = digitos.at(i).digitValue() * (k % 2 == 1 ? 2 : 1);
        suma += producto / 10 + producto % 10;
    }
    return QString::number((10 - suma % 10) % 10);
}

}  // namespace validators
