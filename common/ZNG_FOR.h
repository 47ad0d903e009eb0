#pragma once
// Number texts into numbers: database texts, fixed-format file amounts and
// typed numbers. "," and "." are both read as decimal separators, so the
// currency results do not depend on the machine (lngBAS_VAL aside, which
// reads under the regional settings). Boxes: information icon, OK, title
// "Funciones generales de conversión de formatos:" followed by the routine's name.
#include "vb/Currency.h"

#include <QString>

namespace ZNG_FOR {

inline constexpr const char16_t* kTitulo = u"Funciones generales de conversión de formatos";

// strTipo "E": two decimals (amounts); any other code: none.
vb::Currency curBAS_VAL(const QString& strValor, const QString& strTipo);
qint32 lngBAS_VAL(const QString& strValor);
// lngBAS_VAL's whole number as a floating-point number (screens keep numbers so).
double lngPAN_VAL(const QString& strValor);
// An amount of a fixed-format file ("E": two implied decimals).
vb::Currency curFic_VAL(const QString& strValor, const QString& strTipo);
// The parts of a typed number; always returns the empty text.
QString strTrocearNumero(const QString& texto, QString& signo, QString& entero, QString& decimales);
QString strFormalizarValorBaseDatos(const QString& texto);
void voidTrocearNumero(const QString& texto, QString& signo, QString& entero, QString& decimales,
                       const QString& separador);
vb::Currency curCrearCurrency(const QString& signo, const QString& entero,
                              const QString& decimales, const QString& strTipo);
double strRedondearDecimales(const QString& strDecimales, qint16 intDecimales);
double lngPotencia(qint32 base, qint16 exponente);
QString insertarseparadordecimales(const QString& texto, const QString& separador,
                                   qint16 intDecimales);
QString strEliminarCaracteresNoNumericos(const QString& texto);
QString strEliminarCerosIzquierda(const QString& texto);
QString strEliminarCerosDerecha(const QString& texto);

}  // namespace ZNG_FOR
