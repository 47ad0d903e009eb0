// The SQL connection manager: loading the connection table, the design
// description, statement texts and their bound forms, and rows into objects.
#include "ObjectsFixture.h"

#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "vb/Error.h"

#include <QFile>
#include <functional>

using fixture::Prop;
using objects::clsgestorObjetos;
using storage::clsGestorConexSQL;
using storage::SentenciaSQL;

namespace {

// A storage object that hands back prepared rows and keeps what it was asked.
class AlmacenFalso : public storage::RecuperadorDatos {
public:
    // Rows handed to the next load, their values in the order CONEXION, TABLA, CAMPO, CLAVE,
    // OBJETO, PROPIEDAD, TIPO_BAS. Changing them has no effect on a manager already loaded;
    // booCargarConexiones must be called again.
    std::vector<QStringList> filas;
    // Answer given after the rows have been delivered, so false stands for a read that fails even
    // though data came with it.
    bool respuesta = true;
    // Names asked for by the latest call only; both lists are emptied at the start of a retrieval.
    QStringList campos, tablas;

    // Copies the prepared rows into the caller's collection and notes the columns and tables
    // requested. The third and fourth collections are left unnamed and ignored, so whatever the
    // manager passes there neither filters nor sorts the rows: they arrive in the order of filas.
    bool booRecuperarDatos(vb::CollectionRef& c, vb::CollectionRef& t, vb::CollectionRef&, vb::CollectionRef&,
                           vb::CollectionRef& datos) override {
        campos.clear();
        tablas.clear();
        for (int i = 1; i <= c->Count(); ++i) campos << c->Text(i);
        for (int i = 1; i <= t->Count(); ++i) tablas << t->Text(i);
        // Emptied first, so a second load through the same collection would not see the earlier
        // rows again. The caller must supply the collection; none is created here.
        datos->Clear();
        for (const QStringList& f : filas) {
            auto fila = vb::Collection::create();
            // Values go in without a key, so the reader can reach them by position only. Outer
            // blanks are taken off here: "datos_persona " arrives as "datos_persona" and the key
            // mark " S " as "S".
            for (const QString& v : f) fila->Add(v.trimmed());
            datos->Add(vb::Variant(fila));
        }
        return respuesta;
    }
};

// Kinds PERSONA and RETENEDOR with one property of every memory type.
std::vector<Prop> tipos() {
    // Positions matter to the tests below: t[1] is NOMBRE and t[2] is EDAD when the vector is
    // altered, while the loaded definition counts from 1, so the same two are 2 and 3 there. The
    // length 5 of NOMBRE is what cuts the longer names used later.
    return {
        {.objeto = u"PERSONA"_s, .campo = u"NIF"_s, .orden = 1, .num = u"9"_s},
        {.objeto = u"PERSONA"_s, .campo = u"NOMBRE"_s, .orden = 2, .num = u"5"_s},
        {.objeto = u"PERSONA"_s, .campo = u"EDAD"_s, .orden = 3, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s},
        {.objeto = u"PERSONA"_s, .campo = u"SALDO"_s, .orden = 4, .tipo = u"CUR"_s, .tipoDato = u"IMPORTE"_s,
         .num = u"2"_s, .decimales = u"2"_s},
        {.objeto = u"PERSONA"_s, .campo = u"ACTIVO"_s, .orden = 5, .tipo = u"BOO"_s, .tipoDato = u"LOGICO"_s},
        {.objeto = u"PERSONA"_s, .campo = u"ALTA"_s, .orden = 6, .tipoDato = u"FECHA"_s},
        {.objeto = u"RETENEDOR"_s, .campo = u"NIF"_s, .orden = 1, .num = u"9"_s},
        {.objeto = u"RETENEDOR"_s, .campo = u"RARO"_s, .orden = 2, .tipo = u"XYZ"_s},
    };
}

// Rows of INTERFACES_BAS: CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS.
std::vector<QStringList> conexiones() {
    // Tests change these rows by index: row 2 is EDAD, row 4 is NOMBRE, column 3 is CLAVE, and
    // position 6 is just after the last DATOS_PERSONA row. Rows of one table are listed by column
    // name, and that order is the one seen in the statements and expected from rows of data.
    // Adding or moving a row means revising those indexes and the expected texts.
    return {
        {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"ACTIVO"_s, u""_s, u"PERSONA"_s, u"ACTIVO"_s, u"TXT"_s},
        {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"ALTA"_s, u""_s, u"PERSONA"_s, u"ALTA"_s, u"FEC"_s},
        {u"datos_persona "_s, u"PERSONAS"_s, u"EDAD"_s, u""_s, u"PERSONA"_s, u"EDAD"_s, u"NUM"_s},
        {u"DATOS_PERSONA"_s, u"personas"_s, u"nif"_s, u" S "_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
        {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"NOMBRE"_s, u"s"_s, u"PERSONA"_s, u"NOMBRE"_s, u"TXT"_s},
        {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"SALDO"_s, u""_s, u"PERSONA"_s, u"SALDO"_s, u"NUM"_s},
        {u"DOS_TABLAS"_s, u"T1"_s, u"NIF_RET"_s, u"S"_s, u"RETENEDOR"_s, u"NIF"_s, u"TXT"_s},
        {u"DOS_TABLAS"_s, u"T2"_s, u"EDAD"_s, u""_s, u"PERSONA"_s, u"EDAD"_s, u"NUM"_s},
        {u"DOS_TABLAS"_s, u"T2"_s, u"NIF"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
        {u"SIN_CLAVE"_s, u"LIBRE"_s, u"NOMBRE"_s, u""_s, u"PERSONA"_s, u"NOMBRE"_s, u"TXT"_s},
        {u"TODO_CLAVE"_s, u"K"_s, u"NIF"_s, u"S"_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
        {u"TODO_CLAVE"_s, u"K"_s, u"RARO"_s, u"S"_s, u"RETENEDOR"_s, u"RARO"_s, u"TXT"_s},
    };
}

// Gives each test a loaded definition manager g, a connection manager sql filled from
// conexiones(), and the group datos with one PERSONA and one RETENEDOR. Tests change values
// through persona, retenedor or g and then ask sql for statements, or send a row the other way
// with booBAS_MEM.
class Conexiones : public ::testing::Test {
protected:
    // The order counts: the kinds must be loaded before booCrearObjeto can build instances of
    // them, and the objects must exist before they enter the group.
    void SetUp() override {
        fixture::Cajas carga;
        ASSERT_TRUE(d.cargar(g, tipos()));
        almacen.filas = conexiones();
        ASSERT_TRUE(sql.booCargarConexiones(almacen));
        persona = vb::Collection::create();
        retenedor = vb::Collection::create();
        ASSERT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *persona));
        // Checked before RETENEDOR is created, so that only the definitions, the connections and
        // PERSONA have to load without a box; whatever the creation of RETENEDOR shows for its XYZ
        // property is not counted.
        ASSERT_EQ(carga.cuantas(), 0) << carga.resumen().join(u" / "_s).toStdString();
        // RARO has a memory type no instance holds; it is put in by hand.
        ASSERT_TRUE(g.booCrearObjeto(u"RETENEDOR"_s, *retenedor));
        retenedor->Add(QString(), u"RARO"_s);
        // The key has to be the kind's name as the connection rows give it in OBJETO, since that
        // is how a column finds its object in the group.
        datos.Add(vb::Variant(persona), u"PERSONA"_s);
        datos.Add(vb::Variant(retenedor), u"RETENEDOR"_s);
    }
    // Sets a PERSONA property through AsignarValor, under the definition's checks. A failed ASSERT
    // leaves only this helper: the test is marked as failed but goes on with its next line. It is
    // not fixture::poner, which changes a definition and not a value.
    void poner(const QString& p, const vb::Variant& v) { ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, p, v, *persona)); }
    // Runs one generator on the fixture's group and returns its single statement. The parameter's
    // type picks the four-argument overload out of those with the same name, so a plain
    // &clsGestorConexSQL::booGenerarINSERT is enough at the call.
    QString unica(bool (clsGestorConexSQL::*gen)(const QString&, const vb::Collection&, clsgestorObjetos&,
                                                 vb::Collection&),
                  const QString& conexion = u"DATOS_PERSONA"_s) {
        vb::Collection textos;
        if (!(sql.*gen)(conexion, datos, g, textos)) return u"<falso>"_s;
        // A refusal or an unexpected number of statements comes back as a marked text, so the
        // comparison at the call shows what happened. DOS_TABLAS, with two tables, would give "<2
        // textos>".
        return textos.Count() == 1 ? textos.Text(1) : u"<%1 textos>"_s.arg(textos.Count());
    }

    fixture::Definiciones d;
    clsgestorObjetos g;
    AlmacenFalso almacen;
    clsGestorConexSQL sql;
    // The same objects that datos holds, not copies: a value set through persona is what the next
    // statement reads, and a row copied into datos can be checked here.
    vb::CollectionRef persona, retenedor;
    vb::Collection datos;
};

// Flattens the design list to one line per table, "TABLA:field,field", in the order the manager
// gives them, so that both grouping and order can be compared at once.
QStringList diseño(clsGestorConexSQL& sql) {
    vb::Collection lista;
    // A leftover item: the expected lists hold only if DiseñoBaseDatos empties the collection
    // before filling it.
    lista.Add(u"vieja"_s);
    sql.DiseñoBaseDatos(lista);
    QStringList r;
    for (const auto& e : lista.entries()) {
        const auto item = e.value.asCollection();
        QStringList campos;
        for (const auto& c : item->Sub(u"CAMPOS"_s)->entries()) campos << c.value.toStr();
        r << item->Text(u"TABLA"_s) + u':' + campos.join(u',');
    }
    return r;
}

}  // namespace

// ---- loading ----------------------------------------------------------------

TEST_F(Conexiones, LoadReadsTheSevenColumnsAndGroupsIgnoringCaseAndBlanks) {
    // The order of this request fixes the meaning of each position in a row, because the values
    // come back without names.
    EXPECT_EQ(almacen.campos, QStringList({u"CONEXION"_s, u"TABLA"_s, u"CAMPO"_s, u"CLAVE"_s, u"OBJETO"_s,
                                           u"PROPIEDAD"_s, u"TIPO_BAS"_s}));
    EXPECT_EQ(almacen.tablas, QStringList({u"INTERFACES_BAS"_s}));
    // The NIF row names its table "personas" and its column "nif", yet it joins [PERSONAS] and is
    // listed as [NIF]. The design works with upper-case names, while strNombreCampoBas returns the
    // column as it was written, "nif".
    const QStringList esperado = {u"[PERSONAS]:[ACTIVO],[ALTA],[EDAD],[NIF],[NOMBRE],[SALDO]"_s,
                                  u"[T1]:[NIF_RET]"_s, u"[T2]:[EDAD],[NIF]"_s, u"[LIBRE]:[NOMBRE]"_s,
                                  u"[K]:[NIF],[RARO]"_s};
    EXPECT_EQ(diseño(sql), esperado);

    // Loading again gives the same tree; external tables are left out.
    almacen.filas = conexiones();
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    // External tables are added after the load and still disappear from the list, so they are left
    // out when the design is asked for and not when the rows are read. Blanks and case do not
    // count: " personas " removes PERSONAS and "t2" removes T2.
    sql.colTablasExternas()->Add(u" personas "_s);
    sql.colTablasExternas()->Add(u"t2"_s);
    EXPECT_EQ(diseño(sql), QStringList({u"[T1]:[NIF_RET]"_s, u"[LIBRE]:[NOMBRE]"_s, u"[K]:[NIF],[RARO]"_s}));
}

// Each case replaces the rows and loads over the connections made by SetUp. The title of the first
// box tells at which level the load stopped: the properties of a field, the field itself or its
// table.
TEST_F(Conexiones, LoadFailures) {
    struct Caso {
        const char* nombre;
        std::vector<QStringList> filas;
        QString caja;  // "title|text" of the first box
    };
    // TIPO_BAS is compared with its case, so "txt" is refused. Column names are not: "A" and "a"
    // collide as one key within a table. The short row has three of the seven values, and reading
    // beyond them raises error 9, subscript out of range.
    const std::vector<Caso> casos = {
        {"tipo en minusculas",
         {{u"C"_s, u"T"_s, u"A"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"txt"_s}},
         u"Carga de Campo|Tipo de campo de conexión incorrecto: C,T,A de tipo 'txt'"_s},
        {"campo repetido",
         {{u"C"_s, u"T"_s, u"A"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
          {u"C"_s, u"T"_s, u"a"_s, u""_s, u"PERSONA"_s, u"NOMBRE"_s, u"TXT"_s}},
         u"Cargar Tabla|"_s + vb::Error::standardDescription(vb::errDuplicateKey)},
        {"fila corta", {{u"C"_s, u"T"_s, u"A"_s}}, u"Cargar Propiedades|"_s + vb::Error::standardDescription(9)},
    };
    for (const Caso& c : casos) {
        fixture::Cajas cajas;
        almacen.filas = c.filas;
        EXPECT_FALSE(sql.booCargarConexiones(almacen)) << c.nombre;
        // Only the first box is compared, since it holds the cause; outer levels may add their own
        // after it.
        EXPECT_EQ(cajas.resumen().value(0), c.caja) << c.nombre;
    }
    // The same column in two tables or two connections is allowed.
    fixture::Cajas cajas;
    almacen.filas = {{u"C"_s, u"T"_s, u"A"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
                     {u"C"_s, u"U"_s, u"A"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s},
                     {u"D"_s, u"T"_s, u"A"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s}};
    EXPECT_TRUE(sql.booCargarConexiones(almacen));
    // Tables are kept per connection: C with T and U, and D with its own T, give three entries
    // although T is named twice.
    EXPECT_EQ(diseño(sql).size(), 3);
    // An empty connection table loads nothing and succeeds; a failed read fails.
    almacen.filas.clear();
    // An empty read replaces what was loaded before: the three tables above are gone from the
    // design.
    EXPECT_TRUE(sql.booCargarConexiones(almacen));
    EXPECT_TRUE(diseño(sql).isEmpty());
    // The manager passes on the failed answer without showing a box, so a caller has to look at
    // the return value.
    almacen.respuesta = false;
    EXPECT_FALSE(sql.booCargarConexiones(almacen));
    EXPECT_EQ(cajas.cuantas(), 0);
}

// strNombreCampoBas goes from an object's property to the column that holds it. A connection,
// object or property that is not found gives an empty text and no box, so the caller must tell a
// missing column by the empty answer.
TEST_F(Conexiones, ColumnLookupInTheFirstTableOnly) {
    fixture::Cajas cajas;
    EXPECT_EQ(sql.strNombreCampoBas(u"datos_persona"_s, u"PERSONA"_s, u"NIF"_s), u"nif"_s);
    EXPECT_EQ(sql.strNombreCampoBas(u"DOS_TABLAS"_s, u"RETENEDOR"_s, u"NIF"_s), u"NIF_RET"_s);
    EXPECT_EQ(sql.strNombreCampoBas(u"DOS_TABLAS"_s, u"PERSONA"_s, u"EDAD"_s), QString());  // second table
    // The object's name is compared with its case, unlike the connection's name two calls above.
    // The leading blank in the following check is not trimmed either, so that connection is not
    // found.
    EXPECT_EQ(sql.strNombreCampoBas(u"DATOS_PERSONA"_s, u"persona"_s, u"NIF"_s), QString());
    EXPECT_EQ(sql.strNombreCampoBas(u" DATOS_PERSONA"_s, u"PERSONA"_s, u"NIF"_s), QString());
    EXPECT_EQ(sql.strNombreCampoBas(u"NADA"_s, u"PERSONA"_s, u"NIF"_s), QString());
    EXPECT_EQ(cajas.cuantas(), 0);
}

// The same load through the DAO storage object and a real table, where the database decides the
// order of the rows. It does not use the fixture, so it opens its own definitions and manager.
TEST(ConexionesAlmacen, LoadsThroughTheStorageInterface) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    QFile f(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73R11/10-objects.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The script has to run first: the INSERT below needs the table INTERFACES_BAS.
    d.db().executeScript(QString::fromUtf8(f.readAll()));
    for (const QStringList& r : conexiones()) {
        // Trimmed and upper-cased for the comparison only, so the six PERSONAS rows pass,
        // "datos_persona " among them, and are inserted as they are written.
        if (r[0].trimmed().toUpper() != u"DATOS_PERSONA"_s) continue;
        jet::Params p;
        for (const QString& v : r) p.push_back(v);
        d.db().execute(u"INSERT INTO INTERFACES_BAS VALUES (?, ?, ?, ?, ?, ?, ?)"_s, p);
    }
    storage::clsInterfazAlmacDAO36 almacen;
    // The storage object must have its database before the manager asks it for rows.
    almacen.setDtb(d.dbRef());
    clsGestorConexSQL sql;
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    // Fields come in the database's order of CONEXION, TABLA, CAMPO: the row
    // whose CONEXION ends in a blank sorts after the others of its connection.
    EXPECT_EQ(diseño(sql), QStringList({u"[PERSONAS]:[ACTIVO],[ALTA],[NIF],[NOMBRE],[SALDO],[EDAD]"_s}));
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}

// ---- statements ------------------------------------------------------------------

TEST_F(Conexiones, StatementTexts) {
    // One set of values is run through the four generators, then a second set made of empty or
    // unreadable values, then connections with unusual keys. The count at the end shows that none
    // of these conversions puts up a box.
    fixture::Cajas cajas;
    poner(u"NIF"_s, u"12345678Z"_s);
    poner(u"NOMBRE"_s, u"O'Hara Smith"_s);  // cut to 5 before quoting
    poner(u"EDAD"_s, qint32(0));
    poner(u"SALDO"_s, vb::Currency::parse(u"1234.5"_s));
    poner(u"ACTIVO"_s, true);
    poner(u"ALTA"_s, u"31-12-2011"_s);
    // The values as literals: True is 'S', the date is turned from day-month-year to 2011-12-31,
    // the whole number 0 becomes NULL, and 1234.5 is written with the property's two decimals.
    // "O'Hara Smith" is cut to "O'Har" and then its quote is doubled; in the other order the added
    // quote would count towards the five characters.
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarINSERT),
              u"INSERT INTO [PERSONAS] ([ACTIVO], [ALTA], [EDAD], [NIF], [NOMBRE], [SALDO]) VALUES ('S', "
              "'2011-12-31', NULL, '12345678Z', 'O''Har', 1234.50)"_s);
    // Key columns move from SET to WHERE. NOMBRE stays in SET although its row carries a
    // lower-case "s" in CLAVE: only the capital letter marks a key.
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarUPDATE),
              u"UPDATE [PERSONAS] SET [ACTIVO]='S', [ALTA]='2011-12-31', [EDAD]=NULL, [NOMBRE]='O''Har', "
              "[SALDO]=1234.50 WHERE [NIF]='12345678Z'"_s);
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarSELECT),
              u"SELECT [ACTIVO], [ALTA], [EDAD], [NIF], [NOMBRE], [SALDO] FROM [PERSONAS] WHERE [NIF]='12345678Z'"_s);
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarDELETE), u"DELETE FROM [PERSONAS] WHERE [NIF]='12345678Z'"_s);

    // False is still a value and is written as 'N'. The impossible date, the zero amount and the
    // empty text set below have no such form and all end as NULL, without an error.
    poner(u"ACTIVO"_s, false);
    poner(u"ALTA"_s, u"45-13-2011"_s);
    poner(u"SALDO"_s, vb::Currency());
    poner(u"NOMBRE"_s, u""_s);
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarINSERT),
              u"INSERT INTO [PERSONAS] ([ACTIVO], [ALTA], [EDAD], [NIF], [NOMBRE], [SALDO]) VALUES ('N', NULL, "
              "NULL, '12345678Z', NULL, NULL)"_s);
    // Tables without keys, or with keys only.
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarDELETE, u"SIN_CLAVE"_s), u"DELETE FROM [LIBRE] WHERE "_s);
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarSELECT, u"SIN_CLAVE"_s), u"SELECT [NOMBRE] FROM [LIBRE] WHERE "_s);
    ASSERT_TRUE(g.AsignarValor(u"RETENEDOR"_s, u"RARO"_s, u"r"_s, *retenedor));
    EXPECT_EQ(unica(&clsGestorConexSQL::booGenerarUPDATE, u"TODO_CLAVE"_s),
              u"UPDATE [K] SET  WHERE [NIF]='12345678Z' AND [RARO]='r'"_s);
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}

// The bound form and the text form come from the same call. The order of valores must follow the
// question marks from left to right, which in an UPDATE means the SET columns first and the key
// last.
TEST_F(Conexiones, BoundFormsCarryTheValuesInPlaceOrder) {
    fixture::Cajas cajas;
    poner(u"NIF"_s, u"X'1"_s);
    poner(u"EDAD"_s, qint32(-7));
    vb::Collection textos;
    std::vector<SentenciaSQL> s;
    ASSERT_TRUE(sql.booGenerarUPDATE(u"DATOS_PERSONA"_s, datos, g, textos, s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].strTexto, textos.Text(1));
    EXPECT_EQ(s[0].strSQL,
              u"UPDATE [PERSONAS] SET [ACTIVO]=?, [ALTA]=?, [EDAD]=?, [NOMBRE]=?, [SALDO]=? WHERE [NIF]=?"_s);
    // Six marks and six values: ACTIVO, ALTA, EDAD, NOMBRE, SALDO, then the key NIF at index 5. A
    // column without value keeps its mark and binds a Null, so the statement's form does not
    // depend on which values are filled.
    ASSERT_EQ(s[0].valores.size(), 6u);
    EXPECT_EQ(s[0].valores[0], vb::Variant(u"N"_s));
    EXPECT_TRUE(s[0].valores[1].isNull());
    // EDAD is a long in the object, but a NUM column binds it as Currency; comparing with a qint32
    // would look for the wrong type.
    EXPECT_EQ(s[0].valores[2], vb::Variant(vb::Currency::fromLong(-7)));
    EXPECT_EQ(s[0].valores[5], vb::Variant(u"X'1"_s));  // bound as it is, not quoted
}

// INSERT can be split over several tables, one statement for each. A query or a row of data has
// one source, so both operations refuse a connection with two tables, with a box of their own.
TEST_F(Conexiones, TwoTablesGiveTwoStatementsAndAreRefusedForQueriesAndRows) {
    fixture::Cajas cajas;
    poner(u"NIF"_s, u"A"_s);
    ASSERT_TRUE(g.AsignarValor(u"RETENEDOR"_s, u"NIF"_s, u"R"_s, *retenedor));
    vb::Collection textos;
    textos.Add(u"anterior"_s);
    ASSERT_TRUE(sql.booGenerarINSERT(u"dos_tablas"_s, datos, g, textos));
    ASSERT_TRUE(sql.booGenerarINSERT(u"DOS_TABLAS"_s, datos, g, textos));
    // The earlier item plus two statements from each of the two calls makes 5. A caller that wants
    // only the new statements has to pass an empty collection.
    EXPECT_EQ(textos.Count(), 5);  // never emptied
    EXPECT_EQ(textos.Text(2), u"INSERT INTO [T1] ([NIF_RET]) VALUES ('R')"_s);
    EXPECT_EQ(textos.Text(3), u"INSERT INTO [T2] ([EDAD], [NIF]) VALUES (NULL, 'A')"_s);

    QString consulta = u"sin tocar"_s;
    vb::Collection vacia;
    EXPECT_FALSE(sql.booGenerarCONSULTA(u"DOS_TABLAS"_s, datos, vacia, vacia, g, consulta));
    // A refusal leaves the caller's text as it was, so the False answer is the only sign that
    // there is no query.
    EXPECT_EQ(consulta, u"sin tocar"_s);
    vb::Collection fila;
    fila.Add(u"99"_s);
    EXPECT_FALSE(sql.booBAS_MEM(u"DOS_TABLAS"_s, fila, datos, g));
    EXPECT_EQ(cajas.resumen(),
              QStringList({u"Desarrollo|Solo pueden efectuarse consultas sobre conexiones con una sola tabla."_s,
                           u"Desarrollo|Solo pueden efectuarse recuperaciones de datos conexiones con una sola "
                           "tabla."_s}));
    // The row is refused before any value is copied: EDAD keeps its 0 instead of taking the 99.
    EXPECT_EQ(persona->Item(u"EDAD"_s), vb::Variant(qint32(0)));
}

// The first two cases depend on the empty NIF left by SetUp, and the third gives it a value, so
// the order of the table matters. The third also loads the connections again, with a NUM column
// fed by a text.
TEST_F(Conexiones, RefusedStatements) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        bool (clsGestorConexSQL::*gen)(const QString&, const vb::Collection&, clsgestorObjetos&, vb::Collection&);
        QString titulo;  // of the generator's own box
    };
    const std::vector<Caso> casos = {
        // A key without value would change no row and still be reported as done.
        {"update sin clave", [] {}, &clsGestorConexSQL::booGenerarUPDATE, u"Generar Update"_s},
        {"delete sin clave", [] {}, &clsGestorConexSQL::booGenerarDELETE, u"Generar Delete"_s},
        // A text where the column wants a number never reaches the statement.
        {"numero que no lo es",
         [&] {
             poner(u"NIF"_s, u"A"_s);
             almacen.filas = conexiones();
             // Position 6 puts ZZ behind the six PERSONAS rows. It reads the same NOMBRE property
             // as the text column before it, so only the column's type makes the value
             // unacceptable.
             almacen.filas.insert(almacen.filas.begin() + 6, {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"ZZ"_s, u""_s,
                                                               u"PERSONA"_s, u"NOMBRE"_s, u"NUM"_s});
             ASSERT_TRUE(sql.booCargarConexiones(almacen));
             poner(u"NOMBRE"_s, u"1); DROP TABLE PERSONAS; --"_s);
         },
         &clsGestorConexSQL::booGenerarINSERT, u"Generar Insert"_s},
    };
    for (const Caso& c : casos) {
        c.preparar();
        // Opened after the preparation, so that the first box found below comes from the
        // generator.
        fixture::Cajas cajas;
        vb::Collection textos;
        EXPECT_FALSE((sql.*c.gen)(u"DATOS_PERSONA"_s, datos, g, textos)) << c.nombre;
        // No unfinished statement is left behind when a value is refused halfway through the
        // columns.
        EXPECT_EQ(textos.Count(), 0) << c.nombre;
        EXPECT_EQ(cajas.sink().boxes().front().shownTitle(), c.titulo) << c.nombre;
    }
    // A SELECT with a key without value is written; it finds nothing.
    fixture::Cajas cajas;
    // Takes the ZZ column out again; with it, the text still held in NOMBRE would make the SELECT
    // fail as well.
    almacen.filas = conexiones();
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    poner(u"NIF"_s, u""_s);
    EXPECT_TRUE(unica(&clsGestorConexSQL::booGenerarSELECT).endsWith(u" WHERE [NIF]=NULL"_s));
    // A connection that is not loaded.
    vb::Collection textos;
    textos.Add(u"x"_s);
    EXPECT_FALSE(sql.booGenerarINSERT(u"NADA"_s, datos, g, textos));
    EXPECT_EQ(textos.Count(), 1);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Generar SQL"_s);
}

// Reading and writing differ here: a value that cannot be read is reported but goes on as NULL, so
// the call may succeed with boxes on the screen. A refusal comes afterwards, and only where the
// statement cannot do without the value, as with the key of an UPDATE.
TEST_F(Conexiones, UnreadableValueIsReportedAndWrittenAsNull) {
    fixture::Cajas cajas;
    vb::Collection soloPersona;
    soloPersona.Add(vb::Variant(persona), u"PERSONA"_s);
    poner(u"NIF"_s, u"A"_s);
    vb::Collection textos;
    // TODO_CLAVE maps RETENEDOR.RARO, absent here: its key is NULL, so the
    // SELECT is written and the UPDATE refused.
    ASSERT_TRUE(sql.booGenerarSELECT(u"TODO_CLAVE"_s, soloPersona, g, textos));
    EXPECT_EQ(textos.Text(1), u"SELECT [NIF], [RARO] FROM [K] WHERE [NIF]='A' AND [RARO]=NULL"_s);
    // The first box comes from the failed reading of RARO. A second follows from the conversion,
    // which gets an empty variant, type 0.
    EXPECT_EQ(cajas.sink().boxes().front().shownTitle(), u"strValorBAS"_s);
    // The conversion then reports the value it did not get.
    EXPECT_TRUE(cajas.resumen().join(u'\n').contains(u"Variable de tipo no tratable '0'"_s));
}

// The SELECTs' forms to run made alone (for a load that reads no text form)
// against the generator that also writes the texts: the same statements,
// values, answers and boxes, the same connection twice in a row (what the
// first keeps must not change the second) and after the definition and the
// connections changed under them.
TEST_F(Conexiones, SelectFormsAloneMatchTheGeneratorWithTexts) {
    vb::Collection soloPersona;
    soloPersona.Add(vb::Variant(persona), u"PERSONA"_s);
    struct Resultado {
        bool ok;
        std::vector<SentenciaSQL> s;
        QStringList cajas;
    };
    // Runs the SELECT with or without the text form under a box collector of its own, so that the
    // boxes of the two ways can be compared call by call.
    auto generar = [&](const QString& conexion, const vb::Collection& grupo, bool textos) {
        fixture::Cajas cajas;
        Resultado r;
        vb::Collection t;
        r.ok = textos ? sql.booGenerarSELECT(conexion, grupo, g, t, r.s) : sql.booGenerarSELECT(conexion, grupo, g, r.s);
        r.cajas = cajas.resumen();
        if (textos) {
            EXPECT_EQ(t.Count(), int(r.s.size()));
        }
        return r;
    };
    // The cases run in order on the same manager and objects, and later ones build on earlier
    // ones: the 123 put in EDAD is still there when its length changes, and the NIF "A" set with
    // it is the one bound at the end. Moving a case changes what follows.
    const struct {
        const char* nombre;
        std::function<void()> preparar;
        QString conexion;
        bool soloPersona;
        bool ok;
        int cajas;
    } casos[] = {
        {"a key", [&] { poner(u"NIF"_s, u"12345678Z"_s); }, u"DATOS_PERSONA"_s, false, true, 0},
        {"another key and other values",
         [&] {
             poner(u"NIF"_s, u"X'1"_s);
             poner(u"NOMBRE"_s, u"Eva"_s);
             poner(u"SALDO"_s, vb::Currency::parse(u"-3.25"_s));
             poner(u"ALTA"_s, u"31-12-2011"_s);
         },
         u"datos_persona"_s, false, true, 0},
        {"a key without value", [&] { poner(u"NIF"_s, u""_s); }, u"DATOS_PERSONA"_s, false, true, 0},
        {"two tables", [&] { ASSERT_TRUE(g.AsignarValor(u"RETENEDOR"_s, u"NIF"_s, u"R"_s, *retenedor)); },
         u"DOS_TABLAS"_s, false, true, 0},
        {"a value that cannot be read", [] {}, u"TODO_CLAVE"_s, true, true, 2},
        {"a connection not loaded", [] {}, u"NADA"_s, false, false, 1},
        {"a whole number longer than its property",
         [&] {
             std::vector<Prop> t = tipos();
             // EDAD may now have two digits. The object still accepts 123, and it is the statement
             // that refuses it. The next case raises the length to 3 in the loaded definition, and
             // the same value passes without being set again.
             t[2].num = u"2"_s;
             ASSERT_TRUE(d.cargar(g, t));
             poner(u"NIF"_s, u"A"_s);
             poner(u"EDAD"_s, qint32(123));
         },
         u"DATOS_PERSONA"_s, false, false, 1},
        {"its length changed in place",
         [&] { fixture::poner(g.definicion(u"PERSONA"_s), 3, u"NUM"_s, u"3"_s); }, u"DATOS_PERSONA"_s, false, true,
         0},
        {"a number column holding a text",
         [&] {
             almacen.filas = conexiones();
             // NOMBRE still holds "Eva", which the NUM column ZZ cannot take, so the SELECT is
             // refused even though the column is not part of the key.
             almacen.filas.insert(almacen.filas.begin() + 6, {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"ZZ"_s, u""_s,
                                                               u"PERSONA"_s, u"NOMBRE"_s, u"NUM"_s});
             ASSERT_TRUE(sql.booCargarConexiones(almacen));
         },
         u"DATOS_PERSONA"_s, false, false, 1},
        {"the connections loaded again, the key a column more",
         [&] {
             almacen.filas = conexiones();
             // Row 2 is EDAD and column 3 its CLAVE, so the key becomes EDAD and NIF. Starting
             // again from conexiones() also drops the ZZ column of the case before.
             almacen.filas[2][3] = u"S"_s;
             ASSERT_TRUE(sql.booCargarConexiones(almacen));
             poner(u"EDAD"_s, qint32(7));
         },
         u"DATOS_PERSONA"_s, false, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const vb::Collection& grupo = c.soloPersona ? soloPersona : datos;
        // The second round meets whatever the manager kept from the first, and the two ways
        // alternate, so each also runs after the other.
        for (int vez = 0; vez < 2; ++vez) {
            const Resultado con = generar(c.conexion, grupo, true);
            const Resultado sin = generar(c.conexion, grupo, false);
            EXPECT_EQ(sin.ok, c.ok);
            EXPECT_EQ(con.ok, sin.ok);
            EXPECT_EQ(sin.cajas, con.cajas);
            EXPECT_EQ(int(sin.cajas.size()), c.cajas) << sin.cajas.join(u" / "_s).toStdString();
            ASSERT_EQ(sin.s.size(), con.s.size());
            for (size_t k = 0; k < sin.s.size(); ++k) {
                EXPECT_EQ(sin.s[k].strSQL, con.s[k].strSQL);
                EXPECT_EQ(sin.s[k].valores, con.s[k].valores);
                // Made alone, a statement leaves strTexto empty; code that needs the readable text
                // has to call the overload that takes the collection of texts.
                EXPECT_TRUE(sin.s[k].strTexto.isEmpty());
                EXPECT_FALSE(con.s[k].strTexto.isEmpty());
            }
        }
    }
    // The key made of two columns binds both, in column order.
    const Resultado ultimo = generar(u"DATOS_PERSONA"_s, datos, false);
    ASSERT_EQ(ultimo.s.size(), 1u);
    EXPECT_TRUE(ultimo.s[0].strSQL.endsWith(u" WHERE [EDAD]=? AND [NIF]=?"_s)) << ultimo.s[0].strSQL.toStdString();
    // EDAD comes before NIF because the key follows the order of the columns, and its 7 is bound
    // as Currency like any NUM value.
    EXPECT_EQ(ultimo.s[0].valores, std::vector<vb::Variant>({vb::Variant(vb::Currency::fromLong(7)), vb::Variant(u"A"_s)}));
}

// A column's last value is given again only while the object holds the same
// value: every statement, with its texts or alone, is the one a manager
// loaded afresh writes for the same objects, with the same answer and boxes.
TEST_F(Conexiones, ALastValueIsGivenAgainOnlyForTheSameValue) {
    struct Escrito {
        bool ok;
        QStringList partes;  // per statement: its text, its form, its values
        QStringList cajas;
    };
    // Writes one statement with the given manager and records all that can differ: the answer,
    // both forms, the values and the boxes. An UPDATE is made with its texts whatever the last
    // argument says; that argument only chooses between the two SELECT overloads.
    auto escribir = [&](clsGestorConexSQL& m, bool update, bool textos) {
        fixture::Cajas cajas;
        Escrito e;
        vb::Collection t;
        std::vector<SentenciaSQL> s;
        e.ok = update ? m.booGenerarUPDATE(u"DATOS_PERSONA"_s, datos, g, t, s)
               : textos ? m.booGenerarSELECT(u"DATOS_PERSONA"_s, datos, g, t, s)
                        : m.booGenerarSELECT(u"DATOS_PERSONA"_s, datos, g, s);
        for (const SentenciaSQL& x : s) {
            QStringList valores;
            for (const vb::Variant& v : x.valores)
                valores << (v.isNull() ? u"Null"_s : v.toStr()) + u':' + QString::number(v.vt());
            e.partes << x.strTexto << x.strSQL << valores.join(u',');
        }
        e.cajas = cajas.resumen();
        return e;
    };
    // Steps add up: each starts from the values the previous one left. They change the object by
    // setting a property, by writing into its item directly and by removing and adding it, because
    // a kept value has to be given up in all three situations.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
    } pasos[] = {
        {"first values",
         [&] {
             poner(u"NIF"_s, u"A1"_s);
             poner(u"NOMBRE"_s, u"ANA"_s);
             poner(u"SALDO"_s, vb::Currency::parse(u"12.5"_s));
             poner(u"EDAD"_s, qint32(7));
         }},
        {"the same values", [] {}},
        {"the same values put again", [&] { poner(u"SALDO"_s, vb::Currency::parse(u"12.50"_s)); }},
        {"an amount changed", [&] { poner(u"SALDO"_s, vb::Currency::parse(u"12.25"_s)); }},
        {"a whole number changed", [&] { poner(u"EDAD"_s, qint32(8)); }},
        {"the key changed", [&] { poner(u"NIF"_s, u"B2"_s); }},
        {"a text changed in place, the object keeping its entry",
         [&] { persona->Item(u"NOMBRE"_s) = vb::Variant(u"EVA"_s); }},
        {"a value of another type in place", [&] { persona->Item(u"EDAD"_s) = vb::Variant(u"8"_s); }},
        {"the property taken out of the object", [&] { persona->Remove(u"NOMBRE"_s); }},
        {"the property back", [&] { persona->Add(vb::Variant(u"ANA"_s), u"NOMBRE"_s); }},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.cambio();
        for (int forma = 0; forma < 3; ++forma) {
            // Form 0 is the UPDATE, 1 the SELECT with texts and 2 the SELECT alone. They share the
            // manager sql, so a value kept by one form may be met by the next.
            const bool update = forma == 0, textos = forma != 2;
            // Made anew for each form, so it has nothing kept from earlier steps and its statement
            // can serve as the reference.
            clsGestorConexSQL nuevo;
            {
                fixture::Cajas carga;
                ASSERT_TRUE(nuevo.booCargarConexiones(almacen));
            }
            // Twice with the kept manager: what the first keeps must not change the second.
            const Escrito referencia = escribir(nuevo, update, textos);
            for (int vez = 0; vez < 2; ++vez) {
                const Escrito e = escribir(sql, update, textos);
                EXPECT_EQ(e.ok, referencia.ok) << forma;
                EXPECT_EQ(e.partes, referencia.partes) << forma;
                EXPECT_EQ(e.cajas, referencia.cajas) << forma;
            }
        }
    }
}

// Columns of two kinds interleaved (PERSONA, RETENEDOR, PERSONA):
// each column reaches its own kind's object, in statements and in a row,
// also after the group's object was replaced by another; the same as a
// manager loaded afresh.
TEST_F(Conexiones, ColumnsOfTwoKindsInterleavedReachTheirOwnObjects) {
    // The column order PERSONA, RETENEDOR, PERSONA makes the object change at every column. An
    // object kept from the column before, or from the previous call's group, would show up as a
    // value in the wrong place.
    fixture::Cajas cajas;
    almacen.filas = conexiones();
    for (const QStringList& f : std::vector<QStringList>{
             {u"MEZCLA"_s, u"M"_s, u"A_NOMBRE"_s, u"S"_s, u"PERSONA"_s, u"NOMBRE"_s, u"TXT"_s},
             {u"MEZCLA"_s, u"M"_s, u"B_NIF"_s, u""_s, u"RETENEDOR"_s, u"NIF"_s, u"TXT"_s},
             {u"MEZCLA"_s, u"M"_s, u"C_EDAD"_s, u""_s, u"PERSONA"_s, u"EDAD"_s, u"NUM"_s}})
        almacen.filas.push_back(f);
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    clsGestorConexSQL nuevo;
    ASSERT_TRUE(nuevo.booCargarConexiones(almacen));
    auto update = [&](clsGestorConexSQL& m, const vb::Collection& grupo) {
        vb::Collection t;
        std::vector<SentenciaSQL> s;
        return m.booGenerarUPDATE(u"MEZCLA"_s, grupo, g, t, s) ? t.Text(1) : u"<falso>"_s;
    };
    poner(u"NIF"_s, u"A1"_s);
    poner(u"NOMBRE"_s, u"ANA"_s);
    poner(u"EDAD"_s, qint32(7));
    ASSERT_TRUE(g.AsignarValor(u"RETENEDOR"_s, u"NIF"_s, u"R9"_s, *retenedor));
    // Repeated so that the manager has already met this group's objects when the next part gives
    // it another PERSONA.
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(update(sql, datos), u"UPDATE [M] SET [B_NIF]='R9', [C_EDAD]=7 WHERE [A_NOMBRE]='ANA'"_s);
    // Another PERSONA object in the group.
    auto otra = vb::Collection::create();
    // A second object of the same kind, with EDAD at its default. The group below pairs it with
    // the old RETENEDOR, so only one of the two objects is new to the manager.
    ASSERT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *otra));
    ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, u"NOMBRE"_s, u"EVA"_s, *otra));
    vb::Collection grupo;
    grupo.Add(vb::Variant(otra), u"PERSONA"_s);
    grupo.Add(vb::Variant(retenedor), u"RETENEDOR"_s);
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(update(sql, grupo), update(nuevo, grupo));
        EXPECT_TRUE(update(sql, grupo).endsWith(u"WHERE [A_NOMBRE]='EVA'"_s));
    }

    // A row into the objects, against the same row read by the fresh manager
    // into objects of their own.
    auto leer = [&](clsGestorConexSQL& m) {
        auto p = vb::Collection::create();
        auto r = vb::Collection::create();
        {
            fixture::Cajas carga;  // RETENEDOR's property of an unknown type
            EXPECT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *p));
            EXPECT_TRUE(g.booCrearObjeto(u"RETENEDOR"_s, *r));
        }
        vb::Collection objetos;
        objetos.Add(vb::Variant(p), u"PERSONA"_s);
        objetos.Add(vb::Variant(r), u"RETENEDOR"_s);
        vb::Collection fila;
        // The order is that of the columns of MEZCLA: A_NOMBRE, B_NIF, C_EDAD. The 8 is a text
        // here and is converted for the whole-number property.
        for (const char16_t* v : {u"LUZ", u"R2", u"8"}) fila.Add(vb::Variant(QString::fromUtf16(v)));
        EXPECT_TRUE(m.booBAS_MEM(u"MEZCLA"_s, fila, objetos, g));
        QStringList r1;
        for (const auto* o : {p.get(), r.get()}) {
            // The headings keep the kinds apart: both have a NIF, and its value alone would not
            // tell which object received it.
            r1 << (o == p.get() ? u"PERSONA:"_s : u"RETENEDOR:"_s);
            for (const auto& e : o->entries()) r1 << e.key + u'=' + e.value.toStr();
        }
        return r1;
    };
    const QStringList leido = leer(sql);
    EXPECT_EQ(leido, leer(nuevo));
    EXPECT_EQ(leer(sql), leido);
    const qsizetype corte = leido.indexOf(u"RETENEDOR:"_s);
    // Local lists that hide the fixture's objects of the same names. The empty "NIF=" in the
    // PERSONA part shows that "R2" did not end up in the wrong object.
    const QStringList persona = leido.mid(0, corte), retenedor = leido.mid(corte);
    EXPECT_TRUE(persona.contains(u"NIF="_s) && persona.contains(u"NOMBRE=LUZ"_s) && persona.contains(u"EDAD=8"_s))
        << leido.join(u' ').toStdString();
    EXPECT_TRUE(retenedor.contains(u"NIF=R2"_s)) << leido.join(u' ').toStdString();
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}

// booGenerarCONSULTA takes the fields to compare from the conditions and their values from the
// objects, so each condition below needs a property set beforehand. Conditions are joined with
// AND, and those whose value is NULL are dropped.
TEST_F(Conexiones, FilteredSortedQuery) {
    fixture::Cajas cajas;
    // A condition names a column and an operator, and carries no value.
    auto condicion = [](const QString& campo, const QString& op) {
        auto c = vb::Collection::create();
        c->Add(campo, u"CAMPO"_s);
        c->Add(op, u"OPERADOR"_s);
        return vb::Variant(c);
    };
    poner(u"NOMBRE"_s, u"Ana"_s);
    poner(u"SALDO"_s, vb::Currency::parse(u"10"_s));
    vb::Collection donde, orden;
    // The readable text repeats the name as the caller wrote it, "nombre", while the form to run
    // takes the column's own name in brackets, [NOMBRE].
    donde.Add(condicion(u"nombre"_s, u"LIKE"_s));
    donde.Add(condicion(u"EDAD"_s, u">"_s));  // 0: NULL, left out
    donde.Add(condicion(u"SALDO"_s, u">="_s));
    // A plain text as sort item means ascending; the collection form used further down is needed
    // for a descending order.
    orden.Add(u"NIF"_s);
    orden.Add(u"NOMBRE"_s);
    QString texto;
    SentenciaSQL s;
    ASSERT_TRUE(sql.booGenerarCONSULTA(u"DATOS_PERSONA"_s, datos, orden, donde, g, texto, s));
    const QString columnas = u"SELECT DISTINCT [ACTIVO], [ALTA], [EDAD], [NIF], [NOMBRE], [SALDO] FROM [PERSONAS]"_s;
    EXPECT_EQ(texto, columnas + u" WHERE nombre LIKE 'Ana' AND SALDO >= 10.00 ORDER BY NIF ASC, NOMBRE ASC"_s);
    EXPECT_EQ(s.strSQL, columnas + u" WHERE [NOMBRE] LIKE ? AND [SALDO] >= ? ORDER BY [NIF] ASC, [NOMBRE] ASC"_s);
    // Three conditions but two values: EDAD is 0, and its condition leaves neither a mark nor a
    // value behind.
    EXPECT_EQ(s.valores.size(), 2u);

    // Sort items as collections; no condition with a value: no WHERE.
    poner(u"NOMBRE"_s, u""_s);
    vb::Collection soloNombre, ordenObjetos;
    soloNombre.Add(condicion(u"NOMBRE"_s, u"="_s));
    auto item = vb::Collection::create();
    item->Add(u"SALDO"_s, u"CAMPO"_s);
    item->Add(u"DESC"_s, u"TIPO_ORDEN"_s);
    ordenObjetos.Add(vb::Variant(item));
    ASSERT_TRUE(sql.booGenerarCONSULTA(u"DATOS_PERSONA"_s, datos, ordenObjetos, soloNombre, g, texto));
    EXPECT_EQ(texto, columnas + u" ORDER BY SALDO DESC"_s);
    vb::Collection nada;
    ASSERT_TRUE(sql.booGenerarCONSULTA(u"DATOS_PERSONA"_s, datos, nada, nada, g, texto));
    EXPECT_EQ(texto, columnas);
    EXPECT_EQ(cajas.cuantas(), 0);

    // Operators, columns and directions that are not allowed.
    struct Malo {
        QString campo, op, ordenCampo, ordenTipo;
    };
    // Each row has one fault, in turn the operator, the condition's column, the sort column and
    // the direction. The remaining entries are acceptable, so the refusal can only come from that
    // one.
    const std::vector<Malo> malos = {
        {u"NOMBRE"_s, u"= 1 OR 1="_s, u"NIF"_s, u"ASC"_s},
        {u"NO_EXISTE"_s, u"="_s, u"NIF"_s, u"ASC"_s},
        {u"NOMBRE"_s, u"="_s, u"NIF; DROP TABLE X"_s, u"ASC"_s},
        {u"NOMBRE"_s, u"="_s, u"NIF"_s, u"ASC, 1"_s},
    };
    // NOMBRE was emptied above, and a condition without value is left out, so it gets a value
    // again for the conditions to count.
    poner(u"NOMBRE"_s, u"Ana"_s);
    for (const Malo& m : malos) {
        fixture::Cajas cajasMalo;
        vb::Collection w, o;
        w.Add(condicion(m.campo, m.op));
        auto it = vb::Collection::create();
        it->Add(m.ordenCampo, u"CAMPO"_s);
        it->Add(m.ordenTipo, u"TIPO_ORDEN"_s);
        o.Add(vb::Variant(it));
        texto = u"sin tocar"_s;
        EXPECT_FALSE(sql.booGenerarCONSULTA(u"DATOS_PERSONA"_s, datos, o, w, g, texto)) << m.op.toStdString();
        EXPECT_EQ(texto, u"sin tocar"_s);
        EXPECT_EQ(cajasMalo.sink().boxes().front().shownTitle(), u"Generar CONSULTA"_s);
    }
}

// ---- rows into objects --------------------------------------------------------------

TEST_F(Conexiones, RowIntoObjects) {
    // The cases run over the same PERSONA, so the third also shows that an unreadable value
    // replaces the earlier one: ALTA goes from 31-12-2011 back to empty.
    fixture::Cajas cajas;
    struct Caso {
        QStringList fila;  // ACTIVO, ALTA, EDAD, NIF, NOMBRE, SALDO
        vb::Variant activo, alta, edad, nif, nombre, saldo;
    };
    // Empty texts give each type its default. 1234.567 is rounded to the two decimals of SALDO,
    // "Juanito" is cut to five characters, a lower-case "s" counts as True and "X" as False.
    // "2011-12-3" has a one-digit day and is not taken as a date, "-0,5" is read with a decimal
    // comma, and the seventh value has no column and is ignored.
    const std::vector<Caso> casos = {
        {{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, false, QString(), qint32(0), QString(), QString(), vb::Currency()},
        {{u"s"_s, u"2011-12-31"_s, u"42"_s, u"A"_s, u"Juanito"_s, u"1234.567"_s},
         true, u"31-12-2011"_s, qint32(42), u"A"_s, u"Juani"_s, vb::Currency::parse(u"1234.57"_s)},
        {{u"X"_s, u"2011-12-3"_s, u"-3"_s, u"B"_s, u"x"_s, u"-0,5"_s, u"sobra"_s},
         false, QString(), qint32(-3), u"B"_s, u"x"_s, vb::Currency::parse(u"-0.5"_s)},
    };
    for (const Caso& c : casos) {
        vb::Collection fila;
        for (const QString& v : c.fila) fila.Add(v);
        // booBAS_MEM finds the connection in spite of blanks and case, whereas strNombreCampoBas
        // accepts no leading blank.
        ASSERT_TRUE(sql.booBAS_MEM(u" datos_persona "_s, fila, datos, g));
        EXPECT_EQ(persona->Item(u"ACTIVO"_s), c.activo);
        EXPECT_EQ(persona->Item(u"ALTA"_s), c.alta);
        EXPECT_EQ(persona->Item(u"EDAD"_s), c.edad);
        EXPECT_EQ(persona->Item(u"NIF"_s), c.nif);
        EXPECT_EQ(persona->Item(u"NOMBRE"_s), c.nombre);
        EXPECT_EQ(persona->Item(u"SALDO"_s), c.saldo);
    }
    EXPECT_EQ(cajas.cuantas(), 0);

    // A short row: the fields before the missing values are copied, each
    // missing value is reported, the answer is False.
    vb::Collection corta;
    corta.Add(u"S"_s);
    corta.Add(u"2012-01-02"_s);
    EXPECT_FALSE(sql.booBAS_MEM(u"DATOS_PERSONA"_s, corta, datos, g));
    EXPECT_EQ(persona->Item(u"ALTA"_s), vb::Variant(u"02-01-2012"_s));
    // Six columns and two values leave four missing, with a box for each: the copy goes on after
    // the first gap.
    EXPECT_EQ(cajas.cuantas(), 4);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"BAS->MEM"_s);

    // A property of a memory type the copy cannot treat.
    cajas.limpiar();
    vb::Collection raro;
    raro.Add(u"A"_s);
    raro.Add(u"zz"_s);
    // The answer is True although the property was not filled: a type that cannot be treated is
    // reported and skipped, unlike a missing value. RARO keeps its empty text instead of "zz".
    EXPECT_TRUE(sql.booBAS_MEM(u"TODO_CLAVE"_s, raro, datos, g));
    EXPECT_EQ(cajas.resumen(), QStringList({u"Gestor de Conexiones SQL|Error en el tipo de la propiedad 'RARO' del "
                                            "objeto 'RETENEDOR', el tipo 'XYZ' no es tratable."_s}));
    EXPECT_EQ(retenedor->Item(u"RARO"_s), vb::Variant(QString()));

    cajas.limpiar();
    EXPECT_FALSE(sql.booBAS_MEM(u"NADA"_s, raro, datos, g));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"BAS->MEM"_s);
}

// A row's values take their places as one assignment after another leaves
// them: the properties not filled keep theirs, the filled ones follow in the
// order of the connection's columns; after a box (a short row) the columns
// read before it are in the same places.
TEST_F(Conexiones, RowIntoObjectKeepsTheOrderOfOneAssignmentAfterAnother) {
    // The order of an object's items is part of what is checked here, since code that walks an
    // object by position would notice a change in it.
    struct Caso {
        const char* nombre;
        QStringList fila;
        QStringList claves;
        int cajas;
    };
    // A filled property moves to the end. The whole row moves the six columns one after another
    // behind EXTRA. The short row moves only ACTIVO and ALTA, and as these are already last in the
    // definition, the object ends in the order in which it was created.
    const std::vector<Caso> casos = {
        {"whole row", {u"S"_s, u"2012-01-02"_s, u"7"_s, u"B12345674"_s, u"ANA"_s, u"1.50"_s},
         {u"EXTRA"_s, u"ACTIVO"_s, u"ALTA"_s, u"EDAD"_s, u"NIF"_s, u"NOMBRE"_s, u"SALDO"_s}, 0},
        {"short row", {u"S"_s, u"2012-01-02"_s},
         {u"EXTRA"_s, u"NIF"_s, u"NOMBRE"_s, u"EDAD"_s, u"SALDO"_s, u"ACTIVO"_s, u"ALTA"_s}, 4},
    };
    for (const Caso& c : casos) {
        fixture::Cajas cajas;
        // Emptied and rebuilt in place: datos holds this very object, so assigning a new one to
        // persona would leave the row going into the old one.
        persona->Clear();
        ASSERT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *persona));
        persona->AddBefore(u"primero"_s, u"EXTRA"_s, 1);  // a property no column fills
        vb::Collection fila;
        for (const QString& v : c.fila) fila.Add(v);
        // No box is expected exactly when the copy answers True, so the expected number of boxes
        // also gives the expected answer.
        EXPECT_EQ(sql.booBAS_MEM(u"DATOS_PERSONA"_s, fila, datos, g), c.cajas == 0) << c.nombre;
        EXPECT_EQ(persona->Keys(), c.claves) << c.nombre;
        EXPECT_EQ(persona->Item(u"EXTRA"_s), vb::Variant(u"primero"_s)) << c.nombre;
        EXPECT_EQ(persona->Item(u"ALTA"_s), vb::Variant(u"02-01-2012"_s)) << c.nombre;
        EXPECT_EQ(cajas.cuantas(), c.cajas) << c.nombre;
        // Every key is found again under its own place.
        for (int i = 1; i <= persona->Count(); ++i) EXPECT_EQ(persona->IndexOf(persona->KeyAt(i)), i) << c.nombre;
    }
    // The last case is the short row. EDAD has the default of the rebuilt object, not the 7 of the
    // case before.
    EXPECT_EQ(persona->Item(u"EDAD"_s), vb::Variant(qint32(0)));
}

// A "NUM" column takes a value only when its text is a plain decimal number;
// any other text is refused before it can reach a statement.
TEST_F(Conexiones, NumberColumnTakesOnlyPlainNumbers) {
    // Uses a single field without a manager, so the error thrown by valorBAS can be seen directly
    // and not through a generator's box.
    fixture::Cajas cajas;
    vb::Collection fila;
    // The five values start at CAMPO: C, no key, PERSONA, NIF, NUM. The connection and the table
    // are given separately to booCargarPropiedades.
    for (const QString& v : {u"C"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"NUM"_s}) fila.Add(v);
    storage::clsConexionCampo campo;
    ASSERT_TRUE(campo.booCargarPropiedades(u"X"_s, u"T"_s, fila));
    // A sign, digits and a decimal part with digits on both sides of the point are accepted, and
    // outer blanks do not count. Exponents, a bare point, inner blanks and digits of other scripts
    // are not. The samples fit in the nine characters of NIF, so none is refused or accepted
    // because of a cut.
    const struct {
        QString texto;
        bool numero;
    } casos[] = {
        {u"12"_s, true},    {u"-3.50"_s, true}, {u"+7"_s, true},    {u" 8 "_s, true},
        {u"1e5"_s, false},  {u"12."_s, false},  {u".5"_s, false},   {u"1 2"_s, false},
        {u"0x10"_s, false}, {u"-"_s, false},    {u"1;DROP"_s, false}, {u"١٢"_s, false},
    };
    for (const auto& c : casos) {
        poner(u"NIF"_s, c.texto);
        // Stays 0 when nothing is thrown. Only vb::Error is caught, so any other exception ends
        // the test as a failure.
        long error = 0;
        try {
            const storage::ValorSQL v = campo.valorBAS(datos, g);
            EXPECT_EQ(v.strTexto, c.texto.trimmed()) << c.texto.toStdString();
        } catch (const vb::Error& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.numero ? 0L : long(vb::errTypeMismatch)) << c.texto.toStdString();
    }
}

// The statements of one group may share the values read for the first of
// them; they must come out as if each had read them, and a value whose
// reading showed a box is read (and shown) again.
TEST_F(Conexiones, SharedValuesGiveTheSameStatementsAndAreReadAgainWhenNeeded) {
    fixture::Cajas cajas;
    poner(u"NIF"_s, u"12345678Z"_s);
    poner(u"NOMBRE"_s, u"ANA"_s);
    poner(u"SALDO"_s, vb::Currency::parse(u"12.5"_s));
    // A null pointer means that the statement reads its own values; otherwise those in v are used
    // and completed. The two ways can then be compared for the same objects.
    auto generar = [&](bool update, storage::ValoresConexion* v) {
        vb::Collection textos;
        std::vector<SentenciaSQL> s;
        const bool ok = update ? (v ? sql.booGenerarUPDATE(u"DATOS_PERSONA"_s, datos, g, textos, s, *v)
                                    : sql.booGenerarUPDATE(u"DATOS_PERSONA"_s, datos, g, textos, s))
                               : (v ? sql.booGenerarINSERT(u"DATOS_PERSONA"_s, datos, g, textos, s, *v)
                                    : sql.booGenerarINSERT(u"DATOS_PERSONA"_s, datos, g, textos, s));
        // Two refused statements would compare as equal, which is why one UPDATE is also checked
        // against its full text further down.
        return ok && s.size() == 1 ? s[0] : SentenciaSQL{u"<falso>"_s, {}, {}};
    };
    auto igual = [](const SentenciaSQL& a, const SentenciaSQL& b) {
        return a.strTexto == b.strTexto && a.strSQL == b.strSQL && a.valores == b.valores;
    };
    // The INSERT fills it and the UPDATE that follows uses it, although the two statements place
    // the columns differently: NIF is a plain column in one and the key in the other.
    storage::ValoresConexion v;
    EXPECT_TRUE(igual(generar(false, &v), generar(false, nullptr)));
    EXPECT_TRUE(igual(generar(true, &v), generar(true, nullptr)));
    EXPECT_EQ(generar(true, &v).strTexto,
              u"UPDATE [PERSONAS] SET [ACTIVO]='N', [ALTA]=NULL, [EDAD]=NULL, [NOMBRE]='ANA', [SALDO]=12.50 "
              "WHERE [NIF]='12345678Z'"_s);

    // The connection loaded again, its column NOMBRE now holding the NIF:
    // the kept values are for the old fields and are not taken.
    almacen.filas = conexiones();
    // Row 4 keeps its column name and type but now reads the property NIF. A value looked up by
    // column name would still give 'ANA'; the nine characters of the NIF also show that the length
    // 5 of NOMBRE no longer applies.
    almacen.filas[4] = {u"DATOS_PERSONA"_s, u"PERSONAS"_s, u"NOMBRE"_s, u""_s, u"PERSONA"_s, u"NIF"_s, u"TXT"_s};
    ASSERT_TRUE(sql.booCargarConexiones(almacen));
    const SentenciaSQL otra = generar(true, &v);
    EXPECT_TRUE(igual(otra, generar(true, nullptr)));
    EXPECT_TRUE(otra.strTexto.contains(u"[NOMBRE]='12345678Z'"_s)) << otra.strTexto.toStdString();
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();

    // A value that cannot be read shows its boxes for every statement, as
    // when nothing is shared.
    vb::Collection soloPersona;
    soloPersona.Add(vb::Variant(persona), u"PERSONA"_s);
    auto cuenta = [&](bool compartir) {
        fixture::Cajas propias;
        storage::ValoresConexion w;
        vb::Collection textos;
        std::vector<SentenciaSQL> s;
        if (compartir) {
            EXPECT_TRUE(sql.booGenerarINSERT(u"TODO_CLAVE"_s, soloPersona, g, textos, s, w));
            EXPECT_FALSE(sql.booGenerarUPDATE(u"TODO_CLAVE"_s, soloPersona, g, textos, s, w));
        } else {
            EXPECT_TRUE(sql.booGenerarINSERT(u"TODO_CLAVE"_s, soloPersona, g, textos, s));
            EXPECT_FALSE(sql.booGenerarUPDATE(u"TODO_CLAVE"_s, soloPersona, g, textos, s));
        }
        return propias.resumen();
    };
    const QStringList sinCompartir = cuenta(false);
    // Two boxes for the reading in the INSERT, two for the reading in the UPDATE and one for the
    // refusal make 5. With a shared value that was not read again, the second pair would be
    // missing.
    EXPECT_GE(sinCompartir.size(), 5);  // two for each reading, and the refusal
    EXPECT_EQ(cuenta(true), sinCompartir);
}

// What a column's property is (its memory type and length) is found once and
// kept while the definitions stay as they were; a definition changed in place
// or loaded again is seen by the next row and the next statement, even for a
// value written just before.
TEST_F(Conexiones, ADefinitionChangedIsSeenByTheNextRowAndStatement) {
    fixture::Cajas cajas;
    // In column order ACTIVO, ALTA, EDAD, NIF, NOMBRE, SALDO. The "A" gives the key a value,
    // without which the UPDATE would be refused for a reason that has nothing to do with lengths.
    const QStringList fila = {u""_s, u""_s, u"42"_s, u"A"_s, u"Juanito"_s, u"1.5"_s};
    auto nombreLeido = [&] {
        vb::Collection f;
        for (const QString& v : fila) f.Add(v);
        EXPECT_TRUE(sql.booBAS_MEM(u"DATOS_PERSONA"_s, f, datos, g));
        return persona->Item(u"NOMBRE"_s).toStr();
    };
    auto update = [&] {
        vb::Collection textos;
        std::vector<SentenciaSQL> s;
        return sql.booGenerarUPDATE(u"DATOS_PERSONA"_s, datos, g, textos, s) ? s[0].strTexto : u"<falso>"_s;
    };
    // The changes build on each other: NOMBRE stays at three characters until the kinds are loaded
    // again. EDAD 123 has three digits, so it is written with length 10 and refused with 2 or 1,
    // with one box per refusal.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QString nombreLeido;    // NOMBRE read from "Juanito"
        bool edad;              // whether EDAD 123 is written
        int cajas;
    } casos[] = {
        {"as loaded", [] {}, u"Juani"_s, true, 0},
        {"NOMBRE shortened in place", [&] { fixture::poner(g.definicion(u"PERSONA"_s), 2, u"NUM"_s, u"3"_s); },
         u"Jua"_s, true, 0},
        {"EDAD shortened in place", [&] { fixture::poner(g.definicion(u"PERSONA"_s), 3, u"NUM"_s, u"2"_s); },
         u"Jua"_s, false, 1},
        {"EDAD's length back", [&] { fixture::poner(g.definicion(u"PERSONA"_s), 3, u"NUM"_s, u"10"_s); },
         u"Jua"_s, true, 0},
        {"the kinds loaded again",
         [&] {
             // New lengths for both properties: "Juanito" is now read as "Juan", and 123 no longer
             // fits in EDAD. They differ from the lengths set in place, so neither result could
             // come from what was kept before.
             std::vector<Prop> t = tipos();
             t[1].num = u"4"_s;
             t[2].num = u"1"_s;
             ASSERT_TRUE(d.cargar(g, t));
         },
         u"Juan"_s, false, 1},
    };
    for (const auto& c : casos) {
        c.cambio();
        // Cleared after the change, so that only the rows and statements of this case are counted.
        cajas.limpiar();
        // Twice: what the first time keeps must give the second the same.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(nombreLeido(), c.nombreLeido) << c.nombre;
            // Set after the row has been read, because the row puts 42 in EDAD.
            poner(u"EDAD"_s, qint32(123));
            const QString texto = update();
            EXPECT_EQ(texto.contains(u"[EDAD]=123"_s), c.edad) << c.nombre << " " << texto.toStdString();
        }
        // Both rounds must show the same boxes, hence twice the number of one round: a refusal is
        // reported again and not remembered silently.
        EXPECT_EQ(cajas.cuantas(), 2 * c.cajas) << c.nombre << " " << cajas.resumen().join(u" / "_s).toStdString();
    }
}
