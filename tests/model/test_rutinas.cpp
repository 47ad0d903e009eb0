// The shared routines the data classes rely on: internal NIFs, name
// normalisation, the amount and duplicate passes over filing values.
#include "Entorno.h"
#include "clsGesValQ73.h"
#include "model/TDQ73_MAIN.h"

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
