/*
 * Runs the query routines against a small database made anew for each test and checks the
 * collections they fill: column names, value texts, row keys, limits and name/value pairs.
 * Failures come back as false or an empty pointer plus a message box, which Boxes records for the
 * test to read. The lookups for tables, views, records and database files are checked on the same
 * data, and the last tests answer and read the previous-year boxes in both languages.
 */
#include "CommonTestHelpers.h"
#include "ZNG_BAS.h"
#include "platform/Regional.h"
#include "ui/Idioma.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using commontest::keys;

namespace {

class Queries : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::create(dir.filePath(u"q.db"_s));
        // The rows are told apart by N. A and B mix empty, Null and repeated values to exercise
        // the keys, and the column " nif " has blanks in its own name.
        db->executeScript(uR"(
            CREATE TABLE T (A TEXT COLLATE NOCASE, B TEXT COLLATE NOCASE, CODIGO TEXT COLLATE NOCASE,
                            N INTEGER, R REAL, " nif " TEXT COLLATE NOCASE);
            INSERT INTO T VALUES ('', 'x', ' ab1 ', 1, 1.5, ' con blancos ');
            INSERT INTO T VALUES ('x', NULL, 'c2', 2, NULL, NULL);
            INSERT INTO T VALUES ('x', 'y', 'c3', 3, 2.25, 'O''Brien');
            INSERT INTO T VALUES (NULL, NULL, 'c4', 4, 0, NULL);
            CREATE VIEW LISTA AS SELECT CODIGO FROM T;
        )"_s);
    }
    // Declared before db, so it is destroyed after it: the database is let go before its folder is
    // removed.
    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
};

}  // namespace

TEST_F(Queries, RowsHoldValueTextsUnderUpperCaseNames) {
    platform::ScopedRegional es(u',', u'.');
    auto col = vb::Collection::create();
    // An item from before the query: the count of 4 below shows that the collection is emptied
    // first.
    col->Add(vb::Variant(u"viejo"_s));
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT * FROM T ORDER BY N"_s));
    ASSERT_EQ(col->Count(), 4);
    const auto r1 = col->Sub(1);
    EXPECT_EQ(keys(*r1), (QStringList{u"A"_s, u"B"_s, u"CODIGO"_s, u"N"_s, u"R"_s, u"NIF"_s}));
    EXPECT_EQ(r1->Text(u"CODIGO"_s), u" ab1 "_s);  // a text keeps its own blanks
    EXPECT_EQ(r1->Text(u"R"_s), u"1,5"_s);         // the regional decimal separator
    EXPECT_EQ(r1->Text(u"NIF"_s), u" con blancos "_s);
    EXPECT_EQ(col->Sub(2)->Text(u"B"_s), u""_s);   // Null
    // With no key column asked for, the rows go in without a key.
    EXPECT_EQ(keys(*col), (QStringList{u""_s, u""_s, u""_s, u""_s}));
}

TEST_F(Queries, RowKeys) {
    auto col = vb::Collection::create();
    // Blank pieces of the key list are skipped and names are trimmed. The key is trimmed and
    // upper-cased too, so ' ab1 ' gives AB1, although the row's own text keeps its blanks.
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT * FROM T ORDER BY N"_s, 0, u" ,CODIGO , ,"_s));
    EXPECT_EQ(keys(*col), (QStringList{u"AB1"_s, u"C2"_s, u"C3"_s, u"C4"_s}));
    EXPECT_EQ(col->Sub(u"ab1"_s)->Text(u"N"_s), u"1"_s);

    // Key parts are joined with "_" only once there is text before them: '' and 'x' give X, 'x'
    // and Null give X_, 'x' and 'y' give X_Y. Row 4 is left out, as both its parts are Null.
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT * FROM T WHERE N < 4 ORDER BY N"_s, 0, u"A,B"_s));
    EXPECT_EQ(keys(*col), (QStringList{u"X"_s, u"X_"_s, u"X_Y"_s}));

    // The limit of 2 cuts the four rows, and the last flag makes keys from the row's position.
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT N FROM T ORDER BY N"_s, 2, u""_s, false, false, true));
    EXPECT_EQ(keys(*col), (QStringList{u"K_1"_s, u"K_2"_s}));
    // A named key column wins over the position keys, and -1 sets no limit, as 0 does.
    ASSERT_TRUE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT N, CODIGO FROM T ORDER BY N"_s, -1, u"CODIGO"_s, false, false, true));
    EXPECT_EQ(keys(*col).first(), u"AB1"_s);
    EXPECT_EQ(col->Count(), 4);
}

TEST_F(Queries, NameValueForm) {
    auto col = ZNG_BAS::colConsultaDAO(*db, u"SELECT N AS numero FROM T WHERE N = 2"_s, 0, u""_s, true, true);
    ASSERT_TRUE(col);
    // In this form each column of the row is itself a collection with the name and the value,
    // found under the upper-cased alias.
    const auto par = col->Sub(1)->Sub(u"NUMERO"_s);
    ASSERT_TRUE(par);
    EXPECT_EQ(keys(*par), (QStringList{u"NOMBRE"_s, u"VALOR"_s}));
    EXPECT_EQ(par->Text(u"NOMBRE"_s), u"NUMERO"_s);
    EXPECT_EQ(par->Text(u"VALOR"_s), u"2"_s);
}

TEST_F(Queries, FailuresShowTheBoxAndKeepTheRowsRead) {
    Boxes boxes;
    auto col = vb::Collection::create();
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT A FROM T ORDER BY N"_s, 0, u"A"_s));
    EXPECT_EQ(col->Count(), 2);  // '' has no key; then 'x'; the second 'x' fails
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT * FROM NOHAY"_s));
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT N FROM T"_s, 0, u"FALTA"_s));
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT N, N FROM T"_s));
    // The CODIGO values are all different, so this failure comes from joining the first flag with
    // a key column, not from a repeated key.
    EXPECT_FALSE(ZNG_BAS::booConsultaDAO(*db, col, u"SELECT CODIGO FROM T"_s, 0, u"CODIGO"_s, true));
    // 'x' is there twice in whatever order the rows come. Unlike the form that fills a given
    // collection, this one hands back no partial rows.
    EXPECT_FALSE(ZNG_BAS::colConsultaDAO(*db, u"SELECT A FROM T"_s, 0, u"A"_s));
    ASSERT_EQ(boxes.count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(boxes.title(i), u"Consulta Base Datos"_s);
    // Box 0 comes from the repeated 'x', so it bears the text of the duplicate key error.
    EXPECT_EQ(boxes.text(0), vb::Error(457).description());

    // Without a database the box is titled with the routine's name, not with the query title.
    EXPECT_FALSE(ZNG_BAS::colConsultaDAO(std::shared_ptr<jet::Database>(), u"SELECT 1"_s));
    EXPECT_EQ(boxes.title(6), u"colConsultaDAO"_s);
}

TEST_F(Queries, AQueryWithoutRowsIsNoFailure) {
    auto col = ZNG_BAS::colConsultaDAO(db, u"SELECT * FROM T WHERE N > 99"_s);
    // An empty collection, not an empty pointer: callers can tell no rows from a failure.
    ASSERT_TRUE(col);
    EXPECT_EQ(col->Count(), 0);
}

TEST_F(Queries, Lookups) {
    EXPECT_TRUE(ZNG_BAS::booExisteTabla(*db, u"t"_s));
    EXPECT_FALSE(ZNG_BAS::booExisteTabla(*db, u"LISTA"_s));
    EXPECT_TRUE(ZNG_BAS::booExisteConsulta(*db, u"lista"_s));
    EXPECT_FALSE(ZNG_BAS::booExisteConsulta(*db, u"T"_s));
    EXPECT_FALSE(ZNG_BAS::booExisteConsulta(std::shared_ptr<jet::Database>(), u"LISTA"_s));

    EXPECT_TRUE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u"N"_s, u"3"_s, u""_s));
    // The last argument narrows the search: the row with N = 3 has CODIGO 'c3', so both conditions
    // together match nothing.
    EXPECT_FALSE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u"N"_s, u"3"_s, u"CODIGO='c2'"_s));
    // The value is given as an SQL literal, with its quotes and the inner one doubled; the column
    // name must keep its blanks.
    EXPECT_TRUE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u" nif "_s, u"'O''Brien'"_s, u""_s));
    EXPECT_TRUE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u"CODIGO"_s, u"'C3'"_s, u""_s));
}

TEST_F(Queries, AValueThatIsNoLiteralIsRefusedNotRun) {
    Boxes boxes;
    // Run as SQL, this condition would match every row and give true; false and a box show that it
    // was refused.
    EXPECT_FALSE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u"N"_s, u"1 OR 1=1"_s, u""_s));
    EXPECT_FALSE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T"_s, u"CODIGO"_s, u"'x' OR 'a'='a'"_s, u""_s));
    EXPECT_FALSE(ZNG_BAS::booDAO_ExisteRegistro(*db, u"T] --"_s, u"N"_s, u"1"_s, u""_s));
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.title(), u"booDAO_ExisteRegistro"_s);
}

TEST_F(Queries, CheckingADatabaseFile) {
    Boxes boxes;
    // The path is read before the reset, which leaves db empty; the routine then opens the file by
    // its path.
    const QString path = db->path();
    db.reset();
    EXPECT_TRUE(ZNG_BAS::booComprobarBaseDatos(path, 1, u"T"_s));
    EXPECT_TRUE(ZNG_BAS::booComprobarBaseDatos(path, 2, u"LISTA"_s));
    // Kind 1 looks for a table and kind 2 for a view. A name of the wrong kind, or kind 3, gives a
    // plain false without a box; only the missing file shows one.
    EXPECT_FALSE(ZNG_BAS::booComprobarBaseDatos(path, 2, u"T"_s));
    EXPECT_FALSE(ZNG_BAS::booComprobarBaseDatos(path, 3, u"T"_s));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(ZNG_BAS::booComprobarBaseDatos(dir.filePath(u"falta.mdb"_s), 1, u"T"_s));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Comprobar Base de Datos"_s);
}

TEST(ZNG_BAS, PreviousYearBoxes) {
    Boxes boxes;
    // The answers are used up in the order given: Yes for the first question, No for the second.
    boxes.sink.answer(ui::Answer::Yes);
    boxes.sink.answer(ui::Answer::No);
    EXPECT_TRUE(ZNG_BAS::booPreguntarRecuperarSinInstalacion());
    EXPECT_FALSE(ZNG_BAS::booPreguntarRecuperarSinInstalacion());
    ZNG_BAS::AvisarBDNoCorresponde();
    ASSERT_EQ(boxes.count(), 3);
    const auto& q = boxes.sink.boxes()[0];
    EXPECT_EQ(q.shownTitle(), u"Valdriako Zenvora"_s);
    EXPECT_EQ(q.text, u"No se ha encontrado la instalación del programa del ejercicio anterior.\r\n"
                      u"¿Desea intentar recuperar datos del Ejercicio anterior de todas formas?"_s);
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, 1);
    // The notice bears the organism's name as the question and every other box spell it.
    EXPECT_EQ(boxes.title(2), q.shownTitle());
    EXPECT_EQ(boxes.title(2), u"Valdriako Zenvora"_s);
    EXPECT_EQ(boxes.text(2), u"La base de datos escogida no corresponde al programa del ejercicio anterior"_s);
    EXPECT_EQ(boxes.icon(2), ui::Icon::Information);
}

// In Basque the same boxes speak Basque, under the same titles.
TEST(ZNG_BAS, PreviousYearBoxesInBasque) {
    Boxes boxes;
    ui::setIdioma(u"E"_s);
    boxes.sink.answer(ui::Answer::Yes);
    EXPECT_TRUE(ZNG_BAS::booPreguntarRecuperarSinInstalacion());
    ZNG_BAS::AvisarBDNoCorresponde();
    // Set back before the ASSERT, which leaves the test when it fails and would let later tests
    // run in Basque. The recorded boxes keep the texts they were shown with.
    ui::setIdioma(u"C"_s);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.title(0), u"Valdriako Zenvora"_s);
    EXPECT_EQ(boxes.text(0), u"Ez da aurkitu aurreko ekitaldiko programaren instalazioa.\r\n"
                             u"Hala ere, aurreko ekitaldiko datuak berreskuratzen saiatu nahi duzu?"_s);
    EXPECT_EQ(boxes.title(1), u"Valdriako Zenvora"_s);
    EXPECT_EQ(boxes.text(1), u"Aukeratutako datu-basea ez dagokio aurreko ekitaldiko programari"_s);
}
