#pragma once
// Collection routines that the print engine carries besides the common ones.
#include <ZNG_COL.h>  // the common module (common/)
#include "vb/Collection.h"

#include <QString>

namespace printengine::ZNG_COL {
using namespace ::ZNG_COL;

// Loads a delimited text file (Windows-1252, lines ending in CR or CR LF,
// empty lines skipped, fields trimmed) into a collection of records: keyed by
// the header's names when booCabecera, plain otherwise. A record key field
// keys each record "K_" + value (with booCeroSinClave a value whose leading
// number is 0 gives no key); a group field gathers consecutive records into
// groups keyed "K_" + value (by name with a header, by position without);
// a filter keeps the records whose field equals the value upper-cased.
// Failures append a text to colErrores and give null.
vb::CollectionRef colCargarFicheroGenerico(const QString& ruta, const QString& separador, const QString& campoGrupo,
                                           bool booCabecera, const QString& campoClave, bool booCeroSinClave,
                                           const QString& campoFiltro, const QString& valorFiltro,
                                           vb::Collection& colErrores);
// Rekeys a record's values by the header's names, in header order; values
// beyond the header are dropped; a failing name appends a text to colErrores.
void IndexarValores(vb::Collection& colValores, const vb::Collection& colCabecera, vb::Collection& colErrores);
// An entry under the key trimmed and upper-cased; false on any failure.
bool booExisteElemento(const QString& clave, const vb::Collection& col);

}  // namespace printengine::ZNG_COL
