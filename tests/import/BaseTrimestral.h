#pragma once
// A database of the quarterly program's free edition, made by the test: the
// table DECLARACIONW24 (NIF, PERIODO, DEUDA_TRIB) with the given rows.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace pruebas {

struct FilaW24 {
    const char* nif;
    const char* periodo;
    const char* deuda;  // nullptr for Null
};

inline bool crearBaseTrimestral(const QString& p_strRuta, const std::vector<FilaW24>& p_Filas) {
    QDir().mkpath(QFileInfo(p_strRuta).path());
    sqlite3* db = nullptr;
    if (sqlite3_open(p_strRuta.toUtf8().constData(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, "CREATE TABLE DECLARACIONW24 (NIF TEXT, PERIODO TEXT, DEUDA_TRIB REAL)", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO DECLARACIONW24 VALUES (?, ?, ?)", -1, &st, nullptr) == SQLITE_OK;
    for (const FilaW24& f : p_Filas) {
        if (!ok) break;
        sqlite3_bind_text(st, 1, f.nif, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, f.periodo, -1, SQLITE_TRANSIENT);
        if (f.deuda)
            sqlite3_bind_text(st, 3, f.deuda, -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, 3);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace pruebas
