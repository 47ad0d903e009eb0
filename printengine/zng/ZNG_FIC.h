#pragma once
// File routines that the print engine carries besides the common ones
// (strExtraerNombreSinExtension comes from the common module).
#include <ZNG_FIC.h>  // the common module (common/)

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {
class SaveFile;
}

namespace printengine::ZNG_FIC {
using namespace ::ZNG_FIC;

// Deletes every file directly in the folder (subfolders stay), stopping at
// the first file that cannot be deleted, after a "Vaciar Carpeta" box. An
// empty path or the root of the file system is refused with that box.
void VaciarCarpeta(const QString& carpeta);
// Empties and removes a document's folder (see strCarpetaDocumentos), then
// the folder that held it when that is left empty, so that a run leaves no
// folder of its documents behind.
void BorrarCarpetaDocumento(const QString& carpeta);
// Appends the source file's bytes to the target (created when missing), in
// blocks of 5000 bytes. A missing source appends nothing. Stops at the first
// failed read or write, after a "booAgregarFichero" box that names the
// target and the cause, and gives false; the target keeps what it held.
bool booAgregarFichero(const QString& destino, const QString& origen);
// The same onto a file being written, which stays open for its writer to
// commit or give up; p_Anadido, when given, sees every block appended.
bool booAgregarFichero(platform::SaveFile& destino, const QString& origen,
                       const std::function<void(const QByteArray&)>& p_Anadido = {});
// Copies the source over the target whole, or leaves the target as it was
// (platform::SaveFile), silently; p_strCausa: why the target could not be
// written, naming it ("" when the source could not be read).
bool booCopiarEntero(const QString& origen, const QString& destino, QString* p_strCausa = nullptr);

}  // namespace printengine::ZNG_FIC
