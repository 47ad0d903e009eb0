// The shared routines the data classes rely on: internal NIFs, name
// normalisation, the amount and duplicate passes over filing values.
#include "Entorno.h"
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
