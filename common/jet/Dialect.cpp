/*
 * Rewrites SQL written in a legacy dialect into SQL that SQLite accepts, and supplies the
 * functions SQLite needs to evaluate it as the old engine did. translate() works on text alone: it
 * cuts the statement into tokens, edits them in place and joins them again. Whatever depends on
 * the schema is left as fields of the Translation for complete(), which asks SQLite for column
 * names. So the order on a connection is registerDialectFunctions(), translate(), attaching the
 * files in attachFiles as ext1, ext2 and so on, then complete(), because preparing a statement
 * fails on an unknown function or database.
 */
#include "jet/Dialect.h"

#include "platform/Regional.h"
#include "vb/Error.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace jet {

namespace {

// ------------------------------------------------------------------ tokens

enum class Tok { Space, Word, Number, String, Bracket, Quoted, Param, Punct };

// One piece of the statement with its source text untouched, quotes and brackets included. is()
// accepts plain words only, so [ORDER] or 'IN' is never taken for a keyword.
struct Token {
    Tok kind;
    QString text;
    QString upper() const { return text.toUpper(); }
    bool is(const char* word) const { return kind == Tok::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool punct(const char* p) const { return kind == Tok::Punct && text == QLatin1String(p); }
};

bool wordStart(QChar c) { return c.isLetter() || c == u'_'; }
// "$" may continue a word, as in Left$, but cannot start one: a leading "$" is read by tokenize()
// as a parameter marker.
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Cuts the text without losing a character: each branch moves i forward and stores exactly the
// slice from start to i, so join(tokenize(s)) gives s back. The passes in translate() rely on
// this, since whatever they do not touch must come out as it was written. Nothing is rejected
// here; an unterminated string or bracket runs to the end of the text.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        QChar c = s[i];
        int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            out.push_back({Tok::Space, s.mid(start, i - start)});
        } else if (c == u'\'') {
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote is an escaped one and does not end the literal: 'it''s'
                    // stays a single token. The same holds for double quotes below.
                    if (i + 1 < n && s[i + 1] == u'\'') { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Tok::String, s.mid(start, i - start)});
        } else if (c == u'"') {
            ++i;
            while (i < n) {
                if (s[i] == u'"') {
                    if (i + 1 < n && s[i + 1] == u'"') { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Tok::Quoted, s.mid(start, i - start)});
        } else if (c == u'[') {
            while (i < n && s[i] != u']') ++i;
            if (i < n) ++i;
            out.push_back({Tok::Bracket, s.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
            // Letters are taken along, so 1e5 is one token, while 1e-5 becomes "1e", "-" and "5".
            // That is harmless for joining, but a pass must not expect a whole number in one
            // token.
            out.push_back({Tok::Number, s.mid(start, i - start)});
        } else if (wordStart(c)) {
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({Tok::Word, s.mid(start, i - start)});
        } else if ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && wordPart(s[i + 1])) {
            ++i;
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({Tok::Param, s.mid(start, i - start)});
        } else if (c == u'?') {
            ++i;
            while (i < n && s[i].isDigit()) ++i;
            out.push_back({Tok::Param, s.mid(start, i - start)});
        } else {
            // Two-character operators must be tried first; otherwise "<>" would become "<" and ">"
            // and isComparison() would see only half of it.
            static const char* two[] = {"<>", "<=", ">=", "!=", "==", "||"};
            QString pair = s.mid(i, 2);
            bool matched = false;
            for (const char* t : two)
                if (pair == QLatin1String(t)) { matched = true; break; }
            i += matched ? 2 : 1;
            out.push_back({Tok::Punct, s.mid(start, i - start)});
        }
    }
    return out;
}

// Inserts no separators, so a pass that removes a blank token must make sure that two words do not
// end up touching.
QString join(const std::vector<Token>& toks) {
    QString s;
    for (const Token& t : toks) s += t.text;
    return s;
}

// Index of the next / previous token that is not blank; -1 when none.
int nextSig(const std::vector<Token>& t, int i) {
    for (int k = i + 1; k < int(t.size()); ++k)
        if (t[k].kind != Tok::Space) return k;
    return -1;
}
int prevSig(const std::vector<Token>& t, int i) {
    for (int k = i - 1; k >= 0; --k)
        if (t[k].kind != Tok::Space) return k;
    return -1;
}

QString unquoteString(const QString& lit) {
    // Expects a literal with both its quotes: 'it''s' gives it's.
    QString s = lit.mid(1, lit.size() - 2);
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    return s;
}

// Keywords of SQLite that the legacy dialect does not know, and that fail or
// change meaning when a table uses them as names.
const QSet<QString>& sqliteOnlyKeywords() {
    // Entries must be upper case, because translate() looks them up with Token::upper(). Adding a
    // word here only has an effect where namePosition() accepts it.
    static const QSet<QString> k = {
        QStringLiteral("INDEX"),        QStringLiteral("CAST"),        QStringLiteral("COLLATE"),
        QStringLiteral("ISNULL"),       QStringLiteral("NOTNULL"),     QStringLiteral("RAISE"),
        QStringLiteral("RETURNING"),    QStringLiteral("NOTHING"),     QStringLiteral("ESCAPE"),
        QStringLiteral("DEFAULT"),      QStringLiteral("CHECK"),       QStringLiteral("TRANSACTION"),
        QStringLiteral("AUTOINCREMENT"), QStringLiteral("CONSTRAINT"), QStringLiteral("LIMIT"),
        QStringLiteral("EXCEPT"),       QStringLiteral("INTERSECT"),   QStringLiteral("CURRENT_DATE"),
        QStringLiteral("CURRENT_TIME"), QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("GLOB"),
        QStringLiteral("REGEXP"),
    };
    return k;
}

// A word stands where a name is expected: after one of these tokens, and not
// called as a function.
bool namePosition(const std::vector<Token>& t, int i) {
    // The neighbours decide. In "SELECT Index FROM t" the word follows SELECT and counts as a
    // name, whereas in "a LIKE 'x' ESCAPE '!'" ESCAPE follows a string and in "ORDER BY a COLLATE
    // NOCASE" COLLATE follows a plain name, so both stay keywords. A word followed by "(" is a
    // call, such as CAST(...), and must not be bracketed.
    int n = nextSig(t, i);
    if (n >= 0 && t[n].punct("(")) return false;
    int p = prevSig(t, i);
    if (p < 0) return false;
    const Token& pt = t[p];
    if (pt.kind == Tok::Punct) {
        static const QSet<QString> ops = {QStringLiteral(","), QStringLiteral("("), QStringLiteral("."),
                                          QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                          QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                          QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                          QStringLiteral("/"), QStringLiteral("&")};
        return ops.contains(pt.text);
    }
    if (pt.kind == Tok::Word) {
        static const QSet<QString> kws = {
            QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("BY"),
            QStringLiteral("WHERE"),  QStringLiteral("AND"),      QStringLiteral("OR"),
            QStringLiteral("NOT"),    QStringLiteral("SET"),      QStringLiteral("ON"),
            QStringLiteral("AS"),     QStringLiteral("HAVING"),   QStringLiteral("FROM"),
            QStringLiteral("JOIN"),   QStringLiteral("INTO"),     QStringLiteral("UPDATE"),
            QStringLiteral("ALL")};
        return kws.contains(pt.upper());
    }
    return false;
}

bool isNumberText(const QString& s) {
    // Sign, digits and one decimal point, with blanks around: ' -3.5 ', '.5' and '5.' pass; '1e3'
    // and '12a' do not and stay text.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return re.match(s).hasMatch();
}

// The end (exclusive) of the parenthesised group that starts at token i "(".
int closingParen(const std::vector<Token>& t, int i) {
    // The result is the index of the matching ")" itself, or -1 when the group is never closed.
    // nextSig() from there gives the first token after the group.
    int depth = 0;
    for (int k = i; k < int(t.size()); ++k) {
        if (t[k].punct("(")) {
            ++depth;
        } else if (t[k].punct(")") && --depth == 0) {
            return k;
        }
    }
    return -1;
}

bool isComparison(const Token& t) {
    if (t.kind != Tok::Punct) return false;
    static const QSet<QString> ops = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                      QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    return ops.contains(t.text);
}

// VAL(...) compared with '12': the legacy engine compared numbers.
void numericLiteralsAgainstVal(std::vector<Token>& t) {
    // SQLite sorts every number before every text when neither side has a column affinity, so
    // VAL(x) = '12' would never be true. The literal becomes a bare number on either side: VAL(x)
    // = '12' turns into VAL(x) = 12, and '12' < VAL(x) into 12 < VAL(x). One token replaces one
    // token, so the indexes in this loop stay valid.
    for (int i = 0; i < int(t.size()); ++i) {
        if (!t[i].is("VAL")) continue;
        int open = nextSig(t, i);
        if (open < 0 || !t[open].punct("(")) continue;
        int close = closingParen(t, open);
        if (close < 0) continue;
        int op = nextSig(t, close);
        if (op >= 0 && isComparison(t[op])) {
            int lit = nextSig(t, op);
            if (lit >= 0 && t[lit].kind == Tok::String && isNumberText(unquoteString(t[lit].text)))
                t[lit] = {Tok::Number, unquoteString(t[lit].text).trimmed()};
        }
        int before = prevSig(t, i);
        if (before >= 0 && isComparison(t[before])) {
            int lit = prevSig(t, before);
            if (lit >= 0 && t[lit].kind == Tok::String && isNumberText(unquoteString(t[lit].text)))
                t[lit] = {Tok::Number, unquoteString(t[lit].text).trimmed()};
        }
    }
}

// Whether a top-level ORDER BY follows position `from`.
bool hasTopLevelOrderBy(const std::vector<Token>& t, int from) {
    // Only depth 0 counts: an ORDER BY inside a subquery, as in "SELECT DISTINCT a FROM (SELECT a
    // FROM t ORDER BY a)", does not sort the outer result.
    int depth = 0;
    for (int k = from; k < int(t.size()); ++k) {
        if (t[k].punct("(")) ++depth;
        else if (t[k].punct(")")) --depth;
        else if (depth == 0 && t[k].is("ORDER")) {
            int b = nextSig(t, k);
            if (b >= 0 && t[b].is("BY")) return true;
        }
    }
    return false;
}

// Prepares a statement just to learn its result columns.
QStringList resultColumns(sqlite3* db, const QString& sql) {
    // The statement is compiled but never stepped, so nothing is read or changed. Names come back
    // in result order, one per column, duplicates included. SQL that does not compile is reported
    // as a vb::Error with SQLite's own message.
    sqlite3_stmt* st = nullptr;
    QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
        // Copied before any further call on the connection, which could replace the message.
        QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        if (st) sqlite3_finalize(st);
        throw vb::Error(vb::errDbGeneric, msg);
    }
    QStringList names;
    // The handle stays null when the SQL holds no statement, for example only blanks or a comment;
    // the list is then empty.
    if (st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) names << QString::fromUtf8(sqlite3_column_name(st, i));
        sqlite3_finalize(st);
    }
    return names;
}

QString bracket(const QString& name) {
    QString n = name;
    n.replace(u']', QStringLiteral("]]"));
    return u'[' + n + u']';
}

}  // namespace

// ------------------------------------------------------------------ translate

Translation translate(const QString& jetSql) {
    // The order of the passes matters. Double-quoted texts become string literals first, so that
    // the IN and VAL passes recognise them. The IN pass runs before the INSERT part, so that the
    // target is already qualified when it is copied. The SELECT DISTINCT and INSERT cases only
    // leave marks for complete().
    Translation out;
    std::vector<Token> t = tokenize(jetSql);
    // Starting from -1 makes the search include token 0. Text with nothing but blanks is handed
    // back unchanged.
    int first = nextSig(t, -1);
    if (first < 0) {
        out.sql = jetSql;
        return out;
    }
    const QString verb = t[first].upper();
    // For other verbs, such as CREATE, double-quoted tokens are left alone and keywords are not
    // bracketed.
    const bool dml = verb == u"SELECT" || verb == u"INSERT" || verb == u"UPDATE" || verb == u"DELETE";

    // "text" is a text literal in the legacy dialect; SQLite would first look
    // for a column of that name.
    if (dml)
        for (Token& tok : t)
            if (tok.kind == Tok::Quoted) {
                // Drops the closing quote only if there is one; a lone quote has size 1, and its
                // single character must not be counted as both ends. Then the escapes are changed
                // over: "it's" becomes 'it''s' and "a""b" becomes 'a"b'.
                QString inner = tok.text.mid(1, tok.text.size() - (tok.text.size() > 1 && tok.text.endsWith(u'"') ? 2 : 1));
                inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                inner.replace(u'\'', QStringLiteral("''"));
                tok = {Tok::String, u'\'' + inner + u'\''};
            }

    // DELETE * FROM
    if (verb == u"DELETE") {
        int star = nextSig(t, first);
        if (star >= 0 && t[star].punct("*")) {
            int after = star + 1;
            // The blank behind the star goes first, so that the index of the star is still right
            // for the second erase.
            if (after < int(t.size()) && t[after].kind == Tok::Space) t.erase(t.begin() + after);
            t.erase(t.begin() + star);
            if (star - 1 > first && t[star - 1].kind == Tok::Space) t[star - 1].text = QStringLiteral(" ");
        }
    }

    // [T] IN '<file>': the outside database, attached for the statement.
    for (int i = 0; i < int(t.size()); ++i) {
        if (!t[i].is("IN")) continue;
        int lit = nextSig(t, i);
        // Only a literal directly after IN names a file. The usual list test, x IN ('a','b'), has
        // "(" there and is left as it is.
        if (lit < 0 || t[lit].kind != Tok::String) continue;
        int name = prevSig(t, i);
        if (name < 0 || (t[name].kind != Tok::Bracket && t[name].kind != Tok::Word)) continue;
        QString file = unquoteString(t[lit].text);
        // A file named twice is listed once and keeps its number. Its position plus one is the
        // schema name: the first file is ext1, so whoever attaches the files must follow the order
        // of this list.
        int idx = int(out.attachFiles.indexOf(file));
        if (idx < 0) {
            out.attachFiles << file;
            idx = int(out.attachFiles.size()) - 1;
        }
        // With 'other.mdb' as the first file, "FROM [T] IN 'other.mdb' WHERE" becomes "FROM
        // ext1.[T] WHERE". Prefix and name share one token, which lets the INSERT part below take
        // the whole target from a single token.
        QString qualified = QStringLiteral("ext%1.").arg(idx + 1) + t[name].text;
        // Keep one blank between the name and what follows.
        t[name].text = qualified;
        // Must be looked up before the erase, while lit is still a valid index. The end of the
        // statement counts as blank; without the inserted blank, "T IN 'f'WHERE" would give
        // "ext1.TWHERE".
        const bool blankAfter = lit + 1 >= int(t.size()) || t[lit + 1].kind == Tok::Space;
        t.erase(t.begin() + name + 1, t.begin() + lit + 1);
        if (!blankAfter) t.insert(t.begin() + name + 1, Token{Tok::Space, QStringLiteral(" ")});
        // Everything from the old IN to the literal is gone, so the scan resumes at the renamed
        // token; keeping the old i would skip tokens.
        i = name;
    }

    if (dml) {
        for (int i = 0; i < int(t.size()); ++i)
            if (t[i].kind == Tok::Word && sqliteOnlyKeywords().contains(t[i].upper()) && namePosition(t, i))
                t[i].text = u'[' + t[i].text + u']';
        numericLiteralsAgainstVal(t);
    }

    // INSERT INTO target SELECT ... without a column list: by name.
    if (verb == u"INSERT") {
        int into = nextSig(t, first);
        int target = into >= 0 && into + 0 < int(t.size()) && t[into].is("INTO") ? nextSig(t, into) : -1;
        if (target >= 0) {
            int sel = nextSig(t, target);
            if (sel >= 0 && (t[sel].is("SELECT") || t[sel].punct("("))) {
                if (t[sel].is("SELECT")) {
                    // SQLite fills columns by position, the legacy engine by name. The column
                    // names are not known here, so target and SELECT are set aside and complete()
                    // builds the final statement. With an explicit column list the token after the
                    // target is "(", and the statement stays as written.
                    out.appendTarget = t[target].text;
                    std::vector<Token> rest(t.begin() + sel, t.end());
                    out.appendSelect = join(rest).trimmed();
                    while (out.appendSelect.endsWith(u';')) out.appendSelect.chop(1);
                }
            }
        }
    }

    // SELECT DISTINCT without ORDER BY: the legacy engine returned it sorted.
    if (verb == u"SELECT") {
        int d = nextSig(t, first);
        // Only a mark: the sort needs the number of result columns, which complete() finds out.
        if (d >= 0 && t[d].is("DISTINCT") && !hasTopLevelOrderBy(t, d)) out.orderDistinct = true;
    }

    // Trailing semicolons must go because complete() may append an ORDER BY, which cannot follow a
    // ";".
    out.sql = join(t).trimmed();
    while (out.sql.endsWith(u';')) out.sql = out.sql.chopped(1).trimmed();
    return out;
}

void complete(Translation& t, sqlite3* db) {
    // Settles the marks left by translate(), which sets at most one of the two, as one belongs to
    // INSERT and the other to SELECT. Each mark is cleared once settled, so a second call changes
    // nothing. If a query fails to compile, the exception leaves both the SQL and the marks as
    // they were.
    if (!t.appendTarget.isEmpty()) {
        QStringList target = resultColumns(db, QStringLiteral("SELECT * FROM ") + t.appendTarget);
        QStringList source = resultColumns(db, t.appendSelect);
        QStringList shared;
        // Runs through the target, so its order and spelling win. With target columns Id, Name,
        // Age and source columns name, id, extra, shared becomes Id, Name. Case is ignored, as
        // SQLite does for column names. Columns missing from the source are left out of the INSERT
        // and get their defaults.
        for (const QString& c : target)
            if (source.contains(c, Qt::CaseInsensitive) && !shared.contains(c, Qt::CaseInsensitive)) shared << c;
        if (shared.isEmpty())
            throw vb::Error(vb::errDbGeneric,
                            QStringLiteral("La consulta de datos anexados no tiene ningún campo en común con la "
                                           "tabla de destino %1.")
                                .arg(t.appendTarget));
        QStringList cols;
        for (const QString& c : shared) cols << bracket(c);
        // The SELECT becomes a subquery, so that its columns can be picked by name whatever their
        // order. All values go in with one arg() call on purpose: chained calls would also replace
        // a "%1" that happens to stand in the user's SELECT.
        t.sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM (%3)")
                    .arg(t.appendTarget, cols.join(u','), t.appendSelect);
        t.appendTarget.clear();
        t.appendSelect.clear();
    }
    if (t.orderDistinct) {
        qsizetype n = resultColumns(db, t.sql).size();
        if (n > 0) {
            QStringList ord;
            // Sorts by position, which needs no names and works for unnamed expressions: three
            // columns give ORDER BY 1,2,3, that is by the first column, then the second, then the
            // third.
            for (qsizetype i = 1; i <= n; ++i) ord << QString::number(i);
            t.sql += QStringLiteral(" ORDER BY ") + ord.join(u',');
        }
        t.orderDistinct = false;
    }
}

// ------------------------------------------------------------------ LIKE

bool jetLike(const QString& pattern, const QString& text) {
    // Compile the pattern into single-character matchers and stars.
    struct Elem {
        enum Kind { Star, Any, Digit, Set, Lit } kind;
        // Used by Lit only, already case-folded.
        QChar c;
        bool negated = false;
        // Used by Set only. A single character is stored as a range from itself to itself, so that
        // one test covers both forms.
        std::vector<std::pair<QChar, QChar>> ranges;
        Elem(Kind k, QChar ch = {}) : kind(k), c(ch) {}
    };
    // The pattern is folded once here and the text while matching, which makes the comparison
    // ignore case. The whole text must match, not just a part of it.
    std::vector<Elem> p;
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        QChar c = pattern[i];
        if (c == u'*') {
            // Adjacent stars mean the same as one, so they are merged.
            if (p.empty() || p.back().kind != Elem::Star) p.push_back(Elem(Elem::Star));
        } else if (c == u'?') {
            p.push_back(Elem(Elem::Any));
        } else if (c == u'#') {
            p.push_back(Elem(Elem::Digit));
        } else if (c == u'[') {
            int close = int(pattern.indexOf(u']', i + 1));
            if (close < 0) {  // no closing bracket: a plain "["
                p.push_back(Elem(Elem::Lit, c.toCaseFolded()));
                continue;
            }
            Elem e(Elem::Set);
            int k = i + 1;
            if (k < close && pattern[k] == u'!') {
                e.negated = true;
                ++k;
            }
            if (k == close && !e.negated) {  // "[]" matches nothing special: an empty text
                i = close;
                continue;
            }
            while (k < close) {
                QChar lo = pattern[k].toCaseFolded();
                // A "-" makes a range only with a character on both sides inside the brackets:
                // [a-c] is one range, while in [a-] both "a" and "-" stand for themselves.
                if (k + 2 < close && pattern[k + 1] == u'-') {
                    QChar hi = pattern[k + 2].toCaseFolded();
                    e.ranges.push_back({lo, hi});
                    k += 3;
                } else {
                    e.ranges.push_back({lo, lo});
                    ++k;
                }
            }
            p.push_back(std::move(e));
            i = close;
        } else {
            p.push_back(Elem(Elem::Lit, c.toCaseFolded()));
        }
    }
    auto matchOne = [](const Elem& e, QChar ch) {
        QChar f = ch.toCaseFolded();
        switch (e.kind) {
        case Elem::Any: return true;
        case Elem::Digit: return ch >= u'0' && ch <= u'9';
        case Elem::Lit: return e.c == f;
        case Elem::Set: {
            bool in = false;
            for (const auto& r : e.ranges)
                if (f >= r.first && f <= r.second) { in = true; break; }
            // The negated flag turns the result round: [!0-9] takes one character that is not a
            // digit. It still needs a character and never matches the end of the text.
            return in != e.negated;
        }
        case Elem::Star: break;
        }
        return false;
    };
    // Two-pointer match with backtracking to the last star.
    int pi = 0, ti = 0, starP = -1, starT = -1;
    // Returning to the last star is enough, since an earlier star could not reach anything that
    // the later one cannot. For "a*b" and "aXbXb" the first b matches too soon; with pattern used
    // up and text left, the star takes more characters until the last b ends both.
    const int pn = int(p.size()), tn = int(text.size());
    while (ti < tn) {
        if (pi < pn && p[pi].kind == Elem::Star) {
            starP = pi++;
            starT = ti;
        } else if (pi < pn && matchOne(p[pi], text[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            // Lets the star swallow one more character and tries the rest of the pattern again
            // from there.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi].kind == Elem::Star) ++pi;
    // Text used up; only trailing stars, skipped above, may remain in the pattern, since anything
    // else still needs a character.
    return pi == pn;
}

// ------------------------------------------------------------------ VAL

double jetVal(const QString& input) {
    // Blanks are dropped everywhere, not just at the ends, so "1 2" reads as 12. Then the longest
    // leading number counts: "12abc" gives 12, "1.5.2" gives 1.5 and "abc" gives 0. The decimal
    // sign is always a point, whatever the regional settings, unlike in jetIsNumeric().
    QString s;
    for (QChar c : input)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') s += c;
    int i = 0;
    const int n = int(s.size());
    if (n >= 2 && s[0] == u'&') {
        QChar k = s[1].toUpper();
        int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            qint64 v = 0;
            int j = 2;
            for (; j < n; ++j) {
                QChar c = s[j].toLower();
                int d = (c >= u'0' && c <= u'9') ? c.unicode() - u'0'
                        : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10 : -1;
                if (d < 0 || d >= base) break;
                v = v * base + d;
                // Ends the loop as soon as 32 bits are exceeded, which keeps v far from the limit
                // of qint64 however many digits follow.
                if (v > 0xFFFFFFFFLL) break;
            }
            // VB reads 16-bit / 32-bit hexadecimal as signed.
            if (j - 2 <= 4 && v > 0x7FFF && v <= 0xFFFF) v -= 0x10000;
            else if (v > 0x7FFFFFFF && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
            return double(v);
        }
    }
    QString num;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) num += s[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i];
            digits = true;
        } else if (s[i] == u'.' && !point) {
            num += s[i];
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < n && (s[j] == u'-' || s[j] == u'+')) ex += s[j++];
        int start = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) ex += s[j++];
        if (j > start) num += ex;
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

// ------------------------------------------------------------------ ISNUMERIC

QChar regionalDecimalSeparator() { return platform::Regional::current().decimalSeparator; }
QChar regionalThousandsSeparator() { return platform::Regional::current().groupSeparator; }

bool jetIsNumeric(const QString& input) {
    // Unlike jetVal(), this judges the whole text by the regional separators and accepts no
    // leftover. With a decimal comma and a grouping point, "1.234,5" is numeric and "12abc" is
    // not.
    const QChar dec = regionalDecimalSeparator();
    const QChar grp = regionalThousandsSeparator();
    QString s = input.trimmed();
    if (s.isEmpty()) return false;
    if (s.size() > 2 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        const bool hex = s[1].toUpper() == u'H';
        for (int i = 2; i < s.size(); ++i) {
            QChar c = s[i].toUpper();
            bool ok = hex ? (c.isDigit() || (c >= u'A' && c <= u'F')) : (c >= u'0' && c <= u'7');
            if (!ok) return false;
        }
        return true;
    }
    // A sign in front or behind, not both.
    bool sign = false;
    if (s[0] == u'-' || s[0] == u'+') {
        sign = true;
        s = s.mid(1).trimmed();
    }
    if (!s.isEmpty() && (s.back() == u'-' || s.back() == u'+')) {
        // "-12" and "12-" pass, "-12-" does not.
        if (sign) return false;
        s.chop(1);
        s = s.trimmed();
    }
    int i = 0;
    const int n = int(s.size());
    bool digits = false, point = false;
    for (; i < n; ++i) {
        QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) digits = true;
        else if (c == dec && !point) point = true;
        else if (c == grp && !point && dec != grp) continue;
        else break;
    }
    if (!digits) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) ++i;
        int start = i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) ++i;
        // An exponent letter needs digits here: "5e" is not numeric, although jetVal() reads it as
        // 5.
        if (i == start) return false;
    }
    // Anything the scan stopped at, such as a second decimal separator or a grouping separator
    // after the decimal one, leaves i short of n.
    return i == n;
}

// ------------------------------------------------------------------ CDATE

bool jetCDate(const QString& input, QString& out) {
    // Writes the date as yyyy-MM-dd, so that comparing the texts also compares the dates.
    // "2024-3-5" gives 2024-03-05 under any settings, while "5/3/24" gives 2024-03-05 with the day
    // first and 2024-05-03 with the month first. The value of out counts only when the result is
    // true; it may already be set when a bad time is rejected.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    auto m = re.match(input);
    if (!m.hasMatch()) return false;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int y, mo, d;
    if (m.captured(1).size() == 4) {  // year first
        if (m.captured(3).size() > 2) return false;
        y = a;
        mo = b;
        d = c;
    } else {
        if (m.captured(3).size() == 3) return false;
        const bool monthFirst = platform::Regional::current().dateOrder == platform::Regional::DateOrder::MonthDayYear;
        d = monthFirst ? b : a;
        mo = monthFirst ? a : b;
        y = c;
        // 29 becomes 2029 and 30 becomes 1930.
        if (m.captured(3).size() <= 2) y += y < 30 ? 2000 : 1900;  // the platform's two-digit window
    }
    QDate date(y, mo, d);
    if (!date.isValid()) return false;
    out = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!m.captured(4).isEmpty()) {
        int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
        if (h > 23 || mi > 59 || s > 59) return false;
        // Midnight is left out, so "5/3/2024 0:00" gives the same text as the bare date and
        // compares equal to it. Missing seconds count as 0.
        if (h || mi || s)
            out += QStringLiteral(" %1:%2:%3")
                       .arg(h, 2, 10, QChar(u'0'))
                       .arg(mi, 2, 10, QChar(u'0'))
                       .arg(s, 2, 10, QChar(u'0'));
    }
    return true;
}

// ------------------------------------------------------------------ SQL functions

namespace {

QString argText(sqlite3_value* v) {
    // Numbers arrive as their text form. Each caller deals with NULL before coming here.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void sqlLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite evaluates "x LIKE p" as like(p, x), so argv[0] is the pattern and argv[1] the text. A
    // NULL on either side gives NULL, which WHERE treats as no match.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, jetLike(argText(argv[0]), argText(argv[1])) ? 1 : 0);
}

void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    double v = jetVal(argText(argv[0]));
    // Whole results go back as integers, so VAL('12') is 12 and not 12.0. The limit lies just
    // under 2^53, up to which a double holds every whole number exactly.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(v));
    else
        sqlite3_result_double(ctx, v);
}

void sqlIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    // NULL gives 0 here and not NULL, so the function always answers yes or no.
    case SQLITE_NULL: sqlite3_result_int(ctx, 0); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 1); return;
    default: sqlite3_result_int(ctx, jetIsNumeric(argText(argv[0])) ? 1 : 0);
    }
}

void sqlCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString out;
    if (!jetCDate(argText(argv[0]), out)) {
        // Fails the whole statement rather than giving NULL for the row, so one unreadable date
        // stops the query.
        sqlite3_result_error(ctx, "No coinciden los tipos de datos en la expresión de criterios.", -1);
        return;
    }
    QByteArray u = out.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text at once; u is gone when this function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// An amount kept as decimal text: sign, digits, optional "." and decimals,
// blanks around it. Positions of the whole part without its leading zeros
// and of the decimals without their trailing zeros.
struct Importe {
    // The pointers refer to the text given to leerImporte() and own nothing, so they hold only as
    // long as that text. When valido is false, the other fields mean nothing.
    bool valido = false;
    bool negativo = false;
    const char* entero = nullptr;
    int lonEntero = 0;
    const char* decimales = nullptr;
    int lonDecimales = 0;
};

Importe leerImporte(const char* p, int n) {
    // Reduces equal amounts to equal parts: " -007.50 " gives negative, whole part "7" and
    // decimals "5", the same as "-7.5". The separator is always a point.
    Importe r;
    int i = 0;
    while (i < n && p[i] == ' ') ++i;
    while (n > i && p[n - 1] == ' ') --n;
    const bool blanco = i == n;
    if (i < n && (p[i] == '-' || p[i] == '+')) r.negativo = p[i++] == '-';
    const int inicio = i;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
    int finEntero = i;
    int iniDec = i, finDec = i;
    if (i < n && p[i] == '.') {
        iniDec = ++i;
        while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
        finDec = i;
    }
    // Nothing may be left over, and at least one digit is needed: "5." and ".5" are amounts, "."
    // and "-" are not. Text that is blank throughout passes and ends up with both lengths 0, that
    // is zero.
    if (i != n || (!blanco && finEntero == inicio && finDec == iniDec)) return r;
    r.valido = true;
    int j = inicio;
    while (j < finEntero && p[j] == '0') ++j;
    r.entero = p + j;
    r.lonEntero = finEntero - j;
    while (finDec > iniDec && p[finDec - 1] == '0') --finDec;
    r.decimales = p + iniDec;
    r.lonDecimales = finDec - iniDec;
    if (r.lonEntero == 0 && r.lonDecimales == 0) r.negativo = false;  // -0 is 0
    return r;
}

// Compares two amounts by size, digit by digit, so that no amount loses a
// digit on the way (no conversion to a binary number). A blank text is 0.
// Texts that are not amounts go after every amount, by their bytes.
int compararImportes(void*, int n1, const void* v1, int n2, const void* v2) {
    const auto* p1 = static_cast<const char*>(v1);
    const auto* p2 = static_cast<const char*>(v2);
    const Importe a = leerImporte(p1, n1), b = leerImporte(p2, n2);
    // Invalid texts still need a fixed place, because SQLite requires a collation to order any two
    // values consistently.
    if (!a.valido || !b.valido) {
        if (a.valido != b.valido) return a.valido ? -1 : 1;
        const int comun = std::min(n1, n2);
        const int c = comun > 0 ? std::memcmp(p1, p2, size_t(comun)) : 0;
        return c != 0 ? c : n1 - n2;
    }
    if (a.negativo != b.negativo) return a.negativo ? -1 : 1;
    // With leading zeros gone, the longer whole part is the larger one, and only equal lengths
    // need a look at the digits: 12 against 9 is settled by 2 - 1.
    int magnitud = a.lonEntero - b.lonEntero;
    if (magnitud == 0 && a.lonEntero > 0) magnitud = std::memcmp(a.entero, b.entero, size_t(a.lonEntero));
    if (magnitud == 0) {
        // Decimals compare from the left, not by length: 1.5 against 1.25 is settled by "5" over
        // "2". If one is the start of the other, the longer is larger, as 1.25 over 1.2, because
        // trailing zeros are already gone.
        const int comun = std::min(a.lonDecimales, b.lonDecimales);
        magnitud = comun > 0 ? std::memcmp(a.decimales, b.decimales, size_t(comun)) : 0;
        if (magnitud == 0) magnitud = a.lonDecimales - b.lonDecimales;
    }
    const int signo = magnitud < 0 ? -1 : magnitud > 0 ? 1 : 0;
    // Below zero the larger size comes first: for -12.5 and -9 signo is 1 and the result -1, so
    // -12.5 sorts before -9.
    return a.negativo ? -signo : signo;
}

}  // namespace

void registerDialectFunctions(sqlite3* db) {
    // Functions and collations belong to one connection, so each connection that runs translated
    // SQL needs this call. Registering "like" with two arguments replaces what the LIKE operator
    // does on it; LIKE with ESCAPE uses three arguments and keeps SQLite's own version.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "VAL", 1, flags, nullptr, sqlVal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ISNUMERIC", 1, SQLITE_UTF8, nullptr, sqlIsNumeric, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "CDATE", 1, flags, nullptr, sqlCDate, nullptr, nullptr, nullptr);
    // An index built with this collation is stored in the order compararImportes() gives, so a
    // change to that order calls for a REINDEX.
    sqlite3_create_collation_v2(db, "IMPORTE", SQLITE_UTF8, nullptr, compararImportes, nullptr);
}

}  // namespace jet
