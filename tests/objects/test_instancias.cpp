// Business objects: creation with defaults, assignment and reading with the
// type check, the empty and mandatory tests, counter keys and value lists.
#include "ObjectsFixture.h"

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

// A kind of three properties: a long with default 5, a text and a Boolean
// with default "S"; plus an amount that is mandatory.
std::vector<Prop> persona() {
    // `orden` sets the order in which an instance holds its properties. NOMBRE is mandatory as
    // well as SALDO, and it has a `desCas` but no `desEus`, which the value list test relies on.
    // The "27" of `contador` is what the counter key is built from.
    return {
        {.objeto = u"PERSONA"_s, .campo = u"EDAD"_s, .orden = 1, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s,
         .contador = u"27"_s, .valDef = u"5"_s, .obligatorio = u"N"_s, .desCas = u"Edad"_s, .desEus = u"Adina"_s},
        {.objeto = u"PERSONA"_s, .campo = u"NOMBRE"_s, .orden = 2, .obligatorio = u"S"_s, .desCas = u"Nombre"_s},
        {.objeto = u"PERSONA"_s, .campo = u"ACTIVO"_s, .orden = 3, .tipo = u"BOO"_s, .tipoDato = u"LOGICO"_s,
         .valDef = u"S"_s},
        {.objeto = u"PERSONA"_s, .campo = u"SALDO"_s, .orden = 4, .tipo = u"CUR"_s, .tipoDato = u"IMPORTE"_s,
         .decimales = u"2"_s, .obligatorio = u"S"_s},
    };
}

// Gives each test its own loaded manager and a new PERSONA in `obj`, so what one test assigns
// never reaches another.
class Instancias : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the boxes shown while loading and ends with SetUp, so the `cajas` a test opens
        // later counts only what the test itself causes.
        fixture::Cajas carga;
        ASSERT_TRUE(d.cargar(g, persona()));
        ASSERT_TRUE(g.booCrearObjeto(u"PERSONA"_s, obj));
    }
    fixture::Definiciones d;
    clsgestorObjetos g;
    vb::Collection obj;
};

// Collections count from 1. The keys come out in order and with the spelling they were stored
// under, so one comparison checks both.
QStringList claves(const vb::Collection& c) {
    QStringList r;
    for (int i = 1; i <= c.Count(); ++i) r << c.KeyAt(i);
    return r;
}

}  // namespace

TEST_F(Instancias, NewInstanceHoldsTypedDefaultsInOrder) {
    EXPECT_EQ(claves(obj), QStringList({u"EDAD"_s, u"NOMBRE"_s, u"ACTIVO"_s, u"SALDO"_s}));
    // The defaults are texts in the definition, but the instance holds them in the memory type:
    // "5" becomes the long 5 and "S" becomes true. Without a default, a text starts empty and an
    // amount at zero.
    EXPECT_EQ(obj.Item(1), vb::Variant(qint32(5)));
    EXPECT_EQ(obj.Item(2), vb::Variant(QString()));
    EXPECT_EQ(obj.Item(3), vb::Variant(true));
    EXPECT_EQ(obj.Item(4), vb::Variant(vb::Currency()));

    // Creating again resets an instance that holds anything else.
    obj.Add(u"x"_s, u"OTRA"_s);
    // The fifth entry, OTRA, is gone afterwards: a creation that succeeds empties the collection
    // before filling it.
    ASSERT_TRUE(g.booCrearObjeto(u"PERSONA"_s, obj));
    EXPECT_EQ(claves(obj), QStringList({u"EDAD"_s, u"NOMBRE"_s, u"ACTIVO"_s, u"SALDO"_s}));
}

TEST_F(Instancias, AssignAndReadCheckTheMemoryType) {
    fixture::Cajas cajas;
    // Right types.
    EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"SALDO"_s, vb::Currency::parse(u"12.5"_s), obj));
    vb::Currency saldo;
    // The name is given in lower case here and in capitals when assigned; both find the same
    // property.
    EXPECT_TRUE(g.RecuperarValor(u"PERSONA"_s, u"saldo"_s, saldo, obj));
    EXPECT_EQ(saldo, vb::Currency::parse(u"12.5"_s));
    EXPECT_EQ(cajas.cuantas(), 0);

    // A long into a currency property is refused; the old value stays.
    EXPECT_FALSE(g.AsignarValor(u"PERSONA"_s, u"SALDO"_s, qint32(3), obj));
    // Each box is summed up as title, bar and message. `value(0)` gives an empty text if there is
    // no box, so the comparison fails instead of reading past the end.
    EXPECT_EQ(cajas.resumen().value(0),
              u"Asignar Valor|Intenta asignar a la propiedad 'SALDO' del objeto 'PERSONA' una variable que no es "
              "del tipo 'CUR'"_s);
    EXPECT_EQ(obj.Item(u"SALDO"_s), vb::Variant(vb::Currency::parse(u"12.5"_s)));

    // Reading a currency into a long receiver is refused; the receiver stays.
    qint32 receptor = 99;
    EXPECT_FALSE(g.RecuperarValor(u"PERSONA"_s, u"SALDO"_s, receptor, obj));
    EXPECT_EQ(receptor, 99);
    EXPECT_EQ(cajas.resumen().value(1),
              u"Recuperar Valor|Intenta recuperar la propiedad 'SALDO' del objeto 'PERSONA' una variable que no "
              "es del tipo 'CUR'"_s);

    // A 16-bit integer, a double or an empty value matches no memory type.
    for (const vb::Variant& v : {vb::Variant(qint16(1)), vb::Variant(1.0), vb::Variant()})
        EXPECT_FALSE(g.AsignarValor(u"PERSONA"_s, u"EDAD"_s, v, obj));
    // Two boxes from the refused assignment and the refused reading above, plus one for each of
    // the three values in the loop.
    EXPECT_EQ(cajas.cuantas(), 5);
    EXPECT_EQ(obj.Item(u"EDAD"_s), vb::Variant(qint32(5)));

    // A Variant receiver is checked by the type it holds.
    vb::Variant vacio;
    // An empty Variant is not a long, so the reading is refused and the receiver stays empty.
    EXPECT_FALSE(g.RecuperarValor(u"PERSONA"_s, u"EDAD"_s, vacio, obj));
    EXPECT_TRUE(vacio.isEmpty());
    // The zero only gives the Variant the type long; the reading then replaces it with 5.
    vb::Variant largo(qint32(0));
    EXPECT_TRUE(g.RecuperarValor(u"PERSONA"_s, u"EDAD"_s, largo, obj));
    EXPECT_EQ(largo, vb::Variant(qint32(5)));
}

TEST_F(Instancias, MissingPropertyOrKindChangesNothing) {
    // The five calls below that fail show one box each, in the order of the calls; the titles at
    // the end are checked by that order.
    fixture::Cajas cajas;
    EXPECT_FALSE(g.AsignarValor(u"PERSONA"_s, u"NADA"_s, u"x"_s, obj));
    EXPECT_FALSE(obj.Contains(u"NADA"_s));
    EXPECT_FALSE(g.AsignarValor(u"OTRO"_s, u"NOMBRE"_s, u"x"_s, obj));
    EXPECT_EQ(obj.Item(u"NOMBRE"_s), vb::Variant(QString()));
    QString texto = u"antes"_s;
    EXPECT_FALSE(g.RecuperarValor(u"OTRO"_s, u"NOMBRE"_s, texto, obj));
    // Here the kind does define NOMBRE, but the instance has no such entry, and that is refused
    // too.
    vb::Collection sinNombre;
    EXPECT_FALSE(g.RecuperarValor(u"PERSONA"_s, u"NOMBRE"_s, texto, sinNombre));
    EXPECT_EQ(texto, u"antes"_s);
    vb::Collection intacta;
    intacta.Add(u"x"_s, u"Y"_s);
    // A kind that is not loaded is noticed before the collection is emptied, so its entry
    // survives, unlike in a creation that succeeds.
    EXPECT_FALSE(g.booCrearObjeto(u"OTRO"_s, intacta));
    EXPECT_EQ(intacta.Count(), 1);
    EXPECT_EQ(cajas.sink().boxes()[0].shownTitle(), u"Asignar Valor"_s);
    EXPECT_EQ(cajas.sink().boxes()[1].shownTitle(), u"Asignar Valor"_s);
    EXPECT_EQ(cajas.sink().boxes()[2].shownTitle(), u"Recuperar Valor"_s);
    EXPECT_EQ(cajas.sink().boxes()[3].shownTitle(), u"Recuperar Valor"_s);
    EXPECT_EQ(cajas.sink().boxes()[4].shownTitle(), u"Crear Objeto"_s);
}

TEST_F(Instancias, AssignmentMovesThePropertyLastAndKeepsTheCallersSpelling) {
    EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s, obj));
    EXPECT_TRUE(g.AsignarValor(u"PERSONA"_s, u"edad"_s, qint32(40), obj));
    // Each assignment takes the old entry out and adds the new one at the end. EDAD, NOMBRE,
    // ACTIVO, SALDO becomes EDAD, ACTIVO, SALDO, NOMBRE after the first, and the second moves EDAD
    // behind NOMBRE as `edad`.
    EXPECT_EQ(claves(obj), QStringList({u"ACTIVO"_s, u"SALDO"_s, u"NOMBRE"_s, u"edad"_s}));
    qint32 edad = 0;
    EXPECT_TRUE(g.RecuperarValor(u"PERSONA"_s, u"EDAD"_s, edad, obj));
    EXPECT_EQ(edad, 40);
}

TEST_F(Instancias, EmptyAndMandatoryTests) {
    struct Caso {
        QString propiedad;
        vb::Variant valor;
        // `error` is true only where the value is empty and the property is also mandatory.
        bool vacio, error;
    };
    // A text of blanks and an amount or a long of zero count as empty. A false Boolean does not,
    // and neither does a negative number.
    const std::vector<Caso> casos = {
        {u"NOMBRE"_s, u"   "_s, true, true},
        {u"NOMBRE"_s, u" a "_s, false, false},
        {u"ACTIVO"_s, false, false, false},
        {u"SALDO"_s, vb::Currency::parse(u"0.00"_s), true, true},
        {u"SALDO"_s, vb::Currency::parse(u"0.01"_s), false, false},
        {u"EDAD"_s, qint32(0), true, false},  // empty, but not mandatory
        {u"EDAD"_s, qint32(-1), false, false},
    };
    fixture::Cajas cajas;
    for (const Caso& c : casos) {
        // Both questions read the value from `obj`, so a case whose assignment failed would test
        // the value of the case before it.
        ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, c.propiedad, c.valor, obj));
        EXPECT_EQ(g.booVacio(u"PERSONA"_s, c.propiedad, obj), c.vacio) << c.propiedad.toStdString();
        EXPECT_EQ(g.booErrorDatoObligatorio(u"PERSONA"_s, c.propiedad, obj), c.error) << c.propiedad.toStdString();
    }
    EXPECT_EQ(cajas.cuantas(), 0);
    // With a kind that is not loaded the answer is also false, so false alone does not mean the
    // value is there; the box tells the two apart.
    EXPECT_FALSE(g.booErrorDatoObligatorio(u"OTRO"_s, u"NOMBRE"_s, obj));
    EXPECT_EQ(cajas.resumen().value(0).section(u'|', 0, 0), u"Comprobar campo vacío"_s);
}

TEST_F(Instancias, CounterKey) {
    fixture::Cajas cajas;
    QString clave = u"sin tocar"_s;
    // NOMBRE has no `contador`, so the answer is false and `clave` keeps its text.
    EXPECT_FALSE(g.booContador(u"PERSONA"_s, u"NOMBRE"_s, obj, clave));
    EXPECT_EQ(clave, u"sin tocar"_s);
    EXPECT_TRUE(g.booContador(u"PERSONA"_s, u"edad"_s, obj, clave));
    // The key is "K_" followed by the `contador` of the definition, whatever the spelling of the
    // property or its value in the instance.
    EXPECT_EQ(clave, u"K_27"_s);
    EXPECT_FALSE(g.booContador(u"OTRO"_s, u"EDAD"_s, obj, clave));
    EXPECT_EQ(cajas.resumen().value(0).section(u'|', 0, 0), u"Campo con contador"_s);
}

TEST_F(Instancias, ListsOfValuesAndOfPropertyNames) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"PERSONA"_s, u"SALDO"_s, vb::Currency::parse(u"-3.5"_s), obj));
    vb::Collection lista;
    // This old entry has to disappear: the list is emptied before it is filled, so the count below
    // is 4 and not 5.
    lista.Add(u"vieja"_s);
    g.ListaValores(u"PERSONA"_s, obj, lista, u"E"_s);
    ASSERT_EQ(lista.Count(), 4);
    QStringList filas;
    for (const auto& e : lista.entries()) {
        const auto item = e.value.asCollection();
        EXPECT_EQ(item->Keys(), QStringList({u"PROPIEDAD"_s, u"DESCRIPCION"_s, u"VALOR"_s}));
        filas << item->Text(1) + u'|' + item->Text(2) + u'|' + item->Text(3);
    }
    // "E" picks `desEus`: EDAD shows Adina, and NOMBRE shows nothing, as its `desCas` does not
    // stand in for it. The values do not follow the language: true is "Verdadero" and the amount
    // keeps its decimal point.
    EXPECT_EQ(filas, QStringList({u"EDAD|Adina|5"_s, u"NOMBRE||"_s, u"ACTIVO||Verdadero"_s, u"SALDO||-3.5"_s}));

    vb::Collection nombres;
    g.ObtenerListaPropiedades(u"persona"_s, nombres);
    EXPECT_EQ(nombres.Count(), 4);
    EXPECT_EQ(nombres.Text(4), u"SALDO"_s);
    EXPECT_EQ(cajas.cuantas(), 0);

    g.ListaValores(u"OTRO"_s, obj, lista, u"C"_s);
    // For a kind that is not loaded the list of values ends up empty, while the list of names
    // below keeps its old content.
    EXPECT_EQ(lista.Count(), 0);
    g.ObtenerListaPropiedades(u"OTRO"_s, nombres);
    EXPECT_EQ(nombres.Count(), 4);  // left as it was
    EXPECT_EQ(cajas.sink().boxes()[0].shownTitle(), u"Lista Valores"_s);
    EXPECT_EQ(cajas.sink().boxes()[1].shownTitle(), u"Obtener Lista Propiedades"_s);
}

TEST(InstanciasTipoDesconocido, PropertyOfUnknownTypeIsLeftOut) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        fixture::Cajas carga;
        ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .orden = 1, .tipo = u"DAT"_s},
                                 {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2}}));
    }
    fixture::Cajas cajas;
    vb::Collection obj;
    // An unknown type does not make the creation fail: the answer is true, a box names the type,
    // and the other property is created.
    EXPECT_TRUE(g.booCrearObjeto(u"K"_s, obj));
    EXPECT_EQ(cajas.resumen(), QStringList({u"Crear Objeto|Propiedad de tipo desconocido 'DAT'"_s}));
    EXPECT_EQ(claves(obj), QStringList({u"B"_s}));
    // booVacio names the unknown type; a value the instance lacks counts as empty.
    EXPECT_FALSE(g.booVacio(u"K"_s, u"A"_s, obj));
    // Index 1, because the box of the creation is still at index 0.
    EXPECT_EQ(cajas.resumen().value(1),
              u"Gestor de Objetos|La propiedad 'A' del objeto 'K' tiene un tipo desconocido 'DAT'"_s);
}
