// The query routines with bound values: the values reach the statement only as
// parameters, and rows, keys and failures are those of the plain form.
#include "CommonTestHelpers.h"
#include "ZNG_BAS.h"
#include "platform/Regional.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using commontest::keys;

namespace {

class BoundQueries : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::create(dir.filePath(u"b.db"_s));
        // The two rows of type '0' go in with ORDEN 2 before 1, so reading A before B proves that
        // the ORDER BY was applied.
        db->executeScript(uR"(
            CREATE TABLE T (TIPO TEXT COLLATE NOCASE, ORDEN INTEGER, R REAL, NOMBRE TEXT COLLATE NOCASE);
            INSERT INTO T VALUES ('0', 2, 1.5, 'B');
            INSERT INTO T VALUES ('0', 1, NULL, 'A');
            INSERT INTO T VALUES ('1', 1, 2.0, 'C');
            INSERT INTO T VALUES ('O''Brien', 1, NULL, 'D');
        )"_s);
    }
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
};

// Gathers one column's texts in row order, so that whole results compare as lists. Collection
// positions start at 1, not 0.
QStringList column(const vb::Collection& rows, const QString& name) {
    QStringList out;
    for (int i = 1; i <= rows.Count(); ++i) out << rows.Sub(i)->Text(name);
    return out;
}

}  // namespace

TEST_F(BoundQueries, ValuesSelectRowsAsThePlainFormReadsThem) {
    platform::ScopedRegional es(u',', u'.');
    const QString sql = u"SELECT * FROM T WHERE TIPO = ? ORDER BY ORDEN"_s;
    // The value goes in bare, without SQL quotes, and takes the place of the single "?".
    auto rows = ZNG_BAS::colConsultaDAO(*db, sql, jet::Params{vb::Variant(u"0"_s)});
    ASSERT_TRUE(rows);
    EXPECT_EQ(column(*rows, u"NOMBRE"_s), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(keys(*rows->Sub(1)), (QStringList{u"TIPO"_s, u"ORDEN"_s, u"R"_s, u"NOMBRE"_s}));
    EXPECT_EQ(rows->Sub(1)->Text(u"R"_s), u""_s);    // Null
    EXPECT_EQ(rows->Sub(2)->Text(u"R"_s), u"1,5"_s);  // regional separator, as the plain form

    // The same rows as the plain form with the value written into the text.
    auto plain = ZNG_BAS::colConsultaDAO(*db, u"SELECT * FROM T WHERE TIPO = '0' ORDER BY ORDEN"_s);
    ASSERT_TRUE(plain);
    EXPECT_EQ(column(*plain, u"NOMBRE"_s), column(*rows, u"NOMBRE"_s));
    EXPECT_EQ(column(*plain, u"R"_s), column(*rows, u"R"_s));
}

TEST_F(BoundQueries, AQuoteOrAnInjectionTextIsOnlyAValue) {
    struct Case {
        QString valor;
        QStringList nombres;
    };
    // The first value matches the stored name with no doubling of its quote. The second, written
    // into the text, would make the condition true for all four rows; as a value it equals no TIPO
    // and selects none.
    const Case cases[] = {
        {u"O'Brien"_s, {u"D"_s}},
        {u"x' OR '1'='1"_s, {}},
        {u"1"_s, {u"C"_s}},
    };
    for (const Case& c : cases) {
        vb::Collection rows;
        // Must be true for the second case as well, since finding no rows is a success.
        ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, rows, u"SELECT NOMBRE FROM T WHERE TIPO = ?"_s,
                                            jet::Params{vb::Variant(c.valor)}))
            << c.valor.toStdString();
        EXPECT_EQ(column(rows, u"NOMBRE"_s), c.nombres) << c.valor.toStdString();
    }
}

TEST_F(BoundQueries, KeysLimitsAndNameValuePairs) {
    auto col = vb::Collection::create();
    const jet::Params cero{vb::Variant(u"0"_s)};
    const QString sql = u"SELECT NOMBRE, ORDEN FROM T WHERE TIPO = ? ORDER BY ORDEN"_s;
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(db, col, sql, cero, 0, u"NOMBRE"_s));
    EXPECT_EQ(keys(*col), (QStringList{u"A"_s, u"B"_s}));
    // The collection still holds A and B from the call before; only K_1 may remain, as the query
    // empties it and the limit stops after one row.
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(db, col, sql, cero, 1, QString(), false, false, true));
    EXPECT_EQ(keys(*col), (QStringList{u"K_1"_s}));

    auto pares = ZNG_BAS::colConsultaDAO(db, sql, cero, 0, QString(), true, true);
    ASSERT_TRUE(pares);
    // Row 2 is B, with ORDEN 2. The inner NOMBRE is the pair's label for the column name, so it
    // reads ORDEN and not the row's own NOMBRE, B.
    EXPECT_EQ(pares->Sub(2)->Sub(u"ORDEN"_s)->Text(u"NOMBRE"_s), u"ORDEN"_s);
    EXPECT_EQ(pares->Sub(2)->Sub(u"ORDEN"_s)->Text(u"VALOR"_s), u"2"_s);
}

TEST_F(BoundQueries, FailuresShowTheQueryBoxAndGiveNoRows) {
    Boxes boxes;
    const jet::Params uno{vb::Variant(u"0"_s)};
    EXPECT_FALSE(ZNG_BAS::colConsultaDAO(*db, u"SELECT * FROM NOHAY WHERE TIPO = ?"_s, uno));
    // A duplicate row key.
    vb::Collection rows;
    // Both rows of type '0' give the key 0: the first is stored and the second fails.
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, rows, u"SELECT TIPO FROM T WHERE TIPO = ?"_s, uno, 0, u"TIPO"_s));
    EXPECT_EQ(rows.Count(), 1);  // the rows before the failure stay
    ASSERT_EQ(boxes.count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(boxes.title(i), u"Consulta Base Datos"_s);
    // Box 0 belongs to the unknown table, box 1 to the repeated key.
    EXPECT_EQ(boxes.text(1), vb::Error(457).description());

    // The empty pointer is caught before any query runs, so this box has the routine's name as its
    // title.
    EXPECT_FALSE(ZNG_BAS::colConsultaDAO(std::shared_ptr<jet::Database>(), u"SELECT ?"_s, uno));
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.title(2), u"colConsultaDAO"_s);
}
