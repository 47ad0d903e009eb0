#pragma once
// The rows of a query as the library reads its definition tables: each row a
// collection of its columns' values as texts (a null as ""), keyed by the
// column name trimmed and upper-cased, read by position. Values are bound.
// A failure shows its description titled "Consulta Base Datos" and gives
// false. It is ZNG_BAS::booConsultaDAO's row form with bound values, which
// that routine does not take.
#include "jet/Database.h"
#include "vb/Collection.h"

namespace messages {

bool booConsultarFilas(jet::Database& db, const QString& sql, const jet::Params& params,
                       vb::Collection& filas);

}  // namespace messages
