/*
 * Completes an installation from a list in an INI file, copying files to the places where they are
 * missing. booCompletarInstalacion walks the sections and their destinations, passes both ends of
 * a copy through strResolverFichero, checks them against the program's own folders and leaves the
 * copy to CopiarFichero. The macro table is filled once in the constructor and is the only state
 * shared by the methods.
 */
#include "install/clsInstalacion.h"

#include "install/CarpetasPropias.h"
#include "install/Textos.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace install {

namespace {
const QString kTituloCompletar = QStringLiteral("Completar Instalación");
// More files than any installation lists; a larger count is not one.
constexpr int kMaximoArchivos = 999;
}  // namespace

clsInstalacion::clsInstalacion() : colMacros_(vb::Collection::create()) {
    // The keys must be in upper case, since strResolverFichero upper-cases the text before
    // comparing it with them.
    colMacros_->Add(vb::Variant(platform::Folders::program()), QStringLiteral("($APPPATH)"));
    colMacros_->Add(vb::Variant(ZNG_FIC::strDirectorioSystem()), QStringLiteral("($SYSPATH)"));
    colMacros_->Add(vb::Variant(ZNG_FIC::strDirectorioWindows()), QStringLiteral("($WINPATH)"));
}

QString clsInstalacion::strResolverFichero(QString& p_strFichero) {
    vb::Trap trap(QStringLiteral("Resolver Fichero"));
    // For example, " ($apppath)\dat.txt" becomes "($APPPATH)\DAT.TXT"; the macro is then cut off,
    // p_strFichero is left as "\DAT.TXT" and the result is that rest joined to the program folder.
    p_strFichero = ZNG_STR::Trim(p_strFichero).toUpper();
    QString resultado = p_strFichero;
    trap.step([&] {
        for (int i = 1; i <= colMacros_->Count(); ++i) {
            const QString macro = colMacros_->KeyAt(i);
            // A macro counts only at the very start of the text; elsewhere it stays as plain
            // characters.
            if (!p_strFichero.startsWith(macro)) continue;
            p_strFichero = ZNG_STR::Trim(p_strFichero.mid(macro.size()));
            resultado = ZNG_FIC::strComponerRuta(colMacros_->Text(i), p_strFichero);
            return;
        }
    });
    return resultado;
}

bool clsInstalacion::booCompletarInstalacion(const QString& p_strRutaFicConfiguracion,
                                             const QString& p_strNombFicConfiguracion) {
    vb::Trap trap(kTituloCompletar);
    const QString ini = ZNG_FIC::strComponerRuta(p_strRutaFicConfiguracion, p_strNombFicConfiguracion);
    trap.step([&] {
        const QString texto = ZNG_STR::Trim(
            ZNG_FINI::strLeerValorIni(ini, QStringLiteral("Configuracion"), QStringLiteral("ArchivosInstalacion"),
                                      QStringLiteral("0")));
        bool numero = false;
        const qlonglong n = texto.toLongLong(&numero);
        // "abc" stops here and 1000 stops at the next test, both before any file is touched. A
        // negative count passes both tests and the loop simply does not run.
        if (!numero) throw vb::Error(vb::errTypeMismatch);
        if (n > kMaximoArchivos) throw vb::Error(vb::errOverflow);
        const QStringList permitidas = carpetasPropias(false);
        for (int i = 1; i <= n; ++i) {
            const QString seccion = QStringLiteral("ArchivosInstalacion%1").arg(i);
            // A named variable is needed because strResolverFichero changes its argument.
            QString textoOrigen = ZNG_FINI::strLeerValorIni(ini, seccion, QStringLiteral("NombreOrigen"), QString());
            const QString origen = strResolverFichero(textoOrigen);
            for (int j = 1; j <= 99; ++j) {
                QString textoDestino =
                    ZNG_FINI::strLeerValorIni(ini, seccion, QStringLiteral("NombreDestino%1").arg(j), QString());
                // A gap in the numbering hides what follows: with NombreDestino1 and
                // NombreDestino3 but no NombreDestino2, the third is not read.
                if (ZNG_STR::Trim(textoDestino).isEmpty()) break;
                const QString destino = strResolverFichero(textoDestino);
                // Tested before the folder check, so a listed place that already has its file
                // brings up no box, even outside the permitted folders.
                if (ZNG_FIC::booExisteFichero(destino)) continue;
                // Only the program's own folders are written, only from them.
                const QString fuera = !booDentroDeCarpetas(origen, permitidas)    ? origen
                                      : !booDentroDeCarpetas(destino, permitidas) ? destino
                                                                                  : QString();
                if (!fuera.isEmpty()) {
                    ui::msgBox(Textos::strTexto(Textos::kInsCopiaFuera) + fuera, ui::Icon::Warning, ui::Buttons::Ok,
                               kTituloCompletar);
                    // Goes on with the next destination, so a source outside the folders brings up
                    // one box for each missing destination.
                    continue;
                }
                CopiarFichero(origen, destino);
            }
        }
    });
    return trap.ok();
}

void clsInstalacion::CopiarFichero(const QString& origen, const QString& destino) {
    ZNG_FIC::strCopiarSinAviso(origen, destino);  // a failed copy is tried again at the next start
}

}  // namespace install
