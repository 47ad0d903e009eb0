#pragma once
// Retrieval of print-definition files and print libraries from an FTP
// server. The caller lists the files it needs (file name, server folder,
// local folder) and, optionally, the document's compressed print library;
// booRecuperarArchivos fetches only what is missing locally, or the library
// instead of the missing files when one is listed. The server's address,
// user and password come with each document; the class holds no default.
#include "sealed/IDescargaFTP.h"
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsFTP : public IDescargaFTP {
public:
    QString strURL() const override { return strURL_; }
    void setStrURL(const QString& v) override { strURL_ = v; }
    void setStrUsuario(const QString& v) override { strUsuario_ = v; }
    void setStrPassword(const QString& v) override { strPassword_ = v; }

    void NuevaTransferencia() override;
    void AgregarArchivo(const QString& p_strNombreArchivo, const QString& p_strSubCarpetaFTP,
                        const QString& p_strCarpetaDestino, bool p_booFicheroComprimido) override;
    // Transfer errors go into p_colErrores (origin "FTP"). When the transfer
    // fails and a library was listed, the installed programs registered in
    // ZNV.INI for p_strCodigoProgramaLocal are searched for it.
    bool booRecuperarArchivos(bool p_booMostrarVentana, bool& p_booFTP_Realizado,
                              const QString& p_strCodigoProgramaLocal, vb::CollectionRef& p_colErrores) override;
    qint32 lngNumArchivos() const override { return colArchivos_ ? colArchivos_->Count() : 0; }
    // Writes the error lines of the last transfer to a text file
    // ("FTP_ERR.TXT" in the program folder when no name is given).
    void GuardarInformeErrores(const QString& p_strFichero);
    // Copies the library (and its signature) from the "ZNL" subfolder of an
    // installed print module or tax-help program registered for the code.
    bool booLocalizarLibreriaEnProgramaAyuda(const QString& p_strCodigo, const QString& p_strLibreria,
                                             vb::CollectionRef& p_colErrores);

    const vb::CollectionRef& colErrores() const { return colErrores_; }

private:
    QString strURL_, strUsuario_, strPassword_;
    vb::CollectionRef colArchivos_;
    vb::CollectionRef colComprimido_;
    vb::CollectionRef colErrores_;
};

}  // namespace printengine
