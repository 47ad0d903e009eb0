// The shared routines the data classes rely on: internal NIFs, name
// normalisation, the amount and duplicate passes over filing values.
#include "Entorno.h"
#include "clsGesValQ73.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Regional.h"

#include <functional>
#include <tuple>

using namespace model;

TEST(NifInterno, SevenDigitsAfterTwoTildes) {
    EXPECT_EQ(TDQ73_MAIN::strObtenerNifInterno(123), u"~~0000123"_s);
    EXPECT_EQ(TDQ73_MAIN::strObtenerNifInterno(15), u"~~0000015"_s);
    EXPECT_EQ(TDQ73_MAIN::strObtenerNifInterno(12345678), u"~~12345678"_s);
}

TEST(NifInterno, RecognisedOnlyAtTheVeryStart) {
    struct Caso {
        QString nif;
        bool interno;
    } casos[] = {
        {u"~~0000123"_s, true}, {u" ~~0000123"_s, false}, {u""_s, false},
        {u"   "_s, false},      {u"12345678Z"_s, false},  {u"~0000123"_s, false},
    };
    for (const Caso& c : casos) EXPECT_EQ(TDQ73_MAIN::booEsNifInterno(c.nif), c.interno) << c.nif.toStdString();
}

TEST(FormatearNombre, DependsOnTheKindOfIdentifier) {
    struct Caso {
        QString nombre, nif, esperado;
    } casos[] = {
        // a natural person: commas and full stops become single blanks
        {u"  garcia,  lopez. juan.  "_s, u"12345678Z"_s, u"GARCIA LOPEZ JUAN"_s},
        // a company: punctuation stays, runs of blanks collapse
        {u"talleres  s.a., bilbao"_s, u"A58818501"_s, u"TALLERES S.A., BILBAO"_s},
        // an identifier that is not valid: only trimmed and in capitals
        {u" perez,  ana. "_s, u"12345678A"_s, u"PEREZ,  ANA."_s},
        {u""_s, u"12345678Z"_s, u""_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TDQ73_MAIN::strFormatearNombre(c.nombre, c.nif), c.esperado) << c.nombre.toStdString();
}

// The shipped province list writes accents ("Álava"); the text boxes take no
// accented vowels, so names are found without regard to accents or case.
using Provincias = modeltest::ModeloTest;

TEST_F(Provincias, ShippedNamesAreFoundWithoutAccentsOrCase) {
    struct Caso {
        QString escrito, idioma;
        qint32 codigo;
        QString lista;
    } casos[] = {
        {u"ALAVA"_s, u"C"_s, 1, u"Álava"_s},     {u"malaga"_s, u"C"_s, 29, u"Málaga"_s},
        {u" Ávila "_s, u"C"_s, 5, u"Ávila"_s},   {u"A CORUNA"_s, u"C"_s, 15, u"A Coruña"_s},
        {u"CASTELLO"_s, u"E"_s, 12, u"Castelló"_s}, {u"cordoba"_s, u"C"_s, 14, u"Córdoba"_s},
    };
    const vb::CollectionRef provincias = g.colListas->Sub(u"PROVINCIAS"_s);
    ASSERT_TRUE(provincias);
    for (const Caso& c : casos) {
        QString nombre = c.escrito;
        bool encontrada = false;
        qint32 codigo = 0;
        EXPECT_TRUE(g.goGestorValidaciones->booValidarProvincia(*provincias, nombre, encontrada, c.idioma, codigo, false))
            << c.escrito.toStdString();
        EXPECT_EQ(codigo, c.codigo) << c.escrito.toStdString();
        EXPECT_EQ(nombre, c.lista);
    }
    QString otra = u"ALABA"_s;
    bool encontrada = true;
    qint32 codigo = 0;
    EXPECT_FALSE(g.goGestorValidaciones->booValidarProvincia(*provincias, otra, encontrada, u"C"_s, codigo, false));
    EXPECT_FALSE(encontrada);
}

namespace {

using FilasConTags = std::initializer_list<std::tuple<QString, QString, QString>>;

// A kind whose rows give CAMPO, CONTADOR and TAG, each of type STR.
std::shared_ptr<objects::clsDefinicionObjeto> kindConTags(const QString& nombre, FilasConTags filas) {
    auto def = std::make_shared<objects::clsDefinicionObjeto>();
    def->strNombre(nombre);
    for (const auto& [campo, contador, tag] : filas) {
        auto fila = vb::Collection::create();
        fila->Add(campo, u"CAMPO"_s);
        fila->Add(contador, u"CONTADOR"_s);
        fila->Add(tag, u"TAG"_s);
        fila->Add(u"STR"_s, u"TIPO"_s);
        EXPECT_TRUE(def->booCargarPropiedad(fila));
    }
    return def;
}

// A manager with one such kind, "K".
struct KindConTags {
    objects::clsgestorObjetos gestor;
    std::shared_ptr<objects::clsDefinicionObjeto> def;

    explicit KindConTags(FilasConTags filas) : def(kindConTags(u"K"_s, filas)) {
        auto kinds = vb::Collection::create();
        kinds->Add(vb::Variant(vb::ObjectRef(def)), u"K"_s);
        gestor.Objetos(kinds);
    }
    void poner(int fila, const QString& columna, const QString& valor) {
        def->Propiedades()->Sub(fila)->Item(columna) = vb::Variant(valor);
    }
};

QStringList valoresDe(const vb::Collection& c) {
    QStringList r;
    for (const auto& e : c.entries()) r << e.key + u'=' + e.value.toStr();
    return r;
}

}  // namespace

// The amounts lose their points and move to the end; a Tag "Cn" copies the
// value under counter n. Both follow every change of the kind's definition.
TEST(PasadasDeValores, AmountsAndDuplicatesFollowTheDefinition) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    platform::ScopedRegional punto(u'.', u',');
    KindConTags k({{u"A"_s, u"5"_s, u"IMP"_s}, {u"B"_s, u"6"_s, u" c9, x, C 10 "_s}, {u"C"_s, u"7"_s, u""_s}});
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        QStringList esperado;
        int cajas;
    } casos[] = {
        {"as loaded", [] {},
         {u"K_6=b"_s, u"K_7=2.5"_s, u"K_8=x"_s, u"K_5=1234567"_s, u"K_9=b"_s, u"K_10=b"_s}, 0},
        {"Tags moved", [&] { k.poner(1, u"TAG"_s, u""_s); k.poner(3, u"TAG"_s, u"imp,C11"_s); },
         {u"K_5=1.234.567"_s, u"K_6=b"_s, u"K_8=x"_s, u"K_7=25"_s, u"K_9=b"_s, u"K_10=b"_s, u"K_11=25"_s}, 0},
        {"a counter changed", [&] { k.poner(3, u"CONTADOR"_s, u"8"_s); },
         {u"K_5=1.234.567"_s, u"K_6=b"_s, u"K_7=2.5"_s, u"K_8=x"_s, u"K_9=b"_s, u"K_10=b"_s, u"K_11=x"_s}, 0},
        // Read by the regional rules, property by property: the same passes.
        {"a regional counter", [&] { k.poner(3, u"CONTADOR"_s, u"8.0"_s); },
         {u"K_5=1.234.567"_s, u"K_6=b"_s, u"K_7=2.5"_s, u"K_8=x"_s, u"K_9=b"_s, u"K_10=b"_s, u"K_11=x"_s}, 0},
        // A Tag whose counter has no value: each pass shows it and goes on.
        {"a value missing", [&] { k.poner(3, u"CONTADOR"_s, u"12"_s); },
         {u"K_5=1.234.567"_s, u"K_6=b"_s, u"K_7=2.5"_s, u"K_8=x"_s, u"K_9=b"_s, u"K_10=b"_s}, 2},
        // A copy to a counter that is no number, and one to a key already
        // there: each shows its box, the copies beside them are made.
        {"copies that cannot be made", [&] { k.poner(2, u"TAG"_s, u" c9, Cz , C6,C13"_s); },
         {u"K_5=1.234.567"_s, u"K_6=b"_s, u"K_7=2.5"_s, u"K_8=x"_s, u"K_9=b"_s, u"K_13=b"_s}, 4},
    };
    for (const auto& c : casos) {
        c.cambio();
        for (int vez = 0; vez < 2; ++vez) {
            sink.clear();
            vb::Collection valores;
            valores.Add(u"1.234.567"_s, u"K_5"_s);
            valores.Add(u"b"_s, u"K_6"_s);
            valores.Add(u"2.5"_s, u"K_7"_s);
            valores.Add(u"x"_s, u"K_8"_s);
            TDQ73_MAIN::ConvertirImportes(valores, k.gestor, u"K"_s);
            TDQ73_MAIN::AgregarDatosDuplicados(valores, k.gestor, u"K"_s);
            EXPECT_EQ(valoresDe(valores).join(u' ').toStdString(), c.esperado.join(u' ').toStdString()) << c.nombre;
            EXPECT_EQ(sink.count(), c.cajas) << c.nombre;
        }
    }
}

namespace {
// A collection's entries as "KEY=value", keys in capitals, in key order: what
// a reader by key sees of it.
QStringList valoresPorClaveImportes(const vb::Collection& c) {
    QStringList r;
    for (const auto& e : c.entries())
        r << e.key.toUpper() + u'=' + (e.value.objectPtr() ? u"(object)"_s : e.value.toStr());
    r.sort();
    return r;
}
QStringList clavesEnOrdenImportes(const vb::Collection& c) {
    QStringList r;
    for (const auto& e : c.entries()) r << e.key;
    return r;
}
}  // namespace

// The amounts converted where they stand give under every key what the moving
// conversion gives, with the same boxes, and leave the entries where they
// were: for a counter two kinds share, a key in other letters, a value that is
// missing, a value that is no text, a kind twice and a kind's Tags changed
// between two records.
TEST(PasadasDeValores, AmountsByKeyAsTheMovingConversion) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    platform::ScopedRegional punto(u'.', u',');
    objects::clsgestorObjetos gestor;
    auto kinds = vb::Collection::create();
    auto kind = [&](const QString& nombre, FilasConTags filas) {
        auto def = kindConTags(nombre, filas);
        kinds->Add(vb::Variant(vb::ObjectRef(def)), nombre);
        return def;
    };
    const auto r = kind(u"R"_s, {{u"A"_s, u"5"_s, u"IMP"_s}, {u"B"_s, u"6"_s, u""_s}, {u"C"_s, u"8"_s, u"IMP,C11"_s}});
    kind(u"P"_s, {{u"X"_s, u"7"_s, u"imp"_s}, {u"Y"_s, u"5"_s, u"IMP"_s}, {u"Z"_s, u"12"_s, u"IMP"_s},
                  {u"W"_s, u"9"_s, u"x"_s}});
    kind(u"O"_s, {{u"Q"_s, u"10"_s, u"IMP"_s}, {u"S"_s, u"4"_s, u"y"_s}, {u"V"_s, u"13"_s, u"IMP"_s}});
    kind(u"N"_s, {{u"T"_s, u"6"_s, u"x"_s}});
    gestor.Objetos(kinds);
    auto valores = [](bool conObjeto) {
        vb::Collection v;
        const std::pair<const char16_t*, const char16_t*> items[] = {
            {u"K_4", u"4.0"}, {u"K_5", u"1.234.567"}, {u"K_6", u"b.b"}, {u"k_7", u"2.5"},
            {u"K_8", u"3.000"}, {u"", u"sin.clave"}, {u"K_9", u"x"}, {u"K_10", u"1.0"}};
        for (const auto& [clave, valor] : items) v.Add(QString::fromUtf16(valor), QString::fromUtf16(clave));
        if (conObjeto) v.Add(vb::Variant(vb::Collection::create()), u"K_13"_s);
        return v;
    };
    auto poner = [&](int fila, const QString& tag) { r->Propiedades()->Sub(fila)->Item(u"TAG"_s) = vb::Variant(tag); };
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        std::vector<QString> kinds;
        bool conObjeto;
    } casos[] = {
        {"three kinds", [] {}, {u"R"_s, u"P"_s, u"O"_s}, false},
        {"two kinds, another order", [] {}, {u"O"_s, u"R"_s}, false},
        {"one kind", [] {}, {u"P"_s}, false},
        {"no amounts", [] {}, {u"N"_s}, false},
        {"a kind twice", [] {}, {u"P"_s, u"R"_s, u"P"_s}, false},
        {"a value that is no text", [] {}, {u"R"_s, u"P"_s, u"O"_s}, true},
        {"Tags changed", [&] { poner(1, u""_s); poner(2, u"IMP"_s); }, {u"R"_s, u"P"_s, u"O"_s}, false},
        {"Tags changed back", [&] { poner(1, u"IMP"_s); poner(2, u""_s); }, {u"R"_s, u"P"_s, u"O"_s}, false},
    };
    auto convertir = [&](bool porClaveSolo, vb::Collection& v, const std::vector<QString>& k) {
        if (porClaveSolo) {
            switch (k.size()) {
            case 1: TDQ73_MAIN::ConvertirImportesPorClave(v, gestor, {k[0]}); break;
            case 2: TDQ73_MAIN::ConvertirImportesPorClave(v, gestor, {k[0], k[1]}); break;
            default: TDQ73_MAIN::ConvertirImportesPorClave(v, gestor, {k[0], k[1], k[2]});
            }
        } else {
            for (const QString& kind : k) TDQ73_MAIN::ConvertirImportes(v, gestor, kind);
        }
    };
    for (const auto& c : casos) {
        c.cambio();
        sink.clear();
        vb::Collection movidos = valores(c.conObjeto);
        convertir(false, movidos, c.kinds);
        const QStringList cajasMovidos = sink.summary();
        sink.clear();
        vb::Collection enSuSitio = valores(c.conObjeto);
        convertir(true, enSuSitio, c.kinds);
        EXPECT_EQ(valoresPorClaveImportes(enSuSitio), valoresPorClaveImportes(movidos)) << c.nombre;
        EXPECT_EQ(clavesEnOrdenImportes(enSuSitio), clavesEnOrdenImportes(valores(c.conObjeto))) << c.nombre;
        EXPECT_EQ(sink.summary(), cajasMovidos) << c.nombre;
        if (c.kinds.front() != u"N") {  // the others convert at least one amount
            EXPECT_NE(valoresPorClaveImportes(enSuSitio), valoresPorClaveImportes(valores(c.conObjeto))) << c.nombre;
        }
        for (int i = 1; i <= enSuSitio.Count(); ++i)
            if (!enSuSitio.KeyAt(i).isEmpty()) {
                EXPECT_EQ(enSuSitio.IndexOf(enSuSitio.KeyAt(i)), i) << c.nombre;
            }
    }
    // The case with a value that is no text and the missing ones showed boxes.
    sink.clear();
    vb::Collection v = valores(true);
    TDQ73_MAIN::ConvertirImportesPorClave(v, gestor, {u"R"_s, u"P"_s, u"O"_s});
    EXPECT_GE(sink.count(), 2);
}
