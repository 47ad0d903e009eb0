#pragma once
// Amounts as the selection list shows them: "-" only when negative, "."
// between groups of three integer digits, "," and a fixed number of decimals
// (none for type "P", two otherwise), and the empty text for zero.
#include "vb/Currency.h"

#include <QString>

namespace filing::ZNG_FOR_Pantalla {

// Any number text curBAS_VAL reads, to the screen text.
QString strCurrencyBAS_PAN(const QString& p_strValor, const QString& p_strTipo);
QString strCurrencyVAL_PAN(vb::Currency p_curValor, const QString& p_strTipo);
// The database text of the amount rounded to the type's decimals.
QString strCurrencyVAL_BAS(vb::Currency p_curValor, const QString& p_strTipo);
QString StrValorPantalla(const QString& p_strSigno, const QString& p_strEntero, const QString& p_strDecimales,
                         int p_intDecimales, bool p_booMiles);
// The trimmed text, "0" when empty.
QString strValorOCero(const QString& p_strTexto);
QString strIncorporarSeparadoresDeMiles(const QString& p_strDigitos, const QString& p_strSeparador);

}  // namespace filing::ZNG_FOR_Pantalla
