// Filing and print value collections, box-number tables, XML variables,
// copying, listing and the value dump.
#include "ObjectsFixture.h"

#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>

using fixture::Prop;
using objects::clsgestorObjetos;

namespace {

std::vector<Prop> definiciones() {
    return {
        // Kind A: counters 3, 0 and 12; alternative counters 0, 8 and 0.
        {.objeto = u"A"_s, .campo = u"IMP"_s, .orden = 1, .tipo = u"CUR"_s, .tipoDato = u"IMPORTE"_s,
         .contador = u"3"_s, .partida = u"101"_s, .decimales = u"2"_s},
        {.objeto = u"A"_s, .campo = u"NOMBRE"_s, .orden = 2, .contador = u"0"_s, .contadorAlternativo = u"8"_s,
         .partida = u"102"_s, .varXml = u" nif "_s},
        {.objeto = u"A"_s, .campo = u"MARCA"_s, .orden = 3, .tipo = u"BOO"_s, .tipoDato = u"LOGICO"_s,
         .contador = u"12"_s, .partida = u"103"_s},
        {.objeto = u"A"_s, .campo = u"FECHA"_s, .orden = 4, .tipoDato = u"FECHA"_s, .partida = u"104"_s},
        {.objeto = u"A"_s, .campo = u"NUMERO"_s, .orden = 5, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s,
         .partida = u"-5"_s, .varXml = u"num"_s},
        // Kind B shares counter 12 with A.
        {.objeto = u"B"_s, .campo = u"UNO"_s, .orden = 1, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s,
         .contador = u"12"_s},
        {.objeto = u"B"_s, .campo = u"DOS"_s, .orden = 2, .tipo = u"LNG"_s, .tipoDato = u"ENTERO"_s,
         .contador = u"-4"_s},
    };
}

class Colecciones : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::Cajas carga;
        ASSERT_TRUE(d.cargar(g, definiciones()));
        ASSERT_TRUE(g.booCrearObjeto(u"A"_s, a));
        ASSERT_TRUE(g.booCrearObjeto(u"B"_s, b));
    }
    fixture::Definiciones d;
    clsgestorObjetos g;
    vb::Collection a, b;
};

QStringList items(const vb::Collection& c) {
    QStringList r;
    for (int i = 1; i <= c.Count(); ++i) r << c.KeyAt(i) + u'=' + c.Text(i);
    return r;
}

QStringList tabla(const vb::Collection& c) {
    QStringList r;
    for (int i = 1; i <= c.Count(); ++i) {
        const auto item = c.Sub(i);
        EXPECT_EQ(c.KeyAt(i), u"K_"_s + item->Text(u"PARTIDA"_s));
        r << item->Text(u"PARTIDA"_s) + u'=' + item->Text(u"VALOR"_s);
    }
    return r;
}

}  // namespace

TEST_F(Colecciones, MacKeysFollowTheCountersInDefinitionOrder) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"MARCA"_s, true, a));
    vb::Collection fic, imp;
    EXPECT_TRUE(g.booObtenerMAC_FIC(a, u"A"_s, fic));
    EXPECT_EQ(items(fic), QStringList({u"K_3=0"_s, u"K_12=X"_s}));
    EXPECT_TRUE(g.booObtenerMAC_IMP(a, u"a"_s, imp));
    EXPECT_EQ(items(imp), QStringList({u"K_3="_s, u"K_12=X"_s}));  // a zero amount is empty in print

    vb::Collection alternativa;
    EXPECT_TRUE(g.booObtenerMAC_FIC(a, u"A"_s, alternativa, true));
    EXPECT_EQ(items(alternativa), QStringList({u"K_8="_s}));
    EXPECT_EQ(cajas.cuantas(), 0);

    // A second kind appends; a counter used by both keeps the first value.
    EXPECT_FALSE(g.booObtenerMAC_FIC(b, u"B"_s, fic));
    EXPECT_EQ(items(fic), QStringList({u"K_3=0"_s, u"K_12=X"_s, u"K_-4=0"_s}));
    ASSERT_EQ(cajas.cuantas(), 1);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Obtener MAC FIC"_s);
    EXPECT_FALSE(g.booObtenerMAC_IMP(b, u"B"_s, imp));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Obtener MAC"_s);

    // A kind that is not loaded adds nothing.
    vb::Collection vacia;
    EXPECT_FALSE(g.booObtenerMAC_FIC(a, u"NADA"_s, vacia));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Obtener MAC_FIC"_s);
    EXPECT_FALSE(g.booObtenerMAC_IMP(a, u"NADA"_s, vacia));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Obtener MAC_IMP"_s);
    EXPECT_EQ(vacia.Count(), 0);
}

TEST_F(Colecciones, MacOfAValueThatDidNotConvertAddsItsTextButFails) {
    fixture::Cajas cajas;
    a.Remove(u"IMP"_s);
    a.Add(u"no es un importe"_s, u"IMP"_s);
    vb::Collection fic;
    EXPECT_FALSE(g.booObtenerMAC_FIC(a, u"A"_s, fic));
    EXPECT_EQ(items(fic), QStringList({u"K_3=0"_s, u"K_12="_s}));
    EXPECT_EQ(cajas.sink().boxes().front().shownTitle(), u"Valor FIC"_s);

    // A property missing from the instance is added as the empty text; the call fails.
    vb::Collection sinMarca;
    a.Remove(u"MARCA"_s);
    EXPECT_FALSE(g.booObtenerMAC_IMP(a, u"A"_s, sinMarca));
    EXPECT_EQ(items(sinMarca), QStringList({u"K_3="_s, u"K_12="_s}));
}

TEST_F(Colecciones, BoxNumberIndexAndTables) {
    fixture::Cajas cajas;
    QString objeto = u"x"_s, propiedad = u"y"_s;
    EXPECT_FALSE(g.booObtenerObjetoyPropiedadPorPartida(0, objeto, propiedad));
    EXPECT_TRUE(objeto.isEmpty() && propiedad.isEmpty());
    EXPECT_FALSE(g.booExisteNumeroPartida(999));
    EXPECT_TRUE(g.booExisteNumeroPartida(-5));

    // Zero amounts and False Booleans give no item.
    vb::Collection t0;
    EXPECT_TRUE(g.booObtenerTablaPartidas(a, u"A"_s, t0));
    EXPECT_EQ(t0.Count(), 0);

    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"IMP"_s, vb::Currency::parse(u"1234.5"_s), a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"MARCA"_s, true, a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"NOMBRE"_s, u" Ana "_s, a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"FECHA"_s, u"25-12-2011"_s, a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"NUMERO"_s, qint32(9), a));  // box -5: never in a table
    vb::Collection numeros, textos;
    EXPECT_TRUE(g.booObtenerTablaPartidas(a, u"A"_s, numeros));
    EXPECT_EQ(tabla(numeros), QStringList({u"101=123450"_s, u"103=1"_s}));
    EXPECT_TRUE(g.booObtenerTablaPartidas(a, u"A"_s, textos, true));
    // Texts enter with the flag; a date in its ten-character form still does not.
    EXPECT_EQ(tabla(textos), QStringList({u"101=123450"_s, u"102=Ana"_s, u"103=1"_s}));
    EXPECT_EQ(cajas.cuantas(), 0);

    // Building again into the same table fails item by item; the first items stay.
    EXPECT_FALSE(g.booObtenerTablaPartidas(a, u"A"_s, numeros));
    EXPECT_EQ(numeros.Count(), 2);
    EXPECT_EQ(cajas.cuantas(), 2);
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"booAgregarItemTablaPartidas"_s);
}

TEST_F(Colecciones, BoxItemsByName) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"IMP"_s, vb::Currency::parse(u"7"_s), a));
    vb::Collection t;
    EXPECT_TRUE(g.booAgregarItemTablaPartidas(0, u"A"_s, u"IMP"_s, a, t));      // number 0: nothing
    EXPECT_TRUE(g.booAgregarItemTablaPartidas(5, u"A"_s, u"NOMBRE"_s, a, t));   // text: nothing
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(g.booAgregarItemTablaPartidas(500, u"A"_s, u"IMP"_s, a, t));    // the caller's number
    EXPECT_EQ(tabla(t), QStringList({u"500=700"_s}));
    EXPECT_FALSE(g.booAgregarItemTablaPartidas(500, u"A"_s, u"IMP"_s, a, t));
    EXPECT_EQ(cajas.resumen().size(), 1);
    EXPECT_FALSE(g.booAgregarItemTablaPartidas(1, u"NADA"_s, u"IMP"_s, a, t));
    EXPECT_EQ(cajas.resumen().mid(1).value(1), u"KZ11_GOBJ|No se encuentra el objeto 'NADA'."_s);
    EXPECT_EQ(cajas.sink().boxes()[1].shownTitle(), u"booAgregarItemTablaPartidas"_s);
}

TEST_F(Colecciones, XmlVariablePlaceholders) {
    fixture::Cajas cajas;
    const vb::CollectionRef lista = g.colObtenerCamposVariableXML(u" a "_s);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(lista->Sub(1)->Text(u"CAMPO"_s), u"NOMBRE"_s);
    EXPECT_EQ(lista->Sub(1)->Text(u"VAR_XML"_s), u" nif "_s);

    EXPECT_TRUE(g.booAsignarVariablesXML(u"A"_s, 7, a));
    EXPECT_EQ(a.Item(u"NOMBRE"_s), vb::Variant(u"($0007$NIF$)"_s));
    // NUMERO is a long: the placeholder is refused by AsignarValor, the call goes on.
    EXPECT_EQ(a.Item(u"NUMERO"_s), vb::Variant(qint32(0)));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Asignar Valor"_s);
    EXPECT_TRUE(g.booAsignarVariablesXML(u"A"_s, 12345, a));
    EXPECT_EQ(a.Item(u"NOMBRE"_s), vb::Variant(u"($12345$NIF$)"_s));

    // A kind without variables: empty list, nothing changes.
    vb::Collection copia = b;
    EXPECT_TRUE(g.booAsignarVariablesXML(u"B"_s, 1, b));
    EXPECT_EQ(b.Count(), copia.Count());
    EXPECT_EQ(g.colObtenerCamposVariableXML(u"B"_s)->Count(), 0);

    cajas.limpiar();
    EXPECT_FALSE(g.colObtenerCamposVariableXML(u"NADA"_s));
    EXPECT_FALSE(g.booAsignarVariablesXML(u"NADA"_s, 1, a));
    EXPECT_EQ(cajas.resumen().value(1), u"KZ11_GOBJ|No se pudo recuperar la definición del objeto 'NADA'."_s);
    EXPECT_EQ(cajas.resumen().value(4), u"KZ11_GOBJ|No se pudo recuperar la lista de campos variable XML"_s);
}

TEST_F(Colecciones, CopyRebuildsTheDestinationAsTheKind) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"IMP"_s, vb::Currency::parse(u"3.25"_s), a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"NOMBRE"_s, u"Ana"_s, a));
    a.Add(u"ajeno"_s, u"EXTRA"_s);
    auto origen = std::make_shared<vb::Collection>(a);
    auto destino = vb::Collection::create();
    destino->Add(qint32(1), u"UNO"_s);  // an item of another kind
    EXPECT_TRUE(g.booCopiarObjeto(u"A"_s, origen, destino));
    EXPECT_EQ(destino->Count(), 5);
    EXPECT_FALSE(destino->Contains(u"UNO"_s));
    EXPECT_FALSE(destino->Contains(u"EXTRA"_s));
    EXPECT_EQ(destino->Item(u"IMP"_s), vb::Variant(vb::Currency::parse(u"3.25"_s)));
    EXPECT_EQ(destino->Item(u"NOMBRE"_s), vb::Variant(u"Ana"_s));
    EXPECT_EQ(cajas.cuantas(), 0);

    // A source that lacks a property: reported, the default stays.
    origen->Remove(u"NOMBRE"_s);
    EXPECT_TRUE(g.booCopiarObjeto(u"A"_s, origen, destino));
    EXPECT_EQ(destino->Item(u"NOMBRE"_s), vb::Variant(QString()));
    EXPECT_EQ(cajas.sink().last().shownTitle(), u"Recuperar Valor"_s);

    // A kind that is not loaded leaves the destination empty.
    cajas.limpiar();
    EXPECT_FALSE(g.booCopiarObjeto(u"NADA"_s, origen, destino));
    EXPECT_EQ(destino->Count(), 0);
    EXPECT_EQ(cajas.resumen().value(1), u"KZ11_GOBJ|No se encuentra el objeto 'NADA' en la lista de objetos."_s);
    EXPECT_FALSE(g.booCopiarObjeto(u"A"_s, origen, nullptr));
}

TEST_F(Colecciones, CopyBetweenCollectionsAndDefaultsOfEveryKind) {
    fixture::Cajas cajas;
    vb::Collection origen, destino;
    origen.Add(vb::Variant(std::make_shared<vb::Collection>(a)), u"A"_s);
    EXPECT_TRUE(g.booAgregarObjeto_Col(u"A"_s, origen, destino));
    EXPECT_EQ(destino.Count(), 1);
    EXPECT_FALSE(g.booAgregarObjeto_Col(u"a"_s, origen, destino));
    EXPECT_EQ(cajas.resumen().value(1),
              u"Agregar Objeto|No se puedo agregar el objeto 'a' a la colección destino de objetos.\r\nCompruebe que "
              "no le ha agregado antes."_s);
    EXPECT_FALSE(g.booAgregarObjeto_Col(u"B"_s, origen, destino));
    EXPECT_EQ(cajas.resumen().value(3),
              u"Agregar Objeto|No se encuentra el objeto 'B' en la colección origen de objetos.\r\nCompruebe que lo "
              "ha insertado con la clave correspondiente: 'B'"_s);
    EXPECT_EQ(destino.Count(), 1);

    vb::Collection todos;
    EXPECT_TRUE(g.booAgregarObjetos(todos));
    ASSERT_EQ(todos.Count(), g.lngNumObjetos());
    EXPECT_EQ(todos.KeyAt(1), u"A"_s);
    EXPECT_EQ(todos.KeyAt(2), u"B"_s);
    EXPECT_EQ(todos.Sub(u"B"_s)->Count(), 2);
    EXPECT_FALSE(g.booAgregarObjetos(todos));  // every kind is already there
    EXPECT_EQ(todos.Count(), 2);

    for (int n : {0, -1, 3}) EXPECT_TRUE(g.strNombreObjeto(n).isEmpty()) << n;
    EXPECT_EQ(g.strNombreObjeto(1), u"A"_s);
}

// The value dump is a diagnostic file: written whole, but without waiting
// for the disk, so a disk whose sync fails does not keep it from the user.
TEST_F(Colecciones, ValueDumpDoesNotWaitForTheDisk) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"NOMBRE"_s, u"Peña"_s, a));
    platform::SaveFile::Simular({platform::SaveFile::Paso::Sincronizar, EIO, 0, u"ZNV_A.TXT"_s});
    g.MostrarValoresObjeto(d.carpeta(), a, u"A"_s);
    platform::SaveFile::QuitarSimulacion();
    EXPECT_EQ(testsupport::readAll(d.carpeta() + u"/ZNV_A.TXT"_s),
              platform::toCp1252(u"IMP=0\r\nNOMBRE=Peña\r\nMARCA=Falso\r\nFECHA=\r\nNUMERO=0\r\n"_s));
    EXPECT_EQ(cajas.cuantas(), 0);
}

TEST_F(Colecciones, ValueDumpFile) {
    fixture::Cajas cajas;
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"IMP"_s, vb::Currency::parse(u"1234.50"_s), a));
    ASSERT_TRUE(g.AsignarValor(u"A"_s, u"NOMBRE"_s, u"Peña"_s, a));
    g.MostrarValoresObjeto(d.carpeta(), a, u"A"_s);
    const QString fichero = d.carpeta() + u"/ZNV_A.TXT"_s;
    EXPECT_EQ(testsupport::readAll(fichero), platform::toCp1252(
        u"IMP=1234.5\r\nNOMBRE=Peña\r\nMARCA=Falso\r\nFECHA=\r\nNUMERO=0\r\n"_s));

    // The listing ends at the first property that cannot be read.
    a.Remove(u"NOMBRE"_s);
    g.MostrarValoresObjeto(d.carpeta(), a, u"A"_s);
    EXPECT_EQ(testsupport::readAll(fichero), QByteArray("IMP=1234.5\r\n"));

    // A folder that does not exist: nothing written, nothing shown.
    g.MostrarValoresObjeto(d.carpeta() + u"/no/existe"_s, a, u"A"_s);
    EXPECT_FALSE(QFile::exists(d.carpeta() + u"/no/existe/ZNV_A.TXT"_s));
    EXPECT_EQ(cajas.cuantas(), 0);

    // A kind that is not loaded: an empty file (the property list reports it).
    g.MostrarValoresObjeto(d.carpeta(), a, u"NADA"_s);
    EXPECT_EQ(testsupport::readAll(d.carpeta() + u"/ZNV_NADA.TXT"_s), QByteArray());
    EXPECT_EQ(cajas.cuantas(), 1);
}
