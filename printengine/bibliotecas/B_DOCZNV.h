#pragma once
// Print libraries: the compressed set of files one document needs (print
// definitions and page images), one file "<CODE>_<VERSION>.ZNL" kept in
// <library folder>/<code>, unpacked into <library folder>/<code>/<version>.
// Code and version are each one folder name (no "\", "/", ":", nor "..");
// other values are refused before anything is fetched or unpacked.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

// What the print libraries ask of the sealed-document manager: unpacking a
// library into a folder (nothing outside it), its failures in the run log.
class IGestorDescompresion {
public:
    virtual ~IGestorDescompresion();
    virtual bool booDescomprimirCarpeta(const QString& p_strArchivo, const QString& p_strCarpetaDestino,
                                        vb::CollectionRef& p_colErrores) = 0;
};

namespace B_DOCZNV {

QString strNombreComprimidoBiblioteca(const QString& p_strCodigo, const QString& p_strVersion);
QString strCarpetaLocalBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo);
QString strCarpetaFTPBiblioteca(const QString& p_strCodigo);
QString strCarpetaVersionBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo,
                                    const QString& p_strVersion);
QString strRutaComprimidoBiblioteca(const QString& p_strBiblioteca, const QString& p_strCodigo,
                                    const QString& p_strVersion);
// True for a code or version that is one folder name.
bool booNombreCarpetaValido(const QString& p_strNombre);
// The library path of a page's background, <library>/CODE/VERSION/FILE
// (CODIGO_APLICACION and VERSION_APLICACION of the document header, the file
// name of the page's PREIMPRESO_WMF, upper-cased); "" when a part is not
// one folder or file name.
QString strRutaPreimpreso(const QString& p_strBiblioteca, const vb::Collection& p_colDOC,
                          const vb::Collection& p_colPagina);
// After a transfer, checks the library's signature and has the manager
// unpack it into the folder of its version. True at once when nothing was
// fetched.
bool booGestionarComprimidoBiblioteca(bool p_booFTP_Realizado, const QString& p_strBiblioteca,
                                      const QString& p_strCodigo, const QString& p_strVersion,
                                      vb::CollectionRef& p_colErrores, IGestorDescompresion& p_objGestor);

}  // namespace B_DOCZNV
}  // namespace printengine
