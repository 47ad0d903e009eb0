#pragma once
// The state every field validator of this library embeds: the text under test,
// the flags the last analysis left, its error code, and the rule that decides
// when a newly written value needs a new analysis.
//
// Reads of the format, value and province flags and of the value are gated: a
// stale flag is never visible while no value is given.
#include <QString>

#include "vb/Error.h"

namespace validators {

class clsValidacion {
public:
    clsValidacion() { Iniciar_Propiedades(); }

    void Iniciar_Propiedades();

    qint16 intError() const { return intError_; }
    void intError(qint16 codigo) { intError_ = codigo; }
    qint16 intTag() const { return intTag_; }
    void intTag(qint16 tag) { intTag_ = tag; }
    QString strTag() const { return strTag_; }
    void strTag(const QString& tag) { strTag_ = tag; }

    // Takes a new value. The same value written again while it is analysed
    // changes nothing; any other write resets the flags and the code. The
    // text is stored exactly as given.
    void strValor(const QString& valor);
    // The value while one is given, else "".
    QString strValor() const { return booValor_Iniciado_ ? strValor_ : QString(); }

    bool booValor_Iniciado() const { return booValor_Iniciado_; }
    void booValor_Iniciado(bool b) { booValor_Iniciado_ = b; }
    bool booValor_Cambiado() const { return booValor_Cambiado_; }
    void booValor_Cambiado(bool b) { booValor_Cambiado_ = b; }

    // False also clears the value flag.
    void booFormato_Correcto(bool b);
    // True also clears the error code.
    void booValor_Correcto(bool b);
    void booProvincia_Correcto(bool b);

    bool booFormato_Correcto() const { return booValor_Iniciado_ && booFormato_Correcto_; }
    bool booValor_Correcto() const {
        return booValor_Iniciado_ && booFormato_Correcto() && booValor_Correcto_;
    }
    bool booProvincia_Correcto() const {
        return booValor_Iniciado_ && booFormato_Correcto() && booProvincia_Correcto_;
    }

    // The box of a trapped run-time error: "[number]:description", titled
    // with the caller's operation. Failures of the box itself are ignored.
    static void MostrarError(const QString& titulo, const vb::Error& error);

private:
    QString strValor_;
    bool booValor_Iniciado_ = false;
    bool booValor_Cambiado_ = false;
    bool booFormato_Correcto_ = false;
    bool booValor_Correcto_ = false;
    bool booProvincia_Correcto_ = false;
    qint16 intError_ = 0;
    qint16 intTag_ = 0;
    QString strTag_;
};

}  // namespace validators
