// Loading object kinds from a definition table, the box-number index, typed
// defaults and the attribute questions.
#include "ObjectsFixture.h"

#include "platform/Regional.h"
#include "vb/Collection.h"

#include <functional>

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

// Rows stand in neither order the loader gives: RETENEDOR comes before DEC_Q73, and NIF (orden 2)
// before NOMBRE (orden 1), so a test that finds them sorted knows the loader did it. The box
// numbers cover the three situations: a real one (1), an explicit "0", and none set.
std::vector<Prop> dosObjetos() {
    return {
        {.objeto = u"RETENEDOR"_s, .campo = u"NIF"_s, .orden = 2, .partida = u"1"_s},
        {.objeto = u"RETENEDOR"_s, .campo = u"NOMBRE"_s, .orden = 1},
        {.objeto = u"DEC_Q73"_s, .campo = u"IMPORTE"_s, .orden = 1, .tipo = u"CUR"_s, .partida = u"0"_s},
    };
}

}  // namespace

TEST(CargaObjetos, KindsInNameOrderAndPropertiesInOrdenOrder) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, dosObjetos()));
    // A property with no box number, or with "0", is ordinary and must not raise a box while
    // loading.
    EXPECT_EQ(cajas.cuantas(), 0);
    ASSERT_EQ(g.lngNumObjetos(), 2);
    // Positions count from 1 and follow the name: D sorts before R although its row comes last in
    // the table.
    EXPECT_EQ(g.strNombreObjeto(1), u"DEC_Q73"_s);
    EXPECT_EQ(g.strNombreObjeto(2), u"RETENEDOR"_s);

    // Kinds and properties are found whatever their letter case.
    auto def = g.definicion(u"retenedor"_s);
    // NOMBRE is the second row for its kind but has orden 1, so it takes position 1 and pushes NIF
    // to position 2.
    EXPECT_EQ(def->strPropiedad(1), u"NOMBRE"_s);
    EXPECT_EQ(def->strPropiedad(2), u"NIF"_s);
    EXPECT_EQ(g.strTipoMemoria(u"Dec_Q73"_s, u"importe"_s), u"CUR"_s);

    // Only non-zero box numbers are indexed.
    QString objeto, propiedad;
    EXPECT_TRUE(g.booObtenerObjetoyPropiedadPorPartida(1, objeto, propiedad));
    EXPECT_EQ(objeto, u"RETENEDOR"_s);
    EXPECT_EQ(propiedad, u"NIF"_s);
    EXPECT_FALSE(g.booExisteNumeroPartida(0));
}

TEST(CargaObjetos, EmptyTableLoadsNoKinds) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    // A table without rows is a successful load, unlike a table that does not exist, which the
    // next test expects to fail.
    EXPECT_TRUE(d.cargar(g, {}));
    EXPECT_EQ(g.lngNumObjetos(), 0);
    EXPECT_EQ(cajas.cuantas(), 0);
}

TEST(CargaObjetos, MissingTableFailsWithNoKinds) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    // A good load goes first, so the count of 0 further down proves that a failed load also drops
    // the kinds held before it, not merely that nothing was added.
    ASSERT_TRUE(d.cargar(g, dosObjetos()));
    EXPECT_FALSE(g.booCargarGestorObjetos(d.db(), u"NO_EXISTE"_s));
    EXPECT_EQ(g.lngNumObjetos(), 0);
    EXPECT_GE(cajas.cuantas(), 1);  // the query routine reports the failure
}

TEST(CargaObjetos, LoadingAgainKeepsOnlyTheSecondTable) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, dosObjetos()));
    // The second table shares neither its kind nor its box number with the first. Anything left
    // over would show: three kinds instead of one, or box 1 still in the index.
    d.tabla(u"MI_OBJETOS"_s, {{.objeto = u"INTERNET"_s, .campo = u"NIF"_s, .partida = u"7"_s}});
    ASSERT_TRUE(g.booCargarGestorObjetos(d.db(), u"MI_OBJETOS"_s));
    EXPECT_EQ(g.lngNumObjetos(), 1);
    EXPECT_EQ(g.strNombreObjeto(1), u"INTERNET"_s);
    EXPECT_FALSE(g.booExisteNumeroPartida(1));
    EXPECT_TRUE(g.booExisteNumeroPartida(7));
}

// An apostrophe ends a string literal in SQL, so a kind name pasted unescaped into a query would
// break it. The row sets no type either, and is expected to read as STR.
TEST(CargaObjetos, KindNameWithApostropheLoads) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"O'X"_s, .campo = u"A"_s}}));
    EXPECT_EQ(g.strTipoMemoria(u"O'X"_s, u"A"_s), u"STR"_s);
}

TEST(CargaObjetos, DuplicateBoxNumberFailsAndTheFirstPropertyKeepsIt) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    // Kinds load in name order, so A.X claims box 5 first and B.Y meets it taken. B.Z comes after
    // the clash to show that loading the kind goes on past it.
    EXPECT_FALSE(d.cargar(g, {
                                 {.objeto = u"A"_s, .campo = u"X"_s, .partida = u"5"_s},
                                 {.objeto = u"B"_s, .campo = u"Y"_s, .orden = 1, .partida = u"5"_s},
                                 {.objeto = u"B"_s, .campo = u"Z"_s, .orden = 2},
                             }));
    // One clash gives two boxes, the inner one first: the index names the box number, then the
    // loader names the kind it was loading.
    EXPECT_EQ(cajas.resumen(),
              QStringList({u"Agregar Indice|Hay dos propiedades con el mismo número de partida '5'"_s,
                           u"KZ11_GOBJ|Error al cargar el objeto 'B'."_s}));
    EXPECT_EQ(cajas.sink().boxes().back().icon, ui::Icon::None);
    EXPECT_EQ(g.lngNumObjetos(), 2);
    EXPECT_EQ(g.definicion(u"B"_s)->Propiedades()->Count(), 2);  // all rows stay loaded
    QString objeto, propiedad;
    ASSERT_TRUE(g.booObtenerObjetoyPropiedadPorPartida(5, objeto, propiedad));
    // Kind and property are joined so that one comparison covers both. "B.Y" here would mean that
    // the later property had overwritten the first.
    EXPECT_EQ(objeto + u'.' + propiedad, u"A.X"_s);
}

// Contrast with the repeated box number above, where all rows stay: a repeated property name ends
// the loading of its kind, though not of the whole table.
TEST(CargaObjetos, DuplicatePropertyFailsAndTheKindKeepsItsEarlierRows) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    // "X" and "x" are the same property because names ignore letter case. Y follows the clash
    // within the same kind, and C is a separate kind that must be unaffected.
    EXPECT_FALSE(d.cargar(g, {
                                 {.objeto = u"A"_s, .campo = u"X"_s, .orden = 1},
                                 {.objeto = u"A"_s, .campo = u"x"_s, .orden = 2},
                                 {.objeto = u"A"_s, .campo = u"Y"_s, .orden = 3},
                                 {.objeto = u"C"_s, .campo = u"Z"_s},
                             }));
    // Stops the test here on a wrong count, since the next lines index boxes 0 and 1.
    ASSERT_EQ(cajas.cuantas(), 2);
    EXPECT_EQ(cajas.sink().boxes()[0].shownTitle(), u"Cargar Propiedad"_s);
    EXPECT_EQ(cajas.resumen()[1], u"KZ11_GOBJ|Error al cargar el objeto 'A'."_s);
    // Only X is left: the second row was refused and Y, which came after it, was not reached.
    EXPECT_EQ(g.definicion(u"A"_s)->Propiedades()->Count(), 1);
    EXPECT_EQ(g.lngNumObjetos(), 2);  // the other kind loads
}

TEST(CargaObjetos, ShippedSchemaLoads) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    // The path is built by joining adjacent string literals, so TDQ_SOURCE_DIR has to be defined
    // by the build as a quoted literal.
    QFile f(QStringLiteral(TDQ_SOURCE_DIR "/data/TDQ73R11/10-objects.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    d.db().executeScript(QString::fromUtf8(f.readAll()));
    fixture::Definiciones scratch;
    // The row names eight columns and leaves any others to the table's own definition, so the
    // loader is tried on values the fixture did not fill in. Numbers arrive both as numbers (12,
    // 101) and as text ('2').
    d.db().execute(u"INSERT INTO MI_OBJETOS (OBJETO, CAMPO, ORDEN, NUM, TIPO, TIPO_DATO, DECIMALES, PARTIDA) "
                   "VALUES ('INTERNET', 'TOTAL', 1, 12, 'CUR', 'IMPORTE', '2', 101)"_s);
    clsgestorObjetos g;
    ASSERT_TRUE(g.booCargarGestorObjetos(d.db(), u"MI_OBJETOS"_s));
    EXPECT_EQ(g.lngNumero(u"INTERNET"_s, u"TOTAL"_s), 12);
    EXPECT_EQ(g.intDecimales(u"INTERNET"_s, u"TOTAL"_s), 2);
    EXPECT_TRUE(g.booExisteNumeroPartida(101));
    EXPECT_EQ(cajas.cuantas(), 0);
}

// ---- typed defaults ---------------------------------------------------------

TEST(ValorDefecto, ReadsTheDefaultIntoTheMemoryType) {
    struct Caso {
        QString tipo, valDef, decimales;
        vb::Variant esperado;
    };
    // Only a capital S is True for BOO. LNG rounds a half to the even neighbour (2.5 gives 2, 3.5
    // gives 4) and reads leading digits, so "12abc" gives 12 and "abc" gives 0. CUR rounds to the
    // property's decimals: 1.236 with 2 becomes 1.24. STR loses its outer blanks, and an unknown
    // type answers an empty text whatever the default.
    const std::vector<Caso> casos = {
        {u"BOO"_s, u"S"_s, {}, true},
        {u"BOO"_s, u"s"_s, {}, false},
        {u"BOO"_s, u"N"_s, {}, false},
        {u"BOO"_s, {}, {}, false},
        {u"LNG"_s, u"2.5"_s, {}, qint32(2)},
        {u"LNG"_s, u"3.5"_s, {}, qint32(4)},
        {u"LNG"_s, u"12abc"_s, {}, qint32(12)},
        {u"LNG"_s, u"abc"_s, {}, qint32(0)},
        {u"LNG"_s, {}, {}, qint32(0)},
        {u"CUR"_s, u"1234.5"_s, u"2"_s, vb::Currency::parse(u"1234.5"_s)},
        {u"CUR"_s, u"1.236"_s, u"2"_s, vb::Currency::parse(u"1.24"_s)},
        {u"CUR"_s, {}, {}, vb::Currency()},
        {u"STR"_s, u" x y "_s, {}, u"x y"_s},
        {u"XYZ"_s, u"5"_s, {}, QString()},
    };
    // Each case gets its own recorder, definitions and manager, so neither a box nor a kept
    // reading can pass from one case to the next.
    for (const Caso& c : casos) {
        fixture::Cajas cajas;
        fixture::Definiciones d;
        clsgestorObjetos g;
        ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"P"_s, .tipo = c.tipo, .valDef = c.valDef,
                                  .decimales = c.decimales}}));
        const vb::Variant v = g.varValorDefecto(u"K"_s, u"P"_s);
        EXPECT_EQ(v, c.esperado) << c.tipo.toStdString() << " '" << c.valDef.toStdString() << "' -> "
                                 << v.vt() << ' ' << (v.isObject() ? "" : v.toStr().toStdString());
        // A default that cannot be read is silent: "abc" becomes 0 without a box, whereas a bad
        // number in an attribute column does show one.
        EXPECT_EQ(cajas.cuantas(), 0);
    }
}

// ---- attribute questions ------------------------------------------------------

TEST(Atributos, ColumnReadings) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    // A carries stray blanks and lower case wherever the readers should tidy them up. B sets
    // almost nothing, to show what an unset column answers.
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .tipo = u" lng "_s, .tipoDato = u" importe"_s,
                              .contador = u"27"_s, .contadorAlternativo = u"8"_s, .partida = u"-3"_s,
                              .decimales = u"2"_s, .obligatorio = u" s"_s, .admiteNeg = u"S"_s,
                              .subpartida = u"x"_s, .desCas = u"Nombre"_s, .desEus = u"Izena"_s,
                              .tag = u"c1,c2"_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .subpartida = u"S"_s}}));
    EXPECT_EQ(g.strTipoMemoria(u"K"_s, u"A"_s), u"LNG"_s);
    EXPECT_EQ(g.strTipoDato(u"K"_s, u"A"_s), u"IMPORTE"_s);
    EXPECT_EQ(g.strTag(u"K"_s, u"A"_s), u"C1,C2"_s);
    // The row sets no NUM, so 10 is the value the fixture supplies. It is not the reader's
    // fallback: an empty NUM reads as 0 and shows a box.
    EXPECT_EQ(g.lngNumero(u"K"_s, u"A"_s), 10);
    EXPECT_EQ(g.lngContador(u"K"_s, u"A"_s), 27);
    EXPECT_EQ(g.lngContadorAlternativo(u"K"_s, u"A"_s), 8);
    // A negative box number is read as it stands, sign included.
    EXPECT_EQ(g.lngPartida(u"K"_s, u"A"_s), -3);
    EXPECT_EQ(g.intDecimales(u"K"_s, u"A"_s), 2);
    EXPECT_EQ(g.intDecimales(u"K"_s, u"B"_s), 0);
    EXPECT_EQ(g.lngPartida(u"K"_s, u"B"_s), 0);
    // Blanks and letter case are ignored here, so " s" counts as S. The BOO default is stricter
    // and takes "s" as False.
    EXPECT_TRUE(g.definicion(u"K"_s)->booObligatorio(u"A"_s));
    EXPECT_FALSE(g.definicion(u"K"_s)->booObligatorio(u"B"_s));
    EXPECT_TRUE(g.booAdmiteNegativo(u"K"_s, u"A"_s));
    EXPECT_FALSE(g.booAdmiteNegativo(u"K"_s, u"B"_s));
    // The mark for this column is x, not the S used by the other yes/no columns: A holds "x" and
    // is a sub-box, B holds "S" and is not.
    EXPECT_TRUE(g.booSubPartida(u"K"_s, u"A"_s));
    EXPECT_FALSE(g.booSubPartida(u"K"_s, u"B"_s));
    // Only E, once trimmed and put in capitals, selects desEus. An empty or unknown language falls
    // back to desCas without a box.
    for (const QString& idioma : {u"E"_s, u" e "_s}) EXPECT_EQ(g.strDescripcion(u"K"_s, u"A"_s, idioma), u"Izena"_s);
    for (const QString& idioma : {u"C"_s, QString(), u"X"_s})
        EXPECT_EQ(g.strDescripcion(u"K"_s, u"A"_s, idioma), u"Nombre"_s);
    EXPECT_EQ(cajas.cuantas(), 0);
}

// Attributes are read once, but every change shows in the next answer: a
// column changed in its row, a row put in another's place, a new property
// list, the regional settings a reading depends on; a column that cannot be
// read shows its box on every question.
TEST(Atributos, AnswersFollowEveryChangeOfTheDefinition) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .tipoDato = u"texto"_s, .contador = u"27"_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .contador = u"5"_s}}));
    auto def = g.definicion(u"K"_s);
    // The changes add up, each one working on what the one before left. That is why IMPORTE, set
    // in the third case, is still expected in the fourth.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        qint32 contadorA;
        QString tipoDatoA;
    } casos[] = {
        {"as loaded", [] {}, 27, u"TEXTO"_s},
        {"a column changed", [&] { fixture::poner(def, 1, u"CONTADOR"_s, u"31"_s); }, 31, u"TEXTO"_s},
        {"another column changed", [&] { fixture::poner(def, 1, u"TIPO_DATO"_s, u" importe "_s); }, 31, u"IMPORTE"_s},
        {"a row in its place",
         [&] {
             // The row is copied entry by entry with its keys, so the new collection differs from
             // the old one only in CONTADOR.
             auto fila = vb::Collection::create();
             for (const auto& e : def->Propiedades()->Sub(1)->entries()) fila->Add(e.value, e.key);
             fila->Item(u"CONTADOR"_s) = vb::Variant(u"40"_s);
             // Assigning through Item swaps the row but leaves its place in the list and its key,
             // so the name A still finds it.
             def->Propiedades()->Item(1) = vb::Variant(fila);
         },
         40, u"IMPORTE"_s},
        {"a new property list",
         [&] {
             auto lista = vb::Collection::create();
             auto fila = vb::Collection::create();
             for (const auto& e : def->Propiedades()->Sub(1)->entries()) fila->Add(e.value, e.key);
             fila->Item(u"CONTADOR"_s) = vb::Variant(u"41"_s);
             fila->Item(u"TIPO_DATO"_s) = vb::Variant(u"fecha"_s);
             // The list key is what a question by name looks up, so the row must be added under
             // "A". B is left out of the new list.
             lista->Add(vb::Variant(fila), u"A"_s);
             def->Propiedades(lista);
         },
         41, u"FECHA"_s},
    };
    for (const auto& c : casos) {
        c.cambio();
        // The first round may have to read the row, while the second can be answered from what was
        // kept. Both must give the same, or a stale reading has survived the change.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(def->lngContador(u"A"_s), c.contadorA) << c.nombre;
            EXPECT_EQ(def->strTipoDato(u"a"_s), c.tipoDatoA) << c.nombre;
        }
    }
    EXPECT_EQ(cajas.cuantas(), 0);

    // A regional reading follows the settings in force.
    fixture::poner(def, 1, u"NUM"_s, u"2,5"_s);
    {
        // With a comma as decimal separator "2,5" is two and a half, and the half goes to the even
        // 2. With a point as decimal separator, as in the next block, the comma only groups digits
        // and the same text is 25. The row is unchanged between them, so a kept number would be
        // wrong in one.
        platform::ScopedRegional coma(u',', u'.');
        EXPECT_EQ(def->lngNumero(u"A"_s), 2);
    }
    {
        platform::ScopedRegional punto(u'.', u',');
        EXPECT_EQ(def->lngNumero(u"A"_s), 25);
    }
    EXPECT_EQ(cajas.cuantas(), 0);

    // A failure is shown on every question.
    fixture::poner(def, 1, u"CONTADOR"_s, u"abc"_s);
    EXPECT_EQ(def->lngContador(u"A"_s), 0);
    // The repeated question is deliberate. If the 0 had been kept like a good reading, the second
    // box would be missing.
    EXPECT_EQ(def->lngContador(u"A"_s), 0);
    ASSERT_EQ(cajas.cuantas(), 2);
    EXPECT_EQ(cajas.sink().boxes()[1].shownTitle(), u"Contador"_s);
}

// The property names are read once, but every change of the definition shows
// in the next list, and each caller gets a list of its own to change.
TEST(Atributos, PropertyNamesFollowEveryChangeAndEachCallerGetsItsOwnList) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s}, {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2}}));
    auto def = g.definicion(u"K"_s);
    // Starts from a list that already holds an entry, so the expected results also show that the
    // manager empties the caller's list before filling it. Names are added without a key, hence
    // texts such as "=A".
    const auto nombres = [&] {
        vb::Collection lista;
        lista.Add(u"vieja"_s, u"V"_s);
        g.ObtenerListaPropiedades(u"K"_s, lista);
        QStringList r;
        for (const auto& e : lista.entries()) r << e.key + u'=' + e.value.toStr();
        return r;
    };
    // These changes add up as well: the renamed C stays until its row is removed, and D then moves
    // up to first place.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QStringList lista;
    } casos[] = {
        {"as loaded", [] {}, {u"=A"_s, u"=B"_s}},
        {"a name changed in its row", [&] { fixture::poner(def, 1, u"CAMPO"_s, u"C"_s); }, {u"=C"_s, u"=B"_s}},
        {"a row in its place",
         [&] {
             // CAMPO alone is enough for a row to be listed, as the list of names needs no other
             // column.
             auto fila = vb::Collection::create();
             fila->Add(u"D"_s, u"CAMPO"_s);
             def->Propiedades()->Item(2) = vb::Variant(fila);
         },
         {u"=C"_s, u"=D"_s}},
        {"a row without a name, skipped",
         [&] { def->Propiedades()->Add(vb::Variant(vb::Collection::create()), u"E"_s); },
         {u"=C"_s, u"=D"_s}},
        {"an entry that is no row, skipped", [&] { def->Propiedades()->Add(u"texto"_s); }, {u"=C"_s, u"=D"_s}},
        {"a row removed", [&] { def->Propiedades()->Remove(1); }, {u"=D"_s}},
        {"a new property list",
         [&] {
             auto lista = vb::Collection::create();
             auto fila = vb::Collection::create();
             fila->Add(u"F"_s, u"CAMPO"_s);
             lista->Add(vb::Variant(fila), u"F"_s);
             def->Propiedades(lista);
         },
         {u"=F"_s}},
    };
    for (const auto& c : casos) {
        c.cambio();
        for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(nombres(), c.lista) << c.nombre;
    }

    // A caller that changes its list changes nobody else's.
    vb::Collection mia;
    g.ObtenerListaPropiedades(u"K"_s, mia);
    const quint64 version = mia.Version();
    // Taking one out and putting one in leaves the count at 1, so only the content and the version
    // tell the changed list from the one handed out.
    mia.Remove(1);
    mia.Add(u"G"_s, u"G"_s);
    EXPECT_EQ(nombres(), QStringList{u"=F"_s});
    g.ObtenerListaPropiedades(u"K"_s, mia);
    // The refilled list holds the same single name as when the version was noted, yet its version
    // must differ. Otherwise code that compares versions would miss that the list had changed in
    // between.
    EXPECT_NE(mia.Version(), version);
    EXPECT_EQ(mia.Count(), 1);
    EXPECT_FALSE(mia.Contains(u"G"_s));
    EXPECT_EQ(cajas.cuantas(), 0);
}

// A whole number column answers 0 both for a true "0" and for one that cannot be read, and only
// the box tells them apart.
TEST(Atributos, WholeNumberColumnsThatAreEmptyOrNotNumbers) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        // The loader reads every box number, so a bad one is reported (and
        // left out of the index) already while loading.
        fixture::Cajas carga;
        // A box number that is no number does not make the load fail, unlike a repeated one.
        ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .num = {}, .contador = {}, .partida = u"abc"_s},
                                 {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .contador = u"0"_s}}));
        // Just one box, for the box number: the empty NUM and CONTADOR of the same row are not
        // read until someone asks for them.
        EXPECT_EQ(carga.resumen().size(), 1);
        EXPECT_TRUE(carga.resumen().value(0).startsWith(u"Partida|"_s));
    }
    fixture::Cajas cajas;
    EXPECT_EQ(g.lngContador(u"K"_s, u"B"_s), 0);
    EXPECT_EQ(cajas.cuantas(), 0);
    // The order of these three questions fixes the order of the boxes checked below.
    EXPECT_EQ(g.lngContador(u"K"_s, u"A"_s), 0);
    EXPECT_EQ(g.lngNumero(u"K"_s, u"A"_s), 0);
    EXPECT_EQ(g.lngPartida(u"K"_s, u"A"_s), 0);
    ASSERT_EQ(cajas.cuantas(), 3);
    EXPECT_EQ(cajas.sink().boxes()[0].shownTitle(), u"Contador"_s);
    EXPECT_EQ(cajas.sink().boxes()[1].shownTitle(), u"Longitud del campo"_s);
    EXPECT_EQ(cajas.sink().boxes()[2].shownTitle(), u"Partida"_s);
}

TEST(Atributos, WholeNumbersFollowTheRegionalSeparator) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .tag = u"x"_s}}));
    // Set after loading, so the separators in force while the table was read play no part in the
    // answers.
    platform::ScopedRegional coma(u',', u'.');
    auto def = g.definicion(u"K"_s);
    // The column text is read as the machine would: "2,5" is two and a half.
    def->Propiedades()->Sub(1)->Remove(u"NUM"_s);
    // The column is removed and added again rather than assigned in place, so the change reaches
    // the row by another way than in the tests above.
    def->Propiedades()->Sub(1)->Add(u"2,5"_s, u"NUM"_s);
    EXPECT_EQ(def->lngNumero(u"A"_s), 2);
    def->Propiedades()->Sub(1)->Remove(u"NUM"_s);
    def->Propiedades()->Sub(1)->Add(u"3,5"_s, u"NUM"_s);
    // The two halves together pin the rounding: dropping the decimals would give 2 and 3, rounding
    // halves up would give 3 and 4, and rounding to even gives 2 and 4.
    EXPECT_EQ(def->lngNumero(u"A"_s), 4);
    EXPECT_EQ(cajas.cuantas(), 0);
}

TEST(Atributos, KindNotLoadedShowsTheManagersTitleAndAnswersTheStartValue) {
    struct Caso {
        QString titulo;
        std::function<bool(clsgestorObjetos&)> esInicial;
    };
    const QString k = u"NADA"_s, p = u"P"_s;
    // Each question on a missing kind answers its type's empty value: no text, 0 or False. The
    // default value answers an empty text and not an empty variant. The two counters share one
    // title.
    const std::vector<Caso> casos = {
        {u"Tipo"_s, [&](auto& g) { return g.strTipoMemoria(k, p).isEmpty(); }},
        {u"Tipo Dato"_s, [&](auto& g) { return g.strTipoDato(k, p).isEmpty(); }},
        {u"Tipo externo"_s, [&](auto& g) { return g.strTipoExterno(k, p).isEmpty(); }},
        {u"Tipo salida"_s, [&](auto& g) { return g.strTipoSalida(k, p).isEmpty(); }},
        {u"Modalidad"_s, [&](auto& g) { return g.strModalidad(k, p).isEmpty(); }},
        {u"TAG"_s, [&](auto& g) { return g.strTag(k, p).isEmpty(); }},
        {u"Numero"_s, [&](auto& g) { return g.lngNumero(k, p) == 0; }},
        {u"Longitud externa"_s, [&](auto& g) { return g.lngLongitudExterna(k, p) == 0; }},
        {u"Longitud salida"_s, [&](auto& g) { return g.lngLongitudSalida(k, p) == 0; }},
        {u"Contador"_s, [&](auto& g) { return g.lngContador(k, p) == 0; }},
        {u"Contador"_s, [&](auto& g) { return g.lngContadorAlternativo(k, p) == 0; }},
        {u"Partida"_s, [&](auto& g) { return g.lngPartida(k, p) == 0; }},
        {u"Decimales"_s, [&](auto& g) { return g.intDecimales(k, p) == 0; }},
        {u"Comprobar Admite Negativos"_s, [&](auto& g) { return !g.booAdmiteNegativo(k, p); }},
        {u"SubPartida"_s, [&](auto& g) { return !g.booSubPartida(k, p); }},
        {u"Obtener Descripción"_s, [&](auto& g) { return g.strDescripcion(k, p, u"C"_s).isEmpty(); }},
        {u"Valor Por defecto de una Propiedad"_s,
         [&](auto& g) { return g.varValorDefecto(k, p) == vb::Variant(QString()); }},
    };
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        // Takes whatever boxes the loading shows, so the counts below belong to the questions
        // alone.
        fixture::Cajas silencio;
        ASSERT_TRUE(d.cargar(g, dosObjetos()));
    }
    for (const Caso& c : casos) {
        // A new recorder for each question makes the count of 1 mean one box per question.
        fixture::Cajas cajas;
        EXPECT_TRUE(c.esInicial(g)) << c.titulo.toStdString();
        ASSERT_EQ(cajas.cuantas(), 1) << c.titulo.toStdString();
        EXPECT_EQ(cajas.sink().last().shownTitle(), c.titulo);
        EXPECT_EQ(cajas.sink().last().icon, ui::Icon::Information);
    }
}

TEST(Atributos, PropertyNotDefinedShowsTheDefinitionsTitle) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        fixture::Cajas silencio;
        ASSERT_TRUE(d.cargar(g, dosObjetos()));
    }
    auto def = g.definicion(u"RETENEDOR"_s);
    struct Caso {
        QString titulo;
        bool respuesta;
        bool esperada;
    };
    fixture::Cajas cajas;
    // The questions are asked while this list is being built. C++ evaluates a braced list from
    // left to right, so box i belongs to case i, and the recorder must already exist.
    const std::vector<Caso> casos = {
        // Mandatory stays the cautious True; a misspelt name never admits a
        // negative amount nor makes a sub-box.
        {u"Obligatorio"_s, def->booObligatorio(u"NOPE"_s), true},
        {u"Admite Negativo"_s, def->booAdmiteNegativo(u"NOPE"_s), false},
        {u"SubPartida"_s, def->booSubPartida(u"NOPE"_s), false},
        {u"Longitud del campo"_s, def->lngNumero(u"NOPE"_s) == 0, true},
        {u"Tipo Memoria"_s, def->strTipoMemoria(u"NOPE"_s).isEmpty(), true},
    };
    ASSERT_EQ(cajas.cuantas(), int(casos.size()));
    for (size_t i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(casos[i].respuesta, casos[i].esperada) << casos[i].titulo.toStdString();
        EXPECT_EQ(cajas.sink().boxes()[i].shownTitle(), casos[i].titulo);
    }
    // The manager passes the definition's answer on, after the definition's box.
    cajas.limpiar();
    EXPECT_FALSE(g.booAdmiteNegativo(u"RETENEDOR"_s, u"NOPE"_s));
    // One box and no more: when the kind is known, the manager adds none of its own to the one
    // from the definition.
    EXPECT_EQ(cajas.resumen().size(), 1);
    EXPECT_TRUE(cajas.resumen()[0].startsWith(u"Admite Negativo|"_s));
}

// Asked of a manager that has loaded nothing, so the version and folder do not depend on a
// definition table.
TEST(Version, LibraryVersionAndFolder) {
    clsgestorObjetos g;
    EXPECT_EQ(g.VersionMajor(), 1);
    EXPECT_EQ(g.VersionMinor(), 0);
    EXPECT_EQ(g.VersionRevision(), 0);
    EXPECT_FALSE(g.VersionPath().isEmpty());
}
