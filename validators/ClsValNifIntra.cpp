/*
 * Checks a VAT number against a table of forms, one entry per group of countries sharing the same
 * lengths and digit rule. The public check trims both values, finds the entry naming the country
 * and lets that entry alone decide.
 */
#include "ClsValNifIntra.h"

#include <QStringList>
#include <initializer_list>

#include "ValUtil.h"

namespace validators {

namespace {
struct Forma {
    const char16_t* paises;  // codes separated by blanks
    std::initializer_list<int> largos;
    bool soloDigitos;
};

// Each country code stands in one entry only, because the search stops at the first match.
const Forma kFormas[] = {
    {u"DK FI LU SI HU MT", {8}, true},
    {u"CZ", {8, 9, 10}, true},
    {u"IE", {8}, false},
    {u"AT CY", {9}, false},
    {u"DE EL PT EE", {9}, true},
    {u"BG", {9, 10}, true},
    {u"LT", {9, 12}, true},
    {u"PL SK BE", {10}, true},
    {u"RO", {2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
    {u"FR", {11}, false},
    {u"IT LV", {11}, true},
    {u"NL", {12}, false},
    {u"SE", {12}, true},
    {u"GB", {5, 9, 12}, false},
};
}  // namespace

// An empty text passes here; the length test in the caller turns it down.
bool ClsValNifIntra::ComprobarNumeroNif(const QString& numero) {
    for (QChar c : numero)
        if (!detail::esDigito(c)) return false;
    return true;
}

bool ClsValNifIntra::booValidarNifIntracomunitario() const {
    const QString numero = detail::trimBlancos(strNif_);
    const QString pais = detail::trimBlancos(strCodPais_);
    if (pais.size() != 2) return false;
    for (const Forma& f : kFormas) {
        // Splitting the list compares whole codes, so "K " cannot match inside "DK FI".
        if (!QString::fromUtf16(f.paises).split(u' ').contains(pais, Qt::CaseSensitive)) continue;
        if (f.soloDigitos && !ComprobarNumeroNif(numero)) return false;
        for (int largo : f.largos)
            if (numero.size() == largo) return true;
        return false;
    }
    return false;
}

}  // namespace validators
