#pragma once
// The province's fixed number: seven digits and a check letter, optionally
// preceded by one type character. The letter comes from the sums of the digits
// at odd and even places of "10", "63" and the seven digits.
//
// Codes in intError: 1 more than 8 characters from the start of the digits, 2
// fewer, 5 a non-digit among the seven digits. A wrong letter has no code:
// strLetraControl gives the expected one. Failures are silent.
#include "clsValidacion.h"

namespace validators {

class clsValNumFijo {
public:
    qint16 intError() const { return objValidacion.intError(); }
    QString strValor() const { return objValidacion.strValor(); }
    bool booValCorrecto() const { return objValidacion.booValor_Correcto(); }
    bool booAutoFormato() const { return booAutoFormato_; }
    void booAutoFormato(bool b) { booAutoFormato_ = b; }
    bool booFmtCorrecto() const { return objValidacion.booFormato_Correcto(); }
    QString strLetraControl() const { return booFmtCorrecto() ? strLetraControl_ : QString(); }
    // Trimmed, upper-cased, optionally zero-filled, then analysed when new.
    void strValor(const QString& valor);
    // The type character of the last analysis; not gated, so it survives an
    // empty value.
    QString strTipo() const { return strTipo_; }

private:
    bool Analizar();
    bool ValidarLetra();
    void reiniciarResultados();

    clsValidacion objValidacion;
    bool booAutoFormato_ = false;
    QString strTipo_;
    QString strLetraControl_;
};

}  // namespace validators
