#pragma once
// The database engine wrapper of a storage object: opening a database file,
// running one action statement and keeping its failure, reading rows into
// keyed collections of texts, stored queries with parameters, and the check
// of a design description. Every operation takes the open database from its
// caller; the wrapper keeps only the last failure of an action statement.
//
// Rows are keyed collections of value texts: "" for Null, whole numbers in
// digits, other numbers with the regional decimal separator and no trailing
// zeros, texts as stored (trimmed where the read says so).
//
// Failures show an information box titled after the operation (see each
// member) and answer False; the reads leave the rows delivered before the
// failure in the caller's collection.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace storage {

class clsSGBD {
public:
    // True when the last action statement failed with a duplicate key (3022).
    bool booClaveDuplicada() const { return lngUltimoError_ == 3022; }
    // The last action statement's failure: its number (0 = none), "Error <n>"
    // and the engine's description.
    qint32 lngUltimoError() const { return lngUltimoError_; }
    const QString& strUltimoError() const { return strUltimoError_; }
    const QString& strDescripcionUltimoError() const { return strDescripcionUltimoError_; }
    // Rows the last action statement changed (0 after a failure).
    qint32 lngFilasAfectadas() const { return lngFilasAfectadas_; }

    // Reads the rows of p_strSQL or, when it is empty, of the SELECT built
    // from the four lists, into p_Datos (emptied first), values trimmed and
    // keyed by column name when p_booIndexar. An empty p_Campos receives the
    // statement's column names. p_Parametros are bound to the statement's
    // "?" in order. Own failures: box "booRecuperarDatos".
    bool booRecuperarDatos_Extendida(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Campos,
                                     vb::Collection& p_Tablas, const QString& p_strWhere,
                                     vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                                     const QString& p_strSQL, bool p_booIndexar,
                                     const jet::Params& p_Parametros = {});
    bool booRecuperarDatos(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Campos,
                           vb::Collection& p_Tablas, const QString& p_strWhere, vb::Collection& p_CamposOrdenacion,
                           vb::Collection& p_Datos, const QString& p_strSQL,
                           const jet::Params& p_Parametros = {});

    // "SELECT DISTINCT [A],[B] FROM [T] WHERE <where> ORDER BY [A]", trimmed;
    // "" after a failure (box "Construir SELECT").
    QString strConstruirSELECT(const vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                               const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion);

    // Copies the named columns of the current record into p_Valores.
    // Failure: box "booObtenerValores '<column>'", later columns empty, False.
    bool booObtenerValores_Extendida(const jet::Recordset& p_Rst, const vb::Collection& p_Campos,
                                     vb::Collection& p_Valores, bool p_booIndexar);
    bool booObtenerValores(const jet::Recordset& p_Rst, const vb::Collection& p_Campos, vb::Collection& p_Valores,
                           bool p_booIndexar);

    // Opens p_strSQL read-only and forward-only. Failure: box "Consulta SQL".
    bool booConsulta(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strSQL, jet::Recordset& p_Rst,
                     const jet::Params& p_Parametros = {});

    // Opens the database file into p_Dtb (changed only on success). Unless
    // p_booSinMensajes, a failure asks "Base de Datos" with Retry and Cancel.
    bool booAbrirBaseDatos(std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strNombre, bool p_booExclusiva,
                           bool p_booSoloLectura, bool p_booSinMensajes);

    // Checks the tables / stored queries and columns of a design description,
    // consuming its items from the front; stops at the first incomplete one.
    bool booValidarDiseno(const std::shared_ptr<jet::Database>& p_Dtb, vb::Collection& p_Diseño);

    // Runs one action statement; the whole statement fails when any row fails.
    // p_Parametros are bound in order; the box shows p_strSQLMensaje when it is
    // given (the statement as people read it), else p_strSQL.
    bool booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado,
                        const std::shared_ptr<jet::Database>& p_Dtb, const jet::Params& p_Parametros = {},
                        const QString& p_strSQLMensaje = QString());

    // Runs a stored query with the parameter items {PARAMETRO, VALOR} into
    // p_colResultado, values untrimmed and keyed by column name.
    // Failure: box "booObtenerDatosQuery".
    bool booObtenerDatosQuery(const std::shared_ptr<jet::Database>& p_Dtb, const QString& p_strNombreQuery,
                              const vb::Collection& p_colParametros, vb::Collection& p_colResultado);

    // "[A],[B]"; "" for no names. A name holding "]" is refused (box "Lista Campos").
    QString strListaCampos(const vb::Collection& p_Lista);

    // The design check of one table item {TABLA, CAMPOS}.
    bool booComprobarTabla(const std::shared_ptr<jet::Database>& p_Dtb, const vb::Collection& p_Tabla);

private:
    qint32 lngUltimoError_ = 0;
    QString strUltimoError_;
    QString strDescripcionUltimoError_;
    qint32 lngFilasAfectadas_ = 0;
};

// Removes leading and trailing spaces (spaces only).
QString strQuitarEspacios(const QString& s);
// The value text of a column of the current record, as the reads give it.
QString strTextoValor(const jet::Recordset& rs, int index0);

}  // namespace storage
