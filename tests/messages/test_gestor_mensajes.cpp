/*
 * Checks where the message manager finds a text and what it does when there is none. Two sets,
 * global and local, are loaded at the start; messages of other objects are read from the table on
 * demand and kept in a cache of limited size. A number missing from a loaded set shows a box,
 * while a message missing from the table just gives an empty text. Several tests change the rows
 * behind the manager's back, so that the answer tells whether it came from memory or from the
 * table.
 */
#include "Fixture.h"
#include "TestSupport.h"
#include "clsGestorMensajes.h"
#include "ui/MessageSink.h"

#include <gtest/gtest.h>

using messages::clsGestorMensajes;

namespace {

// Some rows are odd on purpose: blanks around the texts of CON 5, a Spanish text of only blanks in
// PAN 13, and a quote in O'BRIEN, doubled here as SQL requires. OBJETO compares without regard to
// case.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE MENSAJES (OBJETO TEXT COLLATE NOCASE, CODIGO INTEGER, TXT_CAS TEXT, TXT_EUS TEXT);"
    "INSERT INTO MENSAJES VALUES ('CON', 5, '  Aceptar  ', ' Onartu ');"
    "INSERT INTO MENSAJES VALUES ('CON', 6, 'Cancelar', 'Utzi');"
    "INSERT INTO MENSAJES VALUES ('PAN', 12, 'Nombre', 'Izena');"
    "INSERT INTO MENSAJES VALUES ('PAN', 13, '   ', 'Hutsik');"
    "INSERT INTO MENSAJES VALUES ('O''BRIEN', 1, 'Con comilla', 'Komatxoarekin');"
    "INSERT INTO MENSAJES VALUES ('CLS', 1, 'Clase', 'Klasea');");

struct Caso {
    QString idioma;
    QString esperado;
};

}  // namespace

TEST(GestorMensajes, PreloadedSetAnswersEitherLanguageTrimmed) {
    fixture::Db db(kEsquema);
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    // The same name for both sets, each with a blank and in lower case; it is stored as CON.
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral(" con"), QStringLiteral("con ")));
    EXPECT_EQ(g.tablaGlobal().strNombre(), QStringLiteral("CON"));

    // Only "E" (any case, blanks around) selects Basque.
    const Caso casos[] = {{QStringLiteral("e"), QStringLiteral("Onartu")},
                          {QStringLiteral(" E "), QStringLiteral("Onartu")},
                          {QString(), QStringLiteral("Aceptar")},
                          {QStringLiteral("c"), QStringLiteral("Aceptar")},
                          {QStringLiteral("X"), QStringLiteral("Aceptar")},
                          {QStringLiteral("EU"), QStringLiteral("Aceptar")}};
    for (const Caso& c : casos)
        EXPECT_EQ(g.strMensaje(QStringLiteral("con"), 5, c.idioma), c.esperado) << qPrintable(c.idioma);
    EXPECT_EQ(sink.count(), 0);
}

// CON is a loaded set, so a missing number is a fault worth a box. The box shows the language
// normalised: "c" is reported as 'C'.
TEST(GestorMensajes, NumberMissingFromPreloadedSetShowsNotFoundBox) {
    fixture::Db db(kEsquema);
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("CON")));
    EXPECT_EQ(g.strMensaje(QStringLiteral("CON"), 7, QStringLiteral("c")), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Mensaje"));
    EXPECT_EQ(sink.last().icon, ui::Icon::Warning);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra el mensaje número '7':'C' en la tabla 'CON'"));
}

// PAN is neither of the loaded sets here, so its texts go through the cache. An entry stands for
// one object, number and language, and only a text that was found is kept.
TEST(GestorMensajes, OtherObjectsAreReadOnceAndCached) {
    fixture::Db db(kEsquema);
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("CON")));

    EXPECT_EQ(g.strMensaje(QStringLiteral("pan"), 12, QStringLiteral("E")), QStringLiteral("Izena"));
    EXPECT_EQ(g.numInmediatos(), 1);
    // Once cached, the text no longer needs the row.
    db.exec(QStringLiteral("DELETE FROM MENSAJES WHERE OBJETO = 'PAN' AND CODIGO = 12;"));
    // "PAN" and "pan", "E" and "e" lead to the same entry, so the text is found even though its
    // row is gone.
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 12, QStringLiteral("e")), QStringLiteral("Izena"));
    // The Spanish text is another entry, read from the table.
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 12, QStringLiteral("C")), QString());

    // Missing messages give "" without a box and are not cached.
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 99, QStringLiteral("C")), QString());
    // Still the one entry from before: the failed look-ups left nothing behind. That is why the
    // row inserted next is seen at once.
    EXPECT_EQ(g.numInmediatos(), 1);
    db.exec(QStringLiteral("INSERT INTO MENSAJES VALUES ('PAN', 99, 'Tarde', 'Berandu');"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 99, QStringLiteral("C")), QStringLiteral("Tarde"));

    // A text of blanks reads as "" and is asked for again next time.
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 13, QStringLiteral("C")), QString());
    db.exec(QStringLiteral("UPDATE MENSAJES SET TXT_CAS = 'Lleno' WHERE CODIGO = 13;"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 13, QStringLiteral("C")), QStringLiteral("Lleno"));

    // An object name with a quote is a value like any other.
    EXPECT_EQ(g.strMensaje(QStringLiteral("o'brien"), 1, QStringLiteral("C")), QStringLiteral("Con comilla"));
    EXPECT_EQ(sink.count(), 0);
}

// The limit is reached by asking for 501 messages, one more than the cache holds. The one dropped
// is the first that went in.
TEST(GestorMensajes, CacheDropsTheOldestEntryAt500) {
    QString script = QStringLiteral("CREATE TABLE MENSAJES (OBJETO TEXT, CODIGO INTEGER, TXT_CAS TEXT, TXT_EUS TEXT); BEGIN;");
    // Codes 1 to 501, with texts T1 to T501, so each answer shows which row it came from. The
    // inserts share one transaction, which spares a commit for each row.
    for (int i = 1; i <= 501; ++i)
        script += QStringLiteral("INSERT INTO MENSAJES VALUES ('GRP', %1, 'T%1', 'E%1');").arg(i);
    fixture::Db db(script + QStringLiteral("COMMIT;"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("CON")));
    for (int i = 1; i <= 501; ++i) ASSERT_EQ(g.strMensaje(QStringLiteral("GRP"), i, QString()), QStringLiteral("T%1").arg(i));
    EXPECT_EQ(g.numInmediatos(), 500);

    // With both rows gone only the cache can answer. Message 1 was pushed out by 501 and now gives
    // an empty text; message 2 is still held. Asking for 1 first does not push out 2, because an
    // empty answer is not cached.
    db.exec(QStringLiteral("DELETE FROM MENSAJES WHERE CODIGO IN (1, 2);"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("GRP"), 1, QString()), QString());     // evicted: asked again
    EXPECT_EQ(g.strMensaje(QStringLiteral("GRP"), 2, QString()), QStringLiteral("T2"));  // still cached
}

// A bad row does not stop its set: the rows after it are loaded, but the load as a whole answers
// false.
TEST(GestorMensajes, RepeatedNumberAndNullTextFailTheLoadButKeepTheOtherRows) {
    fixture::Db db(QStringLiteral(
        "CREATE TABLE MENSAJES (OBJETO TEXT, CODIGO INTEGER, TXT_CAS TEXT, TXT_EUS TEXT);"
        "INSERT INTO MENSAJES VALUES ('CON', 1, 'Uno', 'Bat');"
        "INSERT INTO MENSAJES VALUES ('CON', 1, 'Otro uno', 'Beste bat');"
        "INSERT INTO MENSAJES VALUES ('CON', 2, NULL, 'Bi');"
        "INSERT INTO MENSAJES VALUES ('CON', 3, 'Tres', 'Hiru');"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    EXPECT_FALSE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("PAN")));
    QStringList titulos;
    for (const auto& b : sink.boxes()) titulos << b.shownTitle();
    // One box for the repeated number, one for the null text, and a last one for the set they
    // belong to.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Agregar Mensaje"), QStringLiteral("Agregar Mensaje"),
                                    QStringLiteral("Cargar Tabla")}));
    sink.clear();
    // The first row with a number wins: "Bat", not "Beste bat".
    EXPECT_EQ(g.strMensaje(QStringLiteral("CON"), 1, QStringLiteral("E")), QStringLiteral("Bat"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("CON"), 3, QStringLiteral("C")), QStringLiteral("Tres"));
    EXPECT_EQ(sink.count(), 0);
    // The load stopped before the local set.
    EXPECT_EQ(g.tablaLocal().strNombre(), QString());
}

TEST(GestorMensajes, UnopenableDatabaseShowsOneBoxAndLeavesTheSets) {
    fixture::Db db(kEsquema);
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("PAN")));
    // No such file exists, and the names differ from those loaded. The database is opened before
    // the sets are touched, so both keep their old contents.
    EXPECT_FALSE(g.booInicializar(db.path() + QStringLiteral(".no"), QStringLiteral("CLS"), QStringLiteral("CLS")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Conectar Servidor de Mensajes"));
    EXPECT_EQ(g.tablaGlobal().strNombre(), QStringLiteral("CON"));
    EXPECT_EQ(g.tablaLocal().strNombre(), QStringLiteral("PAN"));
}

TEST(GestorMensajes, LocalSetIsReplacedOnlyByAnotherName) {
    fixture::Db db(kEsquema);
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    ASSERT_TRUE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("PAN")));
    // A blank name is refused quietly, without a box; the final count of 0 includes this call.
    EXPECT_FALSE(g.booCargarTablaMensajes(QStringLiteral("  ")));
    // With the rows gone, a second query for PAN would find nothing. The text read afterwards
    // therefore shows that asking for the set already loaded is answered from memory.
    db.exec(QStringLiteral("DELETE FROM MENSAJES WHERE OBJETO = 'PAN';"));
    EXPECT_TRUE(g.booCargarTablaMensajes(QStringLiteral("pan")));  // no query: still loaded
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 12, QStringLiteral("C")), QStringLiteral("Nombre"));
    EXPECT_TRUE(g.booCargarTablaMensajes(QStringLiteral("cls")));
    EXPECT_EQ(g.tablaLocal().strNombre(), QStringLiteral("CLS"));
    // CLS has a single row, which counts as 2: one text for each language.
    EXPECT_EQ(g.tablaLocal().count(), 2);
    EXPECT_EQ(sink.count(), 0);
}

// Table and column names can be set, and must be set before loading. The Basque column named here
// does not exist in the table.
TEST(GestorMensajes, SettableNamesAndATableWithoutTheBasqueColumn) {
    fixture::Db db(QStringLiteral(
        "CREATE TABLE TEXTOS (SECCION TEXT, NUM INTEGER, ES TEXT);"
        "INSERT INTO TEXTOS VALUES ('CON', 1, 'Uno');"
        "INSERT INTO TEXTOS VALUES ('PAN', 1, 'Panel');"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    g.setStrTabla(QStringLiteral("TEXTOS"));
    g.setStrCampoObjeto(QStringLiteral("SECCION"));
    g.setStrCampoCodigo(QStringLiteral("NUM"));
    g.setStrCampoCas(QStringLiteral("ES"));
    g.setStrCampoEus(QStringLiteral("EU"));
    // The preload reads both columns of each row: one box for the row.
    EXPECT_FALSE(g.booInicializar(db.path(), QStringLiteral("CON"), QStringLiteral("CON")));
    sink.clear();
    // The Spanish text "Panel" is in the table, yet the look-up fails because of the missing
    // column. Unlike a message that is not found, this does show a box.
    EXPECT_EQ(g.strMensaje(QStringLiteral("PAN"), 1, QStringLiteral("C")), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Mensaje Inmediato"));
}

// Before any load the global set has an empty name, so an empty object matches it. The question is
// treated as one about a loaded set and gives the "not found" box, not the silent empty text of
// the other objects.
TEST(GestorMensajes, EmptyObjectBeforeInitialisationMatchesTheEmptyGlobalSet) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    EXPECT_EQ(g.strMensaje(QString(), 3, QStringLiteral("E")), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra el mensaje número '3':'E' en la tabla ''"));
}

// The main program's start-up: the shipped rules database with "CON" as both sets.
TEST(GestorMensajes, ShippedRulesDatabaseStartsTheManager) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    clsGestorMensajes g;
    EXPECT_TRUE(g.booInicializar(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")), QStringLiteral("CON"),
                                 QStringLiteral("CON")));
    EXPECT_EQ(g.tablaGlobal().strNombre(), QStringLiteral("CON"));
    // If a box does appear, its title and text are printed with the failure.
    EXPECT_EQ(sink.count(), 0) << qPrintable(sink.summary().join(u'\n'));
}
