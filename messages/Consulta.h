#pragma once
// The rows of a query as the library reads its definition tables: each row a
// collection of its columns' values as texts (a null as ""), keyed by the
// column name trimmed and upper-cased, read by position. Values are bound.
// A failure shows its description titled "Consulta Base Datos" and gives
// false.
#include "jet/Database.h"
#include "vb/Collection.h"

namespace messages {

bool booConsultarFilas(jet::Database& db, const QString& sql, const jet::Params& params,
                       vb::Collection& filas);

// True when the database holds a table of that name (letter case ignored);
// false, silently, on any failure.
bool booExisteTabla(jet::Database& db, const QString& tabla);

}  // namespace messages
