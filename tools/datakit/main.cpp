// datakit: builds one database file of the program folder from its folder of
// definition data: every *.sql file of the folder in name order (the schema),
// then every *.csv file, whose name up to the first dot names the table
// (OBJETOS.csv, OBJETOS.payees.csv ... all load into OBJETOS).
//
//   datakit <data folder> <database file>
#include "Csv.h"
#include "jet/Database.h"
#include "vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Throws when the file cannot be opened, which ends the whole build through the handlers in main.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

// Inserts every row of one CSV through a single prepared statement. The header supplies the column
// list, so the file's column order need not follow the table's.
void loadCsv(sqlite3* db, const QString& path) {
    QString table = QFileInfo(path).fileName().section(u'.', 0, 0);
    datakit::CsvTable t = datakit::parseCsv(readText(path));
    QStringList cols, marks;
    for (const QString& h : t.header) {
        cols << u'[' + h + u']';
        marks << QStringLiteral("?");
    }
    // A header A,B for table T gives INSERT INTO [T] ([A],[B]) VALUES (?,?). The three-argument
    // arg() replaces in one pass, so a % inside a name is not taken for a placeholder.
    QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(path.toStdString() + ": " + sqlite3_errmsg(db));
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // A statement that has been stepped must be reset before it accepts new bindings. Old
        // bindings survive the reset, but parseCsv guarantees as many fields as columns, so each
        // one is overwritten.
        sqlite3_reset(st);
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            const auto& f = t.rows[r][c];
            if (!f) {
                sqlite3_bind_null(st, int(c + 1));
            } else {
                QByteArray u = f->toUtf8();
                // SQLite must take its own copy here, because the byte array is gone before
                // sqlite3_step runs.
                sqlite3_bind_text(st, int(c + 1), u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            // The message is copied first, since finalizing the statement may invalidate the text
            // SQLite returned.
            std::string msg = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            throw std::runtime_error(path.toStdString() + ":" + std::to_string(t.lines[r]) + ": " + msg);
        }
    }
    sqlite3_finalize(st);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: datakit <data folder> <database file>\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    QString out = QString::fromLocal8Bit(argv[2]);
    // The build goes into a side file, so an existing database stays untouched until the new one
    // is complete and checked. A leftover from an interrupted run is removed first.
    QString tmp = out + QStringLiteral(".building");
    QFile::remove(tmp);
    try {
        {
            // The inner block ends the life of the database and the recordset before the file is
            // renamed.
            auto db = jet::Database::create(tmp);
            db->executeScript(QStringLiteral("PRAGMA foreign_keys=OFF; BEGIN;"));
            QDir dir(folder);
            for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                db->executeScript(readText(dir.filePath(f)));
            for (const QString& f : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
                loadCsv(db->handle(), dir.filePath(f));
            db->executeScript(QStringLiteral("COMMIT;"));
            // Every foreign key of the shipped data must hold.
            auto rs = db->openRecordset(QStringLiteral("PRAGMA foreign_key_check"));
            // The check returns one row per violation with the table name in its first column, so
            // a single row is enough to fail.
            if (!rs.eof())
                throw std::runtime_error("foreign key violation in table " + rs.text(0).toStdString());
        }
        // QFile::rename does not overwrite, so the old file has to go first.
        QFile::remove(out);
        if (!QFile::rename(tmp, out)) throw std::runtime_error("cannot write " + out.toStdString());
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "datakit %s: %s\n", qPrintable(folder), qPrintable(e.description()));
        QFile::remove(tmp);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datakit %s: %s\n", qPrintable(folder), e.what());
        QFile::remove(tmp);
        return 1;
    }
    return 0;
}
