#pragma once
// String routines. Comparisons are exact (letter case counts); positions
// count from 1. Boxes: information icon, OK, title "Funciones generales de
// cadenas de caracteres:" followed by the routine's name.
#include "vb/Collection.h"

#include <QString>

namespace ZNG_STR {

inline constexpr const char16_t* kTitulo = u"Funciones generales de cadenas de caracteres";

// Justification codes of strJustificar.
inline constexpr qint16 TIPO_NUMERICO = 33;
inline constexpr qint16 TIPO_TEXTO = 31;
inline constexpr qint16 ALINEACION_DERECHA = 10;
inline constexpr qint16 ALINEACION_IZQUIERDA = 11;
inline constexpr qint16 ALINEACION_CENTRADA = 12;

// The legacy Trim: leading and trailing spaces go (spaces only, not tabs).
QString Trim(const QString& texto);

// Splits at the first separator (the first character of `separador`, "|"
// when empty). `cadena` may be the same variable as `derecha`.
bool DividirCadena(QString cadena, const QString& separador, QString& izquierda, QString& derecha,
                   bool booRecortar = false);
// Empties `col` and fills it with the parts of the text, then with empty
// texts up to intMinimo items.
void DescomponerCadena(const QString& cadena, const QString& separador, vb::Collection& col,
                       qint16 intMinimo = 0, bool booRecortar = false, bool booConClave = false);
void DescomponerCadena(const QString& cadena, const QString& separador,
                       const vb::CollectionRef& col, qint16 intMinimo = 0,
                       bool booRecortar = false, bool booConClave = false);
// The value as a fixed-width field (type 33 numeric: sign dropped, "0" fill,
// rightmost characters kept; other types text: blank fill, leftmost kept).
QString strJustificar(const QString& texto, qint16 tipo, qint16 alineacion, qint32 longitud);
QString strJustificarTexto(const QString& texto, qint16 alineacion, qint32 longitud);
qint32 strBurcarCaracterDesdeElFinal(const QString& cadena, const QString& caracter);
bool booContieneCadena(const QString& cadena, const QString& buscado);
// The text with its accents and other combining marks taken off ("Álava" ->
// "Alava", "Ñ" -> "N"): the form in which names compare as a reader sees them.
QString strSinAcentos(const QString& texto);
// A value for an XML element or attribute: & < > " ' written as entities
// (&amp; &lt; &gt; &quot; &apos;), every other character as it is.
QString strEscaparXML(const QString& texto);
// The text of an XML value as written: the five entities above and numeric
// character references (&#NN; &#xHH;) become their characters; anything else,
// an unknown or unfinished reference included, stays as it is.
QString strDesescaparXML(const QString& texto);

}  // namespace ZNG_STR
