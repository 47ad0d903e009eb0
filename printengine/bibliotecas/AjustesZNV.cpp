/*
 * Reads settings from the program INI, falling back to the caller's default when no file sets the
 * key.
 */
#include "AjustesZNV.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace printengine::AjustesZNV {

QString strValor(const QString& clave, const QString& predeterminado) {
    return strValorSeccion(QStringLiteral("ZNV"), clave, predeterminado);
}

QString strValorSeccion(const QString& seccion, const QString& clave, const QString& predeterminado) {
    const QString programa = platform::Folders::program();
    // The program folder wins over its parent. An INI that exists but lacks the key does not end
    // the search, so the parent's file can still supply it.
    for (const QString& carpeta : {programa, QFileInfo(programa).absolutePath()}) {
        const QString ini = carpeta + QStringLiteral("/TDQ73_2011.INI");
        if (!QFileInfo::exists(ini)) continue;
        if (auto v = platform::IniFile::value(ini, seccion, clave)) return *v;
    }
    return predeterminado;
}

}  // namespace printengine::AjustesZNV
