#pragma once
// Settings of the print engine in section [ZNV] of the program INI
// (TDQ73_2011.INI of the program folder, or of its parent folder for the
// print module, which lives one level below).
#include <QString>

namespace printengine::AjustesZNV {

// The value of a key, or `predeterminado` when no program INI sets it.
QString strValor(const QString& clave, const QString& predeterminado);
// The same for a key of another section of the program INI.
QString strValorSeccion(const QString& seccion, const QString& clave, const QString& predeterminado);

}  // namespace printengine::AjustesZNV
