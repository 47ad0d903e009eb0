#pragma once
// A number typed as text: an optional sign, integer digits, one decimal
// separator from a configurable set and decimal digits. The analysis splits it
// into its parts, counts leading zeros apart and computes its values.
//
// Error codes: 1 the first character is neither a digit nor "+", "-" or a
// blank; 2 a non-digit in the integer part that is no accepted separator; 3 a
// non-digit in the decimal part; 100 a run-time failure was shown.
#include <optional>

#include "clsValidacion.h"
#include "vb/Variant.h"

namespace validators {

class clsValNumero {
public:
    clsValNumero();

    // The integer part with a thousands separator every three digits: "." when
    // no argument is given, else the first character of the argument as text
    // (none when that text is empty). "" while the format is wrong.
    QString strEntero_con_miles(const std::optional<vb::Variant>& p_strSeparador_de_miles = std::nullopt);

    qint16 intError() const { return objValidacion.intError(); }
    bool booVal_Correcto() const { return objValidacion.booValor_Correcto(); }
    bool booFmt_Correcto() const { return objValidacion.booFormato_Correcto(); }
    QString strValor() const { return objValidacion.strValor(); }

    bool booEs_Cero() const { return gated(booEs_Cero_); }
    bool booEs_Decimal() const { return gated(booEs_Decimal_); }
    QString strSeparador_Decimal() const { return gated(strSeparador_Decimal_); }
    double dblValor_Entero() const { return gated(dblValor_Entero_); }
    double dblValor_Numerico() const { return gated(dblValor_Numerico_); }
    double dblValor_Decimal() const { return gated(dblValor_Decimal_); }
    QString strValor_Entero() const { return gated(strValor_Entero_); }
    QString strValor_Decimal() const { return booEs_Decimal_ ? gated(strValor_Decimal_) : QString(); }
    qint16 intNum_Enteros() const { return gated(intNum_Enteros_); }
    qint16 intNum_Decimales() const { return gated(intNum_Decimales_); }
    QString strSigno() const { return booTiene_Signo_ ? gated(strSigno_) : QString(); }
    bool booNegativo() const { return gated(booNegativo_); }
    bool booPositivo() const { return gated(booPositivo_); }
    qint16 intNum_Ceros_Izquierda() const { return gated(intNum_Ceros_Izquierda_); }
    bool booTiene_Signo() const { return gated(booTiene_Signo_); }

    // Takes a new number text, unchanged, and analyses it when it is new.
    void strValor(const QString& valor);
    // A different set is stored and a given value is analysed again under it.
    // An empty set accepts any non-digit as the separator.
    void strSeparadores_Decimales_Validos(const QString& separadores);
    QString strSeparadores_Decimales_Validos() const { return strSeparadores_Decimales_Validos_; }

private:
    template <class T>
    T gated(const T& campo) const {
        return booFmt_Correcto() ? campo : T{};
    }
    bool booIniciado() const { return objValidacion.booValor_Iniciado(); }
    void AsignarError(qint16 codigo) { objValidacion.intError(codigo); }
    bool Analizar();
    void Iniciar_Propiedades();
    void MostrarError(const QString& titulo, const vb::Error& error);

    clsValidacion objValidacion;
    QString strSeparadores_Decimales_Validos_ = QStringLiteral(".,");

    bool booTiene_Signo_ = false;
    QString strSigno_;
    bool booPositivo_ = false;
    bool booNegativo_ = false;
    qint16 intNum_Ceros_Izquierda_ = 0;
    qint16 intNum_Enteros_ = 0;
    double dblValor_Entero_ = 0;
    QString strValor_Entero_;
    bool booEs_Decimal_ = false;
    QString strSeparador_Decimal_;
    qint16 intNum_Decimales_ = 0;
    double dblValor_Decimal_ = 0;
    QString strValor_Decimal_;
    bool booEs_Cero_ = false;
    double dblValor_Numerico_ = 0;
};

}  // namespace validators
