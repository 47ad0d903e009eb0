/*
 * Checks how amounts are turned into screen text, with a dot between thousands and a comma before
 * the decimals, and back into plain text with a decimal point. Most checks run from tables of
 * input and expected text, and a failing row prints its input.
 */
#include "ZNG_FOR_Pantalla.h"

#include <gtest/gtest.h>

using namespace filing::ZNG_FOR_Pantalla;

TEST(ValoresPantalla, DeTextoDeBaseDeDatos) {
    // Halves round away from zero: 12.345 gives 12,35, and 999.999 carries over into a new
    // thousands group as 1.000,00. Zero and empty text both come out blank.
    const struct {
        const char* valor;
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"1234567.891", "E", "1.234.567,89"},
        {"-0.5", "E", "-0,50"},
        {"0", "E", ""},
        {"", "E", ""},
        {"12.345", "E", "12,35"},
        {"-1000", "E", "-1.000,00"},
        {"999.999", "E", "1.000,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(strCurrencyBAS_PAN(QString::fromLatin1(c.valor), QString::fromLatin1(c.tipo)),
                  QString::fromLatin1(c.esperado))
            << c.valor << " " << c.tipo;
}

TEST(ValoresPantalla, DeImporte) {
    const vb::Currency v = vb::Currency::parse(QStringLiteral("1234.5"));
    // Both types round 1234.5 to 1235, but "P" shows no decimals and "X" adds ",00".
    EXPECT_EQ(strCurrencyVAL_PAN(v, QStringLiteral("P")), QStringLiteral("1.235"));
    EXPECT_EQ(strCurrencyVAL_PAN(v, QStringLiteral("X")), QStringLiteral("1.235,00"));
    // The opposite direction keeps the decimal point, adds no separators or padding, and writes
    // zero as "0" instead of a blank.
    EXPECT_EQ(strCurrencyVAL_BAS(vb::Currency::parse(QStringLiteral("-1234.5")), QStringLiteral("E")),
              QStringLiteral("-1234.5"));
    EXPECT_EQ(strCurrencyVAL_BAS(vb::Currency::parse(QStringLiteral("0")), QStringLiteral("E")), QStringLiteral("0"));
}

TEST(ValoresPantalla, Partes) {
    // Leading zeros go, an empty whole part becomes 0, and a plus sign is not shown. Decimals are
    // filled on the right up to n, so "5" with n = 2 reads 50; with n = 0 they are dropped without
    // rounding, so 12 and "5" give 12, not 13. A zero value is blank even with a minus sign.
    const struct {
        const char* signo;
        const char* entero;
        const char* decimales;
        int n;
        bool miles;
        const char* esperado;
    } casos[] = {
        {"+", "0012", "5", 2, false, "12,50"},
        {"+", "0012", "5", 0, false, "12"},
        {"-", "0", "0", 2, true, ""},
        {"-", "0", "0", 0, true, ""},
        {"", "7", "123", 2, false, "7,12"},
        {"-", "1234567", "", 2, true, "-1.234.567,00"},
        {"-", "", "05", 2, true, "-0,05"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrValorPantalla(QString::fromLatin1(c.signo), QString::fromLatin1(c.entero),
                                   QString::fromLatin1(c.decimales), c.n, c.miles),
                  QString::fromLatin1(c.esperado))
            << c.entero << "," << c.decimales << " n=" << c.n;
}

TEST(ValoresPantalla, SeparadoresDeMilesYCero) {
    // Groups are counted from the right. Three and six digits are the edge cases, since no
    // separator may appear in front of the first group.
    EXPECT_EQ(strIncorporarSeparadoresDeMiles(QStringLiteral("1000"), QStringLiteral(".")), QStringLiteral("1.000"));
    EXPECT_EQ(strIncorporarSeparadoresDeMiles(QStringLiteral("100000"), QStringLiteral(".")), QStringLiteral("100.000"));
    EXPECT_EQ(strIncorporarSeparadoresDeMiles(QStringLiteral("1234567"), QStringLiteral(".")), QStringLiteral("1.234.567"));
    EXPECT_EQ(strIncorporarSeparadoresDeMiles(QStringLiteral("123"), QStringLiteral(".")), QStringLiteral("123"));
    EXPECT_EQ(strIncorporarSeparadoresDeMiles(QString(), QStringLiteral(".")), QString());
    EXPECT_EQ(strValorOCero(QStringLiteral("  ")), QStringLiteral("0"));
    EXPECT_EQ(strValorOCero(QStringLiteral(" 5 ")), QStringLiteral("5"));
}
