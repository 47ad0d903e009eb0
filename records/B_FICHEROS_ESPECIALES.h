#pragma once
// The directory record of the multi-file container: values in braces
// separated by commas, "{12345},{DATOS.TXT},{Datos}".
#include "vb/Collection.h"

#include <QString>

namespace records::B_FICHEROS_ESPECIALES {

// Each value trimmed between braces, commas between them; "" after an error.
QString strComponerRegistroDirectorio(const vb::Collection& p_colValores);
// Empties the collection and fills it with the values read: text outside
// braces is ignored, two values need a comma between them, a value never
// closed is dropped. False when an error stopped the reading.
bool booDescomponerRegistroDirectorio(const QString& p_strRegistro, vb::Collection& p_colValores);

}  // namespace records::B_FICHEROS_ESPECIALES
