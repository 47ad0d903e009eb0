// The database dialect: any statement text translates (or is refused with a
// database error), and what it gives is prepared by SQLite without harm.
#include "FuzzSupport.h"
#include "jet/Dialect.h"
#include "vb/Error.h"

#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        jet::registerDialectFunctions(d);
        sqlite3_exec(d, "CREATE TABLE T (A TEXT, B INTEGER, C REAL); CREATE TABLE U (A TEXT, D TEXT);", nullptr,
                     nullptr, nullptr);
        return d;
    }();
    fuzz::una([&] {
        const QString texto = QString::fromUtf8(fuzz::bytes(data, size));
        try {
            jet::Translation t = jet::translate(texto);
            jet::complete(t, db);
            const QByteArray sql = t.sql.toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) sqlite3_finalize(st);
        } catch (const vb::Error&) {
        }
        const qsizetype mitad = texto.size() / 2;
        jet::jetLike(texto.left(mitad), texto.mid(mitad));
    });
    return 0;
}
