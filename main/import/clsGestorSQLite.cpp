/*
 * Runs a query on an SQLite file opened read-only and adds one collection per row to the caller's.
 * booRecuperarDatos opens the file, prepares the statement, binds the parameters through enlazar
 * and steps through the rows, and booObtenerRegistro turns the current row into texts keyed by
 * column name. Engine failures go through fallo, which throws them as vb::Error inside a step of
 * the trap, so the statement and the connection are released at one place at the end.
 */
#include "import/clsGestorSQLite.h"

#include "ZNG_FIC.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "ui/Idioma.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <sqlite3.h>

#include <memory>

namespace importacion {

namespace {

// A failure of the engine on the file, in the user's words and language,
// naming the file: one that is no database, a damaged one, one without the
// data asked for (the query does not fit it), or one that could not be read.
[[noreturn]] void fallo(sqlite3* db, const QString& ruta, bool consulta = false) {
    // The low byte is the primary result code: an extended 267 (256 + 11) becomes 11,
    // SQLITE_CORRUPT. With no connection to ask, the failure counts as a file that cannot be
    // opened.
    const int codigo = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
    const QString fichero = platform::nativePath(ruta);
    if (codigo == SQLITE_NOTADB)
        throw vb::Error(platform::lngNumeroError(platform::Causa::Danada),
                        ui::strTexto(QStringLiteral("El fichero «%1» no es una base de datos."),
                                     QStringLiteral("«%1» fitxategia ez da datu-base bat."))
                            .arg(fichero));
    if (codigo == SQLITE_CORRUPT)
        throw vb::Error(platform::lngNumeroError(platform::Causa::Danada),
                        platform::strCausa(platform::Causa::Danada, ruta));
    // Only the prepare call sets consulta: there SQLITE_ERROR means that the SQL does not fit the
    // file, such as a missing table or column. The same code while stepping gets the general
    // message below.
    if (consulta && codigo == SQLITE_ERROR)
        throw vb::Error(3078, ui::strTexto(QStringLiteral("La base de datos «%1» no tiene los datos que se buscan en "
                                                          "ella: no es la del programa de retenciones trimestrales."),
                                           QStringLiteral("«%1» datu-baseak ez ditu bertan bilatzen diren datuak: ez "
                                                          "da hiruhileko atxikipenen programarena."))
                                  .arg(fichero));
    throw vb::Error(3000, ui::strTexto(QStringLiteral("No se ha podido leer la base de datos «%1»."),
                                       QStringLiteral("Ezin izan da «%1» datu-basea irakurri."))
                              .arg(fichero));
}

void enlazar(sqlite3* db, sqlite3_stmt* st, const jet::Params& p, const QString& ruta) {
    for (size_t i = 0; i < p.size(); ++i) {
        // SQLite numbers parameters from 1, so p[0] is bound to the first one.
        const int n = int(i) + 1;
        const vb::Variant& v = p[i];
        int rc;
        if (v.isNull() || v.isEmpty())
            rc = sqlite3_bind_null(st, n);
        else if (v.vt() == vb::vbInteger || v.vt() == vb::vbLong)
            rc = sqlite3_bind_int64(st, n, v.toLong());
        else if (v.vt() == vb::vbDouble || v.vt() == vb::vbSingle)
            rc = sqlite3_bind_double(st, n, v.toDouble());
        else {
            const QByteArray t = v.toStr().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is gone
            // before the statement is stepped.
            rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        // Also reached when there are more values than parameters in the SQL, which SQLite answers
        // with SQLITE_RANGE.
        if (rc != SQLITE_OK) fallo(db, ruta);
    }
}

}  // namespace

bool clsGestorSQLite::booRecuperarDatos(const QString& p_strBaseDatos, const QString& p_strSQL,
                                        vb::Collection& p_colRegistros, bool p_booIncluirInfoCampos,
                                        const jet::Params& p_Parametros) {
    if (!ZNG_FIC::booExisteFichero(p_strBaseDatos)) return false;
    vb::Trap t(QStringLiteral("booRecuperarDatos"));
    // Used only in messages: the file opened is p_strBaseDatos, while the user is told the name in
    // strFicheroMostrado when one is set.
    const QString& nombrado = strFicheroMostrado.isEmpty() ? p_strBaseDatos : strFicheroMostrado;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = true;
    t.step([&] {
        const QByteArray ruta = platform::nativePath(p_strBaseDatos).toUtf8();
        // SQLite takes the path as UTF-8. A failed open usually still gives a connection, from
        // which fallo reads the code and which must be closed as well.
        if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fallo(db, nombrado);
    });
    // With a blank query the call only tests that the file opens, and adds no rows.
    if (t.ok() && !p_strSQL.trimmed().isEmpty()) {
        t.step([&] {
            const QByteArray sql = p_strSQL.toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
                fallo(db, nombrado, true);
            enlazar(db, st, p_Parametros, nombrado);
        });
        // st is null when the SQL holds nothing to run, for example only a comment.
        while (t.ok() && st) {
            int rc = SQLITE_ERROR;
            t.step([&] {
                rc = sqlite3_step(st);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) fallo(db, nombrado);
            });
            // Leaves the loop both at the end of the rows and after a failure; t.ok() tells them
            // apart in the result. Rows added before a failure stay in p_colRegistros.
            if (rc != SQLITE_ROW) break;
            auto fila = vb::Collection::create();
            if (!booObtenerRegistro(st, *fila, p_booIncluirInfoCampos)) {
                ok = false;
                break;
            }
            p_colRegistros.Add(vb::Variant(fila));
        }
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one. Both
    // calls accept null, so every path above can end here.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok && t.ok();
}

bool clsGestorSQLite::booObtenerRegistro(sqlite3_stmt* p_Resultado, vb::Collection& p_Registro,
                                         bool p_booIncluirInfoCampos) {
    vb::Trap t(QStringLiteral("booObtenerRegistro"));
    const int n = sqlite3_column_count(p_Resultado);
    for (int i = 0; i < n; ++i) {
        t.step([&] {
            // Upper case and trimmed, so that rows are read by the same key however the query
            // writes the column.
            const QString clave = QString::fromUtf8(sqlite3_column_name(p_Resultado, i)).trimmed().toUpper();
            QString valor;
            // The type is asked before the text, as a conversion can change what it reports. A
            // NULL leaves valor empty.
            if (sqlite3_column_type(p_Resultado, i) != SQLITE_NULL) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(p_Resultado, i));
                // The length is asked after the text, so it counts the bytes of the UTF-8 form
                // just made.
                valor = QString::fromUtf8(texto, sqlite3_column_bytes(p_Resultado, i));
            }
            // With field information the entry under "NIF", say, is a collection holding "CAMPO"
            // and "VALOR"; without it the entry is the text itself.
            if (p_booIncluirInfoCampos) {
                auto campo = vb::Collection::create();
                campo->Add(vb::Variant(clave), QStringLiteral("CAMPO"));
                campo->Add(vb::Variant(valor), QStringLiteral("VALOR"));
                p_Registro.Add(vb::Variant(campo), clave);
            } else {
                p_Registro.Add(vb::Variant(valor), clave);
            }
        });
    }
    return t.ok();
}

}  // namespace importacion
