#pragma once
// The database engine the storage layer stands on: one SQLite file opened
// shared or exclusive (an advisory lock on the file), read-only or
// read-write, running statements of the legacy SQL dialect (see Dialect.h).
// Failures raise vb::Error with the legacy numbers: 3022 duplicate key,
// 3201 missing related record, 3356 opened by another user, 3024 file not
// found, 3000 any other engine failure (with SQLite's text). A failure of
// the file beneath names its cause and the file in words
// (platform::strCausa): 3026 disk full, 3027 read-only file or folder, 3218
// locked by another program, 3049 damaged (3343 when the file is no
// database at all), 3040 any other disk failure.
#include "vb/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

using Params = std::vector<vb::Variant>;
using NamedParams = std::vector<std::pair<QString, vb::Variant>>;

class Recordset;

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file. exclusive: no other process may have
    // it open; otherwise shared (refused while someone holds it exclusively).
    static std::shared_ptr<Database> open(const QString& path, bool exclusive = false,
                                          bool readOnly = false);
    // A write cut short (the program killed, or the machine stopped, in the
    // middle of a save) leaves a journal beside the file that must be played
    // back before the file is read; a read-only open cannot do it.
    enum class Recuperacion {
        Ninguna,   // no such journal
        Deshecha,  // played back: the file holds the data as before that write
        Imposible  // the file or its folder cannot be written to play it back
    };
    // Plays back such a journal through one read-write open of the file.
    // Read-only opens do this themselves; a start-up calls it first to tell
    // the user. A file that does not exist or is no database is Ninguna.
    static Recuperacion recuperarEscrituraInterrumpida(const QString& path);
    // Creates (or opens) a database file for writing, shared. For tools and tests.
    static std::shared_ptr<Database> create(const QString& path);

    // Closes the file now, for every holder of this object: later calls raise
    // 3420. Recordsets still open keep working until they are closed.
    void close();
    bool isOpen() const { return db_ != nullptr; }

    const QString& path() const { return path_; }
    bool isExclusive() const { return exclusive_; }
    bool isReadOnly() const { return readOnly_; }

    // Switches between shared and exclusive use; 3356 when refused (the mode
    // stays as it was).
    void setExclusive(bool exclusive);

    // Runs one action statement (legacy dialect, values bound in order to "?"
    // or by name to ":P1"...). Returns the number of rows it changed. A text
    // holding more than one statement is refused before anything runs. A
    // statement that needs nothing of the schema to be translated is kept
    // prepared under its text and run again from there.
    int execute(const QString& sql, const Params& params = {});
    // Runs a script of several native statements (schema files). No binding.
    void executeScript(const QString& sql);

    // A read-only, forward-only cursor over a SELECT of the legacy dialect.
    Recordset openRecordset(const QString& sql, const Params& params = {});
    // The same with values bound by parameter name (":P1" or "P1"); a name
    // the statement does not have raises 3265.
    Recordset openRecordset(const QString& sql, const NamedParams& params);

    // Tables (without the engine's own), views and named statements.
    QStringList tableNames() const;
    QStringList viewNames() const;
    QStringList namedStatementNames() const;
    // The column names of a table or view; empty when there is none.
    QStringList fieldNames(const QString& tableOrView) const;
    // The result columns of a statement of the legacy dialect, without running it.
    QStringList columnNames(const QString& sql);
    // The text of a named statement (a stored query with parameters); empty
    // when there is none of that name.
    QString namedStatement(const QString& name) const;
    bool hasTable(const QString& name) const;  // a table or a view

    // Transactions: nested begin() calls join the outer one.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return txDepth_ > 0; }

    // Several reads under one shared lock of the file, all seeing one state
    // of it. Outside a transaction the scope's first read takes the lock and
    // the end of the scope lets it go (each read alone takes and lets go the
    // lock itself); inside a transaction, or within another scope, it
    // changes nothing. A write or begin() inside the scope ends it first, so
    // that no change is ever held back by it.
    class ReadScope {
    public:
        explicit ReadScope(std::shared_ptr<Database> db) : db_(std::move(db)), own_(db_ && db_->beginRead()) {}
        ~ReadScope() {
            if (own_) db_->endRead();
        }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        std::shared_ptr<Database> db_;
        bool own_;
    };
    bool inReadScope() const { return reading_; }

    sqlite3* handle() const { return db_; }
    qint64 lastInsertRowId() const;

private:
    Database() = default;
    void lockFile(bool exclusive);
    void unlockFile();
    void checkOpen() const;
    void registerFunctions();
    [[noreturn]] void raise(int rc, const QString& sql) const;

    // Action statements prepared once and run again with new values.
    struct StatementCache;
    void finalizeCached();
    // A query's kept preparation, or a new one (kept for later when it may be).
    sqlite3_stmt* takeSelect(const QString& sql);

    // The read scope's transaction: begun when none is open, ended by its
    // owner or by the first write.
    bool beginRead();
    void endRead();

    friend class Recordset;
    sqlite3* db_ = nullptr;
    bool reading_ = false;
    std::unique_ptr<StatementCache> cache_;
    std::pair<unsigned long, unsigned long> lockKey_{0, 0};  // device, inode
    bool locked_ = false;
    QString path_;
    bool exclusive_ = false;
    bool readOnly_ = false;
    int txDepth_ = 0;
    bool txFailed_ = false;
};

// A commit-or-rollback scope for a save of several statements.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) {
            try { db_.rollback(); } catch (...) {}
        }
    }
    void commit() { db_.commit(); done_ = true; }

private:
    Database& db_;
    bool done_ = false;
};

class Recordset {
public:
    Recordset() = default;
    Recordset(Recordset&& o) noexcept;
    Recordset& operator=(Recordset&& o) noexcept;
    ~Recordset();

    bool eof() const { return eof_; }
    void moveNext();
    void close();

    int fieldCount() const;
    // Jet's naming: a bare column name, or "TABLE.COLUMN" when two output
    // columns share the bare name.
    QString fieldName(int index0) const;
    int fieldIndex(const QString& name) const;  // -1 when absent (case-insensitive)
    // fieldIndex(fieldName(index0)): the first column of that column's name;
    // worked out once per query and kept with its preparation.
    int firstIndexOfName(int index0) const;
    // The typed value: Null, Long (whole numbers that fit), Double, or text.
    vb::Variant value(int index0) const;
    vb::Variant value(const QString& name) const;
    bool isNull(int index0) const;
    // Whether the column holds a real number in the current row; False where
    // value() and text() would raise (no current row, no such column).
    bool isReal(int index0) const;
    // The value as text, as the engine's readers saw it: "" for Null, whole
    // numbers in digits, real numbers rounded to four decimals without
    // trailing zeros and with the given decimal separator, texts as stored.
    QString text(int index0, QChar decimalSeparator = u'.') const;
    // The same, with the separator of a real number asked of
    // realSeparator, and only for a real number.
    QString text(int index0, QChar (*realSeparator)()) const;
    QString text(const QString& name, QChar decimalSeparator = u'.') const;

    // Reads every remaining row as texts.
    std::vector<QStringList> allTexts(QChar decimalSeparator = u'.');

private:
    friend class Database;
    Recordset(std::shared_ptr<Database> db, sqlite3_stmt* st, QString sql);
    std::shared_ptr<Database> db_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    QStringList names_;
    mutable std::vector<int> firsts_;  // firstIndexOfName per column, once asked
    bool eof_ = true;
    // The kept entry its preparation was lent from, and the entries'
    // generation then (the entry is gone once that changed).
    void* lugar_ = nullptr;
    quint64 generacion_ = 0;
};

// A real number's text as the engine shows it: up to 15 significant digits,
// rounded to four decimals, no trailing zeros.
QString realText(double value, QChar decimalSeparator = u'.');

}  // namespace jet
