#pragma once
// Database routines that the print engine carries besides the common ones
// (booDAO_ExisteRegistro comes from the common module).
#include <ZNG_BAS.h>  // the common module (common/)

#include <QString>

namespace printengine::ZNG_BAS {
using namespace ::ZNG_BAS;

// Opens the database file shared and read-only for the call and answers
// booDAO_ExisteRegistro on it; a file that cannot be opened shows a
// "booExisteRegistro" box and gives false.
bool booExisteRegistro(const QString& ruta, const QString& tabla, const QString& campo, const QString& valor,
                       QString& condicion);

}  // namespace printengine::ZNG_BAS
