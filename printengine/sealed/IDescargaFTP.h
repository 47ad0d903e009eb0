#pragma once
// What the sealed documents ask of a file downloader: a list of files to
// fetch from a server's sub-folders into local folders, plus at most one
// compressed print library, and the transfer itself. The FTP downloader of
// the print engine implements it; the host hands one to the manager.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class IDescargaFTP : public vb::Object {
public:
    virtual QString strURL() const = 0;
    virtual void setStrURL(const QString& v) = 0;
    virtual void setStrUsuario(const QString& v) = 0;
    virtual void setStrPassword(const QString& v) = 0;

    // Empties the list of files and the compressed-library slot.
    virtual void NuevaTransferencia() = 0;
    // A file to fetch, or with p_booFicheroComprimido the one compressed
    // library of the transfer (a later call replaces it).
    virtual void AgregarArchivo(const QString& p_strNombreArchivo, const QString& p_strSubCarpetaFTP,
                                const QString& p_strCarpetaDestino, bool p_booFicheroComprimido) = 0;
    // Listed files, the compressed library not counted.
    virtual qint32 lngNumArchivos() const = 0;
    virtual bool booRecuperarArchivos(bool p_booMostrarVentana, bool& p_booFTP_Realizado,
                                      const QString& p_strCodigoProgramaLocal, vb::CollectionRef& p_colErrores) = 0;
};

}  // namespace printengine
