#pragma once
// Reading the one row a query by a whole key gives, into a collection its
// caller keeps from read to read, so that a read asks the allocator for no
// room of its own.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace storage {

// Reads the rows of a bound query as the storage interface's
// booRecuperarDatosSQL reads them by position (the same boxes: "Consulta
// SQL" when the query cannot be opened, "booRecuperarDatos" when a row
// cannot be reached, which ends the read and answers False), but keeps only
// the first row's values, trimmed, in p_Fila (emptied first, its room kept).
// p_lngFilas: how many rows were read.
bool booRecuperarPrimeraFila(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL,
                             const jet::Params& p_Parametros, vb::Collection& p_Fila, int& p_lngFilas);

}  // namespace storage
