#pragma once
// An International Securities Identification Number: twelve characters, two
// letters in front, nine letters or digits and a check digit computed by the
// doubling scheme over the letters read as numbers (A = 10 ... Z = 35, either
// letter case). The prefix is tested for being two letters, not against a list
// of countries.
#include <QString>

namespace validators {

class clsValCodISIN {
public:
    QString strValor() const { return strValor_; }
    // Stored unchanged: no trimming, no change of case.
    void strValor(const QString& valor) { strValor_ = valor; }
    bool booFmtCorrecto() const { return strValor_.size() == 12; }
    bool booValCorrecto() const { return booFmtCorrecto() && booComprobarCodigo(); }
    // The check digit computed for the code; "" while the form is wrong.
    QString strNumeroControl() const { return booFmtCorrecto() ? strCalcularNumeroControl() : QString(); }

private:
    bool booComprobarCodigo() const;
    QString strCalcularNumeroControl() const;
    static QString strLetraANumero(QChar c);

    QString strValor_;
};

}  // namespace validators
