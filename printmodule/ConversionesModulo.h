#pragma once
// Conversions of the print module: values cut from a data-file record (MAO
// texts, "." before the decimals) into the memory form of a property, the
// parent folder of a path and a path shortened to fit a printed field.
#include <QString>

#include "vb/Currency.h"

namespace printmodule {

namespace FCC {
// Every "." becomes ",", then the text is read as a screen amount rounded to
// p_lngDecimales; the empty text gives 0.
vb::Currency curMAO_MEM(const QString& p_strValor, qint32& p_lngDecimales);
// True for "S" or "X" (trimmed, any case).
bool booMAO_MEM(const QString& p_strValor);
// The leading whole number of the text; 0 when there is none.
qint32 lngMAO_MEM(const QString& p_strValor);
// The text without surrounding blanks.
QString strMAO_MEM(const QString& p_strValor);
// At most p_lngLongitud characters: the path itself when it fits; else the
// head (drive), "\..." and the tail of the path; the file name alone when
// the head does not fit with it; "#" characters when even the name is longer.
QString strAbreviarRuta(const QString& p_strRuta, qint32 p_lngLongitud);
}  // namespace FCC

namespace ZNG_FIC {
// The folder above a path: everything before its last "\" (a trailing "\"
// ignored); empty when there is no "\" after the first character.
QString strCarpetaPadre(const QString& p_strRuta);
}  // namespace ZNG_FIC

}  // namespace printmodule
