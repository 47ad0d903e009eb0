/*
 * Checks how amounts, whole numbers, texts, dates and times change between the forms they take in
 * the database, in memory, on screen and in a file. The tests call the FCC functions directly,
 * largely from tables of inputs and expected results, and need no database or window. Input that
 * cannot be used gives zero or an empty text, and in some cases a message box as well. A Boxes
 * object records the boxes shown while it lives, so it has to be created before the call it
 * watches.
 */
#include "CommonTestHelpers.h"
#include "FCC.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using vb::Currency;

namespace {
// Amounts are written as text with a point, so that no binary fraction of a double gets into an
// expected value.
Currency cur(const char* text) { return Currency::parse(QString::fromUtf8(text)); }
}  // namespace

TEST(FCC, SeparatorsAreAlwaysCommaAndPoint) {
    EXPECT_EQ(FCC::strSeparadorDecimal(), u","_s);
    // Asked a second time, because the answer must be the same after the first call.
    EXPECT_EQ(FCC::strSeparadorDecimal(), u","_s);
    EXPECT_EQ(FCC::strSeparadorMiles(), u"."_s);
}

// A number text is split into sign, whole part and decimals. Points and blanks are dropped, a plus
// sign gives an empty sign and a missing part becomes 0. The first comma separates, so 1,2,3 gives
// 1 and 23, and a minus after the digits is ignored.
TEST(FCC, NumberParts) {
    struct {
        QString texto;
        QStringList parts;
    } cases[] = {
        {u"-1.234,5"_s, {u"-"_s, u"1234"_s, u"5"_s}}, {u"+,75"_s, {u""_s, u"0"_s, u"75"_s}},
        {u"12,345678"_s, {u""_s, u"12"_s, u"3456"_s}}, {u"abc"_s, {u""_s, u"0"_s, u"0"_s}},
        {u"1,2,3"_s, {u""_s, u"1"_s, u"23"_s}},        {u"12-"_s, {u""_s, u"12"_s, u"0"_s}},
        {u""_s, {u""_s, u"0"_s, u"0"_s}},              {u"-"_s, {u"-"_s, u"0"_s, u"0"_s}},
        {u" 1 234 , 56 "_s, {u""_s, u"1234"_s, u"56"_s}},
    };
    for (const auto& c : cases) {
        QString s, e, d;
        // The 4 is the limit of decimals. They are cut and not rounded: 12,345678 gives 3456,
        // where rounding would give 3457.
        FCC::SepararNumeroEnPartes(c.texto, u","_s, s, e, d, 4);
        EXPECT_EQ((QStringList{s, e, d}), c.parts) << c.texto.toStdString();
    }
}

TEST(FCC, FormingAndRoundingAmounts) {
    // The decimals are read from the left, as they stand after the separator: 5 means 0.5, and
    // 0001 means 0.0001.
    EXPECT_EQ(FCC::curFormarCurrency(u"-"_s, u"1234"_s, u"5"_s), cur("-1234.5"));
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"0"_s, u"0001"_s), cur("0.0001"));
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u""_s, u""_s), Currency());
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"922337203685477"_s, u"5807"_s), Currency::max());
    // Leading zeros do not count towards the fifteen digits of the whole part.
    EXPECT_EQ(FCC::curFormarCurrency(u"-"_s, u"00000000000000000001234"_s, u"5"_s), cur("-1234.5"));
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"0000922337203685477"_s, u"0"_s), cur("922337203685477"));
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"0000"_s, u"25"_s), cur("0.25"));

    // Halves round away from zero: 2.345 gives 2.35 and -2.345 gives -2.35. More decimals than an
    // amount has leave it as it is, and a negative count acts like 0, so 7.25 with -1 gives 7.
    const std::tuple<const char*, qint16, const char*> rounding[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.3449", 2, "2.34"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},    {"1.0005", 3, "1.001"}, {"0.9999", 2, "1"},    {"-0.004", 2, "0"},
        {"7.25", 9, "7.25"},  {"7.25", -1, "7"},      {"0", 2, "0"},
    };
    for (const auto& [valor, dec, esperado] : rounding)
        EXPECT_EQ(FCC::curRedondear(cur(valor), dec), cur(esperado)) << valor << " " << dec;
    // An amount has four decimals, so there is nothing to round at 4 and even the largest one
    // passes. With 0 decimals it overflows, as the next test shows.
    EXPECT_EQ(FCC::curRedondear(Currency::max(), 4), Currency::max());
}

TEST(FCC, OverflowsAreBoxedAndGiveZero) {
    Boxes boxes;
    // The whole part does not fit: the amount counts as 0 as a whole.
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"922337203685478"_s, u"5"_s), Currency());
    // The whole part alone is above the limit of 922337203685477.5807; the sign makes no
    // difference.
    EXPECT_EQ(FCC::curFormarCurrency(u"-"_s, u"922337203685478"_s, u"5"_s), Currency());
    // The sum does not fit.
    EXPECT_EQ(FCC::curFormarCurrency(u""_s, u"922337203685477"_s, u"9"_s), Currency());
    ASSERT_EQ(boxes.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes.text(i), u"Importe demasiado grande"_s);
        EXPECT_EQ(boxes.title(i), u""_s);
    }
    // Rounding 922337203685477.5807 up to 922337203685478 leaves the range: the box appears and
    // the result is 0.
    EXPECT_EQ(FCC::curRedondear(Currency::max(), 0), Currency());
    ASSERT_EQ(boxes.count(), 4);
    EXPECT_EQ(boxes.title(3), u"Redondear"_s);
    // Error 6 is the overflow error of Visual Basic, so the box must show its standard text.
    EXPECT_EQ(boxes.text(3), vb::Error(6).description());
}

// The minus moves to the end and a plus disappears. Groups of three are counted from the right
// over characters, not over digits, which is why 12a456 becomes 12a.456. A lone minus gives an
// empty text.
TEST(FCC, ThousandsGrouping) {
    const std::pair<QString, QString> cases[] = {
        {u"1234567"_s, u"1.234.567"_s}, {u"123"_s, u"123"_s},   {u"+1234"_s, u"1.234"_s},
        {u"-1234"_s, u"1.234-"_s},      {u" 12a456 "_s, u"12a.456"_s}, {u""_s, u""_s},
        {u"-5"_s, u"5-"_s},             {u"1000"_s, u"1.000"_s}, {u"100"_s, u"100"_s},
        {u"-"_s, u""_s},
    };
    for (const auto& [t, r] : cases) EXPECT_EQ(FCC::strPonerSeparadoresMiles(t), r) << t.toStdString();
}

TEST(FCC, DatabaseTextsToMemory) {
    // Blanks are trimmed before the text is cut to the length; otherwise the leading ones would
    // use up part of the three characters.
    EXPECT_EQ(FCC::strBAS_MEM_String(u"  abcdef  "_s, 3, u"TXT"_s), u"abc"_s);
    // Cutting to 4 leaves two letters and two blanks, so the text has to be trimmed again
    // afterwards.
    EXPECT_EQ(FCC::strBAS_MEM_String(u"ab   cdef"_s, 4, u"TXT"_s), u"ab"_s);
    // The length of 2 does not apply to a date, and the format name is accepted in lower case and
    // with blanks around it.
    EXPECT_EQ(FCC::strBAS_MEM_String(u" 2011-12-31 "_s, 2, u" fec "_s), u"31-12-2011"_s);
    EXPECT_EQ(FCC::strBAS_MEM_String(u"2011-02-30"_s, 0, u"FEC"_s), u""_s);

    // The text is cut to four characters before it is read; a length of 0 means no limit.
    EXPECT_EQ(FCC::lngBAS_MEM(u"123456"_s, 4), 1234);
    // Halves go to the even neighbour here, unlike in curRedondear: 12.5 gives 12 and 13.5 gives
    // 14.
    EXPECT_EQ(FCC::lngBAS_MEM(u"12.5"_s, 0), 12);
    EXPECT_EQ(FCC::lngBAS_MEM(u"13.5"_s, 0), 14);
    EXPECT_EQ(FCC::lngBAS_MEM(u"x12"_s, 0), 0);
    // Blanks between the digits are skipped and reading stops at the first letter. A text that
    // begins with a letter therefore gives 0.
    EXPECT_EQ(FCC::lngBAS_MEM(u"-1 2 3abc"_s, 0), -123);
    EXPECT_EQ(FCC::lngBAS_MEM(u""_s, 0), 0);

    EXPECT_TRUE(FCC::booBAS_MEM_Boolean(u" s "_s));
    // Just the single letter S counts as true, not a word that starts with it.
    EXPECT_FALSE(FCC::booBAS_MEM_Boolean(u"SI"_s));
    EXPECT_FALSE(FCC::booBAS_MEM_Boolean(u"N"_s));

    EXPECT_EQ(FCC::curBAS_MEM(u"  1234.5  "_s, 2), cur("1234.5"));
    EXPECT_EQ(FCC::curBAS_MEM(u""_s, 2), Currency());
    EXPECT_EQ(FCC::curBAS_MEM(u"1,5"_s, 2), cur("1.5"));
    // The last point is the decimal one and those before it are thousands points. With a comma
    // instead, as in the line above, the comma separates the decimals.
    EXPECT_EQ(FCC::curBAS_MEM(u"1.234.5"_s, 2), cur("1234.5"));
}

// Plain database numbers are read at once; every text must come out as the
// general route makes it (sign, point, thousands points, blanks, letters,
// leading zeros, the edges of the range), boxes included.
TEST(FCC, DatabaseNumbersAsTheGeneralRouteReadsThem) {
    const QString amounts[] = {
        u"0"_s, u"-0"_s, u"7"_s, u"-7"_s, u"1234.5"_s, u"-1234.56789"_s, u"0.0001"_s, u"0.00005"_s,
        u"00012.50"_s, u"-0000.9999"_s, u"2.345"_s, u"-2.345"_s, u"2.5"_s, u"12."_s, u".5"_s, u"-"_s,
        u"+3.25"_s, u"1.234.5"_s, u"1,5"_s, u" 12.5 "_s, u"1 2.5"_s, u"12.5x"_s, u"1e3"_s, u"12..5"_s,
        u"922337203685477"_s, u"922337203685477.5807"_s, u"922337203685477.5808"_s, u"922337203685478"_s,
        u"-922337203685477.5807"_s, u"0000922337203685477.9"_s, u"9999999999999999"_s,
        u"123456789012345678901234567890"_s,
    };
    for (const QString& t : amounts) {
        // 9 goes past the four decimals of an amount and 0 forces rounding to whole units, so both
        // ends of the rounding are compared.
        for (const qint32 decimales : {0, 2, 4, 9}) {
            // The general route: the last point becomes the decimal separator.
            QString general = t.trimmed();
            // 1.234.5 becomes 1.234,5; the point that is left is then dropped by the screen
            // reading as a thousands separator.
            if (const qsizetype p = general.lastIndexOf(u'.'); p >= 0) general.replace(p, 1, FCC::strSeparadorDecimal());
            Boxes generales;
            const Currency esperado = FCC::curPAN_MEM(general, decimales);
            // Counted before the second recorder is created, so that the boxes of the two readings
            // are kept apart.
            const int cajas = generales.count();
            Boxes leidas;
            EXPECT_EQ(FCC::curBAS_MEM(t, decimales), esperado) << t.toStdString() << " " << decimales;
            EXPECT_EQ(leidas.count(), cajas) << t.toStdString();
        }
    }
    // Whole numbers up to both ends of the 32-bit range, with halves going to the even neighbour:
    // 4.5 gives 4 and 5.5 gives 6. A minus behind the digits is ignored and a double one gives 0.
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<QString, qint32> wholes[] = {
        {u"0"_s, 0},          {u"-0"_s, 0},       {u"42"_s, 42},           {u"-42"_s, -42},
        {u"000000042"_s, 42}, {u"999999999"_s, 999999999}, {u"-999999999"_s, -999999999},
        {u"2147483647"_s, 2147483647}, {u"-2147483648"_s, -2147483647 - 1}, {u"+5"_s, 5},
        {u"4.5"_s, 4},        {u"5.5"_s, 6},      {u"1-"_s, 1},            {u"--1"_s, 0},
    };
    for (const auto& [t, valor] : wholes) {
        Boxes boxes;
        EXPECT_EQ(FCC::lngBAS_MEM(t, 0), valor) << t.toStdString();
        EXPECT_EQ(boxes.count(), 0) << t.toStdString();
    }
}

// Overflow is treated in two ways: the BAS and PAN readings show a box and give 0, while
// lngValorNumerico throws and leaves the decision to the caller.
TEST(FCC, LongOverflowFromTheDatabaseIsBoxed) {
    Boxes boxes;
    EXPECT_EQ(FCC::lngBAS_MEM(u"99999999999"_s, 0), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"(long) BAS -> MEM"_s);
    EXPECT_EQ(FCC::lngPAN_MEM(u"-99999999999"_s), 0);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.title(1), u"PAN->MEM (long)"_s);
    // The half goes to the even neighbour here too, so 2.5 gives 2.
    EXPECT_EQ(FCC::lngPAN_MEM(u" 2.5 "_s), 2);
    EXPECT_EQ(FCC::lngPAN_MEM(u"1 234,9"_s), 1234);  // "," ends the number
    EXPECT_EQ(FCC::lngPAN_MEM(u""_s), 0);
    // The same reading without its box: the overflow reaches the caller.
    EXPECT_EQ(FCC::lngValorNumerico(u" 2.5 "_s), 2);
    EXPECT_EQ(FCC::lngValorNumerico(u"abc"_s), 0);
    EXPECT_EQ(FCC::lngValorNumerico(u"-2147483648"_s), std::numeric_limits<qint32>::min());
    EXPECT_THROW(FCC::lngValorNumerico(u"99999999999"_s), vb::Error);
    // Still the two boxes of the BAS and PAN readings: the exception was thrown without showing
    // one.
    EXPECT_EQ(boxes.count(), 2);
}

TEST(FCC, MemoryToDatabase) {
    Boxes boxes;
    // The number beside each value is the count of decimals for an amount and the greatest length
    // for a text, where 0 sets no limit. Zero is stored as an empty text, but that is decided
    // before rounding: 0.004 with two decimals gives 0.00 and not an empty text.
    const std::tuple<vb::Variant, qint32, QString> cases[] = {
        {vb::Variant(qint32(0)), 0, u""_s},
        {vb::Variant(qint32(-42)), 0, u"-42"_s},
        {vb::Variant(cur("1234.5")), 2, u"1234.50"_s},
        {vb::Variant(cur("-0.005")), 2, u"-0.01"_s},
        {vb::Variant(cur("7")), 0, u"7"_s},
        {vb::Variant(cur("0.004")), 2, u"0.00"_s},
        {vb::Variant(Currency()), 2, u""_s},
        {vb::Variant(u"abcdef"_s), 3, u"abc"_s},
        {vb::Variant(u"  ab  "_s), 0, u"ab"_s},
        {vb::Variant(false), 0, u"N"_s},
        {vb::Variant(true), 0, u"S"_s},
    };
    for (const auto& [v, n, r] : cases) EXPECT_EQ(FCC::strMEM_BAS(v, n), r) << r.toStdString();
    EXPECT_EQ(boxes.count(), 0);

    // The expected codes are the VarType numbers of Visual Basic: 2 Integer, 0 Empty, 5 Double, 1
    // Null. A 16-bit number is refused although a 32-bit one is accepted.
    const std::pair<vb::Variant, int> refused[] = {
        {vb::Variant(qint16(5)), 2}, {vb::Variant(), 0}, {vb::Variant(1.5), 5}, {vb::Variant::null(), 1}};
    for (const auto& [v, code] : refused) {
        EXPECT_EQ(FCC::strMEM_BAS(v, 0), u""_s);
        EXPECT_EQ(boxes.sink.last().text, u"Variable de tipo no tratable '"_s + QString::number(code) + u"'"_s);
        // The box is shown without a title of its own.
        EXPECT_FALSE(boxes.sink.last().title.has_value());
    }
    EXPECT_EQ(FCC::strMEM_FIC_Currency(cur("-12.345"), 2), u"-12.35"_s);
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(u"1234.50"_s), u"123450"_s);
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(u"-0.50"_s), u"-050"_s);
    // With no point in the text the result is empty, not the text unchanged. Callers have to pass
    // a number that was written with decimals.
    EXPECT_EQ(FCC::strQuitarPuntoDecimal(u"1234"_s), u""_s);
    {
        // Beyond the legacy 16-bit counter: the box, then the empty text.
        Boxes largo;
        // 32767 digits, a point and a 5 make 32769 characters, over the 32767 that a 16-bit
        // counter reaches.
        EXPECT_EQ(FCC::strQuitarPuntoDecimal(QString(32767, u'1') + u".5"_s), u""_s);
        ASSERT_EQ(largo.count(), 1);
        EXPECT_EQ(largo.title(), u"strQuitarPuntoDecimal"_s);
        // One character too many gives False without a box, even though the text is nothing but
        // digits; the next line is the longest text accepted.
        EXPECT_FALSE(FCC::booSoloDigitos(QString(32768, u'7')));
        EXPECT_TRUE(FCC::booSoloDigitos(QString(32767, u'7')));
        EXPECT_EQ(largo.count(), 1);
    }
}

// The file form writes its decimals after a point whatever the regional
// separator the amount is first written with.
TEST(FCC, FileAmountsWriteAPoint) {
    // Zero gives an empty text even when two decimals are asked for, and no decimals means no
    // point either. The largest amount checks that no digit is lost.
    const std::tuple<const char*, int, QString> cases[] = {
        {"-12.345", 2, u"-12.35"_s}, {"1234.5", 2, u"1234.50"_s}, {"0.0001", 4, u"0.0001"_s},
        {"-7.5", 1, u"-7.5"_s},      {"7", 0, u"7"_s},            {"0", 2, u""_s},
        {"922337203685477.5807", 4, u"922337203685477.5807"_s}};
    for (const auto& [texto, decimales, esperado] : cases) {
        const QString fic = FCC::strMEM_FIC_Currency(cur(texto), decimales);
        EXPECT_EQ(fic, esperado) << texto;
        EXPECT_FALSE(fic.contains(FCC::strSeparadorDecimal())) << texto;
    }
}

// On screen the comma is the decimal separator and points are thousands marks, so 1234.56 reads as
// 123456. Letters are skipped: 12a3 gives 123. Decimals are cut to four before rounding, so
// 0,99999 is 0.9999 and then 1.
TEST(FCC, ScreenTextsToMemory) {
    const std::tuple<QString, qint32, const char*> cases[] = {
        {u"1.234,567"_s, 2, "1234.57"}, {u"-0,5"_s, 0, "-1"},     {u"1234.56"_s, 2, "123456"},
        {u"12a3"_s, 2, "123"},          {u"abc"_s, 2, "0"},       {u"0,99999"_s, 2, "1"},
        {u"-"_s, 2, "0"},               {u"+1,5"_s, 2, "1.5"},    {u"1,2,3"_s, 2, "1.23"},
        {u"1 000,5"_s, 2, "1000.5"},    {u"  "_s, 2, "0"},
    };
    for (const auto& [t, d, r] : cases) EXPECT_EQ(FCC::curPAN_MEM(t, d), cur(r)) << t.toStdString();
}

// The flags of strMEM_PAN_Currency are the thousands points, before the decimals, and showing
// zero, after them. Here the minus stays in front, whereas strLNG_PAN with thousands points puts
// it at the end.
TEST(FCC, MemoryToScreen) {
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("1234567.891"), true, 2, false), u"1.234.567,89"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("-0.5"), true, 2, false), u"-0,50"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("1234.5"), true, 0, false), u"1.235"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(Currency(), true, 2, true), u"0,00"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(Currency(), true, 0, true), u"0"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(Currency(), true, 2, false), u""_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("-1234.567"), true, 2, false), u"-1.234,57"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("-1234.567"), true, 0, false), u"-1.235"_s);
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("0.5"), true, 0, false), u"1"_s);
    // Zero is not to be shown, yet 0,00 appears: the amount is -0.004 and becomes zero only by
    // rounding. The sign is dropped with it.
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("-0.004"), true, 2, false), u"0,00"_s);
    // Nine decimals are asked for and four are written, the most an amount holds.
    EXPECT_EQ(FCC::strMEM_PAN_Currency(cur("1234.5"), false, 9, false), u"1234,5000"_s);

    EXPECT_EQ(FCC::strLNG_PAN(42, 5, false, false, true), u"00042"_s);
    // Filling with zeros loses the sign: -42 comes out like 42.
    EXPECT_EQ(FCC::strLNG_PAN(-42, 5, false, false, true), u"00042"_s);
    // A number longer than the width keeps its first digits, so 123456 in four places shows 1234.
    EXPECT_EQ(FCC::strLNG_PAN(123456, 4, false, false, true), u"1234"_s);
    EXPECT_EQ(FCC::strLNG_PAN(1234567, 0, false, true, false), u"1.234.567"_s);
    EXPECT_EQ(FCC::strLNG_PAN(-1234, 0, false, true, false), u"1.234-"_s);
    EXPECT_EQ(FCC::strLNG_PAN(0, 5, false, false, true), u""_s);
    // The third argument asks for zero to be shown; without it, as in the line above, the result
    // is empty even when filling is on.
    EXPECT_EQ(FCC::strLNG_PAN(0, 3, true, false, true), u"000"_s);

    // Zeros fill a text made of digits: delante puts them in front, detras behind. With both, 123
    // in five places gets its two missing zeros on each side and ends up with seven characters.
    // Other texts are trimmed and cut to the length. A year-first text does not read as a date and
    // comes back as it was.
    struct {
        QString texto;
        qint32 longitud;
        QString formato;
        bool rellenar, detras, delante;
        QString result;
    } strings[] = {
        {u"123"_s, 5, u""_s, true, false, true, u"00123"_s},
        {u"123"_s, 5, u""_s, true, true, false, u"12300"_s},
        {u"123"_s, 5, u""_s, true, true, true, u"0012300"_s},
        {u"123"_s, 5, u""_s, false, true, true, u"123"_s},
        {u"12a"_s, 5, u""_s, true, false, true, u"12a"_s},
        {u"abcdefg"_s, 5, u""_s, false, false, false, u"abcde"_s},
        {u"  ab"_s, 5, u""_s, false, false, false, u"ab"_s},
        {u" 2011-12-31 "_s, 0, u"FECHA"_s, false, false, false, u"2011-12-31"_s},
        {u"311211"_s, 10, u" fecha "_s, false, false, false, u"31-12-2011"_s},
        {u"9:5"_s, 8, u"HORA"_s, false, false, false, u"09:05:00"_s},
    };
    for (const auto& s : strings)
        EXPECT_EQ(FCC::strMEM_PAN_String(s.texto, s.longitud, s.formato, s.rellenar, s.detras, s.delante), s.result)
            << s.texto.toStdString();
    EXPECT_EQ(FCC::strMEM_PAN_Boolean(true), u"S"_s);
    // An empty text passes as digits, so a caller that needs a number must check for emptiness
    // itself.
    EXPECT_TRUE(FCC::booSoloDigitos(u""_s));
    EXPECT_TRUE(FCC::booSoloDigitos(u"0042"_s));
    EXPECT_FALSE(FCC::booSoloDigitos(u"4 2"_s));
}

TEST(FCC, Dates) {
    // Day, month and year are parted by a hyphen, slash or point, or run together in six or eight
    // digits. Years 0 to 50 become 2000 to 2050 and 51 to 99 become 1951 to 1999, even when
    // written 0050 or 0075; a missing year is 2000. 20110512 is read day first and gives the year
    // 512. Days that do not exist, such as 29-02-1900, give an empty text, and so does a date with
    // a time behind it.
    const std::pair<QString, QString> formatted[] = {
        {u"31/12/2011"_s, u"31-12-2011"_s}, {u"31.12.11"_s, u"31-12-2011"_s},
        {u"311211"_s, u"31-12-2011"_s},     {u"31122011"_s, u"31-12-2011"_s},
        {u"1-2-3"_s, u"01-02-2003"_s},      {u"25/12"_s, u"25-12-2000"_s},
        {u"31-12-0050"_s, u"31-12-2050"_s}, {u"1-1-51"_s, u"01-01-1951"_s},
        {u"1-1-0075"_s, u"01-01-1975"_s},   {u"29-02-2012"_s, u"29-02-2012"_s},
        {u"29-02-2011"_s, u""_s},           {u"31-04-2011"_s, u""_s},
        {u"29-02-1900"_s, u""_s},           {u"29-02-2000"_s, u"29-02-2000"_s},
        {u"2011-12-31"_s, u""_s},           {u"20110512"_s, u"20-11-0512"_s},
        {u"12-05-2011 10:30"_s, u""_s},     {u"31 12 2011"_s, u""_s},
        {u"00-01-2011"_s, u""_s},           {u"01-13-2011"_s, u""_s},
        {u""_s, u""_s},                     {u" 5-6-2011 "_s, u"05-06-2011"_s},
    };
    for (const auto& [t, r] : formatted) EXPECT_EQ(FCC::strFormatearFecha(t), r) << t.toStdString();

    // The database form has the year first. A time behind the date makes it unreadable, even at
    // midnight.
    EXPECT_EQ(FCC::strFechaBAS_MEM(u"2011-12-31"_s), u"31-12-2011"_s);
    EXPECT_EQ(FCC::strFechaBAS_MEM(u" 2011/12/31 "_s), u"31-12-2011"_s);
    EXPECT_EQ(FCC::strFechaBAS_MEM(u"2011-12-31 00:00:00"_s), u""_s);
    EXPECT_EQ(FCC::strFechaBAS_MEM(u"2011-02-30"_s), u""_s);
    EXPECT_EQ(FCC::strFechaMEM_BAS(u"31-12-2011"_s), u"2011-12-31"_s);
    EXPECT_EQ(FCC::strFechaMEM_BAS(u"311211"_s), u"2011-12-31"_s);
    EXPECT_EQ(FCC::strFechaMEM_BAS(u"31/02/2011"_s), u""_s);
    EXPECT_EQ(FCC::strFechaMEM_BAS(u""_s), u""_s);
    EXPECT_EQ(FCC::strFechaYYYYMMDD(u"31122011"_s), u"20111231"_s);
    EXPECT_EQ(FCC::strFechaYYYYMMDD(u"3112201"_s), u""_s);
    // Only the places are exchanged, without checking that they are digits or a real date; the
    // length must be exactly eight, as the line above shows.
    EXPECT_EQ(FCC::strFechaYYYYMMDD(u"ab12cdef"_s), u"cdef12ab"_s);
    EXPECT_EQ(FCC::strFechaDD_MM_YYYY(u"05/06/2011"_s), u"05-06-2011"_s);

    qint32 d = -1, m = -1, y = -1;
    // The month is too large for a long and becomes 0, while the empty year becomes 2000. The
    // parts are not checked as a date here.
    FCC::DescomponerFecha(u"7/99999999999/"_s, d, m, y);
    EXPECT_EQ((std::tuple{d, m, y}), (std::tuple{7, 0, 2000}));
}

TEST(FCC, Times) {
    // Minutes and seconds that are missing count as 0, so a lone 0 is midnight. Hour 24, second 60
    // and a fourth part are refused, and a point does not separate.
    const std::pair<QString, QString> cases[] = {
        {u"9:5"_s, u"09:05:00"_s},     {u" 7:00 "_s, u"07:00:00"_s}, {u"23:59:59"_s, u"23:59:59"_s},
        {u"24:00"_s, u""_s},           {u"12:30:60"_s, u""_s},      {u"12.30"_s, u""_s},
        {u"12:30:15:99"_s, u""_s},     {u""_s, u""_s},              {u"0"_s, u"00:00:00"_s},
    };
    for (const auto& [t, r] : cases) EXPECT_EQ(FCC::strFormatearHora(t), r) << t.toStdString();
    qint32 h, mi, s;
    FCC::DescomponerHora(u"1-2:3.4:5"_s, h, mi, s);
    // The colon alone separates; other signs are dropped and the digits around them join, so 1-2
    // is hour 12 and 3.4 is minute 34.
    EXPECT_EQ((std::tuple{h, mi, s}), (std::tuple{12, 34, 5}));
}
