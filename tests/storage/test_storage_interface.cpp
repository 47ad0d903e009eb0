// The storage interface over a small database: opens and their boxes,
// statements, the four reads, code lists and the design check.
#include "StorageFixture.h"
#include "TestSupport.h"
#include "LecturaFila.h"
#include "clsInterfazAlmacDAO36.h"
#include "platform/Regional.h"
#include "platform/Registro.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>

using namespace storagetest;
using namespace Qt::StringLiterals;
using storage::clsInterfazAlmacDAO36;
using Rows = std::vector<QStringList>;

namespace {

// Title expected on the box of a failed connection and on the box of the exclusive mode test, so
// both tests compare against the same text.
const QString kDbTitle = QStringLiteral("Base de Datos");

// Fixture for the tests that need an open database. It connects st to the fixture's file in shared
// mode before each test, while the tests on StorageTest itself make their own
// clsInterfazAlmacDAO36 and so control how and when it connects.
class Interfaz : public StorageTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the connection below uses the path it provides. A
        // failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a closed
        // interface.
        StorageTest::SetUp();
        ASSERT_TRUE(st.booConectar(path, false, false));
    }
    clsInterfazAlmacDAO36 st;
};

// ------------------------------------------------------------------ connecting

TEST_F(StorageTest, SharedOpenOfAMissingFileAsksRetryOrCancel) {
    // A shared open that fails shows a Retry/Cancel box from inside booConectar, so the answer has
    // to be given to the sink before the call. Cancel makes the call return false and leaves Dtb()
    // null.
    clsInterfazAlmacDAO36 st;
    QString missing = dir.filePath(QStringLiteral("LATER.MDB"));
    sink.answer(ui::Answer::Cancel);
    EXPECT_FALSE(st.booConectar(missing, false, false));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), kDbTitle);
    EXPECT_EQ(sink.last().buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_FALSE(st.Dtb());

    // The file is put in place while the box is up; Retry then opens it.
    sink.onBox = [&] { QFile::copy(path, missing); };
    // Retry repeats the open inside the same call. The hook copies the file during the box, so the
    // second attempt succeeds and the count goes from 1 to 2: one more box, not one for each
    // attempt.
    sink.answer(ui::Answer::Retry);
    EXPECT_TRUE(st.booConectar(missing, false, false));
    ASSERT_TRUE(st.Dtb());
    EXPECT_EQ(sink.count(), 2);
}

// An exclusive open that is refused returns false without a box, unlike a shared one. The caller
// has to report the refusal itself, as booModoExclusivo does with its own text.
TEST_F(StorageTest, ExclusiveOpenRefusedWhileAnotherHoldsTheFileShowsNothing) {
    clsInterfazAlmacDAO36 other, st;
    ASSERT_TRUE(other.booConectar(path, false, true));
    EXPECT_FALSE(st.booConectar(path, true, false));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(st.Dtb());
}

// The opposite clash: the exclusive holder is there first and the shared open is refused. This one
// does show a box, whose text is the standard description of errDbLocked, so the user learns that
// the file is in use and not that it is missing.
TEST_F(StorageTest, SharedOpenRefusedWhileAnotherHoldsItExclusively) {
    clsInterfazAlmacDAO36 other, st;
    ASSERT_TRUE(other.booConectar(path, true, false));
    sink.answer(ui::Answer::Cancel);
    EXPECT_FALSE(st.booConectar(path, false, false));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, vb::Error::standardDescription(vb::errDbLocked));
}

TEST_F(StorageTest, ConnectingAgainClosesWhatWasHeld) {
    clsInterfazAlmacDAO36 st;
    ASSERT_TRUE(st.booConectar(path, false, false));
    // Keeping this handle shows that connecting again really closes the old database. It still
    // refers to the first object afterwards, and isOpen() must be false on it even though the test
    // has not let go of it.
    auto first = st.Dtb();
    // The same file, now alone: possible only because the shared open was closed.
    ASSERT_TRUE(st.booConectar(path, true, false));
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(st.Dtb()->isExclusive());
    // After CerrarBD the object stays usable but holds no database: Dtb() is null and a read
    // returns false instead of failing harder.
    st.CerrarBD();
    EXPECT_FALSE(st.Dtb());
    vb::Collection rows;
    EXPECT_FALSE(st.booRecuperarDatosSQL(QStringLiteral("SELECT 1"), rows));
}

// The return value and cancel say different things. A free file gives true with cancel false; a
// file in use where the user gives up gives true with cancel true; a file that does not exist
// gives false with cancel true. Callers must therefore look at both. cancel starts as true here so
// that the first call has to clear it.
TEST_F(StorageTest, ExclusiveModeTestAnswersAsTheCallerExpects) {
    bool cancel = true;
    clsInterfazAlmacDAO36 st;
    EXPECT_TRUE(st.booModoExclusivo(path, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(sink.count(), 0);

    // Held by pointer so that the hook further down can destroy it while the box is up, which
    // releases the file in the middle of the call.
    auto other = std::make_unique<clsInterfazAlmacDAO36>();
    ASSERT_TRUE(other->booConectar(path, false, true));
    sink.answer(ui::Answer::Cancel);
    EXPECT_TRUE(st.booModoExclusivo(path, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), kDbTitle);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se ha podido abrir la base de datos \r\n") + path +
                                    QStringLiteral("\r\nporque está siendo utilizada por otro usuario"));
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_EQ(sink.last().buttons, ui::Buttons::RetryCancel);

    // The other user leaves while the box is up: Retry succeeds.
    sink.onBox = [&] { other.reset(); };
    sink.answer(ui::Answer::Retry);
    EXPECT_TRUE(st.booModoExclusivo(path, cancel));
    EXPECT_FALSE(cancel);
    // The hook is removed before the last case, so a box shown there does not run it again.
    sink.onBox = nullptr;

    sink.answer(ui::Answer::Cancel);
    EXPECT_FALSE(st.booModoExclusivo(dir.filePath(QStringLiteral("NONE.MDB")), cancel));
    EXPECT_TRUE(cancel);
}

// A path with a drive letter, backslashes and other letter case must reach the file under the
// configured folder: C:\DATOS\test.mdb opens Datos/TEST.MDB. Dtb()->path() gives the real path,
// not the text passed in.
TEST_F(StorageTest, PathsWrittenTheLegacyWayOpenTheirFile) {
    testsupport::TempConfig cfg;
    QDir().mkpath(cfg.file(QStringLiteral("Datos")));
    ASSERT_TRUE(QFile::copy(path, cfg.file(QStringLiteral("Datos/TEST.MDB"))));
    const QString legacy = QStringLiteral("C:\\DATOS\\test.mdb");
    clsInterfazAlmacDAO36 st;
    ASSERT_TRUE(st.booConectar(legacy, false, true));
    EXPECT_EQ(st.Dtb()->path(), cfg.file(QStringLiteral("Datos/TEST.MDB")));
    // The interface's own shared open would make the exclusive test find the file in use, so it is
    // closed first. booModoExclusivo must resolve the legacy path just as booConectar does.
    st.CerrarBD();
    bool cancel = true;
    EXPECT_TRUE(st.booModoExclusivo(legacy, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(StorageTest, WithoutADatabaseEachOperationShowsTheBoxOfItsFailingStep) {
    clsInterfazAlmacDAO36 st;
    vb::Collection datos, params;
    // An item left from earlier, which shows that a failed read empties its output: the count
    // after the loop must be 0, so a caller cannot take old rows for new ones.
    datos.Add(vb::Variant(u"previo"_s));
    // Each operation is paired with the title of the one box it must show when nothing is
    // connected. The lambdas delay the calls, so the loop can count the boxes before and after
    // each one.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"Consulta Base Datos", [&] { return st.booCargarColeccion(datos, u"T"_s, 0); }},
        {"Consulta SQL", [&] { return st.booRecuperarDatosSQL(u"SELECT NIF FROM T"_s, datos); }},
        {"booObtenerDatosQuery", [&] { return st.booObtenerDatosQuery(u"Q_DESDE"_s, params, datos); }},
        {"Error de grabación en Base de Datos ", [&] { return st.booEjecutarSQL(u"DELETE FROM T"_s, true, false); }},
    };
    for (const auto& [titulo, operacion] : cases) {
        SCOPED_TRACE(titulo);
        const int antes = sink.count();
        EXPECT_FALSE(operacion());
        ASSERT_EQ(sink.count(), antes + 1);
        EXPECT_EQ(sink.last().shownTitle(), QString::fromUtf8(titulo));
    }
    EXPECT_EQ(datos.Count(), 0);
}

// ------------------------------------------------------------------ statements

TEST_F(Interfaz, DuplicateKeyIsToldApartAndShownOnlyWhenAsked) {
    // The key stored is 'A1' and the insert gives 'a1', so this also fixes that the primary key
    // ignores letter case. The failure is error 3022, which booClaveDuplicada tells apart from
    // other errors.
    const QString insert = QStringLiteral("INSERT INTO T (NIF) VALUES ('a1')");
    EXPECT_FALSE(st.booClaveDuplicada());
    // The second argument allows boxes at all and the third allows the one for a duplicate key.
    // With true and false a duplicate is silent and the caller finds it through booClaveDuplicada;
    // the same insert with true and true shows the box.
    EXPECT_FALSE(st.booEjecutarSQL(insert, true, false));
    EXPECT_TRUE(st.booClaveDuplicada());
    EXPECT_EQ(sink.count(), 0);

    EXPECT_FALSE(st.booEjecutarSQL(insert, true, true));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Error de grabación en Base de Datos "));
    EXPECT_EQ(sink.last().text, QStringLiteral("Error 3022\r\n\r\n") + vb::Error::standardDescription(3022));
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);

    // Each statement sets the duplicate flag anew. The success clears what the insert left, so the
    // flag has to be read before the next statement runs.
    EXPECT_TRUE(st.booEjecutarSQL(QStringLiteral("UPDATE T SET N = 9 WHERE NIF = 'A1'"), true, false));
    EXPECT_FALSE(st.booClaveDuplicada());

    // Any other failure is shown whatever the duplicate flag says.
    EXPECT_FALSE(st.booEjecutarSQL(QStringLiteral("UPDATE NOPE SET N = 1"), true, false));
    EXPECT_FALSE(st.booClaveDuplicada());
    EXPECT_EQ(sink.count(), 2);
    // With the second argument false even a missing table shows nothing, although the third is
    // true: the count stays at 2, one box from the duplicate and one from the previous update.
    EXPECT_FALSE(st.booEjecutarSQL(QStringLiteral("UPDATE NOPE SET N = 1"), false, true));
    EXPECT_EQ(sink.count(), 2);
}

// The statement of a failed save goes to the log, as readable text; the box
// names the cause.
TEST_F(Interfaz, BoundStatementGoesToTheLogAsReadableText) {
    // The temporary configuration is set up before the failing statement, so that the log read
    // further down is the one this test wrote.
    testsupport::TempConfig cfg;
    // The statement runs with a bound value, where its own text shows only a question mark. The
    // last argument is the readable form that goes to the log after the error number and
    // description, separated by a bar.
    EXPECT_FALSE(st.booEjecutarSQL(QStringLiteral("INSERT INTO T (NIF) VALUES (?)"), {vb::Variant(QStringLiteral("B2"))},
                                   true, true, QStringLiteral("INSERT INTO T (NIF) VALUES ('B2')")));
    EXPECT_EQ(sink.last().text, QStringLiteral("Error 3022\r\n\r\n") + vb::Error::standardDescription(3022));
    EXPECT_FALSE(sink.last().text.contains(QStringLiteral("INSERT")));
    QFile registro(platform::strFicheroRegistro());
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registro.readAll()).contains(QStringLiteral("Error 3022")
                                                                   + QStringLiteral(": ") +
                                                                   vb::Error::standardDescription(3022) +
                                                                   QStringLiteral(" | INSERT INTO T (NIF) VALUES ('B2')")));
    // A bound value is stored as data, whatever quotes or SQL it holds. The name comes back
    // character for character, and the SELECT that reads it also shows that table T still exists.
    EXPECT_TRUE(st.booEjecutarSQL(QStringLiteral("INSERT INTO T (NIF, NOMBRE) VALUES (?, ?)"),
                                  {vb::Variant(QStringLiteral("E5")), vb::Variant(QStringLiteral("x'); DROP TABLE T; --"))}));
    vb::Collection rows;
    ASSERT_TRUE(st.booRecuperarDatosSQL(QStringLiteral("SELECT NOMBRE FROM T WHERE NIF = 'E5'"), rows));
    EXPECT_EQ(texts(rows), (Rows{{QStringLiteral("x'); DROP TABLE T; --")}}));
}

// A save on a full disk: the box says so and names the file, never the statement.
TEST_F(Interfaz, SaveOnAFullDiskNamesTheCause) {
    testsupport::TempConfig cfg;
    jet::Database& db = *st.Dtb();
    const QString paginas = db.openRecordset(QStringLiteral("PRAGMA page_count")).allTexts().front().front();
    // Fixing SQLite's page limit at the present size acts as a full disk: the file cannot grow by
    // a single page. The update then writes 20000 characters into every row of T, far more than
    // the free room in the existing pages can take.
    db.executeScript(QStringLiteral("PRAGMA max_page_count = ") + paginas);
    const QString update = QStringLiteral("UPDATE T SET NOMBRE = '%1'").arg(QString(20000, u'x'));
    EXPECT_FALSE(st.booEjecutarSQL(update, true, false));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Error de grabación en Base de Datos "));
    EXPECT_EQ(sink.last().text,
              QStringLiteral("Error 3026\r\n\r\nNo queda espacio en el disco para grabar «%1».").arg(path));
    QFile registro(platform::strFicheroRegistro());
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    // No readable form was passed here, so the log receives the statement itself, in full. The box
    // gives only the cause and the path of the database.
    EXPECT_TRUE(QString::fromUtf8(registro.readAll()).contains(update));
}

TEST_F(Interfaz, TransactionUndoesEveryStatementOfASave) {
    ASSERT_TRUE(st.booIniciarTransaccion());
    EXPECT_TRUE(st.booEjecutarSQL(QStringLiteral("DELETE FROM T WHERE NIF = 'A1'")));
    // The insert fails because B2 is already there, and silently because boxes are off. The
    // failure does not end the transaction: undoing it still succeeds and brings back the deleted
    // A1, so the count is 4 again.
    EXPECT_FALSE(st.booEjecutarSQL(QStringLiteral("INSERT INTO T (NIF) VALUES ('B2')"), false));
    ASSERT_TRUE(st.booDeshacerTransaccion());
    vb::Collection rows;
    st.booRecuperarDatosSQL(QStringLiteral("SELECT COUNT(*) FROM T"), rows);
    EXPECT_EQ(texts(rows), (Rows{{QStringLiteral("4")}}));

    // The same deletion, now confirmed, leaves 3 rows. The read also replaces the previous content
    // of rows, as only one row is found in it.
    ASSERT_TRUE(st.booIniciarTransaccion());
    EXPECT_TRUE(st.booEjecutarSQL(QStringLiteral("DELETE FROM T WHERE NIF = 'A1'")));
    ASSERT_TRUE(st.booConfirmarTransaccion());
    st.booRecuperarDatosSQL(QStringLiteral("SELECT COUNT(*) FROM T"), rows);
    EXPECT_EQ(texts(rows), (Rows{{QStringLiteral("3")}}));
}

// ------------------------------------------------------------------ conditions and SELECT

vb::CollectionRef condicion(const QString& campo, const QString& tipo, const QString& valor) {
    auto c = vb::Collection::create();
    c->Add(vb::Variant(campo), QStringLiteral("CAMPO"));
    c->Add(vb::Variant(tipo), QStringLiteral("TIPO"));
    c->Add(vb::Variant(valor), QStringLiteral("VALOR"));
    return c;
}

TEST_F(Interfaz, ConditionTextAsPeopleReadIt) {
    struct Case {
        std::vector<vb::CollectionRef> items;
        QString text;
    };
    // No conditions give an empty text; several are joined with AND. Only the exact kind NUMERICO
    // leaves the value without quotes: in lower case it counts as text, so 3 becomes '3'. Quotes
    // inside a text are doubled, and numbers may have a sign and a decimal point.
    const Case cases[] = {
        {{}, QString()},
        {{condicion(u"N"_s, u"NUMERICO"_s, u"3"_s)}, u"[N]=3"_s},
        {{condicion(u"N"_s, u"numerico"_s, u"3"_s)}, u"[N]='3'"_s},
        {{condicion(u"NOMBRE"_s, u"TXT"_s, u"O'Neil"_s), condicion(u"N"_s, u"NUMERICO"_s, u"-3.25"_s)},
         u"[NOMBRE]='O''Neil' AND [N]=-3.25"_s},
    };
    for (const Case& c : cases) {
        vb::Collection opciones;
        for (const auto& i : c.items) opciones.Add(vb::Variant(i));
        EXPECT_EQ(st.strConstruirWhere(opciones), c.text);
    }
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Interfaz, ReadOfDistinctRowsWithConditionsAndOrder) {
    auto campos = names({u"NOMBRE", u"IMPORTE"});
    auto tablas = names({u"T"});
    auto orden = names({u"NOMBRE"});
    vb::Collection opciones, datos;
    // The condition is written in lower case and must find O'Neil: text comparison ignores letter
    // case. The quote in the name also passes through the whole path, from the condition to the
    // SELECT.
    opciones.Add(vb::Variant(condicion(u"NOMBRE"_s, u"TXT"_s, u"o'neil"_s)));
    ASSERT_TRUE(st.booRecuperarDatos(*campos, *tablas, opciones, *orden, datos));
    EXPECT_EQ(texts(datos), (Rows{{u"O'Neil"_s, u"3,25"_s}}));  // two equal rows come back once

    opciones.Clear();
    vb::Collection sinOrden;
    ASSERT_TRUE(st.booRecuperarDatos(*campos, *tablas, opciones, sinOrden, datos));
    // Null gives "", " A " comes back trimmed, and the rows arrive sorted.
    EXPECT_EQ(texts(datos), (Rows{{u""_s, u""_s}, {u"A"_s, u"12,5"_s}, {u"O'Neil"_s, u"3,25"_s}}));
    // Rows of booRecuperarDatos hold their values by position, in the order of campos, without
    // column names as keys. Code that reads them depends on that order.
    EXPECT_FALSE(datos.Sub(1)->Contains(QStringLiteral("NOMBRE")));
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Interfaz, ConditionThatCannotBeBuiltFailsTheRead) {
    auto campos = names({u"NIF"});
    auto tablas = names({u"T"});
    vb::Collection orden, datos;
    datos.Add(vb::Variant(QStringLiteral("stale")));

    vb::Collection hostil;
    // A numeric value goes into the statement without quotes, so it has to be a number. Any other
    // text makes the building of the condition fail, and the read with it. The single box shows
    // that no SELECT was tried afterwards.
    hostil.Add(vb::Variant(condicion(u"N"_s, u"NUMERICO"_s, u"1 OR 1=1"_s)));
    EXPECT_FALSE(st.booRecuperarDatos(*campos, *tablas, hostil, orden, datos));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Construir Where"));

    vb::Collection incompleta;
    auto item = vb::Collection::create();
    // This condition has a column but neither kind nor value. It fails at the same step and with
    // the same box as a wrong value, so no partial condition reaches the statement.
    item->Add(vb::Variant(QStringLiteral("N")), QStringLiteral("CAMPO"));
    incompleta.Add(vb::Variant(item));
    EXPECT_FALSE(st.booRecuperarDatos(*campos, *tablas, incompleta, orden, datos));
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Construir Where"));
}

// An empty column list is not caught while the statement is built. The box is that of the query,
// not "Lista Campos", which tells that the failure came when the statement was run.
TEST_F(Interfaz, EmptyColumnListIsRefusedByTheEngine) {
    vb::Collection campos, opciones, orden, datos;
    auto tablas = names({u"T"});
    EXPECT_FALSE(st.booRecuperarDatos(campos, *tablas, opciones, orden, datos));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Consulta SQL"));
}

// Checks the text of the SELECT alone, so it needs no database and uses clsSGBD directly. A
// condition of blanks counts as none and leaves no WHERE. Spacing is part of the comparison: with
// no condition, two spaces stand before ORDER BY.
TEST(ConstruirSelect, StatementText) {
    storage::clsSGBD w;
    struct Case {
        vb::CollectionRef campos, tablas;
        QString where;
        vb::CollectionRef orden;
        QString sql;
    };
    const Case cases[] = {
        {names({u"A", u"B"}), names({u"T"}), u"[X]='1'"_s, names({}), u"SELECT DISTINCT [A],[B] FROM [T] WHERE [X]='1'"_s},
        {names({u"A"}), names({u"T"}), u"   "_s, names({}), u"SELECT DISTINCT [A] FROM [T]"_s},
        {names({u"CONEXION", u"TABLA"}), names({u"INTERFACES_BAS"}), QString(), names({u"CONEXION"}),
         u"SELECT DISTINCT [CONEXION],[TABLA] FROM [INTERFACES_BAS]  ORDER BY [CONEXION]"_s},
    };
    for (const Case& c : cases) EXPECT_EQ(w.strConstruirSELECT(*c.campos, *c.tablas, c.where, *c.orden), c.sql);

    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // Names are enclosed in brackets, so one that contains a closing bracket cannot be written as
    // a column. The list is refused whole: the result is empty and the box names this step.
    EXPECT_EQ(w.strListaCampos(*names({u"A]; DROP TABLE T; --"})), QString());
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Lista Campos"));
}

// ------------------------------------------------------------------ the other reads

TEST_F(Interfaz, ReadOfAStatementKeyedOrByPosition) {
    vb::Collection datos;
    const QString sql = QStringLiteral("SELECT NIF, NOMBRE FROM T WHERE NIF IN ('A1', 'B2') ORDER BY NIF");
    // The last argument decides how the values of a row are reached: false gives positions only,
    // true adds the column names as keys. Those keys ignore letter case, so nif and NIF find the
    // same value.
    ASSERT_TRUE(st.booRecuperarDatosSQL(sql, datos, false));
    EXPECT_EQ(texts(datos), (Rows{{u"A1"_s, u"A"_s}, {u"B2"_s, u""_s}}));
    EXPECT_FALSE(datos.Sub(1)->Contains(QStringLiteral("NIF")));

    ASSERT_TRUE(st.booRecuperarDatosSQL(sql, datos, true));
    EXPECT_EQ(datos.Sub(1)->Text(QStringLiteral("nif")), QStringLiteral("A1"));
    EXPECT_EQ(datos.Sub(1)->Text(QStringLiteral("NIF")), QStringLiteral("A1"));

    // A query that finds nothing is a success with an empty collection. Callers must test Count()
    // and not the return value to know whether there are rows.
    ASSERT_TRUE(st.booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM T WHERE NIF = 'none'"), datos));
    EXPECT_EQ(datos.Count(), 0);
}

// Real numbers take the regional decimal separator; whole numbers and texts
// read the same under any settings, row after row of one query.
TEST_F(Interfaz, RowsOfAQueryUnderEachRegionalSeparator) {
    const struct {
        QChar decimal, grupo;
        Rows esperado;
    } casos[] = {
        {u',', u'.', {{u"A1"_s, u"12,5"_s, u"1"_s, u"A"_s}, {u"B2"_s, u""_s, u"2"_s, u""_s}, {u"C3"_s, u"3,25"_s, u"3"_s, u"O'Neil"_s}}},
        {u'.', u',', {{u"A1"_s, u"12.5"_s, u"1"_s, u"A"_s}, {u"B2"_s, u""_s, u"2"_s, u""_s}, {u"C3"_s, u"3.25"_s, u"3"_s, u"O'Neil"_s}}},
    };
    for (const auto& c : casos) {
        platform::ScopedRegional regional(c.decimal, c.grupo);
        // Both forms of the read must format alike. For row C3, 3.25 is given as 3,25 or 3.25
        // according to the separator, while N stays 3 and a blank amount stays empty.
        for (bool indexar : {false, true}) {
            vb::Collection datos;
            ASSERT_TRUE(st.booRecuperarDatosSQL(u"SELECT NIF, IMPORTE, N, NOMBRE FROM T WHERE NIF < 'D' ORDER BY NIF"_s,
                                                datos, indexar));
            EXPECT_EQ(texts(datos), c.esperado);
            if (indexar) {
                // Collections count from 1 and the expected rows from 0, so Sub(3) matches
                // esperado[2], and column 1 there is IMPORTE.
                EXPECT_EQ(datos.Sub(3)->Text(u"importe"_s), c.esperado[2][1]);
            }
        }
    }
    EXPECT_EQ(sink.count(), 0);
}

// The one-row read gives the first row of the read by position, the same
// number of rows and the same boxes, twice in a row (the second from the
// query's kept preparation): several rows, none, a column name shared
// (each name is taken to its first column), real numbers, blanks, a failure.
TEST_F(Interfaz, TheFirstRowAloneAsTheReadByPositionGivesIt) {
    // In the query with three columns named X, N = 1 makes them hold 1, 2 and 3. Had the two reads
    // taken the name to different columns, the values would differ. The last two cases fail on
    // purpose, one for lack of a value and one for a missing table.
    const struct {
        QString sql;
        jet::Params valores;
    } casos[] = {
        {u"SELECT NIF, IMPORTE, N, NOMBRE FROM T WHERE NIF = ?"_s, {vb::Variant(u"a1"_s)}},
        {u"SELECT NIF, IMPORTE, N, NOMBRE FROM T WHERE N >= ? ORDER BY NIF"_s, {vb::Variant(qint32(2))}},
        {u"SELECT NIF FROM T WHERE NIF = ?"_s, {vb::Variant(u"none"_s)}},
        {u"SELECT N AS X, N + 1 AS X, N + 2 AS X, NOMBRE FROM T WHERE N = ?"_s, {vb::Variant(qint32(1))}},
        {u"SELECT NIF FROM T WHERE NIF = ?"_s, {}},
        {u"SELECT NIF FROM NINGUNA WHERE NIF = ?"_s, {vb::Variant(u"A1"_s)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        for (int vez = 0; vez < 2; ++vez) {
            vb::Collection datos;
            const int antes = sink.count();
            const bool leido = st.booRecuperarDatosSQL(c.sql, c.valores, datos, false);
            std::vector<QString> titulos;
            for (int i = antes; i < sink.count(); ++i) titulos.push_back(sink.boxes().at(size_t(i)).shownTitle());

            vb::Collection fila;
            // The earlier item and the -1 below reveal an output left untouched. When no row is
            // found, fila must end up empty and filas must be 0.
            fila.Add(vb::Variant(u"previo"_s));
            int filas = -1;
            const int antesFila = sink.count();
            // The result must agree with the full read, and filas counts all the rows found
            // although fila receives only the first.
            EXPECT_EQ(storage::booRecuperarPrimeraFila(st.Dtb(), c.sql, c.valores, fila, filas), leido);
            std::vector<QString> titulosFila;
            for (int i = antesFila; i < sink.count(); ++i) titulosFila.push_back(sink.boxes().at(size_t(i)).shownTitle());
            // Titles are compared in order, so a failure must show the same boxes in the same
            // sequence in both reads. This is checked before the loop moves on from a failed
            // query, which has no rows to compare.
            EXPECT_EQ(titulosFila, titulos);
            if (!leido) continue;
            EXPECT_EQ(filas, datos.Count());
            QStringList valores;
            for (int i = 1; i <= fila.Count(); ++i) valores << fila.Text(i);
            EXPECT_EQ(valores, datos.Count() > 0 ? texts(datos)[0] : QStringList{});
        }
    }
}

TEST_F(Interfaz, DuplicateColumnNameWhenKeyedShowsTheColumnsBox) {
    vb::Collection datos;
    // Column names become keys here, and a key cannot be repeated within a row. The same name
    // twice therefore fails the read, where a read by position accepts it. No half-filled row is
    // left in datos.
    EXPECT_FALSE(st.booRecuperarDatosSQL(QStringLiteral("SELECT NIF, NIF FROM T WHERE NIF = 'A1'"), datos, true));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booObtenerValores 'T.NIF'"));
    EXPECT_EQ(datos.Count(), 0);
}

TEST_F(Interfaz, AColumnThatCannotBeReadLeavesItAndTheLaterOnesEmpty) {
    storage::clsSGBD w;
    jet::Recordset rs = st.Dtb()->openRecordset(u"SELECT NIF, N FROM T WHERE NIF = 'A1'"_s);
    vb::Collection valores;
    // FALTA is not a column of the recordset. Reading stops there, and N stays empty although it
    // exists and could be read. The three places are still present, so positions continue to match
    // the list of names.
    EXPECT_FALSE(w.booObtenerValores(rs, *names({u"NIF", u"FALTA", u"N"}), valores, false));
    QStringList leidos;
    for (int i = 1; i <= valores.Count(); ++i) leidos << valores.Text(i);
    EXPECT_EQ(leidos, (QStringList{u"A1"_s, u""_s, u""_s}));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booObtenerValores 'FALTA'"));
}

// Builds one parameter for booObtenerDatosQuery. The value is kept as a Variant, so a number
// reaches the query as a number and not as text.
vb::CollectionRef parametro(const QString& nombre, const vb::Variant& valor) {
    auto p = vb::Collection::create();
    p->Add(vb::Variant(nombre), QStringLiteral("PARAMETRO"));
    p->Add(valor, QStringLiteral("VALOR"));
    return p;
}

TEST_F(Interfaz, StoredQueryWithParameters) {
    vb::Collection params, datos;
    params.Add(vb::Variant(parametro(u"P1"_s, vb::Variant(qint32(3)))));
    // Rows of a stored query are keyed by column name, again without regard to letter case. With
    // P1 = 3 two rows are found; with 99 none, which is still a success and shows no box.
    ASSERT_TRUE(st.booObtenerDatosQuery(QStringLiteral("Q_DESDE"), params, datos));
    ASSERT_EQ(datos.Count(), 2);
    EXPECT_EQ(datos.Sub(1)->Text(QStringLiteral("NIF")), QStringLiteral("C3"));
    EXPECT_EQ(datos.Sub(2)->Text(QStringLiteral("nombre")), QStringLiteral("O'Neil"));

    params.Clear();
    params.Add(vb::Variant(parametro(u"P1"_s, vb::Variant(qint32(1)))));
    ASSERT_TRUE(st.booObtenerDatosQuery(QStringLiteral("Q_DESDE"), params, datos));
    EXPECT_EQ(datos.Sub(1)->Text(QStringLiteral("NOMBRE")), QStringLiteral(" A "));  // not trimmed

    params.Clear();
    params.Add(vb::Variant(parametro(u"P1"_s, vb::Variant(qint32(99)))));
    ASSERT_TRUE(st.booObtenerDatosQuery(QStringLiteral("Q_DESDE"), params, datos));
    EXPECT_EQ(datos.Count(), 0);
    EXPECT_EQ(sink.count(), 0);

    // A view is a stored query without parameters.
    vb::Collection none;
    ASSERT_TRUE(st.booObtenerDatosQuery(QStringLiteral("V_T"), none, datos));
    EXPECT_EQ(datos.Count(), 4);
}

TEST_F(Interfaz, StoredQueryFailuresShowItsBox) {
    vb::Collection datos;
    // Parameters are matched by name, so an unknown P7 is an error even though the query does take
    // one. A parameter left without a value and a query that does not exist end in the same box,
    // one for each failure.
    const std::pair<QString, vb::CollectionRef> cases[] = {
        {u"Q_DESDE"_s, parametro(u"P7"_s, vb::Variant(qint32(1)))},  // no such parameter
        {u"Q_DESDE"_s, nullptr},                                       // its parameter left without value
        {u"NO_EXISTE"_s, nullptr},
    };
    int boxes = 0;
    for (const auto& [query, param] : cases) {
        vb::Collection params;
        if (param) params.Add(vb::Variant(param));
        EXPECT_FALSE(st.booObtenerDatosQuery(query, params, datos));
        ASSERT_EQ(sink.count(), ++boxes);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("booObtenerDatosQuery"));
    }
}

TEST_F(Interfaz, BulkLoadWithARowLimit) {
    vb::Collection col;
    // The last argument is the greatest number of rows to load; 0 and -1 both mean no limit.
    // Column names become keys in upper case, so nif in the statement gives the key NIF, and texts
    // keep their blanks.
    ASSERT_TRUE(st.booCargarColeccion(col, QStringLiteral("SELECT nif, NOMBRE FROM T ORDER BY NIF"), 1));
    ASSERT_EQ(col.Count(), 1);
    EXPECT_EQ(col.Sub(1)->KeyAt(1), QStringLiteral("NIF"));
    EXPECT_EQ(col.Sub(1)->Text(QStringLiteral("NOMBRE")), QStringLiteral(" A "));
    ASSERT_TRUE(st.booCargarColeccion(col, QStringLiteral("SELECT NIF FROM T"), 0));
    EXPECT_EQ(col.Count(), 4);
    // A table or stored query named alone.
    ASSERT_TRUE(st.booCargarColeccion(col, QStringLiteral("LISTA_X"), 0));
    EXPECT_EQ(col.Count(), 2);
    ASSERT_TRUE(st.booCargarColeccion(col, QStringLiteral("[V_T]"), -1));
    EXPECT_EQ(col.Count(), 4);
}

// ------------------------------------------------------------------ code lists

TEST_F(Interfaz, CodeListsKeyedByCode) {
    vb::Collection listas;
    // The list name is trimmed and upper-cased, so " x " is stored under X. With numeric codes the
    // key takes the number: the code that the second list shows as 007 becomes K_7 here, and its
    // CODIGO reads 7.
    ASSERT_TRUE(st.booAgregarLista(u" x "_s, u"CODIGO"_s, true, u"TXT_CAS"_s, u"TXT_EUS"_s, u"CODIGO"_s,
                                   u"LISTA_X"_s, listas, false));
    vb::CollectionRef x = listas.Sub(QStringLiteral("X"));
    ASSERT_TRUE(x);
    EXPECT_EQ(listas.KeyAt(1), QStringLiteral("X"));
    vb::CollectionRef siete = x->Sub(QStringLiteral("K_7"));
    EXPECT_EQ(siete->Text(QStringLiteral("CODIGO")), QStringLiteral("7"));
    EXPECT_EQ(siete->Text(QStringLiteral("DES_EUS")), QStringLiteral("Zazpi"));
    EXPECT_EQ(x->Sub(QStringLiteral("K_0"))->Text(QStringLiteral("DES_CAS")), QStringLiteral("Be"));  // " b " is no number

    // With the last argument true the key is the position in the list, K_1 and K_2, and not the
    // code. The order then comes from the ORDEN column. As the codes are treated as text, 007
    // keeps its zeros.
    ASSERT_TRUE(st.booAgregarLista(u"Y"_s, u"CODIGO"_s, false, u"TXT_CAS"_s, u"TXT_EUS"_s, u"ORDEN"_s,
                                   u"LISTA_X"_s, listas, true));
    vb::CollectionRef y = listas.Sub(QStringLiteral("Y"));
    EXPECT_EQ(y->KeyAt(1), QStringLiteral("K_1"));
    EXPECT_EQ(y->Sub(1)->Text(QStringLiteral("CODIGO")), QStringLiteral("B"));
    EXPECT_EQ(y->Sub(QStringLiteral("K_2"))->Text(QStringLiteral("CODIGO")), QStringLiteral("007"));
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(Interfaz, CodeListFailuresLeaveTheListsAsTheyWere) {
    vb::Collection listas;
    // The failure comes while the list is being built, and listas stays empty: a list is added
    // only once it is complete.
    EXPECT_FALSE(st.booAgregarLista(u"DUP"_s, u"CODIGO"_s, false, u"TXT_CAS"_s, u"TXT_EUS"_s, u"CODIGO"_s,
                                    u"LISTA_DUP"_s, listas, false));
    EXPECT_EQ(listas.Count(), 0);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Crear Lista"));

    ASSERT_TRUE(st.booAgregarLista(u"X"_s, u"CODIGO"_s, false, u"TXT_CAS"_s, u"TXT_EUS"_s, u"CODIGO"_s,
                                   u"LISTA_X"_s, listas, false));
    // The name x becomes X, which is already taken. This list can be built, so the box is that of
    // the adding step, and the first list stays in place.
    EXPECT_FALSE(st.booAgregarLista(u"x"_s, u"CODIGO"_s, false, u"TXT_CAS"_s, u"TXT_EUS"_s, u"CODIGO"_s,
                                    u"LISTA_X"_s, listas, false));
    EXPECT_EQ(listas.Count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Agregar Lista"));
}

// ------------------------------------------------------------------ design check

vb::CollectionRef tabla(const char16_t* nombre, std::initializer_list<const char16_t*> campos) {
    auto t = vb::Collection::create();
    t->Add(vb::Variant(QString::fromUtf16(nombre)), QStringLiteral("TABLA"));
    t->Add(vb::Variant(names(campos)), QStringLiteral("CAMPOS"));
    return t;
}

TEST_F(Interfaz, DesignCheckStopsAtTheFirstIncompleteTable) {
    vb::Collection vacio;
    EXPECT_TRUE(st.booValidarDiseñoBaseDatos(vacio));

    vb::Collection diseno;
    // Column names are compared without regard to letter case, so [nombre] passes. The second
    // entry stops the check at [FALTA].
    diseno.Add(vb::Variant(tabla(u"[T]", {u"[NIF]", u"[nombre]"})));
    diseno.Add(vb::Variant(tabla(u"[T]", {u"[NIF]", u"[FALTA]", u"[N]"})));
    diseno.Add(vb::Variant(tabla(u"[NINGUNA]", {})));
    EXPECT_FALSE(st.booValidarDiseñoBaseDatos(diseno));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Comprobación del diseño de la Base de Datos"));
    EXPECT_EQ(sink.last().text, QStringLiteral("No existe el campo '[FALTA]' en la Tabla '[T]' de la base de datos."));
    // The check consumes the design as it goes: the entry that passed and the one that failed are
    // both gone, and of three entries only [NINGUNA] remains. A second call therefore goes on from
    // there, and a caller that needs the design again must keep a copy.
    ASSERT_EQ(diseno.Count(), 1);
    EXPECT_EQ(diseno.Sub(1)->Text(QStringLiteral("TABLA")), QStringLiteral("[NINGUNA]"));

    // [NINGUNA] lists no columns and still fails, because the table itself must exist.
    EXPECT_FALSE(st.booValidarDiseñoBaseDatos(diseno));
    EXPECT_EQ(sink.last().text, QStringLiteral("No existe la tabla ni la consulta '[NINGUNA]' en la base de datos."));
    EXPECT_EQ(diseno.Count(), 0);
}

TEST_F(Interfaz, DesignCheckFindsStoredQueries) {
    vb::Collection diseno;
    diseno.Add(vb::Variant(tabla(u"[V_T]", {u"[N]"})));
    // Q_DESDE takes a parameter, yet its columns can be checked without giving it a value. For a
    // missing column the message says consulta instead of Tabla.
    diseno.Add(vb::Variant(tabla(u"[Q_DESDE]", {u"[NOMBRE]"})));
    EXPECT_TRUE(st.booValidarDiseñoBaseDatos(diseno));
    diseno.Add(vb::Variant(tabla(u"[Q_DESDE]", {u"[IMPORTE]"})));
    EXPECT_FALSE(st.booValidarDiseñoBaseDatos(diseno));
    EXPECT_EQ(sink.last().text,
              QStringLiteral("No existe el campo '[IMPORTE]' en la consulta '[Q_DESDE]' de la base de datos."));
}

TEST_F(Interfaz, DesignItemThatIsNoCollectionShowsTheCheckBox) {
    vb::Collection diseno;
    // A plain text stands where a collection is expected. The check returns false with a box of
    // its own title, different from the one for a missing table or column, so a malformed design
    // can be told from an incomplete database.
    diseno.Add(vb::Variant(QStringLiteral("T")));
    EXPECT_FALSE(st.booValidarDiseñoBaseDatos(diseno));
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Validación del diseño de la base de datos"));
}

}  // namespace
