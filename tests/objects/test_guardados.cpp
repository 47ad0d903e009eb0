// What the definitions keep between questions (positions of names, new
// instances, counters and Tags, MAC collections) follows every change of the
// definition, and answers what asking property by property answers.
#include "ObjectsFixture.h"

#include "vb/Collection.h"

#include <functional>

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

// Every entry of a collection as "KEY=text", in order.
std::string contenido(const vb::Collection& c) {
    QStringList r;
    for (const auto& e : c.entries()) r << e.key + u'=' + e.value.toStr() + u':' + QString::number(e.value.vt());
    return r.join(u' ').toStdString();
}

// What booCrearObjeto must give: each property at varValorDefecto under its CAMPO.
std::string defectos(const objects::clsDefinicionObjeto& def) {
    vb::Collection esperado;
    for (const auto& e : def.Propiedades()->entries()) {
        const QString campo = e.value.asCollection()->Text(u"CAMPO"_s);
        esperado.Add(def.varValorDefecto(campo), campo);
    }
    return contenido(esperado);
}

}  // namespace

TEST(Guardados, NewInstancesFollowEveryChangeOfTheDefaults) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .valDef = u" x "_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .tipo = u"LNG"_s, .valDef = u"7"_s},
                             {.objeto = u"K"_s, .campo = u"C"_s, .orden = 3, .tipo = u"BOO"_s, .valDef = u"S"_s},
                             {.objeto = u"K"_s, .campo = u"D"_s, .orden = 4, .tipo = u"CUR"_s}}));
    auto def = g.definicion(u"K"_s);
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QStringList esperado;
    } casos[] = {
        {"as loaded", [] {}, {u"A=x:8"_s, u"B=7:3"_s, u"C=Verdadero:11"_s, u"D=0:6"_s}},
        {"a text default changed", [&] { fixture::poner(def, 1, u"VAL_DEF"_s, u"y"_s); },
         {u"A=y:8"_s, u"B=7:3"_s, u"C=Verdadero:11"_s, u"D=0:6"_s}},
        {"a whole number default changed", [&] { fixture::poner(def, 2, u"VAL_DEF"_s, u"-0012"_s); },
         {u"A=y:8"_s, u"B=-12:3"_s, u"C=Verdadero:11"_s, u"D=0:6"_s}},
        {"a type changed", [&] { fixture::poner(def, 3, u"TIPO"_s, u"str"_s); },
         {u"A=y:8"_s, u"B=-12:3"_s, u"C=S:8"_s, u"D=0:6"_s}},
        // Readings that follow the decimal separator of the moment or round.
        {"an amount default", [&] { fixture::poner(def, 4, u"VAL_DEF"_s, u"2.5"_s); },
         {u"A=y:8"_s, u"B=-12:3"_s, u"C=S:8"_s, u"D=3:6"_s}},
        {"a whole number with decimals", [&] { fixture::poner(def, 2, u"VAL_DEF"_s, u"2.5"_s); },
         {u"A=y:8"_s, u"B=2:3"_s, u"C=S:8"_s, u"D=3:6"_s}},
        {"a property renamed", [&] { fixture::poner(def, 1, u"CAMPO"_s, u"Z"_s); },
         {u"Z=:0"_s, u"B=2:3"_s, u"C=S:8"_s, u"D=3:6"_s}},
    };
    for (const auto& c : casos) {
        c.cambio();
        for (int vez = 0; vez < 2; ++vez) {
            vb::Collection o;
            o.Add(u"left over"_s, u"OTRA"_s);
            EXPECT_TRUE(g.booCrearObjeto(u"K"_s, o)) << c.nombre;
            EXPECT_EQ(contenido(o), c.esperado.join(u' ').toStdString()) << c.nombre;
        }
        if (c.nombre != std::string("a property renamed")) {
            EXPECT_EQ(defectos(*def), c.esperado.join(u' ').toStdString()) << c.nombre;
        }
    }
    // The renamed property's default is looked up by its new name, which the
    // list does not know: each creation shows it, as before.
    EXPECT_EQ(cajas.cuantas(), 2);
}

TEST(Guardados, PositionsOfNamesFollowTheListAndTheText) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .contador = u"1"_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .contador = u"2"_s}}));
    auto def = g.definicion(u"K"_s);
    QString nombre = u"A"_s;
    nombre.detach();
    EXPECT_EQ(def->lngContador(nombre), 1);
    // The same text object changed in place by its holder.
    nombre[0] = u'b';
    EXPECT_EQ(def->lngContador(nombre), 2);
    // A property taken away: its name no longer finds a row.
    def->Propiedades()->Remove(1);
    EXPECT_EQ(def->lngContador(nombre), 2);
    nombre = u"A"_s;
    EXPECT_EQ(def->lngContador(nombre), 0);
    EXPECT_EQ(cajas.cuantas(), 1);

    // A kind asked by the same text after the kinds were loaded again.
    QString tipo = u"K"_s;
    auto antes = g.definicion(tipo);
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .contador = u"9"_s}}));
    EXPECT_NE(g.definicion(tipo), antes);
    EXPECT_EQ(g.lngContador(tipo, u"A"_s), 9);
    g.Objetos(vb::Collection::create());
    EXPECT_EQ(g.lngContador(tipo, u"A"_s), 0);
    EXPECT_EQ(cajas.cuantas(), 2);
}

TEST(Guardados, CountersAndTagsFollowTheDefinition) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .contador = u"5"_s, .tag = u" imp "_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .contador = u"6"_s}}));
    auto def = g.definicion(u"K"_s);
    auto lista = [&] {
        QStringList r;
        auto c = def->contadoresYTags();
        if (!c) return std::string("(none)");
        for (const auto& e : *c) r << e.campo + u'/' + QString::number(e.contador) + u'/' + e.tag;
        return r.join(u' ').toStdString();
    };
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QStringList esperado;
    } casos[] = {
        {"as loaded", [] {}, {u"A/5/IMP"_s, u"B/6/"_s}},
        {"a Tag changed", [&] { fixture::poner(def, 2, u"TAG"_s, u"c9"_s); }, {u"A/5/IMP"_s, u"B/6/C9"_s}},
        {"a counter changed", [&] { fixture::poner(def, 1, u"CONTADOR"_s, u"8"_s); }, {u"A/8/IMP"_s, u"B/6/C9"_s}},
        // A counter read by the regional rules, or a name that finds another
        // row, is left to the questions property by property.
        {"a regional counter", [&] { fixture::poner(def, 1, u"CONTADOR"_s, u"8,0"_s); }, {u"(none)"_s}},
        {"plain again", [&] { fixture::poner(def, 1, u"CONTADOR"_s, u"3"_s); }, {u"A/3/IMP"_s, u"B/6/C9"_s}},
        {"a name of another row", [&] { fixture::poner(def, 1, u"CAMPO"_s, u"b"_s); }, {u"(none)"_s}},
    };
    for (const auto& c : casos) {
        c.cambio();
        EXPECT_EQ(lista(), c.esperado.join(u' ').toStdString()) << c.nombre;
        EXPECT_EQ(lista(), c.esperado.join(u' ').toStdString()) << c.nombre;
    }
    EXPECT_EQ(cajas.cuantas(), 0);
}

TEST(Guardados, MacCollectionsFollowTheDefinitionAndTheNames) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .contador = u"1"_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .tipo = u"CUR"_s,
                              .tipoDato = u"IMPORTE"_s, .contador = u"2"_s}}));
    auto def = g.definicion(u"K"_s);
    vb::Collection o;
    ASSERT_TRUE(g.booCrearObjeto(u"K"_s, o));
    ASSERT_TRUE(g.AsignarValor(u"K"_s, u"A"_s, u"texto"_s, o));
    ASSERT_TRUE(g.AsignarValor(u"K"_s, u"B"_s, vb::Currency::parse(u"12.5"_s), o));
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        bool ok;
        QStringList esperado;
        int cajas;
    } casos[] = {
        {"as loaded", [] {}, true, {u"K_1=texto:8"_s, u"K_2=12.50:8"_s}, 0},
        {"a counter changed", [&] { fixture::poner(def, 1, u"CONTADOR"_s, u"7"_s); }, true, {u"K_7=texto:8"_s, u"K_2=12.50:8"_s}, 0},
        {"a data type changed", [&] { fixture::poner(def, 2, u"TIPO_DATO"_s, u"texto"_s); }, true,
         {u"K_7=texto:8"_s, u"K_2=12.5:8"_s}, 0},
        // The first row now answers to the second row's name: both ask the
        // second row's counter, and the second key is refused.
        {"a name of another row", [&] { fixture::poner(def, 1, u"CAMPO"_s, u"B"_s); }, false, {u"K_2=12.5:8"_s}, 1},
    };
    for (const auto& c : casos) {
        c.cambio();
        for (int vez = 0; vez < 2; ++vez) {
            cajas.limpiar();
            vb::Collection mac;
            EXPECT_EQ(g.booObtenerMAC_FIC(o, u"K"_s, mac), c.ok) << c.nombre;
            EXPECT_EQ(contenido(mac), c.esperado.join(u' ').toStdString()) << c.nombre;
            EXPECT_EQ(cajas.cuantas(), c.cajas) << c.nombre;
        }
    }
}

TEST(Guardados, AttributesReadOnceAnswerWhatTheMembersAnswer) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .tipo = u"CUR"_s, .tipoDato = u" importe"_s,
                              .num = u"13"_s, .partida = u"12"_s, .obligatorio = u"s"_s, .tag = u"2 "_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2}}));
    auto def = g.definicion(u"K"_s);
    // Each entry as "CAMPO/TIPO/TIPO_DATO/TAG/NUM/PARTIDA/OBLIGATORIO", "?" for
    // an attribute left to the question by name; every attribute read must be
    // what the member asked by the entry's name answers.
    const auto lista = [&] {
        const auto a = g.atributosPropiedades(u"K"_s);
        if (!a) return std::string("(none)");
        QStringList r;
        for (const auto& e : *a) {
            const auto texto = [](const std::optional<QString>& v) { return v ? *v : u"?"_s; };
            const auto numero = [](const std::optional<qint32>& v) { return v ? QString::number(*v) : u"?"_s; };
            // An attribute read must answer as the member asked by name.
            const auto igual = [&](const auto& leido, auto&& porNombre) {
                if (leido) {
                    EXPECT_EQ(*leido, porNombre()) << e.campo.toStdString();
                }
            };
            igual(e.tipo, [&] { return def->strTipoMemoria(e.campo); });
            igual(e.tipoDato, [&] { return def->strTipoDato(e.campo); });
            igual(e.tag, [&] { return def->strTag(e.campo); });
            igual(e.numero, [&] { return def->lngNumero(e.campo); });
            igual(e.partida, [&] { return def->lngPartida(e.campo); });
            igual(e.obligatorio, [&] { return def->booObligatorio(e.campo); });
            EXPECT_EQ(e.hash, vb::Collection::KeyHash(e.campo));
            r << QStringList{e.campo, texto(e.tipo), texto(e.tipoDato), texto(e.tag), numero(e.numero),
                             numero(e.partida), e.obligatorio ? QString::number(*e.obligatorio) : u"?"_s}
                     .join(u'/');
        }
        return r.join(u' ').toStdString();
    };
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QStringList esperado;
    } casos[] = {
        {"as loaded", [] {}, {u"A/CUR/IMPORTE/2/13/12/1"_s, u"B/STR/TEXTO//10/0/0"_s}},
        {"a Tag changed", [&] { fixture::poner(def, 2, u"TAG"_s, u" c9"_s); },
         {u"A/CUR/IMPORTE/2/13/12/1"_s, u"B/STR/TEXTO/C9/10/0/0"_s}},
        // Numbers read by the regional rules, or that fail, are left to the
        // members, which read them (or show why) as before.
        {"a regional length", [&] { fixture::poner(def, 1, u"NUM"_s, u"13,0"_s); },
         {u"A/CUR/IMPORTE/2/?/12/1"_s, u"B/STR/TEXTO/C9/10/0/0"_s}},
        {"a box number that is no number", [&] { fixture::poner(def, 1, u"PARTIDA"_s, u"x"_s); },
         {u"A/CUR/IMPORTE/2/?/?/1"_s, u"B/STR/TEXTO/C9/10/0/0"_s}},
        {"plain again", [&] {
             fixture::poner(def, 1, u"PARTIDA"_s, u" "_s);
             fixture::poner(def, 1, u"NUM"_s, u"9"_s);
         },
         {u"A/CUR/IMPORTE/2/9/0/1"_s, u"B/STR/TEXTO/C9/10/0/0"_s}},
        // A row whose name finds another row: every attribute by name.
        {"a name of another row", [&] { fixture::poner(def, 1, u"CAMPO"_s, u"b"_s); },
         {u"b/?/?/?/?/?/?"_s, u"B/STR/TEXTO/C9/10/0/0"_s}},
        {"an entry that is no row", [&] { def->Propiedades()->Add(u"texto"_s, u"C"_s); }, {u"(none)"_s}},
    };
    for (const auto& c : casos) {
        c.cambio();
        EXPECT_EQ(lista(), c.esperado.join(u' ').toStdString()) << c.nombre;
        EXPECT_EQ(lista(), c.esperado.join(u' ').toStdString()) << c.nombre;
    }
    // A kind that is not loaded: no attributes and no box.
    EXPECT_EQ(g.atributosPropiedades(u"Z"_s), nullptr);
    EXPECT_EQ(cajas.cuantas(), 0);
}

// Reading and assigning a value check it against the property's memory type,
// kept once read: the second question of each case answers as the first, the
// one that reads the row, with the same boxes, after every change of the type,
// of the row and of the list.
TEST(Guardados, KeptMemoryTypesAnswerAsTheRowsRead) {
    fixture::Cajas cajas;
    fixture::Definiciones d;
    clsgestorObjetos g;
    ASSERT_TRUE(d.cargar(g, {{.objeto = u"K"_s, .campo = u"A"_s, .tipo = u"CUR"_s},
                             {.objeto = u"K"_s, .campo = u"B"_s, .orden = 2, .tipo = u"LNG"_s}}));
    auto def = g.definicion(u"K"_s);
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        bool importe, texto, asignado;  // A read as an amount, as a text; an amount assigned to A
        int cajas;
        bool guardado = true;  // the type kept once read
    } casos[] = {
        {"as loaded", [] {}, true, false, true, 1},
        {"a type changed", [&] { fixture::poner(def, 1, u"TIPO"_s, u"str"_s); }, false, true, false, 2},
        // A type outside the four takes any value.
        {"an unknown type", [&] { fixture::poner(def, 1, u"TIPO"_s, u"XYZ"_s); }, true, true, true, 0},
        {"back to amounts", [&] { fixture::poner(def, 1, u"TIPO"_s, u"CUR"_s); }, true, false, true, 1},
        // The type cannot be read: each question shows it, every time.
        {"a row that is no row", [&] { def->Propiedades()->Item(1) = vb::Variant(u"A"_s); }, true, true, true, 3,
         false},
    };
    QString tipo = u"K"_s, a = u"A"_s;
    for (const auto& c : casos) {
        c.cambio();
        QStringList primera;
        for (int vez = 0; vez < 2; ++vez) {
            const int antes = cajas.cuantas();
            vb::Collection o;
            o.Add(vb::Variant(vb::Currency::parse(u"2.5"_s)), u"A"_s);
            vb::Currency importe;
            QString texto;
            EXPECT_EQ(g.RecuperarValor(tipo, a, importe, o), c.importe) << c.nombre << vez;
            EXPECT_EQ(g.RecuperarValor(tipo, a, texto, o), c.texto) << c.nombre << vez;
            EXPECT_EQ(g.AsignarValor(tipo, a, vb::Currency::parse(u"1.5"_s), o), c.asignado) << c.nombre << vez;
            if (c.importe) {
                EXPECT_EQ(importe, vb::Currency::parse(u"2.5"_s)) << c.nombre;
            }
            size_t hashGuardado = 0;
            EXPECT_EQ(def->tipoMemoriaGuardado(a, hashGuardado) != nullptr, c.guardado) << c.nombre;
            EXPECT_EQ(cajas.cuantas() - antes, c.cajas) << c.nombre << vez;
            const QStringList estas = cajas.resumen().mid(antes);
            if (vez == 0) primera = estas;
            else EXPECT_EQ(estas, primera) << c.nombre;
        }
    }
}
