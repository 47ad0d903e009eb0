#pragma once
// Names and folders of the print libraries as the sealed documents use them:
// a library CODE_VERSION.ZNL lives on the server in the folder CODE and is
// unpacked locally into <library folder>/CODE/VERSION. Codes and versions
// come from documents, so each must be one plain folder name.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsGesDocZNV;

namespace BibliotecaZNV {

// True for a text usable as one folder name below a library folder: not
// empty, no "\", "/" or ":", not "." or "..", no control character.
bool booNombreCarpetaSimple(const QString& texto);
// CODE_VERSION.ZNL, both upper-cased and trimmed.
QString strNombreComprimidoBiblioteca(const QString& codigo, const QString& version);
// The code upper-cased and trimmed: the server sub-folder.
QString strCarpetaFTPBiblioteca(const QString& codigo);
// <library folder>/<code>.
QString strCarpetaLocalBiblioteca(const QString& biblioteca, const QString& codigo);
// The library path of a page's background, <library>/CODE/VERSION/FILE
// (CODIGO_APLICACION and VERSION_APLICACION of the header, the file name of
// the page's PREIMPRESO_WMF, upper-cased); "" when a part is not a plain name.
QString strRutaPreimpreso(const QString& biblioteca, const vb::Collection& colDOC, const vb::Collection& colPagina);
// When a transfer ran, unpacks <library>/<code>/<CODE_VERSION.ZNL> into
// <library>/<code>/<version> through the manager; true at once otherwise.
bool booGestionarComprimidoBiblioteca(bool booFTPRealizado, const QString& biblioteca, const QString& codigo,
                                      const QString& version, vb::CollectionRef& colLog, clsGesDocZNV& objGesDoc);

}  // namespace BibliotecaZNV
}  // namespace printengine
