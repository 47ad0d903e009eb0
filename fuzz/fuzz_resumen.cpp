// The summary import from the quarterly program's database: any file is
// read without harm; rows made from the input's lines ("NIF|period|amount")
// reach the months of their period, quarters into their last month, and a
// month no row names stays 0.
#include <sqlite3.h>

#include "GlobalesFuzz.h"
#include "ZNG_FOR.h"
#include "clsgestorObjetos.h"
#include "import/clsGestorSQLite.h"
#include "import/clsImportador.h"
#include "vb/Error.h"

namespace {

// Only rows with this NIF count. Lines of the input that carry another one are stored too, but the
// query leaves them out.
const QString kNif = QStringLiteral("A20000002");
// Grouping gives one row per period: two lines of 10 and 5 for the same period arrive as a single
// 15. The sum must stay the first column, as the check below reads it by position 1.
const QString kConsulta =
    QStringLiteral("SELECT SUM(DEUDA_TRIB), PERIODO FROM DECLARACIONW24 WHERE NIF = ? GROUP BY PERIODO");

// Builds the database from lines of three parts and returns false at the first SQLite step that
// fails. An older file is removed first, as CREATE TABLE would fail on a table already there.
bool crear(const QString& ruta, const QStringList& lineas) {
    QFile::remove(ruta);
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, so it must be closed here
        // too.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "CREATE TABLE DECLARACIONW24 (NIF TEXT, PERIODO TEXT, DEUDA_TRIB REAL)",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    // The statement is prepared only if the table was made. Otherwise st stays null, the loop ends
    // at once and finalizing null does nothing.
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO DECLARACIONW24 VALUES (?, ?, ?)", -1, &st, nullptr) == SQLITE_OK;
    for (const QString& l : lineas) {
        if (!ok) break;
        const QStringList c = l.split(u'|');
        // A missing part reads as empty text, so a line with no separators still makes a row.
        const QByteArray nif = c.value(0).toUtf8(), periodo = c.value(1).toUtf8(),
                         deuda = c.value(2).toUtf8();
        sqlite3_bind_text(st, 1, nif.constData(), int(nif.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, periodo.constData(), int(periodo.size()), SQLITE_TRANSIENT);
        // The amount is bound as text and the REAL column converts it where it looks like a
        // number: "12.5" is stored as 12.5, while "abc" stays text.
        sqlite3_bind_text(st, 3, deuda.constData(), int(deuda.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        // A statement that has been stepped must be reset before new values can be bound for the
        // next line.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::una([&] {
        model::Globales& g = fuzz::globales();
        const QString ruta = fuzz::entorno().ruta(QStringLiteral("TDW24W09.DB"));
        const QByteArray resto = fuzz::bytes(data + 1, size - 1);
        // The first byte picks the route: even writes the rest as the database file itself, odd
        // makes rows from at most 200 lines.
        if (data[0] % 2 == 0) {
            fuzz::entorno().escribir(QStringLiteral("TDW24W09.DB"), resto);
        } else if (!crear(ruta, platform::fromCp1252(resto).split(u'\n').mid(0, 200))) {
            return;
        }
        vb::Collection filas;
        if (!importacion::clsGestorSQLite().booRecuperarDatos(ruta, kConsulta, filas, false,
                                                              {vb::Variant(kNif)}))
            return;
        importacion::clsImportador imp(g);
        auto declaracion = vb::Collection::create();
        fuzz::exigir(g.goGestorObjetos->booCrearObjeto(QStringLiteral("DEC_Q73"), *declaracion),
                     "a summary object is made");
        // Emptied here so that the count below covers only the messages of the accumulation.
        fuzz::entorno().sink.clear();
        const bool ok = imp.BooAcumularResumen(*declaracion, filas);
        if (!ok || fuzz::entorno().sink.count() > 0) return;  // an amount out of range was told
        // Thirteen places let months 1 to 12 serve as indexes directly; place 0 is not used.
        vb::Currency esperado[13];
        try {
            for (int i = 1; i <= filas.Count(); ++i) {
                // A result of 0 or less names no month and the row is skipped. Rows of different
                // periods that fall in the same month are added together.
                const int mes = importacion::intMesPeriodo(filas.Sub(i)->Text(QStringLiteral("PERIODO")));
                if (mes > 0)
                    esperado[mes] =
                        esperado[mes] + ZNG_FOR::curBAS_VAL(filas.Sub(i)->Text(1), QStringLiteral("E"));
            }
        } catch (const vb::Error&) {
            return;  // the same sum overflowed in the summary, which said so
        }
        const vb::CollectionRef meses = g.colListas->Sub(QStringLiteral("MESES"));
        for (int m = 1; m <= 12; ++m) {
            // The number is padded to two digits, so month 3 looks up K_03; its description,
            // trimmed and in upper case, is the property to read.
            const QString prop = meses->Sub(QStringLiteral("K_%1").arg(m, 2, 10, QChar(u'0')))
                                     ->Text(QStringLiteral("DES_CAS"))
                                     .trimmed()
                                     .toUpper();
            vb::Currency valor;
            fuzz::exigir(
                g.goGestorObjetos->RecuperarValor(QStringLiteral("DEC_Q73"), prop, valor, *declaracion),
                "every month is read");
            fuzz::exigir(valor == esperado[m], "each month holds the rows of its period");
        }
    });
    return 0;
}
