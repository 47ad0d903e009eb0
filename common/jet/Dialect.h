#pragma once
// The legacy SQL dialect on SQLite. One small translator that runs on every
// statement before it is prepared; messages keep showing the original text.
//   [name]                      native
//   DELETE * FROM t             DELETE FROM t
//   [T] IN '<file>'             the file attached for the statement as extN,
//                               the table read as extN.[T]
//   INSERT INTO t SELECT ...    (no column list) the append matches columns
//                               by name: only the columns that the target and
//                               the selection share are copied
//   LIKE with * ? # [..] [!..]  a registered case-insensitive matcher
//   VAL, ISNUMERIC, CDATE       registered functions; VAL(x) compared with a
//                               quoted number compares numbers
//   INDEX (and the other SQLite-only keywords) as a name: bracketed
//   SELECT DISTINCT without ORDER BY: ordered by its columns
#include <QString>
#include <QStringList>

struct sqlite3;

namespace jet {

struct Translation {
    QString sql;                 // native statement
    QStringList attachFiles;     // files to ATTACH as ext1, ext2... for the statement
    // Completed against the open database by complete():
    bool orderDistinct = false;  // append ORDER BY 1..n (n = the columns of sql)
    QString appendTarget;        // INSERT without column list: the target table
    QString appendSelect;        //   and its selection, matched by column name
};

// Rewrites a statement of the legacy dialect. Pure text work; what needs the
// database's schema is left in the Translation for complete().
Translation translate(const QString& jetSql);

// Finishes a translation on the open connection (with the statement's files
// already attached): the DISTINCT order and the append's column list.
// Throws vb::Error (3000) when the statement cannot be prepared.
void complete(Translation& t, sqlite3* db);

// Registers VAL, ISNUMERIC, CDATE and the Jet LIKE on a connection, and the
// collation IMPORTE of the amount columns, which orders and compares
// decimal texts by their value.
void registerDialectFunctions(sqlite3* db);

// Jet LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!x] a set;
// case-insensitive.
bool jetLike(const QString& pattern, const QString& text);

// VB's Val: the number a text begins with (blanks anywhere are skipped, "."
// is the decimal point, &H / &O prefixes), 0 when there is none.
double jetVal(const QString& text);

// VB's IsNumeric on a text under the regional separators.
bool jetIsNumeric(const QString& text);

// VB's CDate on a text, in the regional order (day before month unless the
// machine puts the month first): "yyyy-mm-dd", with " hh:mm:ss"
// when the time is not midnight. False when the text is no date.
bool jetCDate(const QString& text, QString& out);

// The regional separators ISNUMERIC reads with (platform::Regional).
QChar regionalDecimalSeparator();
QChar regionalThousandsSeparator();

}  // namespace jet
