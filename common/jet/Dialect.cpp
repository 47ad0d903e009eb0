#include "jet/Dialect.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace jet {

// First cut: only the rewrites the engine cannot do without. The full
// translator (IN '<file>', DISTINCT order, keywords as names, functions)
// replaces this.
Translation translate(const QString& jetSql) {
    Translation t;
    t.sql = jetSql;
    static const QRegularExpression delStar(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM"),
                                            QRegularExpression::CaseInsensitiveOption);
    t.sql.replace(delStar, QStringLiteral("DELETE FROM"));
    return t;
}

void registerDialectFunctions(sqlite3*) {}

bool jetLike(const QString& pattern, const QString& text) { return pattern.compare(text, Qt::CaseInsensitive) == 0; }

}  // namespace jet
