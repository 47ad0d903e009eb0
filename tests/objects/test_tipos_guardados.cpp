// The memory type a definition keeps for a property, handed out with the
// name's key hash, and the assignments and readings that use it: the same
// answers, instances and boxes whether the type was kept or asked by name.
#include "ObjectsFixture.h"

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

std::vector<Prop> definicionesTipos() {
    return {
        {.objeto = u"PERSONA"_s, .campo = u"EDAD"_s, .orden = 1, .tipo = u"LNG"_s},
        {.objeto = u"PERSONA"_s, .campo = u"NOMBRE"_s, .orden = 2},
        {.objeto = u"PERSONA"_s, .campo = u"SALDO"_s, .orden = 3, .tipo = u"CUR"_s},
        {.objeto = u"PERSONA"_s, .campo = u"ACTIVO"_s, .orden = 4, .tipo = u"BOO"_s},
        {.objeto = u"PERSONA"_s, .campo = u"OTRO"_s, .orden = 5, .tipo = u"XYZ"_s},
        {.objeto = u"PERSONA"_s, .campo = u"LARGO"_s, .orden = 6, .tipo = u"CURR"_s},
    };
}

}  // namespace

TEST(TiposGuardados, KeptTypeIsWhatTheQuestionByNameAnswers) {
    struct CasoTipos {
        const char* nombre;
        QString objeto, propiedad;
        bool preguntado;       // strTipoMemoria asked before (the type is then kept)
        const char* esperado;  // nullptr: no kept type
    };
    const CasoTipos casos[] = {
        {"kept", u"PERSONA"_s, u"EDAD"_s, true, "LNG"},
        {"kept, other spelling", u"PERSONA"_s, u"saldo"_s, true, "CUR"},
        {"kept, type outside the four", u"PERSONA"_s, u"OTRO"_s, true, "XYZ"},
        {"not asked yet", u"PERSONA"_s, u"NOMBRE"_s, false, nullptr},
        {"property not defined", u"PERSONA"_s, u"NADA"_s, true, nullptr},
        {"kind not loaded", u"COSA"_s, u"EDAD"_s, true, nullptr},
        {"empty name", u"PERSONA"_s, QString(), true, nullptr},
    };
    for (const CasoTipos& c : casos) {
        SCOPED_TRACE(c.nombre);
        fixture::Definiciones d;
        clsgestorObjetos g;
        {
            fixture::Cajas carga;
            ASSERT_TRUE(d.cargar(g, definicionesTipos()));
        }
        fixture::Cajas cajas;
        QString porNombre;
        if (c.preguntado) porNombre = g.strTipoMemoria(c.objeto, c.propiedad);
        const int cajasAntes = cajas.cuantas();
        size_t hash = 12345;
        const QString* guardado = g.tipoMemoriaGuardado(c.objeto, c.propiedad, hash);
        EXPECT_EQ(cajas.cuantas(), cajasAntes);  // never a box of its own
        if (!c.esperado) {
            EXPECT_EQ(guardado, nullptr);
            EXPECT_EQ(hash, 12345u);
            continue;
        }
        ASSERT_NE(guardado, nullptr);
        EXPECT_EQ(*guardado, QString::fromLatin1(c.esperado));
        EXPECT_EQ(*guardado, porNombre);
        EXPECT_EQ(hash, vb::Collection::KeyHash(c.propiedad));
    }
}

TEST(TiposGuardados, FollowTheRowAndItsFailures) {
    fixture::Definiciones d;
    clsgestorObjetos g;
    {
        fixture::Cajas carga;
        ASSERT_TRUE(d.cargar(g, definicionesTipos()));
    }
    fixture::Cajas cajas;
    size_t hash = 0;
    EXPECT_EQ(g.strTipoMemoria(u"PERSONA"_s, u"EDAD"_s), u"LNG"_s);
    ASSERT_NE(g.tipoMemoriaGuardado(u"PERSONA"_s, u"EDAD"_s, hash), nullptr);
    // A row changed under the manager: nothing kept until asked again.
    fixture::poner(g.definicion(u"PERSONA"_s), 1, u"TIPO"_s, u"cur "_s);
    EXPECT_EQ(g.tipoMemoriaGuardado(u"PERSONA"_s, u"EDAD"_s, hash), nullptr);
    EXPECT_EQ(g.strTipoMemoria(u"PERSONA"_s, u"EDAD"_s), u"CUR"_s);
    const QString* guardado = g.tipoMemoriaGuardado(u"PERSONA"_s, u"EDAD"_s, hash);
    ASSERT_NE(guardado, nullptr);
    EXPECT_EQ(*guardado, u"CUR"_s);
    // A type whose reading failed is kept as its failure: no kept text, and
    // the question by name shows its box every time.
    g.definicion(u"PERSONA"_s)->Propiedades()->Sub(2)->Remove(u"TIPO"_s);
    cajas.limpiar();
    EXPECT_EQ(g.strTipoMemoria(u"PERSONA"_s, u"NOMBRE"_s), QString());
    EXPECT_EQ(cajas.cuantas(), 1);
    EXPECT_EQ(g.tipoMemoriaGuardado(u"PERSONA"_s, u"NOMBRE"_s, hash), nullptr);
    EXPECT_EQ(g.strTipoMemoria(u"PERSONA"_s, u"NOMBRE"_s), QString());
    EXPECT_EQ(cajas.cuantas(), 2);
}

namespace {

// One assignment or reading, its answer, the instance after it and the boxes.
struct OperacionTipos {
    bool asignar;
    QString objeto, propiedad;
    vb::Variant valor;  // assigned, or the receiver's type for a reading
};

struct ResultadoTipos {
    QList<bool> respuestas;
    QStringList leidos;    // the readings' values
    QStringList instancia;  // "KEY=value:type" per entry, in order
    QStringList cajas;
};

ResultadoTipos ejecutarTipos(const std::vector<OperacionTipos>& ops, bool tiposGuardados, bool quitarEdad) {
    ResultadoTipos r;
    fixture::Definiciones d;
    clsgestorObjetos g;
    vb::Collection persona;
    {
        fixture::Cajas carga;
        EXPECT_TRUE(d.cargar(g, definicionesTipos()));
        EXPECT_TRUE(g.booCrearObjeto(u"PERSONA"_s, persona));
        // Every type asked once, so that the definition keeps it.
        if (tiposGuardados)
            for (const QString& p : {u"EDAD"_s, u"NOMBRE"_s, u"SALDO"_s, u"ACTIVO"_s, u"OTRO"_s, u"LARGO"_s})
                g.strTipoMemoria(u"PERSONA"_s, p);
    }
    if (quitarEdad) persona.Remove(u"EDAD"_s);
    fixture::Cajas cajas;
    for (const OperacionTipos& o : ops) {
        if (o.asignar) {
            r.respuestas << g.AsignarValor(o.objeto, o.propiedad, o.valor, persona);
        } else {
            vb::Variant receptor = o.valor;
            r.respuestas << g.RecuperarValor(o.objeto, o.propiedad, receptor, persona);
            r.leidos << receptor.toStr() + u':' + QString::number(receptor.vt());
        }
    }
    for (const auto& e : persona.entries())
        r.instancia << e.key + u'=' + e.value.toStr() + u':' + QString::number(e.value.vt());
    r.cajas = cajas.resumen();
    return r;
}

}  // namespace

TEST(TiposGuardados, AssignmentsAndReadingsAnswerAlike) {
    const vb::Variant cur(vb::Currency::parse(u"12.5"_s));
    struct CasoTipos {
        const char* nombre;
        std::vector<OperacionTipos> ops;
        bool quitarEdad = false;  // the instance lacks EDAD
    };
    const CasoTipos casos[] = {
        {"every type matching",
         {{true, u"PERSONA"_s, u"EDAD"_s, vb::Variant(qint32(7))},
          {true, u"PERSONA"_s, u"saldo"_s, cur},
          {true, u"PERSONA"_s, u"ACTIVO"_s, vb::Variant(true)},
          {true, u"PERSONA"_s, u"NOMBRE"_s, vb::Variant(u"ANA"_s)},
          {false, u"PERSONA"_s, u"EDAD"_s, vb::Variant(qint32(0))},
          {false, u"PERSONA"_s, u"SALDO"_s, vb::Variant(vb::Currency())},
          {false, u"PERSONA"_s, u"nombre"_s, vb::Variant(QString())}}},
        {"types outside the four accept anything",
         {{true, u"PERSONA"_s, u"OTRO"_s, vb::Variant(qint32(3))},
          {true, u"PERSONA"_s, u"LARGO"_s, vb::Variant(u"X"_s)},
          {false, u"PERSONA"_s, u"OTRO"_s, vb::Variant(u"texto"_s)}}},
        {"a value of another type",
         {{true, u"PERSONA"_s, u"EDAD"_s, vb::Variant(u"7"_s)},
          {true, u"PERSONA"_s, u"SALDO"_s, vb::Variant(qint32(1))},
          {false, u"PERSONA"_s, u"ACTIVO"_s, vb::Variant(qint32(0))},
          {false, u"PERSONA"_s, u"NOMBRE"_s, cur}}},
        {"a property the kind does not define",
         {{true, u"PERSONA"_s, u"NADA"_s, vb::Variant(qint32(1))},
          {false, u"PERSONA"_s, u"NADA"_s, vb::Variant(qint32(0))}}},
        {"a property the instance lacks",
         {{true, u"PERSONA"_s, u"EDAD"_s, vb::Variant(qint32(1))},
          {false, u"PERSONA"_s, u"EDAD"_s, vb::Variant(qint32(0))},
          {true, u"PERSONA"_s, u"SALDO"_s, cur}},
         true},
        {"a kind not loaded",
         {{true, u"COSA"_s, u"EDAD"_s, vb::Variant(qint32(1))},
          {true, u"COSA"_s, u"NADA"_s, vb::Variant(qint32(1))},
          {false, u"COSA"_s, u"EDAD"_s, vb::Variant(qint32(0))}}},
        {"a kind not loaded and a property the instance lacks",
         {{true, u"COSA"_s, u"EDAD"_s, vb::Variant(qint32(1))}, {false, u"COSA"_s, u"EDAD"_s, vb::Variant(qint32(0))}},
         true},
    };
    for (const CasoTipos& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoTipos porNombre = ejecutarTipos(c.ops, false, c.quitarEdad);
        const ResultadoTipos guardados = ejecutarTipos(c.ops, true, c.quitarEdad);
        EXPECT_EQ(guardados.respuestas, porNombre.respuestas);
        EXPECT_EQ(guardados.leidos, porNombre.leidos);
        EXPECT_EQ(guardados.instancia, porNombre.instancia);
        EXPECT_EQ(guardados.cajas, porNombre.cajas);
    }
    // The cases do fail where they should: a wrong type, an undefined
    // property, a missing entry and a kind not loaded each show their box.
    EXPECT_EQ(ejecutarTipos(casos[2].ops, true, false).respuestas, (QList<bool>{false, false, false, false}));
    EXPECT_EQ(ejecutarTipos(casos[2].ops, true, false).cajas.size(), 4);
    const ResultadoTipos ausente = ejecutarTipos(casos[6].ops, true, true);
    EXPECT_EQ(ausente.respuestas, (QList<bool>{false, false}));
    ASSERT_EQ(ausente.cajas.size(), 2);
    // The assignment looks for the property before it needs the kind.
    EXPECT_TRUE(ausente.cajas[0].contains(u"EDAD"_s)) << ausente.cajas[0].toStdString();
    EXPECT_TRUE(ausente.cajas[1].contains(u"COSA"_s)) << ausente.cajas[1].toStdString();
}
