/*
 * Reads and writes INI entries through platform::IniFile, each access inside a vb::Trap step, and
 * builds two program-level lookups on top of them. strLeerValorIni is the one reader: the folder
 * lookup chains it through two files, where the first entry locates the second file. The marker
 * routine reads with it and hands the value to GrabarValorIni, the one writer.
 */
#include "ZNG_FINI.h"

#include "ZNG_FIC.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace ZNG_FINI {

using ZNG_STR::Trim;

QString strLeerValorIni(const vb::Variant& fichero, const QString& seccion, const QString& clave,
                        const QString& valorDefecto) {
    // Boxes of this routine: OK, no icon, the component's own title.
    vb::Trap trap(std::nullopt, platform::appTitle(), ui::Icon::None);
    QString resultado;
    trap.step([&] {
        QString buffer;
        // The returned count, not the buffer's own length, decides how much is kept; with 0 the
        // result stays empty.
        const qint16 n = qint16(platform::IniFile::getString(seccion, clave, valorDefecto, buffer, 256,
                                                             fichero.toStr()));
        if (n > 0) resultado = Trim(buffer.left(n));
    });
    return resultado;
}

void GrabarValorIni(const vb::Variant& fichero, const QString& seccion, const QString& clave,
                    const QString& valor) {
    vb::Trap trap(std::nullopt, platform::appTitle(), ui::Icon::None);
    trap.step([&] { platform::IniFile::write(fichero.toStr(), seccion, clave, valor); });
}

QString strCarpetaDatosProgramaAyuda(const QString& codigoPrograma,
                                     const QString& ficheroIniPrograma) {
    vb::Trap trap(QStringLiteral("Carpeta Red"));
    QString resultado;
    trap.step([&] {
        const QString znv = ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNV.INI"));
        const QString ruta = strLeerValorIni(znv, QStringLiteral("PROGRAMAS DE AYUDA"), codigoPrograma, QString());
        // This return leaves only the step's lambda; the routine then answers the still empty
        // resultado.
        if (Trim(ruta).isEmpty()) return;
        const QString carpeta = ZNG_FIC::strExtraerRuta(ruta, false);
        const QString ini = ZNG_FIC::strComponerRuta(carpeta, ficheroIniPrograma);
        const QString tipo = strLeerValorIni(ini, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QString());
        // Case and outer blanks don't matter here. A missing type reads as "" and so counts as a
        // local installation, whose data folder is the registered program's own. For "RED", a
        // missing CarpetaRed gives "".
        if (Trim(tipo.toUpper()) == u"RED")
            resultado = strLeerValorIni(ini, QStringLiteral("Instalacion"), QStringLiteral("CarpetaRed"), QString());
        else
            resultado = carpeta;
    });
    return resultado;
}

void GrabarMarcaOrigenPrograma(const QString& ficheroParametros) {
    vb::Trap trap(QStringLiteral("GrabarMarcaOrigenPrograma"));
    trap.step([&] {
        const QString instal = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("Instal.ini"));
        const QString marca = strLeerValorIni(instal, QStringLiteral("Opciones"), QStringLiteral("TIPO_ORIGEN"), QStringLiteral("I"));
        GrabarValorIni(ficheroParametros, QStringLiteral("Parametros"), QStringLiteral("TIPO_ORIGEN"), marca);
    });
}

}  // namespace ZNG_FINI
