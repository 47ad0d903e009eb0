// A record's values put into its objects in one pass: the same objects
// (order of entries, key spelling, values and types), the same answers and the
// same boxes as one AsignarValor after another.
#include "ObjectsFixture.h"

#include <optional>

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

// Two kinds with unlike property types, so that an offer can match or miss the type of its
// property. EDAD and ACTIVO carry defaults that differ from the values offered later, which lets
// an entry that was never assigned be told from one that was.
std::vector<Prop> definicionesAsignaciones() {
    return {
        {.objeto = u"PERSONA"_s, .campo = u"EDAD"_s, .orden = 1, .tipo = u"LNG"_s, .valDef = u"5"_s},
        {.objeto = u"PERSONA"_s, .campo = u"NOMBRE"_s, .orden = 2},
        {.objeto = u"PERSONA"_s, .campo = u"ACTIVO"_s, .orden = 3, .tipo = u"BOO"_s, .valDef = u"S"_s},
        {.objeto = u"PERSONA"_s, .campo = u"SALDO"_s, .orden = 4, .tipo = u"CUR"_s},
        {.objeto = u"DOMICILIO"_s, .campo = u"CALLE"_s, .orden = 1},
        {.objeto = u"DOMICILIO"_s, .campo = u"PISO"_s, .orden = 2, .tipo = u"LNG"_s},
    };
}

// One value of the record: the kind and property named, the value, and
// whether a box is shown just before it (as a conversion's failure would).
struct Oferta {
    QString objeto;
    // Spelled as the record gives it, which may differ in case from the definition: "nombre" is
    // offered for NOMBRE.
    QString propiedad;
    // Its variant type counts as well as its content: qint32(3) offered to SALDO, a CUR property,
    // is not held and shows a box.
    vb::Variant valor;
    bool cajaAntes = false;
};

struct Resultado {
    QStringList persona, domicilio;  // "KEY=value:type" per entry
    // Only the boxes shown after loading, in the sink's summary form.
    QStringList cajas;
    // In a one-pass run this holds the answers for the offers that booRetener turned down, so it
    // is shorter than the one-by-one list by the number of values held.
    QList<bool> respuestas;          // of the one-by-one assignments only
};

// Keeps the collection's own order and key spelling and adds the variant type number, so comparing
// two lists also catches a moved entry, a respelled key or a changed type. A whole number 40 under
// EDAD reads "EDAD=40:3".
QStringList entradas(const vb::Collection& c) {
    QStringList r;
    for (const auto& e : c.entries())
        r << e.key + u'=' + e.value.toStr() + u':' + QString::number(e.value.vt());
    return r;
}

// The property's memory type as the caller reads it without a box: from the
// kind's attributes, or none.
std::optional<QString> tipoLeido(const clsgestorObjetos& g, const QString& objeto, const QString& propiedad) {
    // The result may be empty, as for a kind that is not loaded; that case and an unknown property
    // both end in nullopt.
    const auto a = g.atributosPropiedades(objeto);
    if (a)
        for (const auto& p : *a)
            if (vb::Collection::SameKey(p.campo, propiedad)) return p.tipo;
    return std::nullopt;
}

// Runs the offers against a database, manager and objects of its own, so two calls with the same
// list start from the same state and differ only in enUnaPasada.
Resultado ejecutar(const std::vector<Oferta>& ofertas, bool enUnaPasada) {
    Resultado r;
    fixture::Definiciones d;
    clsgestorObjetos g;
    vb::Collection persona, domicilio;
    {
        // A sink for loading alone: it goes out of scope with this block, so boxes shown while
        // loading do not reach r.cajas.
        fixture::Cajas carga;
        EXPECT_TRUE(d.cargar(g, definicionesAsignaciones()));
        EXPECT_TRUE(g.booCrearObjeto(u"PERSONA"_s, persona));
        EXPECT_TRUE(g.booCrearObjeto(u"DOMICILIO"_s, domicilio));
    }
    fixture::Cajas cajas;
    // Gives nullptr for a kind without an object here, such as OTRO, and booRetener receives that
    // null as its destination.
    const auto objeto = [&](const QString& nombre) -> vb::Collection* {
        if (nombre == u"PERSONA"_s) return &persona;
        if (nombre == u"DOMICILIO"_s) return &domicilio;
        return nullptr;
    };
    {
        // Lives in an inner block so that it is gone before the entries and boxes are read, while
        // the objects it points to and the sink outlive it.
        objects::AsignacionesEnUnaPasada asignaciones(g);
        for (const Oferta& o : ofertas) {
            if (o.cajaAntes) ui::msgBox(u"Conversión"_s);
            // A copy, since the same list of offers is used for both runs.
            vb::Variant valor = o.valor;
            vb::Collection* destino = objeto(o.objeto);
            const std::optional<QString> tipo = tipoLeido(g, o.objeto, o.propiedad);
            // A held value gives no answer here and skips AsignarValor. When enUnaPasada is false,
            // booRetener is never called and each offer is assigned at once.
            if (enUnaPasada && asignaciones.booRetener(destino, o.objeto, o.propiedad,
                                                       vb::Collection::KeyHash(o.propiedad), tipo ? &*tipo : nullptr,
                                                       valor))
                continue;
            // AsignarValor needs a collection even when the kind has none; persona stands in, and
            // the comparison of its entries would show a difference if the two runs treated it
            // differently.
            r.respuestas << g.AsignarValor(o.objeto, o.propiedad, valor, destino ? *destino : persona);
        }
        // Ends the pass before the entries are read below.
        if (enUnaPasada) asignaciones.Terminar();
    }
    r.persona = entradas(persona);
    r.domicilio = entradas(domicilio);
    r.cajas = cajas.resumen();
    return r;
}

}  // namespace

TEST(AsignacionesEnUnaPasada, LeaveWhatOneAssignmentAfterAnotherLeaves) {
    // A Currency variant, to match SALDO's CUR type.
    const vb::Variant cur(vb::Currency::parse(u"12.5"_s));
    struct Caso {
        const char* nombre;
        std::vector<Oferta> ofertas;
        // Counts the offers before the first one refused: from there on, later offers go through
        // AsignarValor too. In "a property twice", NOMBRE and EDAD are held, "nombre" is refused
        // as a repetition, and SALDO after it is not held either, giving 2 of 4.
        int retenidas;  // values held, assigned in one pass or released one by one
    };
    const std::vector<Caso> casos = {
        {"every property, in another order",
         {{u"PERSONA"_s, u"SALDO"_s, cur}, {u"PERSONA"_s, u"nombre"_s, u"Ana"_s},
          {u"PERSONA"_s, u"EDAD"_s, qint32(40)}, {u"PERSONA"_s, u"ACTIVO"_s, false}},
         4},
        {"some properties, two objects interleaved",
         {{u"DOMICILIO"_s, u"PISO"_s, qint32(3)}, {u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s},
          {u"DOMICILIO"_s, u"calle"_s, u"Mayor"_s}, {u"PERSONA"_s, u"EDAD"_s, qint32(7)}},
         4},
        {"a property twice",
         {{u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s}, {u"PERSONA"_s, u"EDAD"_s, qint32(1)},
          {u"PERSONA"_s, u"nombre"_s, u"Eva"_s}, {u"PERSONA"_s, u"SALDO"_s, cur}},
         2},
        {"the same property in two objects is no repetition",
         {{u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s}, {u"DOMICILIO"_s, u"CALLE"_s, u"Mayor"_s},
          {u"DOMICILIO"_s, u"PISO"_s, qint32(2)}},
         3},
        {"a property the object does not hold",
         {{u"PERSONA"_s, u"EDAD"_s, qint32(1)}, {u"PERSONA"_s, u"NADA"_s, u"x"_s},
          {u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s}},
         1},
        {"a value of another type (its box, and the old value stays)",
         {{u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s}, {u"PERSONA"_s, u"SALDO"_s, qint32(3)},
          {u"PERSONA"_s, u"EDAD"_s, qint32(9)}},
         1},
        {"a kind not loaded",
         {{u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s}, {u"OTRO"_s, u"NOMBRE"_s, u"x"_s},
          {u"PERSONA"_s, u"EDAD"_s, qint32(9)}},
         1},
        {"a box in the middle",
         {{u"PERSONA"_s, u"SALDO"_s, cur}, {u"PERSONA"_s, u"NOMBRE"_s, u"Ana"_s, true},
          {u"PERSONA"_s, u"EDAD"_s, qint32(9)}},
         1},
        {"a box before the last value",
         {{u"DOMICILIO"_s, u"PISO"_s, qint32(3)}, {u"PERSONA"_s, u"ACTIVO"_s, false},
          {u"DOMICILIO"_s, u"CALLE"_s, u"Mayor"_s, true}},
         2},
        {"no value", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Resultado uno = ejecutar(c.ofertas, false);
        const Resultado pasada = ejecutar(c.ofertas, true);
        EXPECT_EQ(pasada.persona, uno.persona);
        EXPECT_EQ(pasada.domicilio, uno.domicilio);
        EXPECT_EQ(pasada.cajas, uno.cajas);
        // The values held are ones the one-by-one run assigned without fail;
        // the others go through AsignarValor and answer as they did.
        ASSERT_EQ(pasada.respuestas.size() + c.retenidas, uno.respuestas.size());
        // Held values are the first ones offered, so dropping that many answers aligns the lists.
        // With 4 offers and 2 held, the pass has 2 answers, compared with the third and fourth of
        // the one-by-one run.
        EXPECT_EQ(pasada.respuestas, uno.respuestas.mid(c.retenidas));
        for (int i = 0; i < c.retenidas; ++i) EXPECT_TRUE(uno.respuestas[i]);
    }
}

TEST(AsignacionesEnUnaPasada, AssignedPropertiesFollowTheOthersUnderTheOfferedSpelling) {
    const Resultado r = ejecutar({{u"PERSONA"_s, u"nombre"_s, u"Ana"_s}, {u"PERSONA"_s, u"EDAD"_s, qint32(40)}}, true);
    // The definition order is EDAD, NOMBRE, ACTIVO, SALDO. The two assigned entries leave their
    // places and go to the end in the order offered, while ACTIVO keeps its default and SALDO,
    // which has none, reads 0.
    EXPECT_EQ(r.persona, QStringList({u"ACTIVO=Verdadero:11"_s, u"SALDO=0:6"_s, u"nombre=Ana:8"_s, u"EDAD=40:3"_s}));
    // No answers means that both values were held.
    EXPECT_TRUE(r.respuestas.isEmpty());
    EXPECT_TRUE(r.cajas.isEmpty());
}

// Six objects of seventy whole-number properties each: a property offered
// twice is told apart wherever it lies (past the sixty-fourth property, in an
// object offered after four others), and no other offer is taken for one.
TEST(AsignacionesEnUnaPasada, RepetitionsToldApartInLargeObjectsAndManyObjects) {
    // Seventy properties put some positions past 64, and six objects go beyond the first four; the
    // cases below rely on both limits being exceeded.
    const int kObjetos = 6, kPropiedades = 70;
    const auto kind = [](int o) { return u"K"_s + QString::number(o); };
    const auto prop = [](int p) { return u"P"_s + QString::number(p); };
    std::vector<Prop> definiciones;
    for (int o = 0; o < kObjetos; ++o)
        for (int p = 1; p <= kPropiedades; ++p)
            definiciones.push_back({.objeto = kind(o), .campo = prop(p), .orden = p, .tipo = u"LNG"_s, .valDef = u"0"_s});

    struct Caso {
        const char* nombre;
        // Objects count from 0 and properties from 1, so {0, 65} is the sixty-fifth property of
        // K0.
        std::vector<std::pair<int, int>> ofertas;  // object, property
        int retenidas;                              // held before the first repetition
    };
    const std::vector<Caso> casos = {
        {"no repetition, positions past 64 and six objects",
         {{0, 65}, {1, 66}, {2, 1}, {3, 64}, {4, 70}, {5, 70}, {5, 1}, {0, 1}},
         8},
        {"a property past the 64th twice", {{0, 70}, {0, 3}, {1, 70}, {0, 70}, {0, 4}}, 3},
        {"a property of the fifth object twice", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {4, 2}}, 6},
        {"a property of the sixth object past the 64th twice",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 66}, {5, 67}, {5, 66}},
         7},
        {"the same position of two objects is no repetition", {{0, 66}, {4, 66}, {5, 66}, {1, 66}, {0, 2}}, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<QStringList> objetosUno, objetosPasada;
        QList<bool> respuestasUno, respuestasPasada;
        QStringList cajasUno, cajasPasada;
        for (bool enUnaPasada : {false, true}) {
            fixture::Definiciones d;
            clsgestorObjetos g;
            // Sized once and never grown, so the addresses given to booRetener stay valid.
            std::vector<vb::Collection> objetos(kObjetos);
            {
                fixture::Cajas carga;
                ASSERT_TRUE(d.cargar(g, definiciones));
                for (int o = 0; o < kObjetos; ++o) ASSERT_TRUE(g.booCrearObjeto(kind(o), objetos[size_t(o)]));
            }
            fixture::Cajas cajas;
            QList<bool>& respuestas = enUnaPasada ? respuestasPasada : respuestasUno;
            std::vector<QString> nombres;  // kept until Terminar, as the caller keeps them
            // Two names per offer. Without this, a push_back could reallocate the vector and leave
            // dangling the reference objeto, taken just before the second push_back, as well as
            // names already handed over for held values.
            nombres.reserve(c.ofertas.size() * 2);
            // Declared outside the block below so that the pointer passed to booRetener outlives
            // the pass.
            const QString tipo = u"LNG"_s;
            {
                objects::AsignacionesEnUnaPasada asignaciones(g);
                int valor = 0;
                for (const auto& [o, p] : c.ofertas) {
                    nombres.push_back(kind(o));
                    const QString& objeto = nombres.back();
                    nombres.push_back(prop(p));
                    const QString& propiedad = nombres.back();
                    // Values run 1, 2, 3 and so on, all different from the default 0, so a lost
                    // assignment or one made in the wrong order changes the entries. In the case
                    // with P70 of K0 twice, it must end as 4, not 1.
                    vb::Variant v(qint32(++valor));
                    vb::Collection& destino = objetos[size_t(o)];
                    if (enUnaPasada && asignaciones.booRetener(&destino, objeto, propiedad,
                                                               vb::Collection::KeyHash(propiedad), &tipo, v))
                        continue;
                    respuestas << g.AsignarValor(objeto, propiedad, v, destino);
                }
                if (enUnaPasada) asignaciones.Terminar();
            }
            for (const vb::Collection& o : objetos) (enUnaPasada ? objetosPasada : objetosUno).push_back(entradas(o));
            (enUnaPasada ? cajasPasada : cajasUno) = cajas.resumen();
        }
        EXPECT_EQ(objetosPasada, objetosUno);
        EXPECT_EQ(cajasPasada, cajasUno);
        ASSERT_EQ(respuestasPasada.size() + c.retenidas, respuestasUno.size());
        // As in the first test, the answers left are those from the first repetition on: 5 offers
        // with 3 held leave 2. A case without repetition holds everything and leaves none.
        EXPECT_EQ(respuestasPasada, respuestasUno.mid(c.retenidas));
    }
}
