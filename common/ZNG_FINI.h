#pragma once
// INI entries through the private-profile rules (platform/IniFile.h).
#include "vb/Variant.h"

#include <QString>

namespace ZNG_FINI {

// The entry's value (at most 255 characters), trimmed; the default, trimmed,
// when the file, section or key is missing.
QString strLeerValorIni(const vb::Variant& fichero, const QString& seccion, const QString& clave,
                        const QString& valorDefecto);
void GrabarValorIni(const vb::Variant& fichero, const QString& seccion, const QString& clave,
                    const QString& valor);
// The data folder of another installed tax-help program registered in
// ZNV.INI, section "PROGRAMAS DE AYUDA"; "" when it is not registered.
QString strCarpetaDatosProgramaAyuda(const QString& codigoPrograma,
                                     const QString& ficheroIniPrograma);
// Copies Instal.ini [Opciones] TIPO_ORIGEN ("I" when absent) into the
// parameter file's [Parametros] TIPO_ORIGEN.
void GrabarMarcaOrigenPrograma(const QString& ficheroParametros);

}  // namespace ZNG_FINI
