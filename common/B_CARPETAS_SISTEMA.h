#pragma once
// Special system folders by their legacy numbers.
#include <QString>

namespace B_CARPETAS_SISTEMA {

inline constexpr qint32 CSIDL_WINDOWS = 36;
inline constexpr qint32 CSIDL_SYSTEM = 37;
inline constexpr qint32 CSIDL_PROGRAM_FILES = 38;

// The folder's path, "" when there is no such folder here.
QString strCarpetaEspecial(qint32 lngCSIDL);

}  // namespace B_CARPETAS_SISTEMA
