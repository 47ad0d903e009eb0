/*
 * Checks how the error manager loads its definitions, answers look-ups and reports what is wrong.
 * Most tests build a small database, load a manager from it through fixture::gestor() and compare
 * the boxes caught by a RecordingSink; the last two use the shipped rules database. The sink has
 * to be in place before the load, because the load itself shows boxes. Errors and object kinds are
 * loaded separately, so one can fail while the other succeeds.
 */
#include "Definiciones.h"
#include "TestSupport.h"
#include "clsGestorErrores.h"
#include "clsListaErrores.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

using namespace messages;

TEST(GestorErrores, LoadsDefinitionsAndAnswersLookUps) {
    fixture::Db db(fixture::definiciones());
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    bool ok = false;
    auto g = fixture::gestor(db.path(), &ok);
    ASSERT_TRUE(ok);
    // The fixture gave " lista_errores"; the manager hands it back trimmed and in upper case.
    EXPECT_EQ(g->strTablaErrores(), QStringLiteral("LISTA_ERRORES"));
    EXPECT_EQ(g->colErrores()->Count(), 7);
    // Items in ORDEN order, keyed by the code.
    EXPECT_EQ(g->colErrores()->KeyAt(1), QStringLiteral("3"));
    auto e = g->objDefError(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->strDesEus, QStringLiteral("IFZ okerra"));
    EXPECT_EQ(e->lngOrden, 10);

    // Variables and not literals, because objDefCampo writes the normalised names back into its
    // arguments.
    QString objeto = QStringLiteral(" perceptor "), campo = QStringLiteral("importe");
    auto c = g->objDefCampo(objeto, campo);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->strDesCas, QStringLiteral("Importe"));
    EXPECT_EQ(objeto, QStringLiteral("PERCEPTOR"));  // handed back normalised
    EXPECT_EQ(campo, QStringLiteral("IMPORTE"));
    EXPECT_EQ(sink.count(), 0);
}

// A look-up that fails answers null and shows one box. The names in the box are the normalised
// ones: " iban " is reported as IBAN.
TEST(GestorErrores, MissingDefinitionsShowTheirBoxes) {
    fixture::Db db(fixture::definiciones());
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto g = fixture::gestor(db.path());
    EXPECT_FALSE(g->objDefError(404));
    EXPECT_FALSE(g->objDefObjeto(QStringLiteral("nadie")));
    EXPECT_FALSE(g->objDefCampo(QStringLiteral("retenedor"), QStringLiteral(" iban ")));
    // An unknown object gives only the object's box.
    EXPECT_FALSE(g->objDefCampo(QStringLiteral("nadie"), QStringLiteral("nif")));
    // Boxes in the order they were shown, each as title, bar and text. The last one comes from the
    // field look-up, which stops at the unknown object and does not go on to complain about the
    // field.
    EXPECT_EQ(sink.summary(),
              (QStringList{
                  QStringLiteral("Propiedad Obtener Error|No existe el error con código 404 en la tabla de errores LISTA_ERRORES"),
                  QStringLiteral("Propiedad Obtener Objeto|No existe el objeto NADIE en la tabla de objetos OBJETOS"),
                  QStringLiteral("Propiedad Obtener Campo|No existe el campo IBAN en el objeto RETENEDOR"),
                  QStringLiteral("Propiedad Obtener Objeto|No existe el objeto NADIE en la tabla de objetos OBJETOS")}));
}

// The type is normalised to be judged, but the definition keeps the text of the table. So code 6,
// stored as " grave ", counts as GRAVE, and comparing strTipo directly with "GRAVE" would miss it.
TEST(GestorErrores, TypeIsCheckedNormalisedButStoredAsRead) {
    fixture::Db db(fixture::definiciones());
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto g = fixture::gestor(db.path());
    auto e = g->objDefError(6);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->strTipo, QStringLiteral(" grave "));
    EXPECT_TRUE(e->booEsGrave(*g));
    EXPECT_FALSE(e->booEsAviso(*g));

    // The variant is changed in place to the canonical form when the type is valid.
    vb::Variant tipo(QStringLiteral(" aviso"));
    EXPECT_TRUE(e->booValidarTipoError(tipo));
    EXPECT_EQ(tipo.toStr(), QStringLiteral("AVISO"));
    EXPECT_FALSE(e->booValidarTipoError(QStringLiteral("GRV")));
}

// Needs no database: the generic names are known to a manager that has loaded nothing. Blanks and
// case are ignored, but the rest must match in full, so "$AVISOS" and "GENERAL" without the sign
// are refused.
TEST(GestorErrores, GenericFieldNames) {
    auto g = clsGestorErrores::create();
    struct {
        QString campo;
        bool generico;
    } casos[] = {{QStringLiteral(" $general "), true}, {QStringLiteral("$AVISO"), true},
                 {QStringLiteral("$AVISOS"), false}, {QStringLiteral("GENERAL"), false}, {QString(), false}};
    for (const auto& c : casos) EXPECT_EQ(g->booCampoGenerico(c.campo), c.generico) << qPrintable(c.campo);
}

// A bad row ends the load of its table at that point and makes the whole load fail, but what was
// read before it stays.
TEST(GestorErrores, LoadFailures) {
    struct Caso {
        const char* nombre;
        QString extra;  // statements after the shared definitions
        QStringList cajas;
        // Rows are read by ORDEN. The two added errors have ORDEN 4 and so come after codes 3, 4
        // and 5 (ORDEN 1, 2 and 3), which leaves 3 definitions. With a fault in the object tables,
        // all 7 errors are loaded.
        int errores;  // definitions loaded
    };
    const Caso casos[] = {
        {"duplicate code stops at the duplicate",
         QStringLiteral("INSERT INTO LISTA_ERRORES VALUES (3, 'Otra vez', 'Berriro', 'AVISO', 4);"),
         {QStringLiteral("Cargar Errores|El error con código 3 ya existe en la tabla de errores LISTA_ERRORES de la base de datos")},
         3},
        {"invalid type", QStringLiteral("INSERT INTO LISTA_ERRORES VALUES (9, 'Corto', 'Laburra', 'grv', 4);"),
         {QStringLiteral("Cargar Errores|El tipo de error GRV es inválido")}, 3},
        {"duplicate object",
         QStringLiteral("INSERT INTO MAESTRO_OBJETOS VALUES ('RETENEDOR', 'Otra', 'Beste', 3);"),
         {QStringLiteral("Cargar Objetos - Campos|El objeto RETENEDOR ya existe en la tabla de maestro MAESTRO_OBJETOS de la base de datos")},
         7},
        {"duplicate field",
         QStringLiteral("INSERT INTO OBJETOS VALUES ('PERCEPTOR', 'NIF', 'Otro', 'Beste', 9);"),
         {QStringLiteral("Cargar Campos|El campo NIF del objeto PERCEPTOR ya existe en la tabla de objetos OBJETOS de la base de datos")},
         7},
    };
    for (const Caso& c : casos) {
        fixture::Db db(fixture::definiciones() + c.extra);
        ui::RecordingSink sink;
        ui::ScopedSink scope(sink);
        // Starts as true, so that the false checked below can only come from the load.
        bool ok = true;
        auto g = fixture::gestor(db.path(), &ok);
        EXPECT_FALSE(ok) << c.nombre;
        EXPECT_EQ(sink.summary(), c.cajas) << c.nombre;
        EXPECT_EQ(g->colErrores()->Count(), c.errores) << c.nombre;
    }
}

// The repeated code 1 has ORDEN 99 and is the last row read. The load of the errors fails, yet the
// three object kinds are loaded after it.
TEST(GestorErrores, DuplicateCodeStillLoadsTheObjectKinds) {
    fixture::Db db(fixture::definiciones() +
                   QStringLiteral("INSERT INTO LISTA_ERRORES VALUES (1, 'Otra vez', 'Berriro', 'GRAVE', 99);"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    bool ok = true;
    auto g = fixture::gestor(db.path(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g->colObjetos()->Count(), 3);
    // No reload: a second call stops at the first code, already present.
    sink.clear();
    // The definitions of the first call are not cleared, so the very first row by ORDEN, code 3,
    // is now a duplicate. A manager is meant to be loaded once.
    EXPECT_FALSE(g->booInicializar());
    EXPECT_TRUE(sink.summary().first().startsWith(QStringLiteral("Cargar Errores|El error con código 3 ya existe")));
}

TEST(GestorErrores, EmptyTablesAndKindsWithoutFields) {
    fixture::Db db(fixture::esquemaErrores() +
                   QStringLiteral("INSERT INTO MAESTRO_OBJETOS VALUES ('OTROS', 'Otros', 'Besteak', 1);"
                                  "INSERT INTO MAESTRO_OBJETOS VALUES (' RARO ', 'Raro', 'Arraroa', 2);"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    bool ok = false;
    auto g = fixture::gestor(db.path(), &ok);
    // Tables without rows are not a fault: the load succeeds without a box.
    EXPECT_TRUE(ok);
    EXPECT_EQ(sink.count(), 0);
    auto otros = g->objDefObjeto(QStringLiteral("otros"));
    ASSERT_TRUE(otros);
    // A kind without rows in the field table gets an empty collection, not a null one.
    EXPECT_EQ(otros->colCampos->Count(), 0);
    // Stored under its name as read: the normalised look-up misses it.
    EXPECT_FALSE(g->objDefObjeto(QStringLiteral("RARO")));
    EXPECT_FALSE(g->objDefError(1));
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("No existe el error con código ")));
}

TEST(GestorErrores, MissingTablesAndDatabase) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    {
        bool ok = true;
        fixture::gestor(QStringLiteral("/no/such/REGLAS.MDB"), &ok);
        EXPECT_FALSE(ok);
        // One box and no more: without a database neither load is tried.
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().shownTitle(), QStringLiteral("Abrir Base Datos"));
    }
    sink.clear();
    {
        fixture::Db db(QStringLiteral("CREATE TABLE OTRA (X INTEGER);"));
        bool ok = true;
        fixture::gestor(db.path(), &ok);
        EXPECT_FALSE(ok);
        // Here the file opens but lacks the tables. Both loads report their own, which shows that
        // the second runs although the first failed.
        EXPECT_EQ(sink.summary(),
                  (QStringList{QStringLiteral("Cargar Errores|No existe la tabla de errores LISTA_ERRORES en la base de datos"),
                               QStringLiteral("Cargar Objetos - Campos|No existe la tabla maestro MAESTRO_OBJETOS en la base de datos")}));
    }
}

// The error table lacks three of the columns asked for, so the query itself fails.
TEST(GestorErrores, QueryThatCannotRunShowsTheQueryText) {
    fixture::Db db(QStringLiteral(
        "CREATE TABLE LISTA_ERRORES (CODIGO INTEGER, TXT_CAS TEXT);"
        "CREATE TABLE MAESTRO_OBJETOS (OBJETO TEXT, DES_CAS TEXT, DES_EUS TEXT, ORDEN INTEGER);"
        "CREATE TABLE OBJETOS (OBJETO TEXT, CAMPO TEXT, DES_CAS TEXT, DES_EUS TEXT, ORDEN INTEGER);"));
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    bool ok = true;
    fixture::gestor(db.path(), &ok);
    EXPECT_FALSE(ok);
    // Two boxes for one fault: the first from the database layer, the second with the text of the
    // query. The object tables are complete, though empty, and add none.
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.boxes()[0].shownTitle(), QStringLiteral("Consulta Base Datos"));
    EXPECT_EQ(sink.boxes()[1].text,
              QStringLiteral("No se ha podido ejecutar la consulta [ SELECT CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN "
                             "FROM LISTA_ERRORES ORDER BY ORDEN ] en la base de datos"));
}

TEST(GestorErrores, ListsAreBoundToTheirManager) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto g = clsGestorErrores::create();
    auto lista = g->objCrearListaErrores();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->objGestorErrores(), g);
    EXPECT_EQ(lista->lngNumMax_Errores(), 0);
    // The list keeps its manager alive.
    std::weak_ptr<clsGestorErrores> w = g;
    g.reset();
    EXPECT_FALSE(w.expired());
}

// The shipped rules database: its definitions load as the main program loads them.
TEST(GestorErrores, ShippedRulesDatabaseLoads) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto g = clsGestorErrores::create();
    g->setStrBDL(testsupport::distFile(QStringLiteral("TDQ73R11.MDB")));
    g->setStrTablaErrores(QStringLiteral("LISTA_ERRORES"));
    g->setStrTablaMaestroObjetos(QStringLiteral("MAESTRO_OBJETOS"));
    g->setStrTablaObjetos(QStringLiteral("OBJETOS"));
    // On failure the message lists the boxes shown, which name the table and the row at fault.
    EXPECT_TRUE(g->booInicializar()) << qPrintable(sink.summary().join(u'\n'));
    for (const char* kind : {"PRESENTADOR", "RETENEDOR", "DEC_Q73", "PERCEPTOR", "DEC_6RK", "OTROS"})
        EXPECT_TRUE(g->colObjetos()->Contains(QString::fromLatin1(kind))) << kind;
    // Every definition has both texts and a canonical type.
    for (const auto& e : g->colErrores()->entries()) {
        auto d = e.value.asObjectOf<clsDefError>();
        EXPECT_FALSE(d->strDesCas.trimmed().isEmpty()) << d->lngCodigo;
        EXPECT_FALSE(d->strDesEus.trimmed().isEmpty()) << d->lngCodigo;
        // The comparison is exact because strTipo is kept as read; blanks or lower case in the
        // shipped table would fail here.
        EXPECT_TRUE(d->strTipo == u"GRAVE" || d->strTipo == u"AVISO" || d->strTipo == u"MENSAJE") << d->lngCodigo;
    }
}

// The shipped table refuses by itself any type not written in its canonical form. The manager
// would accept "grave" or " AVISO" after normalising them, so the table is the stricter of the
// two.
TEST(GestorErrores, ShippedErrorTableRefusesNonCanonicalTypes) {
    QTemporaryDir dir;
    // Works on a copy, as the inserts would otherwise change the shipped file.
    QString copia = testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), dir.path());
    auto db = jet::Database::open(copia);
    for (const char* tipo : {"GRV", "grave", " AVISO", "MEN"}) {
        try {
            db->execute(QStringLiteral("INSERT INTO LISTA_ERRORES (CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN) "
                                       "VALUES (987654, 'a', 'b', ?, 1)"),
                        {vb::Variant(QString::fromLatin1(tipo))});
            // Reached only when the insert went through; a refusal arrives as a vb::Error and is
            // the expected outcome.
            ADD_FAILURE() << "accepted " << tipo;
        } catch (const vb::Error&) {
        }
    }
}
