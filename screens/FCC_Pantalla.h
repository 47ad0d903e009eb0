#pragma once
// Conversions between a business object's memory values (LNG qint32, CUR
// vb::Currency, BOO bool, STR QString) and screen texts, as the screen
// manager applies them, and the reduction of screen texts to the host
// character set. Screen amounts use "," before the decimals and "." between
// thousands. The shared routines of the common FCC module are reachable here.
#include "FCC.h"
#include "vb/Variant.h"
#include <QString>

namespace screens {

namespace FCC {
using namespace ::FCC;

// Memory value -> screen text, by the type of the value.
QString strMEM_PAN(const vb::Variant& p_Valor, qint32 p_lngLongitud, qint32 p_lngDecimales, bool p_booMostrarCero,
                   bool p_booCodigo, bool p_booSeparadoresMiles, const QString& p_strFormatoGenerico,
                   bool p_booCerosIZQ, bool p_booCerosDER);
QString strLNG_PAN_Relleno(qint32 p_lngValor, qint32 p_lngLongitud, bool p_booMostrarCero, bool p_booSeparadoresMiles,
                           bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ);
// Screen text -> memory value of the memory type ("CUR", "LNG", "STR", "BOO");
// the text is trimmed in place.
vb::Variant varPAN_MEM(QString& p_strTexto, const QString& p_strTipoMemoria, qint32 p_lngLongitud,
                       qint32 p_lngDecimales, const QString& p_strFormatoGenerico, bool p_booPuntoComa,
                       bool p_booSigno);
QString strPAN_MEM_String(const QString& p_strTexto, qint32 p_lngLongitud, const QString& p_strFormatoGenerico);
// "True" or "False".
QString strPAN_MEM_Boolean(const QString& p_strTexto);
// A text with no "," and exactly one "." gets that "." as ",".
QString strPuntoAComa(const QString& p_strTexto);
// Inserts "." every three digits, a leading sign kept in front ("-1.234").
QString strAgruparMiles(const QString& p_strTexto);
}  // namespace FCC

namespace FuncionesBasicas {
// Replaces every character by its host form (table of the code page 1252).
bool booConvertir_Cadena_HOST(QString& p_strTexto, bool p_booAsterisco, bool p_booAngulos, bool p_booAlmohadilla,
                              bool p_booMayusculas);
// The form used for every text read from a window: asterisks and hash signs
// become spaces, angle brackets and lower case stay.
bool booConvertir_Cadena_HOST_Pantalla(QString& p_strTexto);
}  // namespace FuncionesBasicas

}  // namespace screens
