// Values cut from data-file records into memory values, the parent folder of
// a path and a path shortened to the width of a printed field.
#include <gtest/gtest.h>

#include "ConversionesModulo.h"

using namespace printmodule;

namespace {

TEST(Conversiones, AmountsWithAPointBecomeCurrency) {
    struct Caso {
        const char* texto;
        qint64 centesimas;
    };
    // Expected amounts are held in hundredths and divided by 100 in the check: 123450 stands for
    // 1234.5. Blanks around the digits are ignored, empty text counts as zero, and "  7 " gives 7,
    // not 0.07, so two decimals are not implied when the point is absent.
    const Caso casos[] = {{"1234.5", 123450}, {"", 0}, {"-12.3", -1230}, {"  7 ", 700}};
    for (const Caso& c : casos) {
        qint32 decimales = 2;
        EXPECT_EQ(FCC::curMAO_MEM(QString::fromLatin1(c.texto), decimales),
                  vb::Currency::fromLong(c.centesimas) / 100)
            << c.texto;
    }
}

TEST(Conversiones, MarksWholeNumbersAndTexts) {
    for (const char* si : {"S", "x", " s ", "X"}) EXPECT_TRUE(FCC::booMAO_MEM(QString::fromLatin1(si))) << si;
    // "SI" is false because the whole trimmed text must be the mark; starting with S is not
    // enough.
    for (const char* no : {"N", "SI", "", " "}) EXPECT_FALSE(FCC::booMAO_MEM(QString::fromLatin1(no))) << no;
    // Leading zeros do not switch to octal, which would give 10 here.
    EXPECT_EQ(FCC::lngMAO_MEM(QStringLiteral("0012")), 12);
    EXPECT_EQ(FCC::lngMAO_MEM(QStringLiteral("abc")), 0);
    // Only the outer blanks go; the one between the words stays.
    EXPECT_EQ(FCC::strMAO_MEM(QStringLiteral("  GARCIA LOPEZ  ")), QStringLiteral("GARCIA LOPEZ"));
}

TEST(Conversiones, ParentFolder) {
    struct Caso {
        const char *ruta, *padre;
    };
    // One trailing separator is ignored, and the result carries none: "C:\\APP" gives "C:", while
    // "/opt" gives an empty text, not "/".
    const Caso casos[] = {{"C:\\APP\\MODIMP", "C:\\APP"},
                          {"C:\\APP\\MODIMP\\", "C:\\APP"},
                          {"C:\\APP", "C:"},
                          {"C:\\", ""},
                          {"NOMBRE", ""},
                          {"\\APP", ""},
                          {"", ""},
                          {"/opt/tdq/MODIMP", "/opt/tdq"},
                          {"/opt/tdq/MODIMP/", "/opt/tdq"},
                          {"/opt", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(ZNG_FIC::strCarpetaPadre(QString::fromLatin1(c.ruta)), QString::fromLatin1(c.padre))
            << c.ruta;
}

TEST(Conversiones, ShortenedPaths) {
    struct Caso {
        const char* ruta;
        qint32 n;
        const char* resultado;
    };
    // A path of 32 characters is untouched from width 32 up. At 22 it keeps the 3-character root,
    // three dots and the last 16 characters; the cut may fall inside a folder name, as in "ios".
    // At 12 only the file name fits, and a name wider than the field becomes n hash signs.
    const Caso casos[] = {
        {"C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML", 22, "C:\\...2011\\FICHERO.XML"},
        {"C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML", 32, "C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML"},
        {"C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML", 40, "C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML"},
        {"C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML", 12, "FICHERO.XML"},
        {"C:\\DATOS\\ENVIOS\\2011\\FICHERO.XML", 8, "########"},
        {"FICHERO_MUY_LARGO.XML", 10, "##########"},
        {"/home/ana/envios/2011/2011Q73.Q73", 24, "/...ios/2011/2011Q73.Q73"},
    };
    for (const Caso& c : casos) {
        const QString r = FCC::strAbreviarRuta(QString::fromLatin1(c.ruta), c.n);
        // The width is printed too, since one path serves several cases.
        EXPECT_EQ(r, QString::fromLatin1(c.resultado)) << c.ruta << ' ' << c.n;
    }
}

}  // namespace
