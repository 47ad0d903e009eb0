#pragma once
// The form of an intra-community VAT number of another member state: the
// two-letter country code (exact, letter case included) and the number without
// its prefix. Each country has its accepted lengths and whether only digits
// are allowed; no check digit is computed. Spain is not among the countries.
#include <QString>

namespace validators {

class ClsValNifIntra {
public:
    // True when the number, trimmed of blanks, has an accepted form for the
    // country (the code trimmed as well).
    bool booValidarNifIntracomunitario() const;

    void strCodPais(const QString& codigo) { strCodPais_ = codigo; }
    QString strCodPais() const { return strCodPais_; }
    void strNifIntraComunitario(const QString& numero) { strNif_ = numero; }
    QString strNifIntraComunitario() const { return strNif_; }

private:
    static bool ComprobarNumeroNif(const QString& numero);

    QString strCodPais_ = QStringLiteral("DK");
    QString strNif_;
};

}  // namespace validators
