/*
 * Pins the conversions between number texts and amounts with tables of inputs and exact results.
 * Database texts may carry thousands marks and a written decimal sign, while file fields may leave
 * out the sign and count their last digits as cents. A Boxes object made before the calls collects
 * message boxes, so a test can tell a zero given quietly from a zero given after a reported
 * failure. The closing test sets the separators itself, since those reads depend on the regional
 * settings.
 */
#include "CommonTestHelpers.h"
#include "ZNG_FOR.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using commontest::Boxes;
using vb::Currency;

namespace {
// Expected amounts are given as text because a double has no exact form for values such as 0.13.
Currency cur(const char* text) { return Currency::parse(QString::fromUtf8(text)); }
}  // namespace

TEST(ZNG_FOR, DatabaseFormOfANumberText) {
    // With both signs present the last one is the decimal sign, so "1.234,56" and "1,234.56" both
    // give 1234.56; a lone point is decimal too. Texts without digits give "0", and a zero loses
    // its minus.
    const std::pair<QString, QString> cases[] = {
        {u""_s, u"0"_s},          {u"   "_s, u"0"_s},         {u"-"_s, u"0"_s},
        {u"+"_s, u"0"_s},         {u"1.234,56"_s, u"1234.56"_s}, {u"1,234.56"_s, u"1234.56"_s},
        {u"1.234"_s, u"1.234"_s}, {u"12,"_s, u"12"_s},        {u",5"_s, u"0.5"_s},
        {u"-,5"_s, u"-0.5"_s},    {u"-0"_s, u"0"_s},          {u"-0,00"_s, u"0"_s},
        {u"007,500"_s, u"7.5"_s}, {u"+5"_s, u"5"_s},          {u"5-"_s, u"5"_s},
        {u"12a"_s, u"12"_s},
    };
    for (const auto& [texto, forma] : cases)
        EXPECT_EQ(ZNG_FOR::strFormalizarValorBaseDatos(texto), forma) << texto.toStdString();
}

TEST(ZNG_FOR, AmountsFromDatabaseAndFileTexts) {
    struct {
        // True reads the text as a file field: type E puts the last two digits behind the point,
        // so "45" is 0.45, and type N takes it whole. False reads a written decimal sign and
        // rounds halves away from zero, to two places for E and none for N: "-12,5" gives -13.
        bool fic;
        QString texto, tipo;
        const char* result;
    } cases[] = {
        {false, u"1.234,567"_s, u"E"_s, "1234.57"}, {false, u"0,125"_s, u"E"_s, "0.13"},
        {false, u"0,1249"_s, u"E"_s, "0.12"},       {false, u"0,995"_s, u"E"_s, "1.00"},
        {false, u"-0,005"_s, u"E"_s, "-0.01"},      {false, u"abc"_s, u"E"_s, "0"},
        {false, u""_s, u"E"_s, "0"},                {false, u"12,5"_s, u"N"_s, "13"},
        {false, u"12,49"_s, u"N"_s, "12"},          {false, u"-12,5"_s, u"N"_s, "-13"},
        {true, u"000012345"_s, u"E"_s, "123.45"},   {true, u"45"_s, u"E"_s, "0.45"},
        {true, u"-45"_s, u"E"_s, "-0.45"},          {true, u"5"_s, u"E"_s, "0.05"},
        {true, u""_s, u"E"_s, "0"},                 {true, u"-12345"_s, u"E"_s, "-123.45"},
        // A short signed amount keeps its sign in front of the implied decimals.
        {true, u"-5"_s, u"E"_s, "-0.05"},           {true, u" 125 "_s, u"N"_s, "125"},
        // However many decimals follow, only the first one past the kept places decides.
        {false, u"0,125000000000000000000001"_s, u"E"_s, "0.13"},
        {false, u"7,4999999999999999999999999"_s, u"N"_s, "7"},
        // Plain cents of any length up to sixteen digits, signed or not.
        {true, u"+000012345"_s, u"E"_s, "123.45"},  {true, u"-0000"_s, u"E"_s, "0"},
        {true, u"9999999999999999"_s, u"E"_s, "99999999999999.99"},
        {true, u"-9999999999999999"_s, u"E"_s, "-99999999999999.99"},
        {true, u"  0000000100000 "_s, u"E"_s, "1000.00"}, {true, u"12 34"_s, u"E"_s, "12.34"},
        {true, u"- 45"_s, u"E"_s, "-0.45"},
    };
    Boxes boxes;
    for (const auto& c : cases) {
        const Currency got = c.fic ? ZNG_FOR::curFic_VAL(c.texto, c.tipo) : ZNG_FOR::curBAS_VAL(c.texto, c.tipo);
        EXPECT_EQ(got, cur(c.result)) << c.texto.toStdString() << " -> " << got.toString().toStdString();
    }
    // "abc" and the empty text are among the cases, so they must give zero without a message.
    EXPECT_EQ(boxes.count(), 0);
}

TEST(ZNG_FOR, AWholePartBeyondTheCurrencyRangeGivesZeroAfterTheBox) {
    Boxes boxes;
    // The whole part has sixteen digits, about ten times what a Currency can hold, so the half
    // behind the comma plays no part.
    EXPECT_EQ(ZNG_FOR::curBAS_VAL(u"9223372036854775,5"_s, u"E"_s), Currency());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de conversión de formatos:curCrearCurrency"_s);
}

TEST(ZNG_FOR, TypedNumberParts) {
    struct {
        QString texto, signo, entero, decimales;
    } cases[] = {
        {u"1.234,50"_s, u""_s, u"1234"_s, u"50"_s}, {u"12.5"_s, u""_s, u"12"_s, u"5"_s},
        {u"1.234.567"_s, u""_s, u"1234567"_s, u""_s}, {u"-7"_s, u"-"_s, u"7"_s, u""_s},
        {u"1,2,3"_s, u""_s, u"1"_s, u"23"_s},         {u"  "_s, u""_s, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        // The parts start as "?" so that one left unset shows, even where the expected part is
        // empty. Repeated points are thousands marks, and a second comma is dropped: "1,2,3"
        // splits into 1 and 23.
        QString s = u"?"_s, e = u"?"_s, d = u"?"_s;
        EXPECT_EQ(ZNG_FOR::strTrocearNumero(c.texto, s, e, d), u""_s);
        EXPECT_EQ(s, c.signo) << c.texto.toStdString();
        EXPECT_EQ(e, c.entero) << c.texto.toStdString();
        EXPECT_EQ(d, c.decimales) << c.texto.toStdString();
    }
    QString s, e, d;
    // Given its separator, this routine fills missing parts with "+", "0" and "0", and strips
    // outer zeros: "-0012.500" becomes "-", "12" and "5".
    ZNG_FOR::voidTrocearNumero(u""_s, s, e, d, u"."_s);
    EXPECT_EQ((QStringList{s, e, d}), (QStringList{u"+"_s, u"0"_s, u"0"_s}));
    ZNG_FOR::voidTrocearNumero(u"-0012.500"_s, s, e, d, u"."_s);
    EXPECT_EQ((QStringList{s, e, d}), (QStringList{u"-"_s, u"12"_s, u"5"_s}));
}

TEST(ZNG_FOR, SmallPieces) {
    // A text as long as the decimals gets no zero before the point (".45"), while a shorter one is
    // padded to "0.05".
    EXPECT_EQ(ZNG_FOR::insertarseparadordecimales(u"12345"_s, u"."_s, 2), u"123.45"_s);
    EXPECT_EQ(ZNG_FOR::insertarseparadordecimales(u"45"_s, u"."_s, 2), u".45"_s);
    EXPECT_EQ(ZNG_FOR::insertarseparadordecimales(u"5"_s, u"."_s, 2), u"0.05"_s);
    EXPECT_EQ(ZNG_FOR::insertarseparadordecimales(u""_s, u"."_s, 2), u"0.00"_s);
    EXPECT_EQ(ZNG_FOR::insertarseparadordecimales(u" 12 "_s, u"."_s, 0), u"12"_s);

    // The text holds the digits behind the point, so "5" is 0.5 and "05" is 0.05. With no places
    // kept the result is the carry alone, 1 or 0.
    EXPECT_DOUBLE_EQ(ZNG_FOR::strRedondearDecimales(u"5"_s, 2), 0.5);
    EXPECT_DOUBLE_EQ(ZNG_FOR::strRedondearDecimales(u"05"_s, 2), 0.05);
    EXPECT_DOUBLE_EQ(ZNG_FOR::strRedondearDecimales(u"125"_s, 2), 0.13);
    EXPECT_DOUBLE_EQ(ZNG_FOR::strRedondearDecimales(u"5"_s, 0), 1.0);
    EXPECT_DOUBLE_EQ(ZNG_FOR::strRedondearDecimales(u"4"_s, 0), 0.0);

    // A negative exponent gives 0, not a fraction.
    EXPECT_DOUBLE_EQ(ZNG_FOR::lngPotencia(10, -1), 0.0);
    EXPECT_DOUBLE_EQ(ZNG_FOR::lngPotencia(10, 0), 1.0);
    EXPECT_DOUBLE_EQ(ZNG_FOR::lngPotencia(10, 3), 1000.0);

    EXPECT_EQ(ZNG_FOR::strEliminarCaracteresNoNumericos(u"a1b2"_s), u"12"_s);
    EXPECT_EQ(ZNG_FOR::strEliminarCaracteresNoNumericos(u"ab"_s), u"0"_s);
    EXPECT_EQ(ZNG_FOR::strEliminarCerosIzquierda(u"000"_s), u"0"_s);
    EXPECT_EQ(ZNG_FOR::strEliminarCerosIzquierda(u"0070"_s), u"70"_s);
    EXPECT_EQ(ZNG_FOR::strEliminarCerosDerecha(u"500"_s), u"5"_s);
    EXPECT_EQ(ZNG_FOR::strEliminarCerosDerecha(u""_s), u""_s);
}

TEST(ZNG_FOR, WholeNumbersReadUnderTheRegionalSettings) {
    Boxes boxes;
    {
        platform::ScopedRegional es(u',', u'.');
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u" 42 "_s), 42);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"1.234,5"_s), 1234);  // half to even
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"1.235,5"_s), 1236);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"-2,5"_s), -2);
    }
    {
        platform::ScopedRegional c(u'.', u',');
        // The same number as in the block above, written with the signs exchanged, gives the same
        // 1234.
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"1,234.5"_s), 1234);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"3.5"_s), 4);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u""_s), 0);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"abc"_s), 0);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"12abc"_s), 0);
        // Checked before the next call, so the one box counted later belongs to 3000000000, which
        // is over the 32-bit limit of 2147483647.
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(ZNG_FOR::lngBAS_VAL(u"3000000000"_s), 0);
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.title(), u"Funciones generales de conversión de formatos:lngBAS_VAL"_s);
    EXPECT_EQ(boxes.text(), vb::Error(6).description());
}
