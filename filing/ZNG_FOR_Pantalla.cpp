/*
 * Turns amounts into screen text by way of their database text. An amount is rounded to its type's
 * decimals, written in database form, cut into sign, integer and decimal digits, and put together
 * again with screen separators. The rounding has to come before StrValorPantalla, which only cuts
 * or pads digits: 1234567.8 with two decimals becomes "1.234.567,80".
 */
#include "ZNG_FOR_Pantalla.h"

#include "ZNG_FOR.h"
#include "ZNG_STR.h"

namespace filing::ZNG_FOR_Pantalla {

QString strCurrencyBAS_PAN(const QString& p_strValor, const QString& p_strTipo) {
    return strCurrencyVAL_PAN(::ZNG_FOR::curBAS_VAL(p_strValor, p_strTipo), p_strTipo);
}

QString strCurrencyVAL_PAN(vb::Currency p_curValor, const QString& p_strTipo) {
    QString signo, entero, decimales;
    ::ZNG_FOR::voidTrocearNumero(strCurrencyVAL_BAS(p_curValor, p_strTipo), signo, entero, decimales,
                                 QStringLiteral("."));
    return StrValorPantalla(signo, entero, decimales, p_strTipo == QStringLiteral("P") ? 0 : 2, true);
}

QString strCurrencyVAL_BAS(vb::Currency p_curValor, const QString& p_strTipo) {
    // The amount passes through text because curBAS_VAL, which applies the type's rounding, reads
    // text.
    const vb::Currency redondeado = ::ZNG_FOR::curBAS_VAL(ZNG_STR::Trim(p_curValor.toString()), p_strTipo);
    return ::ZNG_FOR::strFormalizarValorBaseDatos(ZNG_STR::Trim(redondeado.toString()));
}

QString StrValorPantalla(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimales,
                         int p_intDecimales, bool p_booMiles) {
    const QString signo = p_strSigno == QStringLiteral("-") ? p_strSigno : QString();
    QString entero = ::ZNG_FOR::strEliminarCerosIzquierda(strValorOCero(p_strEntero));
    const auto esCero = [](const QString& digitos) {
        // An empty text counts as zero too, so the test holds whether the zero-stripping helpers
        // leave "0" or nothing.
        for (QChar c : digitos)
            if (c != u'0') return false;
        return true;
    };
    if (p_booMiles) entero = strIncorporarSeparadoresDeMiles(entero, QStringLiteral("."));
    if (p_intDecimales > 0) {
        QString decimales = ::ZNG_FOR::strEliminarCerosDerecha(strValorOCero(p_strDecimales));
        if (esCero(::ZNG_FOR::strEliminarCerosIzquierda(strValorOCero(p_strEntero))) && esCero(decimales)) return {};
        // Digits past the limit are cut without rounding and missing ones are filled with zeros:
        // "8" becomes "80", "456" becomes "45".
        decimales = decimales.left(p_intDecimales).leftJustified(p_intDecimales, u'0');
        return signo + entero + u',' + decimales;
    }
    if (esCero(::ZNG_FOR::strEliminarCerosIzquierda(strValorOCero(p_strEntero)))) return {};
    return signo + entero;
}

QString strValorOCero(const QString& p_strTexto) {
    const QString t = ZNG_STR::Trim(p_strTexto);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString strIncorporarSeparadoresDeMiles(const QString& p_strDigitos, const QString& p_strSeparador) {
    const QString t = ZNG_STR::Trim(p_strDigitos);
    QString resultado;
    for (qsizetype i = t.size() - 1, copiados = 0; i >= 0; --i) {
        resultado.prepend(t.at(i));
        // The i > 0 test keeps a separator from leading the text: "123456" gives "123.456", not
        // ".123.456".
        if (++copiados % 3 == 0 && i > 0) resultado.prepend(p_strSeparador);
    }
    return resultado;
}

}  // namespace filing::ZNG_FOR_Pantalla
