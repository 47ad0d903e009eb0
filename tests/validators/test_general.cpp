// The General object and its plain routines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CodigoPostal.h"
#include "General.h"
#include "Printers.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

using validators::General;

TEST(General, Rounding) {
    struct Caso {
        double x;
        qint16 n;
        double esperado;
    };
    // Halves go up, towards plus infinity: 2.5 gives 3 and -2.5 gives -2. A negative count rounds
    // left of the point, so 1250 with -2 gives 1300. 1.005 gives 1 because the nearest double lies
    // just under it and is no true half.
    const Caso redondeo[] = {
        {2.5, 0, 3},   {-2.5, 0, -2},    {-2.51, 0, -3},   {7, 2, 7},     {1250, -2, 1300},
        {1.005, 2, 1}, {1.235, 2, 1.24}, {1249, -2, 1200}, {0.5, 400, 0},  // overflow gives 0
    };
    for (const Caso& c : redondeo)
        EXPECT_DOUBLE_EQ(General.dblRound(c.x, c.n), c.esperado) << c.x << " " << c.n;

    // The cut goes down, not towards zero, so -1.234 gives -1.24. A whole number comes back
    // untouched even with a negative count: 1234 stays, while 1234.5 becomes 1200. An overflowing
    // factor returns the value as it was, where dblRound gives 0.
    const Caso truncado[] = {
        {-1.234, 2, -1.24}, {1234, -2, 1234}, {1234.5, -2, 1200}, {1.239, 2, 1.23}, {0.5, 400, 0.5},
    };
    for (const Caso& c : truncado)
        EXPECT_DOUBLE_EQ(General.dblTruncar(c.x, c.n), c.esperado) << c.x << " " << c.n;
}

TEST(General, CurrencyRounding) {
    using vb::Currency;
    struct Caso {
        const char16_t* x;
        qint16 n;
        const char16_t* esperado;
    };
    // Amounts are built from text and hold 1.005 exactly, so it rounds to 1.01 where the double
    // version gives 1.
    const Caso casos[] = {
        {u"0.125", 2, u"0.13"}, {u"-0.125", 2, u"-0.12"}, {u"1", -5, u"0"},    {u"7", 2, u"7"},
        {u"1250", -2, u"1300"}, {u"2.5", 0, u"3"},        {u"-2.5", 0, u"-2"}, {u"1.005", 2, u"1.01"},
        {u"0.5", 20, u"0"},  // the factor does not fit a currency amount
    };
    for (const Caso& c : casos)
        EXPECT_EQ(General.curRound(Currency::parse(QString::fromUtf16(c.x)), c.n),
                  Currency::parse(QString::fromUtf16(c.esperado)))
            << QString::fromUtf16(c.x).toStdString() << " " << c.n;
}

TEST(General, Alignment) {
    // A leading sign stays in front of the fill, so -12 in five places is -0012. Only the first
    // character of a longer fill counts, and an empty fill leaves short text short. Text that is
    // too long keeps the end it is aligned to: right gives 3456, left gives 1234.
    EXPECT_EQ(General.strAlinNumeroDer(u"-12"_s, 5), u"-0012"_s);
    EXPECT_EQ(General.strAlinNumeroIzq(u"+7"_s, 4), u"+700"_s);
    EXPECT_EQ(General.strAlinNumeroDer(u"12"_s, 5, QString()), u"12"_s);
    EXPECT_EQ(General.strAlinNumeroDer(u"123456"_s, 4), u"3456"_s);
    EXPECT_EQ(General.strAlinNumeroIzq(u"123456"_s, 4), u"1234"_s);
    EXPECT_EQ(General.strAlinNumeroDer(u"7"_s, 3, u"*#"_s), u"**7"_s);

    // When the gap is odd, the right side gets half of it rounded to the even number: a gap of 1
    // splits into 1 and 0, 3 into 1 and 2, 5 into 3 and 2.
    EXPECT_EQ(General.strAlinCadenaCen(u"AB"_s, 3, u"*"_s), u"*AB"_s);
    EXPECT_EQ(General.strAlinCadenaCen(u"AB"_s, 5, u"*"_s), u"*AB**"_s);
    EXPECT_EQ(General.strAlinCadenaCen(u"AB"_s, 7, u"*"_s), u"***AB**"_s);
    EXPECT_EQ(General.strAlinCadenaCen(u"ABCDEF"_s, 4), u"ABCD"_s);
    EXPECT_EQ(General.strAlinCadenaDer(u"ABCDEF"_s, 4), u"CDEF"_s);
    EXPECT_EQ(General.strAlinCadenaIzq(u"ABCDEF"_s, 4), u"ABCD"_s);
    EXPECT_EQ(General.strAlinCadenaIzq(u"AB"_s, 5, u"xy"_s), u"ABxxx"_s);
    EXPECT_EQ(General.strAlinCadenaDer(u"12"_s, 5, u"0"_s), u"00012"_s);
    EXPECT_EQ(General.strAlinCadenaIzq(u"AB"_s, 5), u"AB   "_s);
    EXPECT_EQ(General.strAlinCadenaDer(u"AB"_s, 5, QString()), u"AB"_s);
}

TEST(General, BlanksPathsAndSmallTests) {
    EXPECT_TRUE(General.booStrVacio(u"   "_s));
    EXPECT_TRUE(General.booStrVacio(QString()));
    // Only spaces count as blank here; a tab is content, though booDescomponerCadena treats it as
    // a blank.
    EXPECT_FALSE(General.booStrVacio(u"\t"_s));
    EXPECT_EQ(General.strAddBS(QString()), u"/"_s);
    EXPECT_EQ(General.strAddBS(u"  /tmp/Datos  "_s), u"/tmp/Datos/"_s) << "letter case is kept";
    EXPECT_EQ(General.strAddBS(u"/tmp/"_s), u"/tmp/"_s);
    EXPECT_EQ(General.strAddBS(u"C:\\temp\\"_s), u"C:\\temp\\"_s);
    EXPECT_TRUE(General.booBetween(5, 5, 5));
    EXPECT_FALSE(General.booBetween(6, 1, 5));
    EXPECT_EQ(General.dblMax(1, 2), 2);
    EXPECT_EQ(General.dblMin(1, 2), 1);
    EXPECT_EQ(General.strGetShortFileName(u"  "_s), QString());
    EXPECT_EQ(General.strGetShortFileName(u"/no/such/file"_s), u"/no/such/file"_s);
    EXPECT_TRUE(General.strGetTempPath().endsWith(u'/'));
    EXPECT_FALSE(General.strGetComputerName().isEmpty());
}

TEST(General, FilesExist) {
    QTemporaryDir dir;
    const QString fichero = dir.filePath(u"a.txt"_s);
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(General.booExisteFile(fichero));
    EXPECT_TRUE(General.booExisteFile(dir.path())) << "a folder counts";
    EXPECT_FALSE(General.booExisteFile(dir.filePath(u"b.txt"_s)));
    EXPECT_FALSE(General.booExisteFile(u"  "_s));
}

TEST(General, Split) {
    struct Caso {
        const char16_t* linea;
        const char16_t* separador;
        QStringList partes;
    };
    // A leading separator gives an empty first part, but a trailing one adds nothing: "a,,b,"
    // gives three parts, not four.
    const Caso casos[] = {
        {u"a,,b,", u",", {u"a"_s, QString(), u"b"_s}},
        {u",a", u",", {QString(), u"a"_s}},
        {u"abc", u",", {u"abc"_s}},
        {u"a::b", u"::", {u"a"_s, u"b"_s}},
        {u"a,b", u"", {u"a,b"_s}},  // an empty separator gives the whole line
    };
    for (const Caso& c : casos) {
        QStringList destino;
        const qint16 n =
            General.intTrocear(QString::fromUtf16(c.linea), QString::fromUtf16(c.separador), destino);
        EXPECT_EQ(n, c.partes.size());
        EXPECT_EQ(destino, c.partes);
    }
    QStringList destino{u"viejo"_s};
    // For an empty line count and list differ: the result is 0, yet the old content is replaced by
    // one empty text.
    EXPECT_EQ(General.intTrocear(QString(), u","_s, destino), 0);
    EXPECT_EQ(destino, QStringList{QString()});
}

TEST(General, Replace) {
    // Without a count only the first occurrence is replaced; -1 replaces all of them, 0 none, and
    // a count above the number found stops early.
    EXPECT_EQ(General.strSustituirString(u"a-b-c"_s, u"-"_s, u"+"_s), u"a+b-c"_s);
    EXPECT_EQ(General.strSustituirString(u"a-b-c"_s, u"-"_s, u"+"_s, true, 5), u"a+b+c"_s);
    EXPECT_EQ(General.strSustituirString(u"a-b-c"_s, u"-"_s, u"+"_s, true, -1), u"a+b+c"_s);
    // A later pass also finds text just inserted, so the two passes go from ab to aab to aaab.
    EXPECT_EQ(General.strSustituirString(u"ab"_s, u"a"_s, u"aa"_s, true, 2), u"aaab"_s);
    EXPECT_EQ(General.strSustituirString(u"xAx"_s, u"a"_s, u"b"_s), u"xAx"_s);
    EXPECT_EQ(General.strSustituirString(u"xAx"_s, u"a"_s, u"b"_s, false), u"xbx"_s);
    EXPECT_EQ(General.strSustituirString(QString(), u"a"_s, u"b"_s), QString());
    EXPECT_EQ(General.strSustituirString(u"abc"_s, QString(), u"b"_s), u"abc"_s);
    EXPECT_EQ(General.strSustituirString(u"abc"_s, u"b"_s, u"x"_s, true, 0), u"abc"_s);
    // Every occurrence with a replacement that holds the searched text never ends.
    try {
        General.strSustituirString(u"ab"_s, u"a"_s, u"aa"_s, true, -1);
        ADD_FAILURE() << "no failure";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
    }
    EXPECT_EQ(General.strSustituirString(u"bcd"_s, u"a"_s, u"aa"_s, true, -1), u"bcd"_s);
}

TEST(General, KeyProbe) {
    auto col = vb::Collection::create();
    col->Add(vb::Variant(u"x"_s), u"abc"_s);
    EXPECT_TRUE(General.booExisteClave(col, u"ABC"_s));
    EXPECT_FALSE(General.booExisteClave(col, u"abd"_s));
    EXPECT_EQ(col->Count(), 1);
    // A null collection answers true, so true alone does not prove that an entry can be read.
    EXPECT_TRUE(General.booExisteClave(nullptr, u"abc"_s));
}

TEST(General, SplitIntoCollection) {
    // The sink is declared before the scope that uses it, so it is destroyed after it.
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    auto partes = vb::Collection::create();
    partes->Add(vb::Variant(u"viejo"_s));

    auto textos = [&] {
        QStringList l;
        for (const auto& e : partes->entries()) l << e.value.toStr();
        return l;
    };
    // The last two arguments keep empty parts and use each part as its own key. Earlier content is
    // dropped by the call, so viejo is gone, and the blank before b is trimmed.
    EXPECT_TRUE(General.booDescomponerCadena(u"a; b;;c"_s, partes, u";"_s, false, false));
    EXPECT_EQ(textos(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_TRUE(General.booDescomponerCadena(u"a; b;;c"_s, partes, u";"_s, true, false));
    EXPECT_EQ(textos(), (QStringList{u"a"_s, u"b"_s, QString(), u"c"_s}));
    EXPECT_EQ(sink.count(), 0);

    // With keys on, the second x is a duplicate: it is reported and not added, and its text is
    // carried into the next part, which is stored as xy. False therefore does not mean that the
    // collection is empty.
    EXPECT_FALSE(General.booDescomponerCadena(u"x;x;y"_s, partes, u";"_s, false, true));
    EXPECT_EQ(textos(), (QStringList{u"x"_s, u"xy"_s}));
    EXPECT_TRUE(partes->Contains(u"XY"_s));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Agregar Parte"_s);
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);

    // Control characters are blanks; a tab matches the blank separator.
    EXPECT_TRUE(General.booDescomponerCadena(u"a\tb c\r\n"_s, partes, u" "_s, false, false));
    EXPECT_EQ(textos(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // A separator of two characters never matches.
    EXPECT_TRUE(General.booDescomponerCadena(u"a;;b"_s, partes, u";;"_s, false, false));
    EXPECT_EQ(textos(), (QStringList{u"a;;b"_s}));

    EXPECT_FALSE(General.booDescomponerCadena(u"a"_s, nullptr, u";"_s, false, false));
    EXPECT_EQ(sink.last().shownTitle(), u"Descomponer Cadena"_s);
}

TEST(General, EmptyingCollections) {
    auto col = vb::Collection::create();
    col->Add(vb::Variant(u"a"_s), u"k"_s);
    col->Add(vb::Variant(u"b"_s));
    // Both names share one collection, so emptying it through col shows in otra. lngClearColeccion
    // keeps the object, while lngBorrarColeccion also sets the caller's pointer to null. Both
    // return how many entries there were, and 0 for null.
    auto otra = col;
    EXPECT_EQ(General.lngClearColeccion(col), 2);
    EXPECT_EQ(otra->Count(), 0);
    otra->Add(vb::Variant(u"c"_s));
    EXPECT_EQ(General.lngBorrarColeccion(col), 1);
    EXPECT_EQ(col, nullptr);
    EXPECT_EQ(General.lngBorrarColeccion(col), 0);
    EXPECT_EQ(General.lngClearColeccion(nullptr), 0);
}

TEST(General, OemAndAnsi) {
    // Ñ is 0xD1 in Windows-1252 and 0xA5 in code page 850; 0xA5 reads as ¥ in 1252.
    EXPECT_EQ(General.strAnsiToOem(u"AÑO"_s), u"A¥O"_s);
    EXPECT_EQ(General.strOemToAnsi(u"A¥O"_s), u"AÑO"_s);
    // The result is text whose characters stand for code page 850 bytes read as Windows-1252. It
    // is compared as bytes because 0x81 has no character assigned in Windows-1252.
    EXPECT_EQ(platform::toCp1252(General.strAnsiToOem(u"Çü"_s)), QByteArray("\x80\x81"));
    EXPECT_EQ(General.strOemToAnsi(General.strAnsiToOem(u"áéíóú ÁÉÍÓÚ ñ ç ü"_s)), u"áéíóú ÁÉÍÓÚ ñ ç ü"_s);
    EXPECT_EQ(General.strAnsiToOem(u"plain 123"_s), u"plain 123"_s);
    EXPECT_EQ(General.strAnsiToOem(u"Ω"_s), u"Ω"_s) << "no byte in the code page: unchanged";
}

TEST(General, RunningProgram) {
    EXPECT_NE(General.lngGetWinHandle(qint32(::getpid())), 0);
    EXPECT_TRUE(General.booIsAppRunning(qint32(::getpid())));
    EXPECT_EQ(General.lngGetWinHandle(0), 0);
    // Linux process numbers stay far below this value, so no process can hold it.
    EXPECT_FALSE(General.booIsAppRunning(2147483000));
}

TEST(General, IniFiles) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"prueba.ini"_s);
    EXPECT_EQ(General.INI_strLeerString(ini, u"S"_s, u"K"_s, u"def"_s), u"def"_s);
    // Nonzero means the write worked; 0 reports a failure, as with the absent folder at the end.
    EXPECT_NE(General.INI_intEscribirString(ini, u"Sec"_s, u"Uno"_s, u"1"_s), 0);
    EXPECT_NE(General.INI_intEscribirString(ini, u"Sec"_s, u"Dos"_s, QString(300, u'x')), 0);
    EXPECT_NE(General.INI_intEscribirString(ini, u"Otra"_s, u"Tres"_s, u"3"_s), 0);
    // Section and key names match without regard to case, while the key list below keeps the
    // file's case and order.
    EXPECT_EQ(General.INI_strLeerString(ini, u"SEC"_s, u"uno"_s, u"def"_s), u"1"_s);
    EXPECT_EQ(General.INI_strLeerString(ini, u"Sec"_s, u"Falta"_s, u"def"_s), u"def"_s);
    // The write accepted all 300 characters, but reading returns at most 254 and cuts the rest
    // without a report.
    EXPECT_EQ(General.INI_strLeerString(ini, u"Sec"_s, u"Dos"_s, QString()), QString(254, u'x'));

    QStringList claves;
    EXPECT_EQ(General.INI_intLeerSeccion(ini, u"sec"_s, claves), 2);
    EXPECT_EQ(claves, (QStringList{u"Uno"_s, u"Dos"_s}));
    EXPECT_EQ(General.INI_intLeerSeccion(ini, u"Nada"_s, claves), 0);
    EXPECT_EQ(General.INI_intLeerSeccion(dir.filePath(u"no.ini"_s), u"Sec"_s, claves), 0);

    // A write into a folder that does not exist is reported.
    EXPECT_EQ(General.INI_intEscribirString(dir.filePath(u"no/x.ini"_s), u"S"_s, u"K"_s, u"v"_s), 0);
}

TEST(General, IniSectionListIsCutAtTheBuffer) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"largo.ini"_s);
    QByteArray contenido = "[S]\r\n";
    // 500 names of 9 characters: 10 with their terminator, 5000 in all.
    for (int i = 0; i < 500; ++i)
        contenido += QStringLiteral("Clave%1=v\r\n").arg(i, 4, 10, QChar(u'0')).toLatin1();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    QStringList claves;
    const qint16 n = General.INI_intLeerSeccion(ini, u"S"_s, claves);
    // The whole names take 4090 characters and four more fit, so the list ends at 4094. The cut
    // name is counted and returned like the others, so the last key of a long section may not
    // exist in the file.
    EXPECT_EQ(n, 410);  // 409 whole names and the first four characters of the 410th
    EXPECT_EQ(claves.last(), u"Clav"_s);
}

TEST(CodigoPostal, ProvinciaALaDerechaCuatroCifrasALaIzquierda) {
    // One or two digits are a province: 7 is padded on the left to 07, then on the right to 07000.
    // Three digits are filled on the right, 480 to 48000, and four on the left, 1201 to 01201.
    // Surrounding blanks are removed first, and five digits or more stay as typed.
    const struct {
        const char16_t* tecleado;
        const char16_t* completado;
    } casos[] = {{u"", u""},        {u"  ", u""},           {u"7", u"07000"},      {u"0", u"00000"},
                 {u"35", u"35000"}, {u" 480 ", u"48000"},   {u"1201", u"01201"},   {u"48001", u"48001"},
                 {u"480011", u"480011"}};
    for (const auto& c : casos)
        EXPECT_EQ(validators::strCompletarCodigoPostal(QString::fromUtf16(c.tecleado)), QString::fromUtf16(c.completado))
            << QString::fromUtf16(c.tecleado).toStdString();
}
