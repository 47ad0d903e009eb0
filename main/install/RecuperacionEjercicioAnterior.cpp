/*
 * Leads from the search for last year's user database to the dialog that copies it, and tests
 * whether a given file can be such a database. RecuperarDatosEjercicioAnterior runs two trapped
 * steps, search and dialog, which share just the path found. The finder used in the first step
 * calls back into booValidarBdEjAnterior to judge its candidates. The VarGlobal functions build
 * folder paths and keep no state.
 */
#include "install/RecuperacionEjercicioAnterior.h"

#include "install/clsObtenerBdAnterior.h"
#include "B_CARPETAS_SISTEMA.h"
#include "ZNG_FIC.h"
#include "jet/Database.h"
#include "platform/Folders.h"
#include "ui/EsperaVentana.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QFile>

namespace install {

namespace TDQ73_MAIN {

bool RecuperarDatosEjercicioAnterior(const QString& strIdioma, const QString& strCarpetaTrabajo,
                                     const FabricaDialogoRecuperacion& crearDialogo) {
    vb::Trap trap(QStringLiteral("Recuperar Datos Ejercicio Anterior"));
    QString ruta;
    bool encontrada = false;
    trap.step([&] {
        clsObtenerBdAnterior buscador;
        buscador.strBaseDatosEscritura = QStringLiteral("TDQ73W10.MDB");
        buscador.StrFicheroINI = QStringLiteral("TDQ73_2010.INI");
        buscador.strRutaInstalacionDefecto = QStringLiteral("C:\\ZNV\\MOD_Q73\\2010");
        buscador.strTituloAplicacion = QStringLiteral("Modelo Q73");
        buscador.colCodigos->Add(vb::Variant(QStringLiteral("KZ10")));
        encontrada = buscador.booObtenerBdEjAnterior(ruta);
    });
    // Nothing found, a search that raised an error and an empty factory all count as success, so
    // the start-up goes on.
    if (!encontrada || !crearDialogo) return true;
    bool fallida = false;
    trap.step([&] {
        std::unique_ptr<IDialogoRecuperacion> dialogo = crearDialogo();
        if (!dialogo) return;
        dialogo->strIdioma = strIdioma;
        dialogo->strBaseDatosAnterior = ruta;
        dialogo->strBaseDestino = ZNG_FIC::strComponerRuta(strCarpetaTrabajo, QStringLiteral("TDQ73W11.MDB"));
        dialogo->Show();
        ui::EsperarVentana(dialogo->ventana(), [&] { return dialogo->booActivo(); });
        // Read here because the dialog is destroyed when this step ends; an error before this line
        // leaves fallida false.
        fallida = dialogo->booCopiaFallida();
    });
    return !fallida;
}

bool booValidarBdEjAnterior(const QString& strRuta) {
    if (!ZNG_FIC::booExisteFichero(strRuta)) return false;
    const QString ruta = platform::nativePath(strRuta);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Both signatures fit in these bytes: the Jet one takes 15 characters from offset 4, the
    // SQLite one starts at 0. A shorter file matches neither and is refused.
    const QByteArray cabecera = f.read(32);
    f.close();
    // A database of the former engine: its tables are read by the recovery itself.
    if (cabecera.mid(4, 15) == QByteArrayLiteral("Standard Jet DB")) return true;
    if (!cabecera.startsWith(QByteArrayLiteral("SQLite format 3"))) return false;
    try {
        auto db = jet::Database::open(ruta, false, true);
        for (const char* tabla : {"PERSONAS", "PRESENTADOR", "RETENEDOR", "PERCEPTOR"}) {
            if (!db->hasTable(QString::fromLatin1(tabla))) return false;
        }
        return true;
    } catch (const vb::Error&) {
        // A file that cannot be opened as a database is just an unsuitable candidate, so the
        // finder can go on.
        return false;
    }
}

}  // namespace TDQ73_MAIN

namespace VarGlobal {

QString strRutaW24ArchivosPrograma() {
    try {
        return ZNG_FIC::strComponerRuta(B_CARPETAS_SISTEMA::strCarpetaEspecial(38),
                                        QStringLiteral("ZNV\\MOD_LIBREW24\\2011"));
    } catch (const vb::Error&) {
        return QString();
    }
}

QString strRutaW24UnidadC() { return QStringLiteral("C:\\ZNV\\MOD_LIBREW24\\2011"); }

}  // namespace VarGlobal

}  // namespace install
