#include "import/clsGestorSQLite.h"

#include "ZNG_FIC.h"
#include "platform/Folders.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <sqlite3.h>

#include <memory>

namespace importacion {

namespace {

[[noreturn]] void fallo(sqlite3* db) {
    throw vb::Error(3000, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("SQLite"));
}

void enlazar(sqlite3* db, sqlite3_stmt* st, const jet::Params& p) {
    for (size_t i = 0; i < p.size(); ++i) {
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
            rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) fallo(db);
    }
}

}  // namespace

bool clsGestorSQLite::booRecuperarDatos(const QString& p_strBaseDatos, const QString& p_strSQL,
                                        vb::Collection& p_colRegistros, bool p_booIncluirInfoCampos,
                                        const jet::Params& p_Parametros) {
    if (!ZNG_FIC::booExisteFichero(p_strBaseDatos)) return false;
    vb::Trap t(QStringLiteral("booRecuperarDatos"));
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = true;
    t.step([&] {
        const QByteArray ruta = platform::nativePath(p_strBaseDatos).toUtf8();
        if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fallo(db);
    });
    if (t.ok() && !p_strSQL.trimmed().isEmpty()) {
        t.step([&] {
            const QByteArray sql = p_strSQL.toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) fallo(db);
            enlazar(db, st, p_Parametros);
        });
        while (t.ok() && st) {
            int rc = SQLITE_ERROR;
            t.step([&] {
                rc = sqlite3_step(st);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) fallo(db);
            });
            if (rc != SQLITE_ROW) break;
            auto fila = vb::Collection::create();
            if (!booObtenerRegistro(st, *fila, p_booIncluirInfoCampos)) {
                ok = false;
                break;
            }
            p_colRegistros.Add(vb::Variant(fila));
        }
    }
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
            const QString clave = QString::fromUtf8(sqlite3_column_name(p_Resultado, i)).trimmed().toUpper();
            QString valor;
            if (sqlite3_column_type(p_Resultado, i) != SQLITE_NULL) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(p_Resultado, i));
                valor = QString::fromUtf8(texto, sqlite3_column_bytes(p_Resultado, i));
            }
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
