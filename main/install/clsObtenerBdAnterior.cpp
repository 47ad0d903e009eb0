/*
 * Finds last year's database in two stages: the registered program codes first, then the user's
 * own choice. Both stages accept a path only after TDQ73_MAIN::booValidarBdEjAnterior, and they
 * share the local resultado; the second does nothing once the first has filled it. The search uses
 * up colCodigos, so the codes must be added again before another one.
 */
#include "install/clsObtenerBdAnterior.h"

#include "install/RecuperacionEjercicioAnterior.h"
#include "ZNG_BAS.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "import/F_BUSCAR_BD.h"
#include "shell/Componentes.h"
#include "vb/Trap.h"

namespace install {

QString clsObtenerBdAnterior::strRutaAplicacion(const QString& codigo) {
    vb::Trap trap(QStringLiteral("Ruta Aplicacion"));
    QString ruta;
    trap.step([&] {
        const QString carpeta = ZNG_FINI::strCarpetaDatosProgramaAyuda(codigo, StrFicheroINI);
        if (!ZNG_STR::Trim(carpeta).isEmpty()) ruta = ZNG_FIC::strComponerRuta(carpeta, strBaseDatosEscritura);
    });
    // An error gives the same empty path as a code without a data folder, and the caller moves on
    // to the next code.
    return trap.ok() ? ruta : QString();
}

bool clsObtenerBdAnterior::booObtenerBdEjAnterior(QString& p_strBD) {
    vb::Trap trap(QStringLiteral("Fichero Mdb Anterior"));
    p_strBD.clear();
    QString resultado;
    trap.step([&] {
        while (colCodigos && colCodigos->Count() > 0) {
            const QString codigo = colCodigos->Text(1);
            // Removed before the lookup, so the loop moves forward even when the code leads
            // nowhere.
            colCodigos->Remove(1);
            const QString ruta = strRutaAplicacion(codigo);
            if (ruta.isEmpty()) continue;
            if (ZNG_FIC::booExisteFichero(ruta) && TDQ73_MAIN::booValidarBdEjAnterior(ruta)) resultado = ruta;
            // The first code with a data folder ends this stage, whether or not its database is
            // accepted; later codes are tried only after an empty path.
            break;
        }
    });
    trap.step([&] {
        if (!ZNG_STR::Trim(resultado).isEmpty() || booOmitirPregunta) return;
        if (!ZNG_BAS::booPreguntarRecuperarSinInstalacion()) return;
        QString propuesta = ZNG_FIC::strComponerRuta(strRutaInstalacionDefecto, strBaseDatosEscritura);
        for (;;) {
            // The database chooser: an existing file bearing the name sought,
            // in any folder; released after each showing.
            bool aceptado = false;
            {
                importacion::F_BUSCAR_BD chooser;
                chooser.strAplicacion = strTituloAplicacion;
                chooser.strBDE = propuesta;
                shell::MostrarModal(&chooser);
                aceptado = chooser.booAceptado;
                if (aceptado) propuesta = chooser.strBDE;
            }
            if (!aceptado) return;
            if (TDQ73_MAIN::booValidarBdEjAnterior(propuesta)) {
                resultado = propuesta;
                return;
            }
            // The refused path stays in propuesta, so the chooser opens on it again. The loop goes
            // on until a file is accepted or the user cancels.
            ZNG_BAS::AvisarBDNoCorresponde();
        }
    });
    p_strBD = resultado;
    return !p_strBD.isEmpty();
}

}  // namespace install
