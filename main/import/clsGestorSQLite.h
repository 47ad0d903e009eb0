#pragma once
// Reader of the quarterly program's own database (an SQLite ".DB" file of
// another program): runs one query on the file, opened read-only, and hands
// the rows back in the shape of the storage interface's rows, so that the
// summary import treats both kinds of database alike.
//
// Row collection: one item per column, in column order, keyed by the column
// name trimmed and upper-cased; the value as text ("" for Null), or, with
// field information, a collection {"CAMPO": name, "VALOR": text}.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>

struct sqlite3_stmt;

namespace importacion {

class clsGestorSQLite {
public:
    // Appends one row collection per result row to p_colRegistros. False at
    // once, without a box, when the file does not exist; False after a
    // failure (shown); True otherwise, also when the query gives no rows.
    // The values of p_Parametros are bound to the query's "?" in order.
    bool booRecuperarDatos(const QString& p_strBaseDatos, const QString& p_strSQL, vb::Collection& p_colRegistros,
                           bool p_booIncluirInfoCampos, const jet::Params& p_Parametros = {});
    // The file the failures name when the file read stands in for another
    // (a copy of a Jet file's tables); empty: the file read. The failures
    // are told in the language last set (ui::setIdioma).
    QString strFicheroMostrado;

private:
    bool booObtenerRegistro(sqlite3_stmt* p_Resultado, vb::Collection& p_Registro, bool p_booIncluirInfoCampos);
};

}  // namespace importacion
