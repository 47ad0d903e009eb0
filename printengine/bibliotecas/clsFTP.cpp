/*
 * Gathers a list of files, downloads them through an F_FTP window and, when that fails, looks for
 * the listed compressed library among the programs installed locally. NuevaTransferencia empties
 * the lists, AgregarArchivo fills them, and booRecuperarArchivos passes the entries to a new
 * window and runs it; the address, user and password must be set before that. Transfer errors stay
 * in colErrores_, from which GuardarInformeErrores writes its report, and are also added to the
 * caller's collection.
 */
#include "clsFTP.h"

#include "bibliotecas/F_FTP.h"
#include "bibliotecas/FirmaBiblioteca.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SaveFile.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_FIC.h"

namespace printengine {

// Needed before each new list: booRecuperarArchivos leaves the entries in place, so they would be
// handed over again with the next ones.
void clsFTP::NuevaTransferencia() {
    colArchivos_.reset();
    colComprimido_.reset();
    colErrores_.reset();
}

// A vb::Error becomes a message box here and goes no further, so the caller carries on with the
// rest of its list.
void clsFTP::AgregarArchivo(const QString& p_strNombreArchivo, const QString& p_strSubCarpetaFTP,
                            const QString& p_strCarpetaDestino, bool p_booFicheroComprimido) {
    try {
        F_FTP::AgregarEntrada(colArchivos_, colComprimido_, p_strNombreArchivo, p_strSubCarpetaFTP, p_strCarpetaDestino,
                              p_booFicheroComprimido);
    } catch (const vb::Error& err) {
        internos::caja(err.description(), QStringLiteral("AgregarArchivo"));
    }
}

bool clsFTP::booRecuperarArchivos(bool /*p_booMostrarVentana*/, bool& p_booFTP_Realizado,
                                  const QString& p_strCodigoProgramaLocal, vb::CollectionRef& p_colErrores) {
    p_booFTP_Realizado = false;
    // An empty list counts as success, with p_booFTP_Realizado left false. The test looks at
    // colArchivos_ alone, not at colComprimido_.
    if (!colArchivos_ || colArchivos_->Count() == 0) return true;
    bool ok = true;
    try {
        F_FTP ventana;
        ventana.strURL = strURL_;
        ventana.strUsuario = strUsuario_;
        ventana.strPassword = strPassword_;
        ventana.Mostrar();
        for (const auto& e : colArchivos_->entries()) {
            const auto& a = *e.value.asCollection();
            ventana.AgregarArchivo(a.Text(QStringLiteral("ARCHIVO")), a.Text(QStringLiteral("SR_FTP")),
                                   a.Text(QStringLiteral("RUTA_DESTINO")), false);
        }
        // The library goes in after the plain files, marked by the final true; the window decides
        // from that mark what to fetch.
        if (colComprimido_)
            ventana.AgregarArchivo(colComprimido_->Text(QStringLiteral("ARCHIVO")), colComprimido_->Text(QStringLiteral("SR_FTP")),
                                   colComprimido_->Text(QStringLiteral("RUTA_DESTINO")), true);
        if (!ventana.booTransferirArchivos(false, p_booFTP_Realizado)) {
            // The window may have no error collection; an empty one takes its place because the
            // next line dereferences it.
            colErrores_ = ventana.colErrores() ? ventana.colErrores() : vb::Collection::create();
            B_FUN_IMAGEN::AgregarErroresLog(QStringLiteral("FTP"), *colErrores_, p_colErrores);
            ok = false;
            const QString codigo = p_strCodigoProgramaLocal.trimmed().toUpper();
            // Finding the library locally turns the result into true, yet the transfer errors
            // already recorded stay in colErrores_ and p_colErrores. Without a program code there
            // is nothing to look up, so the failure stands.
            if (colComprimido_ && !codigo.isEmpty()) {
                const QString libreria = F_FTP::strRutaLocal(*colComprimido_);
                if (booLocalizarLibreriaEnProgramaAyuda(codigo, libreria, p_colErrores)) ok = true;
            }
        }
        ventana.Descargar();
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booRecuperarArchivos"));
        return false;
    }
    return ok;
}

void clsFTP::GuardarInformeErrores(const QString& p_strFichero) {
    const QString ruta = p_strFichero.isEmpty()
                             ? ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("FTP_ERR.TXT"))
                             : p_strFichero;
    // Silent, as its callers expect; whole or not at all.
    platform::SaveFile f(platform::nativeTargetPath(ruta), ruta);
    if (!f.open(QIODevice::WriteOnly)) return;
    // With no error collection the file is still committed, empty, so a report from an earlier
    // transfer does not linger.
    if (colErrores_)
        for (const auto& e : colErrores_->entries()) f.write(internos::lineaCp1252(e.value.toStr()));
    f.commit();
}

// Builds a list of candidate folders from ZNV.INI and takes the library from the first one whose
// ZNL subfolder has it. p_strLibreria is the full local path to create; only its file name is
// searched for.
bool clsFTP::booLocalizarLibreriaEnProgramaAyuda(const QString& p_strCodigo, const QString& p_strLibreria,
                                                 vb::CollectionRef& p_colErrores) {
    const QString codigo = p_strCodigo.trimmed().toUpper();
    const QString libreria = p_strLibreria.trimmed();
    if (libreria.isEmpty()) return false;
    try {
        const QString nombre = ZNG_FIC::strExtraerNombreFichero(libreria);
        const QString ini = ZNG_FIC::strComponerRuta(platform::Folders::windows(), QStringLiteral("ZNV.INI"));
        QStringList candidatas;
        QString v;
        platform::IniFile::getString(QStringLiteral("Módulos de impresión"), codigo, QString(), v, 255, ini);
        if (!v.trimmed().isEmpty()) {
            const QString carpeta = ZNG_FIC::strExtraerRuta(v.trimmed(), true);
            // A print module gives two candidates, its own folder and the result of applying
            // strExtraerRuta to that again, so the ZNL folder may lie at either level. They come
            // before the help program's folder and therefore win.
            candidatas << carpeta << ZNG_FIC::strExtraerRuta(carpeta, true);
        }
        platform::IniFile::getString(QStringLiteral("Programas de Ayuda"), codigo, QString(), v, 255, ini);
        if (!v.trimmed().isEmpty()) candidatas << ZNG_FIC::strExtraerRuta(v.trimmed(), true);
        for (const QString& c : candidatas) {
            if (c.isEmpty()) continue;
            const QString znl = ZNG_FIC::strComponerRuta(c, QStringLiteral("ZNL"));
            const QString origen = ZNG_FIC::strComponerRuta(znl, nombre);
            if (!ZNG_FIC::booExisteCarpeta(znl) || !ZNG_FIC::booExisteFichero(origen)) continue;
            // A copy that fails, or leaves no file behind, moves the search on to the next
            // candidate instead of ending it.
            if (!ZNG_FIC::booCopiarFichero(origen, libreria) || !ZNG_FIC::booExisteFichero(libreria)) continue;
            // The signature travels with the library; it is checked before use.
            const QString firma = FirmaBiblioteca::strRutaFirma(origen);
            if (ZNG_FIC::booExisteFichero(firma)) ZNG_FIC::booCopiarFichero(firma, FirmaBiblioteca::strRutaFirma(libreria));
            return true;
        }
        return false;
    } catch (const vb::Error& e) {
        // Unlike booRecuperarArchivos, which shows a box, this logs the error in the caller's
        // collection and answers false, so the failed transfer remains the result.
        B_FUN_IMAGEN::AgregarErrorLog(e.description(), QStringLiteral("booLocalizarLibreriaEnProgramaAyuda"),
                                      p_colErrores, true);
        return false;
    }
}

}  // namespace printengine
