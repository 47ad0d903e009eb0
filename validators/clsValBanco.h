#pragma once
// A Spanish domestic bank account code: entity (4 digits), branch (4), two
// check digits and the account number (10). The check digits come from the
// modulo-11 weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6.
//
// A part that reads as a number is stored as that number rounded to a whole
// one, with zeros in front up to its width (a longer number is kept whole);
// any other text is stored unchanged. A number here is optional blanks, an
// optional sign, digits and an optional "." with decimals.
#include <QString>

namespace validators {

class clsValBanco {
public:
    void strEntidad(const QString& t) { strEntidad_ = normalizar(t, 4); }
    void strSucursal(const QString& t) { strSucursal_ = normalizar(t, 4); }
    void strDC(const QString& t) { strDC_ = normalizar(t, 2); }
    void strCuenta(const QString& t) { strCuenta_ = normalizar(t, 10); }
    QString strEntidad() const { return strEntidad_; }
    QString strSucursal() const { return strSucursal_; }
    QString strDC() const { return strDC_; }
    QString strCuenta() const { return strCuenta_; }

    // True when the stored check digits are exactly the computed ones. False
    // without computing when the leading number of the entity or of the
    // account is 0. Letters and other non-digits count as 0 in the sums.
    bool booValidar() const;

private:
    static QString normalizar(const QString& texto, int ancho);
    QString strCalcularDigitosControl() const;

    QString strEntidad_ = QStringLiteral("0000");
    QString strSucursal_ = QStringLiteral("0000");
    QString strDC_ = QStringLiteral("00");
    QString strCuenta_ = QStringLiteral("0000000000");
};

}  // namespace validators
