// A business object saved with the generated statements and read back into a
// new object gives the same values, for every memory type, through the
// storage interface on a real database.
#include "ObjectsFixture.h"

#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"

#include <QFile>

using fixture::Prop;
using objects::clsgestorObjetos;
using storage::clsGestorConexSQL;
using storage::SentenciaSQL;

namespace {

// Takes a PERSONA from memory to a database row and back: `persona` fills an object through `g`,
// `ejecutar` has `sql` generate one statement and runs it through `almacen`, `leer` selects the
// row of the same key into a new object, and `igual` compares the two. The steps share the
// database held by `d`, so a row written by one is there for the next. SetUp has to finish first,
// because it loads the kind into `g`, maps its properties to the columns of PERSONAS and connects
// `almacen` and `sql`.
class IdaYVuelta : public ::testing::Test {
protected:
    void SetUp() override {
        // Gathers the message boxes of the whole set-up; the last assertion of SetUp demands that
        // there were none and prints their text otherwise.
        fixture::Cajas carga;
        QFile f(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73R11/10-objects.sql"));
        // A failed ASSERT here ends SetUp, and the test body is then not run, so no test works on
        // a half-built database.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        d.db().executeScript(QString::fromUtf8(f.readAll()));
        // EDAD needs 11 places because -2147483648 is ten digits plus the sign. The properties
        // without `tipo` take the fixture's default and are given texts in `persona`.
        const std::vector<Prop> propiedades = {
            {.objeto = u"PERSONA"_s, .campo = u"NIF"_s, .orden = 1, .num = u"9"_s},
            {.objeto = u"PERSONA"_s, .campo = u"NOMBRE"_s, .orden = 2, .num = u"40"_s},
            {.objeto = u"PERSONA"_s, .campo = u"EDAD"_s, .orden = 3, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s,
             .num = u"11"_s},  // room for the sign of the smallest long
            {.objeto = u"PERSONA"_s, .campo = u"SALDO"_s, .orden = 4, .tipo = u"CUR"_s, .tipoDato = u"IMPORTE"_s,
             .num = u"2"_s, .decimales = u"2"_s},
            {.objeto = u"PERSONA"_s, .campo = u"ACTIVO"_s, .orden = 5, .tipo = u"BOO"_s, .tipoDato = u"LOGICO"_s},
            {.objeto = u"PERSONA"_s, .campo = u"ALTA"_s, .orden = 6, .tipoDato = u"FECHA"_s},
        };
        // The rows have to be in the OBJETOS table before booCargarGestorObjetos is asked to load
        // from it.
        for (const Prop& p : propiedades) d.agregar(u"OBJETOS"_s, p);
        ASSERT_TRUE(g.booCargarGestorObjetos(d.db(), u"OBJETOS"_s));
        // Only NIF carries the S, and NIF is also the primary key of PERSONAS. ACTIVO is a Boolean
        // in memory but is mapped as TXT to a text column, so its type has to be restored on the
        // way back.
        const QStringList filas[] = {
            {u"ACTIVO"_s, u""_s, u"ACTIVO"_s, u"TXT"_s}, {u"ALTA"_s, u""_s, u"ALTA"_s, u"FEC"_s},
            {u"EDAD"_s, u""_s, u"EDAD"_s, u"NUM"_s},     {u"NIF"_s, u"S"_s, u"NIF"_s, u"TXT"_s},
            {u"NOMBRE"_s, u""_s, u"NOMBRE"_s, u"TXT"_s}, {u"SALDO"_s, u""_s, u"SALDO"_s, u"NUM"_s},
        };
        for (const QStringList& r : filas)
            d.db().execute(u"INSERT INTO INTERFACES_BAS VALUES ('DATOS_PERSONA', 'PERSONAS', ?, ?, 'PERSONA', ?, ?)"_s,
                           {r[0], r[1], r[2], r[3]});
        // The user's table, as a user database would declare it.
        d.db().execute(u"CREATE TABLE PERSONAS (NIF TEXT COLLATE NOCASE PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE, "
                       "EDAD INTEGER, SALDO NUMERIC, ACTIVO TEXT COLLATE NOCASE, ALTA TEXT COLLATE NOCASE)"_s);
        // The storage gets its database before `sql` loads its connections through it.
        almacen.setDtb(d.dbRef());
        ASSERT_TRUE(sql.booCargarConexiones(almacen));
        ASSERT_EQ(carga.cuantas(), 0) << carga.resumen().join(u" / "_s).toStdString();
    }

    // The objects collection of one PERSONA.
    vb::Collection datos(const vb::CollectionRef& persona) {
        vb::Collection c;
        c.Add(vb::Variant(persona), u"PERSONA"_s);
        return c;
    }

    // Takes the generator as a pointer to member, so that INSERT, UPDATE and DELETE run through
    // the same code. The statement's text and its values travel apart up to booEjecutarSQL.
    bool ejecutar(bool (clsGestorConexSQL::*gen)(const QString&, const vb::Collection&, clsgestorObjetos&,
                                                 vb::Collection&, std::vector<SentenciaSQL>&),
                  const vb::CollectionRef& persona) {
        vb::Collection textos;
        std::vector<SentenciaSQL> s;
        // The kind is mapped to a single table, so any number of statements other than one counts
        // as a failure, and nothing is run.
        if (!(sql.*gen)(u"DATOS_PERSONA"_s, datos(persona), g, textos, s) || s.size() != 1) return false;
        return almacen.booEjecutarSQL(s[0].strSQL, s[0].valores, true, false, s[0].strTexto);
    }

    // Reads the PERSONA with the NIF of `clave` into a new object; null when no row.
    vb::CollectionRef leer(const vb::CollectionRef& clave) {
        vb::Collection textos;
        std::vector<SentenciaSQL> s;
        EXPECT_TRUE(sql.booGenerarSELECT(u"DATOS_PERSONA"_s, datos(clave), g, textos, s));
        vb::Collection filas;
        // An EXPECT that fails does not stop the function; `at(0)` then throws if no statement was
        // generated, where `[0]` would be undefined behaviour.
        EXPECT_TRUE(almacen.booRecuperarDatosSQL(s.at(0).strSQL, s.at(0).valores, filas));
        // More than one row also gives null, so a key that matched several rows would not pass as
        // found.
        if (filas.Count() != 1) return nullptr;
        auto leida = vb::Collection::create();
        EXPECT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *leida));
        // `leer` returns `leida`, not `destino`: the values booBAS_MEM writes have to reach the
        // object through the reference kept in this collection.
        vb::Collection destino = datos(leida);
        EXPECT_TRUE(sql.booBAS_MEM(u"DATOS_PERSONA"_s, *filas.Sub(1), destino, g));
        return leida;
    }

    // Each argument has the type its property expects, since AsignarValor refuses others: `edad`
    // is a 32-bit integer and `saldo` is parsed from text, without passing through a double.
    // Failures use EXPECT because ASSERT needs a function that returns void.
    vb::CollectionRef persona(const QString& nif, const QString& nombre, qint32 edad, const QString& saldo,
                              bool activo, const QString& alta) {
        auto p = vb::Collection::create();
        EXPECT_TRUE(g.booCrearObjeto(u"PERSONA"_s, *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"NIF"_s, nif, *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"NOMBRE"_s, nombre, *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"EDAD"_s, edad, *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"SALDO"_s, vb::Currency::parse(saldo), *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"ACTIVO"_s, activo, *p));
        EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"ALTA"_s, alta, *p));
        return p;
    }

    // The type is checked apart from the value, so a property that came back in another type is
    // reported even if the two values compare equal.
    void igual(const vb::Collection& a, const vb::Collection& b, const char* caso) {
        for (const QString& p : {u"NIF"_s, u"NOMBRE"_s, u"EDAD"_s, u"SALDO"_s, u"ACTIVO"_s, u"ALTA"_s}) {
            EXPECT_EQ(a.Item(p), b.Item(p)) << caso << ' ' << p.toStdString() << ": '"
                                            << a.Item(p).toStr().toStdString() << "' / '"
                                            << b.Item(p).toStr().toStdString() << '\'';
            EXPECT_EQ(a.Item(p).vt(), b.Item(p).vt()) << caso << ' ' << p.toStdString();
        }
    }

    // Declared first and so destroyed last, after the members that are given its database.
    fixture::Definiciones d;
    clsgestorObjetos g;
    storage::clsInterfazAlmacDAO36 almacen;
    clsGestorConexSQL sql;
};

}  // namespace

TEST_F(IdaYVuelta, EveryMemoryTypeComesBackAsItWent) {
    fixture::Cajas cajas;
    struct Caso {
        const char* nombre;
        vb::CollectionRef objeto;
    };
    // Each case has its own NIF, because the rows pile up in one table whose primary key it is.
    // The empty name and date must come back as empty texts, and the extremes cover both ends of
    // the 32-bit range and a leap day.
    const std::vector<Caso> casos = {
        {"corriente", persona(u"12345678Z"_s, u"Ana Peña"_s, 42, u"1234.5"_s, true, u"31-12-2011"_s)},
        {"ceros y vacios", persona(u"00000000T"_s, u""_s, 0, u"0"_s, false, u""_s)},
        {"negativos y extremos", persona(u"X1234567L"_s, u"O'Hara \"el de ñ\""_s, INT32_MIN, u"-12345678901.23"_s,
                                         false, u"29-02-2012"_s)},
        {"texto hostil", persona(u"Y'; --"_s, u"x'); DROP TABLE PERSONAS; --"_s, INT32_MAX, u"0.01"_s, true,
                                 u"01-01-1951"_s)},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(ejecutar(&clsGestorConexSQL::booGenerarINSERT, c.objeto)) << c.nombre;
        const vb::CollectionRef leida = leer(c.objeto);
        ASSERT_TRUE(leida) << c.nombre;
        igual(*c.objeto, *leida, c.nombre);
    }
    // The table outlives the name that contains DROP TABLE, so that text was stored as a value and
    // not run as SQL.
    EXPECT_TRUE(d.db().hasTable(u"PERSONAS"_s));
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}

TEST_F(IdaYVuelta, UpdateAndDeleteReachTheRowOfTheKey) {
    fixture::Cajas cajas;
    auto p = persona(u"12345678Z"_s, u"Ana"_s, 42, u"10"_s, true, u"01-02-2011"_s);
    ASSERT_TRUE(ejecutar(&clsGestorConexSQL::booGenerarINSERT, p));
    // The second row is there to show that the UPDATE and the DELETE below touch only the row of
    // the key in `p`.
    auto q = persona(u"87654321X"_s, u"Otro"_s, 1, u"1"_s, false, u""_s);
    ASSERT_TRUE(ejecutar(&clsGestorConexSQL::booGenerarINSERT, q));

    // Changes three memory types at once: the amount becomes negative, the Boolean turns false and
    // the date is emptied. NIF stays, as it is what finds the row.
    ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, u"SALDO"_s, vb::Currency::parse(u"-0.5"_s), *p));
    ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, u"ACTIVO"_s, false, *p));
    ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, u"ALTA"_s, QString(), *p));
    ASSERT_TRUE(ejecutar(&clsGestorConexSQL::booGenerarUPDATE, p));
    igual(*p, *leer(p), "actualizada");
    igual(*q, *leer(q), "la otra fila");

    ASSERT_TRUE(ejecutar(&clsGestorConexSQL::booGenerarDELETE, p));
    EXPECT_FALSE(leer(p));
    EXPECT_TRUE(leer(q));
    EXPECT_EQ(cajas.cuantas(), 0) << cajas.resumen().join(u" / "_s).toStdString();
}

TEST_F(IdaYVuelta, DesignDescriptionPassesTheStorageDesignCheck) {
    fixture::Cajas cajas;
    vb::Collection diseño;
    sql.DiseñoBaseDatos(diseño);
    EXPECT_TRUE(almacen.booValidarDiseñoBaseDatos(diseño));
    EXPECT_EQ(cajas.cuantas(), 0);

    // A user table that lacks a mapped column fails the check.
    d.db().execute(u"ALTER TABLE PERSONAS RENAME COLUMN ALTA TO FECHA_ALTA"_s);
    // The mapping in `sql` still names ALTA, so the design asked for again does not fit the
    // renamed column.
    sql.DiseñoBaseDatos(diseño);
    EXPECT_FALSE(almacen.booValidarDiseñoBaseDatos(diseño));
    // The count runs from the start of the test: none from the first check and one from the
    // second.
    EXPECT_EQ(cajas.cuantas(), 1);
}
