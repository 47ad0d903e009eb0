/*
 * Splits a number typed as text into sign, leading zeros, integer digits and decimal digits, and
 * computes its value. Writing a text hands it to objValidacion, which decides whether it is new;
 * if so the parts are reset and Analizar scans it once from left to right. The format and value
 * flags live in objValidacion and are raised at the end of a complete scan. The getters gate on
 * the format flag, so parts left by a scan that stopped early stay hidden.
 */
#include "clsValNumero.h"

#include "ValUtil.h"

namespace validators {

using detail::esDigito;
using detail::incrementar;

clsValNumero::clsValNumero() {
    Iniciar_Propiedades();
}

void clsValNumero::MostrarError(const QString& titulo, const vb::Error& error) {
    clsValidacion::MostrarError(titulo, error);
    AsignarError(100);
}

void clsValNumero::Iniciar_Propiedades() {
    booTiene_Signo_ = false;
    strSigno_ = QStringLiteral(" ");
    booPositivo_ = false;
    booNegativo_ = false;
    intNum_Ceros_Izquierda_ = 0;
    intNum_Enteros_ = 0;
    dblValor_Entero_ = 0;
    strValor_Entero_.clear();
    booEs_Decimal_ = false;
    strSeparador_Decimal_ = QStringLiteral(" ");
    intNum_Decimales_ = 0;
    dblValor_Decimal_ = 0;
    strValor_Decimal_.clear();
    booEs_Cero_ = false;
    dblValor_Numerico_ = 0;
}

void clsValNumero::strValor(const QString& valor) {
    objValidacion.strValor(valor);
    if (objValidacion.booValor_Iniciado() && objValidacion.booValor_Cambiado()) {
        Iniciar_Propiedades();
        try {
            Analizar();
        } catch (const vb::Error& e) {
            MostrarError(QStringLiteral("Analizar"), e);
        }
        // Cleared after a failed analysis too, so writing the same wrong text again returns early
        // and keeps its error code.
        objValidacion.booValor_Cambiado(false);
    }
}

void clsValNumero::strSeparadores_Decimales_Validos(const QString& separadores) {
    if (separadores == strSeparadores_Decimales_Validos_) return;
    strSeparadores_Decimales_Validos_ = separadores;
    if (booIniciado()) {
        // Without this flag objValidacion.strValor would see the same text and return early, and
        // the analysis under the old set would stand.
        objValidacion.booValor_Cambiado(true);
        strValor(objValidacion.strValor());
    }
}

bool clsValNumero::Analizar() {
    if (!booIniciado()) return false;
    const QString v = objValidacion.strValor();
    booPositivo_ = true;
    booNegativo_ = false;
    qsizetype i = 0;  // 0-based scan position

    const QChar primero = v.at(0);
    if (!esDigito(primero)) {
        if (primero == u'+' || primero == u'-' || primero == u' ') {
            booTiene_Signo_ = true;
            strSigno_ = QString(primero);
            if (primero == u'-') {
                booPositivo_ = false;
                booNegativo_ = true;
            }
            i = 1;
        } else {
            AsignarError(1);
            return false;
        }
    }

    // Integer part.
    for (; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (esDigito(c)) {
            // Zeros are counted apart only until the first other digit: "0012" gives two leading
            // zeros and the integer part "12".
            if (c == u'0' && strValor_Entero_.isEmpty()) {
                incrementar(intNum_Ceros_Izquierda_);
            } else {
                incrementar(intNum_Enteros_);
                strValor_Entero_.append(c);
            }
        } else if (strSeparadores_Decimales_Validos_.isEmpty() ||
                   strSeparadores_Decimales_Validos_.contains(c)) {
            booEs_Decimal_ = true;
            strSeparador_Decimal_ = QString(c);
            // Steps over the separator, so the decimal loop starts at the character after it.
            ++i;
            break;
        } else {
            AsignarError(2);
            return false;
        }
    }
    // All zeros: one is kept as the digit, so "000" ends as "0" with one integer digit and two
    // leading zeros.
    if (intNum_Ceros_Izquierda_ > 0 && strValor_Entero_.isEmpty()) {
        strValor_Entero_ = QStringLiteral("0");
        intNum_Enteros_ = 1;
        --intNum_Ceros_Izquierda_;
    }
    dblValor_Entero_ = detail::valorDigitos(strValor_Entero_);

    // Decimal part.
    for (; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (!esDigito(c)) {
            AsignarError(3);
            return false;
        }
        incrementar(intNum_Decimales_);
        strValor_Decimal_.append(c);
    }
    dblValor_Decimal_ = detail::valorDigitos(strValor_Decimal_);

    booEs_Cero_ = dblValor_Entero_ == 0 && dblValor_Decimal_ == 0;
    // For "-12,50" this is 50 / 10^2 + 12 = 12.5, negated below. The digit count keeps the zeros
    // that the decimal value loses, so "1,05" gives 5 / 100 + 1 = 1.05.
    dblValor_Numerico_ = dblValor_Decimal_ / std::pow(10.0, intNum_Decimales_) + dblValor_Entero_;
    if (booNegativo_) dblValor_Numerico_ = -dblValor_Numerico_;

    objValidacion.booFormato_Correcto(true);
    objValidacion.booValor_Correcto(true);
    return true;
}

QString clsValNumero::strEntero_con_miles(const std::optional<vb::Variant>& p_strSeparador_de_miles) {
    if (!booFmt_Correcto()) return QString();
    try {
        QString sep = QStringLiteral(".");
        if (p_strSeparador_de_miles) sep = p_strSeparador_de_miles->toStr().left(1);
        QString resultado;
        int n = 0;
        for (qsizetype i = strValor_Entero_.size() - 1; i >= 0; --i) {
            ++n;
            // Counting from the right, a separator goes in after every third digit when another
            // follows: "1234567" becomes "1.234.567".
            if (n > 1 && n % 3 == 1) resultado.prepend(sep);
            resultado.prepend(strValor_Entero_.at(i));
        }
        if (!sep.isEmpty() && resultado.startsWith(sep)) resultado.remove(0, 1);
        return resultado;
    } catch (const vb::Error& e) {
        MostrarError(QStringLiteral("[ValNumero]strEntero_con_miles"), e);
        return QString();
    }
}

}  // namespace validators
