/*
 * Settles where the program's databases live and gets them ready at start-up. On the first run
 * booCompletarInstalacion asks for a stand-alone or network installation, copies the registered
 * files to a network folder and records the choice in the INI. It then completes the local folder
 * if that applies, recovers interrupted writes and runs the version upgrade, in that order. The
 * later steps read the type and folder back from the INI, and they work on the files in
 * colArchivosRed_, so AgregarArchivosRed must be called beforehand.
 */
#include "install/ClsConfInstalacion.h"

#include "install/CarpetasPropias.h"
#include "install/Textos.h"
#include "jet/Database.h"
#include "model/Globales.h"
#include "network/clsGestorRed.h"
#include "support/WaitCursor.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_STR.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"


namespace install {

namespace {

const QString kInstalacion = QStringLiteral("Instalacion");

}  // namespace

ClsConfInstalacion::ClsConfInstalacion() : dialogos(dialogosPrograma()), colArchivosRed_(vb::Collection::create()) {}

ClsConfInstalacion::~ClsConfInstalacion() = default;

QString ClsConfInstalacion::strLeer(const QString& seccion, const QString& clave, const QString& defecto) const {
    return ZNG_STR::Trim(ZNG_FINI::strLeerValorIni(StrFicheroINI, seccion, clave, defecto));
}

// A missing entry counts as the first time, so an INI without it leads to the installation
// questions.
bool ClsConfInstalacion::booPrimeraVez() const {
    return strLeer(kInstalacion, QStringLiteral("PrimeraVez"), QStringLiteral("S")).toUpper() == u"S";
}

QString ClsConfInstalacion::strTipoInstalacion() const {
    return strLeer(kInstalacion, QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL")).toUpper();
}

QString ClsConfInstalacion::strCarpetaLocal() {
    return platform::Folders::userWork();
}

// Read from the INI on each call, so the answer changes once booCompletarInstalacion has written
// the installation type. A type other than LOCAL takes the network folder.
QString ClsConfInstalacion::strCarpetaTrabajo() const {
    const QString programa = platform::Folders::program();
    if (strTipoInstalacion() == u"LOCAL") return strCarpetaLocal();
    // The folder is the user's path: kept as written, never upper-cased; a
    // blank one is the program folder, as a missing one is.
    const QString carpeta = strLeer(kInstalacion, QStringLiteral("CarpetaRed"), programa);
    return carpeta.isEmpty() ? programa : carpeta;
}

QString ClsConfInstalacion::strIdioma() const {
    return strLeer(QStringLiteral("Opciones"), QStringLiteral("Idioma"), QStringLiteral("C")).toUpper();
}

// The paths kept here are the sources; the copies join just the file name to the target folder, so
// two sources with the same name would share one target.
void ClsConfInstalacion::AgregarArchivosRed(const QString& p_strArchivo, const QString& p_strkey) {
    if (p_strArchivo.isEmpty()) return;
    vb::Trap trap(QStringLiteral("Agregar Archivo Red"));
    trap.step([&] { colArchivosRed_->Add(vb::Variant(p_strArchivo), ZNG_STR::Trim(p_strkey)); });
}

bool ClsConfInstalacion::booCompletarInstalacion() {
    vb::Trap trap(QStringLiteral("Completar Instalacion"));
    trap.step([&] {
        if (!booPrimeraVez()) return;
        bool booRed = false;
        QString carpeta;
        // Leaving the folder dialog or a failed copy leads back to the network question, and this
        // method writes nothing to the INI until the loop ends.
        for (;;) {
            booRed = false;
            trap.step([&] { booRed = dialogos && dialogos->booRed(); });
            if (!booRed) break;  // stand-alone
            carpeta.clear();
            for (;;) {
                QString ruta;
                if (!dialogos->booRutaBD(ruta)) break;
                int presentes = 0;
                for (int i = 1; i <= colArchivosRed_->Count(); ++i) {
                    const QString nombre = ZNG_FIC::strExtraerNombreFichero(colArchivosRed_->Text(i));
                    if (ZNG_FIC::booExisteFichero(ZNG_FIC::strComponerRuta(ruta, nombre))) ++presentes;
                }
                // None present means a new shared folder, all present one already installed. With
                // three files registered, 0 or 3 are accepted, while 1 or 2 give the message and
                // ask for another folder.
                if (presentes == 0 || presentes == colArchivosRed_->Count()) {
                    carpeta = ruta;
                    break;
                }
                ui::msgBox(Textos::strTexto(Textos::kInsRutaNoValida1) + ruta + Textos::strTexto(Textos::kInsRutaNoValida2),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("ZNV"));
            }
            if (carpeta.isEmpty()) continue;
            if (booInstalarArchivosRed(carpeta)) break;
        }
        ZNG_FINI::GrabarValorIni(StrFicheroINI, kInstalacion, QStringLiteral("TipoInstalacion"),
                                 booRed ? QStringLiteral("RED") : QStringLiteral("LOCAL"));
        ZNG_FINI::GrabarValorIni(StrFicheroINI, kInstalacion, QStringLiteral("CarpetaRed"),
                                 booRed ? carpeta : QString());
        // Called after the INI is written because strCarpetaTrabajo reads it.
        if (objRecuperador) objRecuperador(strCarpetaTrabajo());
    });
    // Not limited to the first run: files missing from the local folder are put back before the
    // journals and the version are looked at.
    if (trap.ok() && strTipoInstalacion() == u"LOCAL" && !booCompletarCarpetaLocal()) trap.markFailed();
    // A journal left by a write cut short is played back before the version
    // check reads the files read-only. One that cannot be played back is
    // told by the open that meets it.
    deshechas_.clear();
    if (trap.ok()) {
        const QString trabajo = strCarpetaTrabajo();
        for (int i = 1; i <= colArchivosRed_->Count(); ++i) {
            const QString ruta = ZNG_FIC::strComponerRuta(
                trabajo, ZNG_FIC::strExtraerNombreFichero(colArchivosRed_->Text(i)));
            if (jet::Database::recuperarEscrituraInterrumpida(platform::nativePath(ruta)) ==
                jet::Database::Recuperacion::Deshecha)
                deshechas_ << ruta;
        }
    }
    if (trap.ok() && !booActualizarVersion()) trap.markFailed();
    return trap.ok();
}

bool ClsConfInstalacion::booCompletarCarpetaLocal() {
    const QString carpeta = strCarpetaLocal();
    if (!ZNG_FIC::booCrearRuta(carpeta)) {
        ui::msgBox(Textos::strTexto(Textos::kInsNoCrearCarpeta) + carpeta, ui::Icon::Information, ui::Buttons::Ok,
                   QStringLiteral("Completar Instalacion"));
        return false;
    }
    for (int i = 1; i <= colArchivosRed_->Count(); ++i) {
        const QString origen = colArchivosRed_->Text(i);
        const QString destino = ZNG_FIC::strComponerRuta(carpeta, ZNG_FIC::strExtraerNombreFichero(origen));
        // An existing file is kept, since it may hold the user's data; the first copy that fails
        // ends the loop.
        if (!ZNG_FIC::booExisteFichero(destino) && !booCopiarArchivoRed(origen, destino)) return false;
    }
    return true;
}

bool ClsConfInstalacion::booInstalarArchivosRed(const QString& strCarpeta) {
    vb::Trap trap(QStringLiteral("Instalar Archivos de Red"));
    general::support::WaitCursor espera;
    trap.step([&] {
        for (int i = 1; i <= colArchivosRed_->Count(); ++i) {
            const QString origen = colArchivosRed_->Text(i);
            const QString destino = ZNG_FIC::strComponerRuta(strCarpeta, ZNG_FIC::strExtraerNombreFichero(origen));
            if (ZNG_FIC::booExisteFichero(destino)) {
                // A file already there shows that the folder was prepared before, so this station
                // is not the first, and the file is not overwritten.
                booPrimerPuesto_ = false;
                continue;
            }
            if (!booCopiarArchivoRed(origen, destino)) {
                trap.markFailed();
                return;
            }
        }
    });
    return trap.ok();
}

bool ClsConfInstalacion::booCopiarArchivoRed(const QString& strOrigen, const QString& strDestino) {
    // Written whole: a failed copy leaves no partial database in the shared folder.
    const QString error = ZNG_FIC::strCopiarSinAviso(strOrigen, strDestino);
    // strCopiarSinAviso answers with the error text, and an empty text means success.
    if (error.isEmpty()) return true;
    ui::msgBox(error + QStringLiteral("\r\nOrigen: ") + strOrigen + QStringLiteral("\r\nDestino: ") + strDestino,
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Copiar Archivo de Red"));
    return false;
}

// The settings are refreshed on each call because the folder and the type depend on the INI, which
// the installation may have changed since. The access function is cleared first, so that a local
// installation, or one without strBDRed, carries none over from an earlier call.
upgrade::ClsActualizacionBD& ClsConfInstalacion::Actualizacion() {
    actualizacion_.strBDVacia = strBDVacia;
    actualizacion_.clsConverBD = clsConverBD;
    actualizacion_.strCarpetaPrograma = platform::Folders::program();
    actualizacion_.strCarpetaTrabajo = strCarpetaTrabajo();
    actualizacion_.colFicherosCompartidos = colArchivosRed_;
    actualizacion_.objAccesoExclusivo = nullptr;
    if (strTipoInstalacion() != u"LOCAL" && !ZNG_STR::Trim(strBDRed).isEmpty()) {
        const QString trabajo = strCarpetaTrabajo();
        const QString bdRed = ZNG_FIC::strComponerRuta(trabajo, ZNG_FIC::strExtraerNombreFichero(strBDRed));
        // Captures the paths by value because it can be called after this method has returned. A
        // null result means that exclusive access was not obtained; otherwise the shared pointer
        // keeps the network manager alive for as long as the receiver holds it.
        actualizacion_.objAccesoExclusivo = [trabajo, bdRed]() -> std::shared_ptr<void> {
            auto red = std::make_shared<network::clsGestorRed>();
            // Without network management no one is kept out, and the
            // start-up's own registration tells the user so, once.
            if (!red->booHabilitado()) return red;
            if (!red->booInicializar(ZNG_FIC::strComponerRuta(trabajo, QStringLiteral("_Usuarios")))) return nullptr;
            red->strBD_RED = bdRed;
            if (!red->booConectarAccesoExclusivo()) {
                // An empty cause is taken as another user holding the program and shown as
                // information; any text is shown as a critical error.
                const QString& causa = red->strErrorConexion;
                ui::msgBox(causa.isEmpty() ? QStringLiteral("El programa está bloqueado por otro usuario.") : causa,
                           causa.isEmpty() ? ui::Icon::Information : ui::Icon::Critical, ui::Buttons::Ok,
                           model::strTituloOrganismo());
                return nullptr;
            }
            return red;  // released (and the user file removed) when the upgrade ends
        };
    }
    return actualizacion_;
}

bool ClsConfInstalacion::booActualizarVersion() {
    const bool ok = Actualizacion().booActualizarVersion();
    // Copied whether or not the upgrade succeeded, so a failed one also updates lngVersionBD.
    lngVersionBD = actualizacion_.lngVersionBD;
    return ok;
}

bool ClsConfInstalacion::booAgregarTabla(const QString& p_strTabla, bool p_booTraspasarDatos) {
    return Actualizacion().booAgregarTabla(p_strTabla, p_booTraspasarDatos);
}

}  // namespace install
