#pragma once
// The legacy SQL dialect on SQLite. One small translator that runs on every
// statement before it is prepared; messages keep showing the original text.
//   [name]                      native
//   DELETE * FROM t             DELETE FROM t
//   ... IN '<file>'             the file attached for the statement
//   LIKE with * ? # [..]        a registered case-insensitive Jet matcher
//   VAL, ISNUMERIC, CDATE       registered functions
//   INDEX (and other SQLite-only keywords) as a column name: bracketed
//   SELECT DISTINCT without ORDER BY: ordered by its columns
#include <QString>
#include <QStringList>

struct sqlite3;

namespace jet {

struct Translation {
    QString sql;                 // native statement
    QStringList attachFiles;     // files to ATTACH as ext1, ext2... for the statement
};

Translation translate(const QString& jetSql);

// Registers VAL, ISNUMERIC, CDATE and the Jet LIKE on a connection.
void registerDialectFunctions(sqlite3* db);

// Jet LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!x] a set;
// case-insensitive.
bool jetLike(const QString& pattern, const QString& text);

}  // namespace jet
