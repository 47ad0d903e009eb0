// The legacy SQL dialect, run on a small database: each case is a statement
// as the system writes it and the rows it must give.
#include "jet/Database.h"
#include "jet/Dialect.h"
#include "platform/Regional.h"
#include "Printers.h"
#include "vb/Error.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Rows = std::vector<QStringList>;

// Each test gets its own fixture object from gtest, and so a new folder and a new database. A test
// may therefore delete or change rows without harm to the others, and counts such as "six rows in
// P" hold at the start of each one.
class Dialect : public ::testing::Test {
protected:
    // Comma as decimal sign and point as thousands sign. As a member it is in force before SetUp
    // runs and lasts until the other members are gone.
    platform::ScopedRegional regional{u',', u'.'};
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a folder
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("fixture.mdb"));
        db = jet::Database::create(path);
        // The expected rows of many tests hang on these values. Ids 1 and 2 differ in NOMBRE only
        // by case, 3 has an accent and a VALOR that is no number, 4 has an apostrophe and a NULL
        // date, 5 has a digit and a real star, 6 has a percent sign and a number with blanks in
        // it. INDEX runs in another order than ID, so a sort by the wrong column shows.
        db->executeScript(QStringLiteral(
            "CREATE TABLE P (ID INTEGER PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE, VALOR TEXT COLLATE NOCASE,"
            " FECHA TEXT COLLATE NOCASE, [INDEX] INTEGER);"
            "INSERT INTO P VALUES (1,'GARCIA','12','2011-03-05',3);"
            "INSERT INTO P VALUES (2,'garcia','0','2011-12-31',1);"
            "INSERT INTO P VALUES (3,'Pérez','abc','2010-01-01',2);"
            "INSERT INTO P VALUES (4,'O''Neil','7.5',NULL,5);"
            "INSERT INTO P VALUES (5,'a1*b','-3','2011-06-01',4);"
            "INSERT INTO P VALUES (6,'50%','  1 2','2011-06-02',6);"));
    }
    // Gives every row as texts, in the order the recordset returns them. A null QString equals an
    // empty one, so a comparison with these rows can't tell NULL from an empty text: the NULL
    // FECHA of id 4 is expected as "".
    Rows rows(const QString& sql, const jet::Params& params = {}) {
        return db->openRecordset(sql, params).allTexts();
    }
    // Members are destroyed in reverse order, so db lets go of the database before dir removes the
    // folder. Keep dir declared ahead of db.
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<jet::Database> db;
};

// One statement and its rows. The order of the expected rows counts, since the vectors are
// compared element by element; the name only labels a failure.
struct ReadCase {
    const char* name;
    const char16_t* sql;
    Rows expected;
};

// Quoting decides the second case: with VALOR read as a column, VALOR = "VALOR" would hold for all
// six rows, but as a text it holds for none, which leaves id 4 by its name. VAL gives 12, 0, 0,
// 7.5, -3 and 12 for ids 1 to 6. A quoted number beside VAL must count as a number: '8' <
// VAL(VALOR) gives ids 1 and 6, while as texts '12' would come before '8'.
TEST_F(Dialect, ReadsGiveTheLegacyEnginesRows) {
    // LIKE must cover the whole text and ignores case: '[!a-o]*' drops O'Neil because O lies in
    // the range, and leaves Pérez and 50%. ISNUMERIC is stricter than VAL: '  1 2' fails it,
    // though VAL reads 12. The CDATE case compares ISO texts, where text order is date order; the
    // NULL date of id 4 satisfies no comparison. DISTINCT folds GARCIA and garcia into the first
    // one, and sorts only when the statement has no ORDER BY of its own.
    const ReadCase cases[] = {
        {"bracketed names", u"SELECT [NOMBRE] FROM [P] WHERE [ID]=4", {{u"O'Neil"_s}}},
        // A double-quoted text is a text, even where a column has its name.
        {"double-quoted text", u"SELECT ID FROM P WHERE VALOR = \"VALOR\" OR NOMBRE = \"O'Neil\"", {{u"4"_s}}},
        {"like star, any case", u"SELECT ID FROM P WHERE NOMBRE LIKE 'gar*' ORDER BY ID", {{u"1"_s}, {u"2"_s}}},
        {"like star both sides", u"SELECT ID FROM P WHERE NOMBRE LIKE '*RCI*' ORDER BY ID", {{u"1"_s}, {u"2"_s}}},
        {"like question mark", u"SELECT ID FROM P WHERE NOMBRE LIKE 'P?rez'", {{u"3"_s}}},
        {"like digit", u"SELECT ID FROM P WHERE NOMBRE LIKE 'a#[*]b'", {{u"5"_s}}},
        {"like digit fails on a letter", u"SELECT ID FROM P WHERE NOMBRE LIKE '#*' ORDER BY ID", {{u"6"_s}}},
        {"like set and range", u"SELECT ID FROM P WHERE NOMBRE LIKE '[f-h]*' ORDER BY ID", {{u"1"_s}, {u"2"_s}}},
        {"like negated set", u"SELECT ID FROM P WHERE NOMBRE LIKE '[!a-o]*' ORDER BY ID", {{u"3"_s}, {u"6"_s}}},
        {"percent is a plain character", u"SELECT ID FROM P WHERE NOMBRE LIKE '%'", {}},
        {"percent matched literally", u"SELECT ID FROM P WHERE NOMBRE LIKE '50%'", {{u"6"_s}}},
        {"not like", u"SELECT ID FROM P WHERE NOMBRE NOT LIKE '*a*' ORDER BY ID", {{u"3"_s}, {u"4"_s}, {u"6"_s}}},
        {"val against a quoted number", u"SELECT ID FROM P WHERE VAL(VALOR) > '0' ORDER BY ID",
         {{u"1"_s}, {u"4"_s}, {u"6"_s}}},
        {"quoted number before val", u"SELECT ID FROM P WHERE '8' < VAL(VALOR) ORDER BY ID", {{u"1"_s}, {u"6"_s}}},
        {"val reads blanks away", u"SELECT VAL(VALOR) FROM P WHERE ID = 6", {{u"12"_s}}},
        {"val of a decimal", u"SELECT VAL(VALOR) FROM P WHERE ID = 4", {{u"7.5"_s}}},
        {"isnumeric", u"SELECT ID FROM P WHERE NOT ISNUMERIC(VALOR) ORDER BY ID", {{u"3"_s}, {u"6"_s}}},
        {"cdate day first", u"SELECT ID FROM P WHERE FECHA >= CDATE('01/06/2011') ORDER BY ID",
         {{u"2"_s}, {u"5"_s}, {u"6"_s}}},
        {"cdate text", u"SELECT CDATE('5-3-11')", {{u"2011-03-05"_s}}},
        {"index as a column name", u"SELECT INDEX, NOMBRE FROM P WHERE INDEX < 3 ORDER BY INDEX",
         {{u"1"_s, u"garcia"_s}, {u"2"_s, u"Pérez"_s}}},
        {"distinct comes back sorted and folds case", u"SELECT DISTINCT NOMBRE FROM P WHERE ID <> 3",
         {{u"50%"_s}, {u"a1*b"_s}, {u"GARCIA"_s}, {u"O'Neil"_s}}},
        {"distinct keeps its own order", u"SELECT DISTINCT ID FROM P WHERE ID < 3 ORDER BY ID DESC",
         {{u"2"_s}, {u"1"_s}}},
        {"distinct star", u"SELECT DISTINCT * FROM P WHERE ID IN (4, 2)",
         {{u"2"_s, u"garcia"_s, u"0"_s, u"2011-12-31"_s, u"1"_s},
          {u"4"_s, u"O'Neil"_s, u"7.5"_s, u""_s, u"5"_s}}},
        {"text compares without regard to case", u"SELECT COUNT(*) FROM P WHERE NOMBRE = 'Garcia'", {{u"2"_s}}},
        {"literal glued to GROUP BY", u"SELECT 'x'GROUP BY 1", {{u"x"_s}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so that one wrong case does not hide the results of those
        // after it.
        EXPECT_EQ(rows(QString::fromUtf16(c.sql)), c.expected);
    }
}

// Amount columns keep decimal text and compare by value: every sort and
// filter of amounts compares numbers, however the text is written, and no
// digit is lost on the way.
TEST_F(Dialect, AmountsSortAndCompareByValue) {
    // The values are chosen so that text order and number order disagree: as texts '1000' comes
    // before '9', and '-10.25' before '-9.5' only by luck of the characters. Ids 3 and 8 are one
    // amount written in two ways, and 10 and 11 differ only in the sixteenth digit. The view
    // checks that the column keeps its collation when read through it.
    db->executeScript(QStringLiteral(
        "CREATE TABLE I (ID INTEGER PRIMARY KEY, IMPORTE TEXT COLLATE IMPORTE DEFAULT '0');"
        "INSERT INTO I VALUES (1,'10.00'),(2,'1000'),(3,'200.50'),(4,'9'),(5,'-10.25'),(6,'-9.5'),(7,'0'),"
        "(8,' 200.5 '),(9,'-0.00'),(10,'987654321098.7654'),(11,'987654321098.7653'),(12,'.5'),(13,'abc'),"
        "(14,'');"
        "CREATE VIEW V AS SELECT ID AS ID, IMPORTE AS IMPORTE FROM I;"));
    // The first case shows the full order: -10.25, -9.5, then the zeros 7, 9 and 14 (an empty text
    // counts as zero), .5, 9, 10, 200.5 twice, 1000, the two long amounts, and last 'abc'. A text
    // that is no number sorts after the numbers, which is why id 13 turns up in "greater than a
    // number" but not in "between". BETWEEN includes its ends, so 10.00 is in and -10.25 is out.
    const ReadCase cases[] = {
        {"ascending, ties by id", u"SELECT ID FROM I ORDER BY IMPORTE, ID",
         {{u"5"_s}, {u"6"_s}, {u"7"_s}, {u"9"_s}, {u"14"_s}, {u"12"_s}, {u"4"_s}, {u"1"_s}, {u"3"_s}, {u"8"_s},
          {u"2"_s}, {u"11"_s}, {u"10"_s}, {u"13"_s}}},
        {"descending through a view", u"SELECT ID FROM V WHERE ID IN (1, 2, 3, 4) ORDER BY IMPORTE DESC",
         {{u"2"_s}, {u"3"_s}, {u"1"_s}, {u"4"_s}}},
        {"greater than a number", u"SELECT ID FROM I WHERE IMPORTE > 100 ORDER BY ID",
         {{u"2"_s}, {u"3"_s}, {u"8"_s}, {u"10"_s}, {u"11"_s}, {u"13"_s}}},
        {"equal however written", u"SELECT ID FROM I WHERE IMPORTE = '200.5000' ORDER BY ID", {{u"3"_s}, {u"8"_s}}},
        {"zero with a sign is zero", u"SELECT ID FROM I WHERE IMPORTE = 0 ORDER BY ID",
         {{u"7"_s}, {u"9"_s}, {u"14"_s}}},
        {"between", u"SELECT ID FROM I WHERE IMPORTE BETWEEN -10 AND 10 ORDER BY ID",
         {{u"1"_s}, {u"4"_s}, {u"6"_s}, {u"7"_s}, {u"9"_s}, {u"12"_s}, {u"14"_s}}},
        {"the last of sixteen digits counts", u"SELECT ID FROM I WHERE IMPORTE < '987654321098.7654' AND ID > 9",
         {{u"11"_s}, {u"12"_s}, {u"14"_s}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(QString::fromUtf16(c.sql)), c.expected);
    }
    // A bound value compares the same way, as a number or as text.
    EXPECT_EQ(rows(u"SELECT ID FROM V WHERE IMPORTE >= ? AND ID < 5 ORDER BY ID"_s, {vb::Variant(200.5)}),
              (Rows{{u"2"_s}, {u"3"_s}}));
    // Of ids 1 to 4, only 1000 and 200.50 reach the bound; as plain text '9' would pass as well
    // and '1000' would not.
    EXPECT_EQ(rows(u"SELECT ID FROM V WHERE IMPORTE >= ? AND ID < 5 ORDER BY ID"_s, {vb::Variant(u"200.50"_s)}),
              (Rows{{u"2"_s}, {u"3"_s}}));
}

TEST_F(Dialect, ValuesAreBoundNeverPasted) {
    // Pasted between quotes, this text would turn the condition into NOMBRE = 'x' OR '1'='1',
    // which is true for all six rows. Bound, it is one odd name that no row has.
    QString hostile = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(rows(QStringLiteral("SELECT ID FROM P WHERE NOMBRE = ?"), {vb::Variant(hostile)}).empty());
    // The apostrophe needs no doubling in a bound value, and the column's NOCASE collation still
    // applies: o'neil finds O'Neil.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM P WHERE NOMBRE = ?"), {vb::Variant(QStringLiteral("o'neil"))}),
              (Rows{{QStringLiteral("4")}}));
}

TEST_F(Dialect, NamedParametersBindByName) {
    // The names are given in reverse order and p2 in lower case. Bound by position, the range
    // would be BETWEEN 3 AND 1 and give no rows.
    jet::NamedParams p{{QStringLiteral("p2"), vb::Variant(qint32(3))}, {QStringLiteral("P1"), vb::Variant(qint32(1))}};
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT ID FROM P WHERE ID BETWEEN :P1 AND :P2"), p).allTexts(),
              (Rows{{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}}));
    // P9 does not occur in the statement, and :P1 is left without a value. This must raise an
    // error instead of running with a NULL, which would just give no rows.
    jet::NamedParams bad{{QStringLiteral("P9"), vb::Variant(qint32(1))}};
    try {
        db->openRecordset(QStringLiteral("SELECT ID FROM P WHERE ID = :P1"), bad);
        // Without this line the test would pass when nothing is thrown, as the check of the number
        // sits in the catch block.
        FAIL() << "an unknown parameter was accepted";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(Dialect, DeleteStarRemovesTheRows) {
    // execute returns the number of rows affected, here ids 5 and 6.
    EXPECT_EQ(db->execute(QStringLiteral("DELETE * FROM [P] WHERE ID > 4")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM P")), (Rows{{QStringLiteral("4")}}));
}

TEST_F(Dialect, OnlyOneStatementRuns) {
    // Unlike executeScript, which SetUp uses for several statements, execute and openRecordset
    // refuse a second one. The refusal must come before the first statement runs: the count of 6
    // below shows that id 1 is still there.
    EXPECT_THROW(db->execute(QStringLiteral("DELETE FROM P WHERE ID = 1; DROP TABLE P")), vb::Error);
    EXPECT_THROW(db->openRecordset(QStringLiteral("SELECT 1; DELETE FROM P")), vb::Error);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM P")), (Rows{{QStringLiteral("6")}}));
}

// A second database in a folder whose name holds an apostrophe, as the legacy
// statements name it: IN '<path with the apostrophe doubled>'.
class OutsideDatabase : public Dialect {
protected:
    // The base SetUp must come first, since it fills dir.path() use with a checked folder and
    // opens db. The folder o'dir is made before the database because SQLite does not create
    // missing folders.
    void SetUp() override {
        Dialect::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("o'dir"));
        other = dir.filePath(QStringLiteral("o'dir/new.mdb"));
        auto o = jet::Database::create(other);
        // The new version dropped FECHA and added MARCA with a default.
        o->executeScript(QStringLiteral(
            "CREATE TABLE P (ID INTEGER PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE, VALOR TEXT COLLATE NOCASE,"
            " [INDEX] INTEGER, MARCA TEXT COLLATE NOCASE DEFAULT 'S');"
            "INSERT INTO P VALUES (99, 'old', '1', 0, 'N');"));
    }
    // Doubles each apostrophe, so .../o'dir/new.mdb becomes IN '.../o''dir/new.mdb'. The work is
    // done on a copy because replace changes the string in place. The leading blank lets callers
    // append the clause straight after a table name.
    QString in() const {
        QString p = other;
        return QStringLiteral(" IN '") + p.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    // Opens the other file by its path instead of going through db, so it reads what the statement
    // left in that file.
    Rows otherRows(const QString& sql) { return jet::Database::open(other)->openRecordset(sql).allTexts(); }
    QString other;
};

TEST_F(OutsideDatabase, DeleteAppendAndUpdateReachTheOtherFile) {
    // Empties the other table first, so that row 99 can't mix with the appended rows.
    db->execute(QStringLiteral("DELETE * FROM [P]") + in());
    EXPECT_EQ(otherRows(QStringLiteral("SELECT COUNT(*) FROM P")), (Rows{{QStringLiteral("0")}}));

    // No blank between "]" and IN, as the system writes it.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO [P]") + in().trimmed() + QStringLiteral(" SELECT * FROM [P]")), 6);
    // The appended columns go by name. FECHA has no column to go to and is left out, MARCA is not
    // in the source and takes its default 'S', and INDEX gets 3 and 5 although it is the fifth
    // column in one table and the fourth in the other.
    EXPECT_EQ(otherRows(QStringLiteral("SELECT ID, NOMBRE, [INDEX], MARCA FROM P WHERE ID IN (1, 4) ORDER BY ID")),
              (Rows{{QStringLiteral("1"), QStringLiteral("GARCIA"), QStringLiteral("3"), QStringLiteral("S")},
                    {QStringLiteral("4"), QStringLiteral("O'Neil"), QStringLiteral("5"), QStringLiteral("S")}}));

    db->execute(QStringLiteral("UPDATE [P]") + in() + QStringLiteral(" SET MARCA = NULL WHERE ID = 4"));
    EXPECT_EQ(otherRows(QStringLiteral("SELECT ID FROM P WHERE MARCA IS NULL")), (Rows{{QStringLiteral("4")}}));
    // The statement's own database was not touched, and nothing stays attached.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM P")), (Rows{{QStringLiteral("6")}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list")), (Rows{{QStringLiteral("1")}}));
}

TEST_F(OutsideDatabase, AppendMatchesColumnsByName) {
    db->execute(QStringLiteral("DELETE * FROM [P]") + in());
    // Columns in another order, and a constant named after its column.
    db->execute(QStringLiteral("INSERT INTO [P]") + in() +
                QStringLiteral(" SELECT NOMBRE, ID, 'N' AS MARCA FROM [P] WHERE ID = 3"));
    // VALOR is not in the SELECT and has no default, so it is NULL and reads as empty. The
    // constant 'N' wins over the default 'S' of MARCA.
    EXPECT_EQ(otherRows(QStringLiteral("SELECT ID, NOMBRE, VALOR, MARCA FROM P")),
              (Rows{{QStringLiteral("3"), QStringLiteral("Pérez"), QString(), QStringLiteral("N")}}));
}

TEST_F(OutsideDatabase, AFailingAppendChangesNothing) {
    // ID 99 is already there: the whole statement fails as a duplicate key.
    db->execute(QStringLiteral("UPDATE [P] SET ID = 99 WHERE ID = 6"));
    // The source now holds ids 1 to 5 and 99, and only 99 clashes. The other five would fit, so
    // the final check, which finds 99 alone, proves that none of them stays behind after the
    // error.
    try {
        db->execute(QStringLiteral("INSERT INTO [P]") + in() + QStringLiteral(" SELECT * FROM [P]"));
        FAIL() << "a duplicate key was accepted";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errDbDuplicateKey);
    }
    EXPECT_EQ(otherRows(QStringLiteral("SELECT ID FROM P")), (Rows{{QStringLiteral("99")}}));
}

struct LikeCase {
    const char16_t* pattern;
    const char16_t* text;
    bool match;
};

TEST(JetLike, Patterns) {
    // The pattern must cover the whole text: a*c fails on abcd. Case is ignored beyond ASCII too,
    // as ñÑ and ÁRBOL show. A hyphen between two characters makes a range, so [a-c] does not match
    // "-", but a leading one stands for itself. A bracket that is never closed is a plain
    // character, and so is the underscore, which is a wildcard in SQLite's own LIKE.
    const LikeCase cases[] = {
        {u"*", u"", true},         {u"a*c", u"ABBC", true},     {u"a*c", u"abcd", false},
        {u"*a*a*", u"banana", true}, {u"?", u"", false},        {u"??", u"ñÑ", true},
        {u"#", u"7", true},        {u"#", u"x", false},         {u"[abc]x", u"Bx", true},
        {u"[!abc]x", u"bx", false}, {u"[!abc]x", u"dx", true},  {u"[a-c]", u"-", false},
        {u"[-a]", u"-", true},     {u"[*]", u"*", true},        {u"[*]", u"a", false},
        {u"ÁRBOL", u"árbol", true}, {u"a[b", u"a[b", true},     {u"_", u"x", false},
    };
    for (const LikeCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pattern).toStdString() + " ~ " + QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(jet::jetLike(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text)), c.match);
    }
}

TEST(JetVal, LeadingNumber) {
    // Reads as much of the start as forms a number and gives 0 when there is none. Blanks are
    // skipped even between digits, a comma ends the number, and an exponent without digits is
    // dropped, so "1e" is 1. Hexadecimal values of four digits are signed 16-bit numbers: &HFFFF
    // is -1, not 65535.
    const std::pair<const char16_t*, double> cases[] = {
        {u"", 0},       {u"abc", 0},   {u"12abc", 12}, {u" 1 2 3", 123}, {u"-3.5x", -3.5},
        {u"1,5", 1},    {u".5", 0.5},  {u"1e3", 1000}, {u"1e", 1},       {u"&H1F", 31},
        {u"&HFFFF", -1}, {u"&O17", 15}, {u"+7", 7},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_DOUBLE_EQ(jet::jetVal(QString::fromUtf16(text)), value);
    }
}

TEST(JetIsNumeric, UnderRegionalSeparators) {
    platform::ScopedRegional es(u',', u'.');
    // Here the whole text must be a number, unlike jetVal: "12a" and "1e" fail. A sign may stand
    // before or after the digits, but not on both sides, and a lone separator is no number.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"12", true},  {u" 12 ", true}, {u"1.234,5", true}, {u"12,5", true}, {u"-3", true},
        {u"3-", true},  {u"-3-", false}, {u"", false},       {u"abc", false}, {u"1e5", true},
        {u"1e", false}, {u"&HFF", true}, {u"12a", false},    {u",", false},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(jet::jetIsNumeric(QString::fromUtf16(text)), value);
    }
    // Declared while es is still alive: the newer setting is the one in force, and it is destroyed
    // first. The point now marks decimals and the comma groups thousands.
    platform::ScopedRegional c(u'.', u',');
    EXPECT_TRUE(jet::jetIsNumeric(QStringLiteral("12.5")));
    EXPECT_TRUE(jet::jetIsNumeric(QStringLiteral("1,234.5")));
}

TEST(JetCDate, DayBeforeMonth) {
    platform::ScopedRegional es(u',', u'.');
    // A null second value means the text must be refused. Two-digit years fall in either century:
    // 11 is 2011 and 45 is 1945. A text that starts with the year is read as ISO even under
    // day-first settings. A time of midnight is dropped from the result, and another time is
    // filled up with seconds. 31 February is refused, not moved into March.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"05/03/2011", u"2011-03-05"}, {u"5-3-11", u"2011-03-05"},  {u"1.1.45", u"1945-01-01"},
        {u"2011-03-05", u"2011-03-05"}, {u"31/12/2011 13:05", u"2011-12-31 13:05:00"},
        {u"01/01/2011 00:00:00", u"2011-01-01"}, {u"31/02/2011", nullptr}, {u"hoy", nullptr},
        {u"", nullptr},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        QString out;
        bool ok = jet::jetCDate(QString::fromUtf16(text), out);
        EXPECT_EQ(ok, value != nullptr);
        // The output is compared only on success; what it holds after a refusal is not checked.
        if (value) {
            EXPECT_EQ(out, QString::fromUtf16(value));
        }
    }
    // The date order comes from the regional settings too: with the month first, 12/31/2011 is 31
    // December.
    platform::ScopedRegional us(platform::Regional{u'.', u',', platform::Regional::DateOrder::MonthDayYear});
    QString out;
    ASSERT_TRUE(jet::jetCDate(QStringLiteral("12/31/2011"), out));
    EXPECT_EQ(out, QStringLiteral("2011-12-31"));
}

TEST(Translate, RewritesAsTheLegacyDialectMeans) {
    // Only words outside quotes are rewritten: the '*' and the 'IN' inside literals stay. IN
    // followed by a parenthesis is a list of values, while IN followed by a text names a file and
    // becomes the prefix ext1. A quoted value beside VAL loses its quotes only if it is a number.
    // In "x""y'z" the doubled double quote becomes one and the apostrophe is doubled, which gives
    // 'x"y''z'. LIKE patterns keep their star.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"DELETE * FROM [T]", u"DELETE FROM [T]"},
        {u"delete  *  from T where A = '*'", u"delete from T where A = '*'"},
        {u"SELECT INDEX, X FROM T ORDER BY INDEX", u"SELECT [INDEX], X FROM T ORDER BY [INDEX]"},
        {u"SELECT A FROM T WHERE A COLLATE NOCASE = 'x'", u"SELECT A FROM T WHERE A COLLATE NOCASE = 'x'"},
        {u"SELECT CAST(A AS INTEGER) FROM T", u"SELECT CAST(A AS INTEGER) FROM T"},
        {u"SELECT A FROM T WHERE VAL(B) > '0'", u"SELECT A FROM T WHERE VAL(B) > 0"},
        {u"SELECT A FROM T WHERE VAL(B) > 'x'", u"SELECT A FROM T WHERE VAL(B) > 'x'"},
        {u"SELECT A FROM T WHERE B IN ('a', 'b')", u"SELECT A FROM T WHERE B IN ('a', 'b')"},
        {u"UPDATE [T] IN 'a''b.mdb' SET X = 'IN'", u"UPDATE ext1.[T] SET X = 'IN'"},
        {u"SELECT A FROM T WHERE B = \"x\"\"y'z\"", u"SELECT A FROM T WHERE B = 'x\"y''z'"},
        {u"SELECT A FROM T WHERE B LIKE \"a*\"", u"SELECT A FROM T WHERE B LIKE 'a*'"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(QString::fromUtf16(in).toStdString());
        EXPECT_EQ(jet::translate(QString::fromUtf16(in)).sql, QString::fromUtf16(out));
    }
    jet::Translation t = jet::translate(QStringLiteral("UPDATE [T] IN 'a''b.mdb' SET X = 1"));
    // The file name is handed back apart from the SQL, with its doubled apostrophe reduced to one,
    // as it is a plain path and no longer a literal.
    EXPECT_EQ(t.attachFiles, QStringList{QStringLiteral("a'b.mdb")});
}

}  // namespace
