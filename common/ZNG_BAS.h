#pragma once
// Reading query rows into keyed collections, and a few database lookups.
//
// Rows: one keyed collection per record, in the order the recordset gives
// them; each holds every field's value as text ("" for Null; numbers with the
// regional decimal separator) under the field's name trimmed and upper-cased.
// A row is added under the values of the key fields (trimmed, upper-cased,
// joined by "_"), or "K_<n>" with booClaveK, or without a key.
// Failures: information box titled "Consulta Base Datos", then False.
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace ZNG_BAS {

bool booConsultaDAO(jet::Database& db, vb::Collection& col, const QString& strSQL,
                    qint32 lngMaxRegistros = 0, const QString& strCamposClave = QString(),
                    bool booNombreValor = false, bool booSinOpciones = false,
                    bool booClaveK = false);
bool booConsultaDAO(jet::Database& db, const vb::CollectionRef& col, const QString& strSQL,
                    qint32 lngMaxRegistros = 0, const QString& strCamposClave = QString(),
                    bool booNombreValor = false, bool booSinOpciones = false,
                    bool booClaveK = false);
bool booConsultaDAO(const std::shared_ptr<jet::Database>& db, const vb::CollectionRef& col,
                    const QString& strSQL, qint32 lngMaxRegistros = 0,
                    const QString& strCamposClave = QString(), bool booNombreValor = false,
                    bool booSinOpciones = false, bool booClaveK = false);

// A new collection of the rows, or null when the query failed. booReservado is read by nothing.
vb::CollectionRef colConsultaDAO(jet::Database& db, const QString& strSQL,
                                 qint32 lngMaxRegistros = 0,
                                 const QString& strCamposClave = QString(),
                                 bool booReservado = true, bool booNombreValor = false,
                                 bool booSinOpciones = false, bool booClaveK = false);
vb::CollectionRef colConsultaDAO(const std::shared_ptr<jet::Database>& db, const QString& strSQL,
                                 qint32 lngMaxRegistros = 0,
                                 const QString& strCamposClave = QString(),
                                 bool booReservado = true, bool booNombreValor = false,
                                 bool booSinOpciones = false, bool booClaveK = false);

// The same two routines for a statement with parameters: `params` are bound to
// its "?" or ":name" places in order, never pasted into the text. Same rows,
// keys, boxes and results as above.
bool booConsultaDAO(jet::Database& db, vb::Collection& col, const QString& strSQL,
                    const jet::Params& params, qint32 lngMaxRegistros = 0,
                    const QString& strCamposClave = QString(), bool booNombreValor = false,
                    bool booSinOpciones = false, bool booClaveK = false);
bool booConsultaDAO(const std::shared_ptr<jet::Database>& db, const vb::CollectionRef& col,
                    const QString& strSQL, const jet::Params& params, qint32 lngMaxRegistros = 0,
                    const QString& strCamposClave = QString(), bool booNombreValor = false,
                    bool booSinOpciones = false, bool booClaveK = false);
vb::CollectionRef colConsultaDAO(jet::Database& db, const QString& strSQL, const jet::Params& params,
                                 qint32 lngMaxRegistros = 0,
                                 const QString& strCamposClave = QString(),
                                 bool booReservado = true, bool booNombreValor = false,
                                 bool booSinOpciones = false, bool booClaveK = false);
vb::CollectionRef colConsultaDAO(const std::shared_ptr<jet::Database>& db, const QString& strSQL,
                                 const jet::Params& params, qint32 lngMaxRegistros = 0,
                                 const QString& strCamposClave = QString(),
                                 bool booReservado = true, bool booNombreValor = false,
                                 bool booSinOpciones = false, bool booClaveK = false);

// A stored query (view or named statement) of that name; False on any failure, silently.
bool booExisteConsulta(jet::Database& db, const QString& strNombreConsulta);
bool booExisteConsulta(const std::shared_ptr<jet::Database>& db, const QString& strNombreConsulta);
// A table of that name; False on any failure, silently.
bool booExisteTabla(jet::Database& db, const QString& strNombreTabla);
bool booExisteTabla(const std::shared_ptr<jet::Database>& db, const QString& strNombreTabla);

// True when a row of `strTabla` has `strCampo` equal to `strValor` (an SQL
// literal: a quoted text or a number; it is bound, not pasted) and, when
// `strCondicion` is not empty, meets that condition.
bool booDAO_ExisteRegistro(jet::Database& db, const QString& strTabla, const QString& strCampo,
                           const QString& strValor, const QString& strCondicion);
bool booDAO_ExisteRegistro(const std::shared_ptr<jet::Database>& db, const QString& strTabla,
                           const QString& strCampo, const QString& strValor,
                           const QString& strCondicion);

// Opens the database file exclusively and read-only and looks for a table
// (lngTipo 1) or a stored query (lngTipo 2) of that name.
bool booComprobarBaseDatos(const QString& strRuta, qint32 lngTipo, const QString& strNombre);

// The two fixed boxes of the previous-year data recovery.
bool booPreguntarRecuperarSinInstalacion();
void AvisarBDNoCorresponde();

}  // namespace ZNG_BAS
