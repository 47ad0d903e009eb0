/*
 * Checks text and collection helpers against literal expected values: splitting, padding to a
 * field width, searching, trimming, XML escaping and key lookup. Most tests run a table of cases
 * through one helper and print the input when a row fails. Where a helper reports trouble in a
 * message box instead of throwing, a Boxes object is declared before the call and the test then
 * reads the count, title or text from it. Splitting and justifying report that way, while escaping
 * throws vb::Error. Positions returned by the helpers start at 1, and 0 means nothing was found.
 */
#include <gtest/gtest.h>

#include "CommonTestHelpers.h"
#include "ZNG_COL.h"
#include "ZNG_STR.h"
#include "vb/Error.h"

using namespace Qt::StringLiterals;
using commontest::Boxes;
using commontest::texts;

struct SplitCase {
    QString cadena, sep;
    bool recortar;
    bool result;
    QString left, right;
};

TEST(ZNG_STR, DividirCadenaSplitsAtTheFirstSeparator) {
    // An empty separator splits at the bar. With ";," the text "A;B" still splits at ";", so a
    // longer separator is not matched as a whole. Text without a separator succeeds and goes
    // entirely to the left part; empty text is the row that returns false.
    const SplitCase cases[] = {
        {u"A|B|C"_s, u""_s, false, true, u"A"_s, u"B|C"_s},
        {u"A;B"_s, u";,"_s, false, true, u"A"_s, u"B"_s},
        {u"|A"_s, u"|"_s, false, true, u""_s, u"A"_s},
        {u"A|"_s, u"|"_s, false, true, u"A"_s, u""_s},
        {u"A"_s, u"|"_s, false, true, u"A"_s, u""_s},
        {u""_s, u"|"_s, false, false, u""_s, u""_s},
        {u" A | B "_s, u"|"_s, true, true, u"A"_s, u"B"_s},
        {u" A | B "_s, u"|"_s, false, true, u" A "_s, u" B "_s},
    };
    for (const auto& c : cases) {
        // Both outputs start with junk, so the empty-text row also proves that they are
        // overwritten when the result is false.
        QString l = u"x"_s, r = u"y"_s;
        EXPECT_EQ(ZNG_STR::DividirCadena(c.cadena, c.sep, l, r, c.recortar), c.result) << c.cadena.toStdString();
        EXPECT_EQ(l, c.left) << c.cadena.toStdString();
        EXPECT_EQ(r, c.right) << c.cadena.toStdString();
    }
}

TEST(ZNG_STR, DividirCadenaAcceptsTheSameVariableAsTextAndRightPart) {
    QString resto = u"A|B|C"_s, parte;
    // Passing the remainder as both input and right part lets a caller peel off one part per call.
    // It works only if the input is no longer needed once the right part is written: "A|B|C" must
    // leave "A" and "B|C".
    ASSERT_TRUE(ZNG_STR::DividirCadena(resto, u"|"_s, parte, resto));
    EXPECT_EQ(parte, u"A"_s);
    EXPECT_EQ(resto, u"B|C"_s);
}

TEST(ZNG_STR, DividirCadenaOverflowsBeyondTheLegacyCounter) {
    Boxes boxes;
    QString l, r;
    // The separator sits at position 40001, past 32767, the largest signed 16-bit value. The split
    // then leaves the whole text, bar included, in the left part, with one box shown and true
    // still returned.
    const QString largo = QString(40000, u'x') + u"|y"_s;
    EXPECT_TRUE(ZNG_STR::DividirCadena(largo, u"|"_s, l, r));
    EXPECT_EQ(l, largo);
    EXPECT_TRUE(r.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de cadenas de caracteres:DividirCadena"_s);
}

// The field minimo is the least number of parts wanted; missing ones are filled with empty text.
struct DecomposeCase {
    QString cadena, sep;
    qint16 minimo;
    bool recortar;
    QStringList parts;
};

TEST(ZNG_STR, DescomponerCadenaParts) {
    // A separator at the very end adds no empty part, so "A|B|" gives two parts, or four when
    // minimo is 4. One in the middle does, as "A||B" shows. Empty text gives no parts unless
    // minimo asks for some.
    const DecomposeCase cases[] = {
        {u"A|B|"_s, u"|"_s, 0, false, {u"A"_s, u"B"_s}},
        {u"A|B|"_s, u"|"_s, 4, false, {u"A"_s, u"B"_s, u""_s, u""_s}},
        {u"A||B"_s, u"|"_s, 0, false, {u"A"_s, u""_s, u"B"_s}},
        {u""_s, u"|"_s, 2, false, {u""_s, u""_s}},
        {u""_s, u"|"_s, 0, false, {}},
        // A blank separator with trimming: a run of blanks counts as one.
        {u"  JUAN   PEREZ  GIL "_s, u" "_s, 0, true, {u""_s, u"JUAN"_s, u"PEREZ"_s, u"GIL"_s}},
        {u" CODIGO ,, A"_s, u","_s, 0, true, {u"CODIGO"_s, u""_s, u"A"_s}},
    };
    for (const auto& c : cases) {
        vb::Collection col;
        // This old item must be gone afterwards: the collection is emptied before the parts go in.
        col.Add(vb::Variant(u"viejo"_s));
        ZNG_STR::DescomponerCadena(c.cadena, c.sep, col, c.minimo, c.recortar, false);
        EXPECT_EQ(texts(col), c.parts) << c.cadena.toStdString();
    }
}

TEST(ZNG_STR, DescomponerCadenaWithKeysLeavesOutARepeatedPartAndSkipsTheFill) {
    Boxes boxes;
    auto col = vb::Collection::create();
    // The last argument makes each part its own key. Keys ignore case, so "a" clashes with "A":
    // error 457 goes to a box, the part is dropped and the work goes on with "B". The minimum of 5
    // is not applied, leaving two parts.
    ZNG_STR::DescomponerCadena(u"A|a|B"_s, u"|"_s, col, 5, false, true);
    EXPECT_EQ(texts(*col), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(col->Text(u"b"_s), u"B"_s);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de cadenas de caracteres:DescomponerCadena"_s);
    EXPECT_EQ(boxes.text(), vb::Error(457).description());
}

struct JustifyCase {
    QString texto;
    qint16 tipo, alineacion;
    qint32 longitud;
    QString result;
};

TEST(ZNG_STR, StrJustificarFitsAField) {
    // In these rows alignment 10 pads on the left, 11 on the right, 12 on both sides, and 13
    // returns the value unpadded. Type 33 drops the sign and fills with zeros; 31 keeps the sign
    // and fills with blanks. Values are trimmed first. Cutting keeps the end for 10 ("123456" to
    // "3456") and the start for 11. Centring puts the odd blank on the right: "AB" in 5 has 3
    // spare, 1 before and 2 after.
    const JustifyCase cases[] = {
        {u"-12"_s, 33, 10, 5, u"00012"_s},
        {u"123456"_s, 33, 10, 4, u"3456"_s},
        {u"ABCDEF"_s, 31, 11, 4, u"ABCD"_s},
        {u"AB"_s, 31, 12, 5, u" AB  "_s},
        {u"AB"_s, 31, 10, 5, u"   AB"_s},
        {u"12"_s, 33, 11, 4, u"1200"_s},
        {u""_s, 33, 12, 3, u"000"_s},
        {u"AB"_s, 31, 13, 5, u"AB"_s},
        {u"+5"_s, 31, 10, 3, u" +5"_s},
        {u"AB   CD"_s, 31, 11, 4, u"AB  "_s},
        {u"  abc"_s, 31, 10, 6, u"   abc"_s},
        {u"abc"_s, 31, 12, 6, u" abc  "_s},
        {u"ABC"_s, 31, 10, 0, u""_s},
        {u"ABC"_s, 99, 10, 5, u"  ABC"_s},  // any other type is text
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZNG_STR::strJustificar(c.texto, c.tipo, c.alineacion, c.longitud), c.result)
            << c.texto.toStdString() << " " << c.tipo << " " << c.alineacion << " " << c.longitud;
    EXPECT_EQ(ZNG_STR::strJustificarTexto(u" xy "_s, 10, 4), u"  xy"_s);
}

TEST(ZNG_STR, StrJustificarWithANegativeWidthShowsTheBoxAndReturnsTheTrimmedValue) {
    Boxes boxes;
    // The value is trimmed and loses its sign before the width is found unusable, hence "42" and
    // not the original text.
    EXPECT_EQ(ZNG_STR::strJustificar(u" -42 "_s, 33, 10, -1), u"42"_s);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de cadenas de caracteres:strJustificar"_s);
}

TEST(ZNG_STR, SearchesAreExact) {
    // The last backslash of C:\A\B is its fifth character. An empty search text gives 0, and "CX"
    // matches on its "C" alone.
    EXPECT_EQ(ZNG_STR::strBurcarCaracterDesdeElFinal(u"C:\\A\\B"_s, u"\\"_s), 5);
    EXPECT_EQ(ZNG_STR::strBurcarCaracterDesdeElFinal(u"ABC"_s, u""_s), 0);
    EXPECT_EQ(ZNG_STR::strBurcarCaracterDesdeElFinal(u"ABC"_s, u"CX"_s), 3);
    EXPECT_EQ(ZNG_STR::strBurcarCaracterDesdeElFinal(u"abc"_s, u"C"_s), 0);
    EXPECT_FALSE(ZNG_STR::booContieneCadena(u"ABC"_s, u"b"_s));
    EXPECT_TRUE(ZNG_STR::booContieneCadena(u"ABC"_s, u""_s));
    // Empty text contains nothing, not even the empty string, although "ABC" does contain it.
    EXPECT_FALSE(ZNG_STR::booContieneCadena(u""_s, u""_s));
    EXPECT_TRUE(ZNG_STR::booContieneCadena(u"ABC"_s, u"BC"_s));
}

TEST(ZNG_STR, TrimRemovesSpacesOnly) {
    EXPECT_EQ(ZNG_STR::Trim(u"  a b  "_s), u"a b"_s);
    EXPECT_EQ(ZNG_STR::Trim(u"\ta\t"_s), u"\ta\t"_s);
}

// The characters XML 1.0 cannot carry: every control character but tab,
// line feed and carriage return, a surrogate without its pair, U+FFFE, U+FFFF.
TEST(ZNG_STR, PositionOfTheFirstCharacterXmlCannotCarry) {
    // Positions count UTF-16 units from 1, and 0 means the text is acceptable. A high surrogate
    // followed by "b" is reported at its own place, 2, not at the "b". U+007F and U+0085 are legal
    // in XML 1.0, so that row expects 0.
    const struct {
        QString texto;
        qsizetype posicion;
    } casos[] = {
        {u"TALLERES S.L. \u00d1 \u20ac"_s, 0},
        {u"a\tb\nc\rd"_s, 0},
        {u"ab"_s + QChar(u'\0'), 3},
        {u"a\u0001b"_s, 2},
        {u"\u000b"_s, 1},
        {u"x\u001f"_s, 2},
        {u"\u007f\u0085"_s, 0},
        {u"a\U0001F600b"_s, 0},
        {u"a"_s + QChar(0xD83D) + u"b"_s, 2},
        {u"ab"_s + QChar(0xDE00), 3},
        {u"a"_s + QChar(0xD83D), 2},
        {u"a\uFFFEb"_s, 2},
        {u"\uFFFF"_s, 1},
        {u"\uFFFD"_s, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ZNG_STR::lngPosicionNoXML(c.texto), c.posicion) << c.texto.toStdString();
}

TEST(ZNG_STR, EscaparXmlRefusesWhatXmlCannotCarryAndNamesIt) {
    EXPECT_EQ(ZNG_STR::strMotivoNoXML(u"A&B"_s), QString());
    // Every character XML cannot carry is shown as "?" in the quoted value, but the position and
    // code are those of the first one.
    EXPECT_EQ(
        ZNG_STR::strMotivoNoXML(u"A\u0001B\u0002"_s),
        u"El valor 'A?B?' lleva en la posición 2 un carácter (código 1) que no puede ir en un fichero XML."_s);
    // A plain EXPECT_THROW could not look at the number and the description, which must equal the
    // text strMotivoNoXML gives.
    try {
        ZNG_STR::strEscaparXML(u"<A\u0001>"_s);
        FAIL() << "no error raised";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.description(), ZNG_STR::strMotivoNoXML(u"<A\u0001>"_s));
    }
}

TEST(ZNG_STR, EscaparXmlOfEachCharacterAtEachPlace) {
    // Values with nothing to escape come back as they are; each character
    // below at each place of a value of 1 to 4 becomes its reference, or the
    // value is refused when XML cannot carry the character.
    struct Caso {
        QString caracter;
        const char16_t* escrito;  // null: refused
    };
    // The rows sit on the edges of the allowed ranges: U+D7FF and U+E000 around the surrogates,
    // U+FFFD just before the two refused values, U+001F just before the blank.
    const Caso casos[] = {
        {u"a"_s, u"a"},           {u"\u00D1"_s, u"\u00D1"}, {u"\u20AC"_s, u"\u20AC"},
        {u"\uD7FF"_s, u"\uD7FF"}, {u"\uE000"_s, u"\uE000"}, {u"\uFFFD"_s, u"\uFFFD"},
        {u"\U0001F600"_s, u"\U0001F600"}, {u"&"_s, u"&amp;"}, {u"<"_s, u"&lt;"},
        {u">"_s, u"&gt;"},        {u"\""_s, u"&quot;"},      {u"'"_s, u"&apos;"},
        {u"\t"_s, u"\t"},         {u"\r"_s, u"\r"},         {u"\n"_s, u"\n"},
        {u" "_s, u" "},           {u"\u0001"_s, nullptr},     {u"\u001F"_s, nullptr},
        {u"\uFFFE"_s, nullptr},   {u"\uFFFF"_s, nullptr},     {QString(QChar(0xD800)), nullptr},
        {QString(QChar(0xDC00)), nullptr},
    };
    for (int largo = 1; largo <= 4; ++largo)
        for (int p = 0; p < largo; ++p)
            for (const Caso& c : casos) {
                // Different fillers before and after reveal swapped pieces. With largo 3, p 1 and
                // "&" the value is "x&y" and must become "x&amp;y". Neither filler can complete a
                // lone surrogate.
                const QString valor = QString(p, u'x') + c.caracter + QString(largo - 1 - p, u'y');
                if (!c.escrito) {
                    EXPECT_THROW(ZNG_STR::strEscaparXML(valor), vb::Error) << largo << ' ' << p;
                    continue;
                }
                const QString esperado =
                    QString(p, u'x') + QString::fromUtf16(c.escrito) + QString(largo - 1 - p, u'y');
                EXPECT_EQ(ZNG_STR::strEscaparXML(valor), esperado) << esperado.toStdString();
            }
    EXPECT_EQ(ZNG_STR::strEscaparXML(QString()), QString());
    EXPECT_EQ(ZNG_STR::strEscaparXML(u"PE\u00D1A Y HIJOS SL 12,50"_s), u"PE\u00D1A Y HIJOS SL 12,50"_s);
}

TEST(ZNG_COL, BooExisteClaveProbesWithoutChangingTheCollection) {
    auto col = vb::Collection::create();
    col->Add(vb::Variant(u"uno"_s), u"A"_s);
    col->Add(vb::Variant(u"dos"_s));
    // The probe trims the key and ignores its case. Asking for the absent "B" must not add it,
    // which the count and keys below confirm.
    EXPECT_TRUE(ZNG_COL::booExisteClave(u" a "_s, col));
    EXPECT_FALSE(ZNG_COL::booExisteClave(u"B"_s, col));
    EXPECT_EQ(col->Count(), 2);
    EXPECT_EQ(col->KeyAt(1), u"A"_s);
    EXPECT_EQ(col->KeyAt(2), u""_s);
}

TEST(ZNG_COL, VaciarColeccion) {
    vb::CollectionRef nada;
    ZNG_COL::VaciarColeccion(nada);  // an unset collection: nothing happens
    auto col = vb::Collection::create();
    for (int i = 0; i < 3; ++i) col->Add(vb::Variant(qint32(i)));
    ZNG_COL::VaciarColeccion(col);
    EXPECT_EQ(col->Count(), 0);
}

TEST(ZNG_STR, DesescaparXMLDevuelveLoEscapado) {
    struct Caso {
        QString escrito, valor;
    };
    // Decimal and hexadecimal references both work, with "x" or "X". Number 1114112 is 0x110000,
    // one past the last Unicode code point, so it stays as written. "&amp;lt;" becomes "&lt;" and
    // not "<", because decoded text is not read again.
    const Caso casos[] = {
        {u"PEÑA &amp; HIJOS &lt;SL&gt; &quot;x&quot; &apos;y&apos;"_s, u"PEÑA & HIJOS <SL> \"x\" 'y'"_s},
        {u"&#65;&#x42;&#X43;&#209;"_s, u"ABCÑ"_s},
        {u"&#x1F600;"_s, QString::fromUcs4(U"\U0001F600")},
        // Not references: kept as written.
        {u"a & b; &amp &nada; &#; &#x; &#xZZ; &#0; &#xD800; &#1114112;"_s,
         u"a & b; &amp &nada; &#; &#x; &#xZZ; &#0; &#xD800; &#1114112;"_s},
        {u"&amp;lt;"_s, u"&lt;"_s},
        {u""_s, u""_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ZNG_STR::strDesescaparXML(c.escrito), c.valor) << c.escrito.toStdString();
    // The literal "&amp;" in the value is escaped to "&amp;amp;", so the round trip fails if
    // decoding runs twice.
    const QString todo = u"& < > \" ' Ñ &amp;"_s;
    EXPECT_EQ(ZNG_STR::strDesescaparXML(ZNG_STR::strEscaparXML(todo)), todo);
}
