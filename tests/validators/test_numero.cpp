// The number validator: parts, values, codes and thousands separators.
#include <gtest/gtest.h>

#include "Printers.h"
#include "clsValNumero.h"
#include "ui/MessageSink.h"

using validators::clsValNumero;

namespace {
// One row of the table: a text to analyse and what the validator has to report for it. Rows with a
// non-zero error leave the text pointers null, because the test returns before it compares them.
struct CasoNumero {
    const char16_t* valor;
    qint16 error;
    // Checked only when the value is right:
    const char16_t* entero;
    // Leading zeros dropped from the integer part. The last zero of an all-zero number is kept as
    // its digit, so "000" counts 2 here and has "0" as its integer part.
    qint16 ceros;
    qint16 enteros;
    const char16_t* decimal;
    // A text with no separator reads back one space here, not an empty string; "5." and "5"
    // therefore differ in this field.
    const char16_t* separador;
    double numerico;
    bool cero;
    // The leading sign character. A leading space is taken as a sign too, so " 12" gives " ",
    // while "12" gives an empty text.
    const char16_t* signo;
};

class NumeroTabla : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(NumeroTabla, AnalysesTheText) {
    const CasoNumero& c = GetParam();
    clsValNumero n;
    n.strValor(QString::fromUtf16(c.valor));
    EXPECT_EQ(n.intError(), c.error);
    EXPECT_EQ(n.booFmt_Correcto(), c.error == 0);
    EXPECT_EQ(n.booVal_Correcto(), c.error == 0);
    // A refused text must leave no partial result behind, even where good digits came first, as in
    // "12a". The return also keeps the null expectations of these rows from being used.
    if (c.error != 0) {
        EXPECT_EQ(n.strValor_Entero(), QString());
        EXPECT_EQ(n.dblValor_Numerico(), 0.0);
        return;
    }
    EXPECT_EQ(n.strValor_Entero(), QString::fromUtf16(c.entero));
    EXPECT_EQ(n.intNum_Ceros_Izquierda(), c.ceros);
    EXPECT_EQ(n.intNum_Enteros(), c.enteros);
    EXPECT_EQ(n.strValor_Decimal(), QString::fromUtf16(c.decimal));
    EXPECT_EQ(n.strSeparador_Decimal(), QString::fromUtf16(c.separador));
    EXPECT_DOUBLE_EQ(n.dblValor_Numerico(), c.numerico);
    EXPECT_EQ(n.booEs_Cero(), c.cero);
    EXPECT_EQ(n.strSigno(), QString::fromUtf16(c.signo));
    // A lone "-" has the value 0, so the numeric test misses it and the sign text has to decide.
    EXPECT_EQ(n.booNegativo(), c.numerico < 0 || QString::fromUtf16(c.signo) == u"-"_s);
}

// Code 1 is for a first character that cannot start a number, 2 for a wrong character later on,
// and 3 for a second separator. A separator may follow a sign but not open the text: "-.5" is
// accepted and ".5" gives 1. A lone sign is accepted as zero with no integer digits.
INSTANTIATE_TEST_SUITE_P(Casos, NumeroTabla,
                         ::testing::Values(
                             //        valor      err entero ceros ent decimal sep  numerico  cero  signo
                             CasoNumero{u"0012.50", 0, u"12", 2, 2, u"50", u".", 12.5, false, u""},
                             CasoNumero{u"-0,5", 0, u"0", 0, 1, u"5", u",", -0.5, false, u"-"},
                             CasoNumero{u"000", 0, u"0", 2, 1, u"", u" ", 0, true, u""},
                             CasoNumero{u" 12", 0, u"12", 0, 2, u"", u" ", 12, false, u" "},
                             CasoNumero{u"+", 0, u"", 0, 0, u"", u" ", 0, true, u"+"},
                             CasoNumero{u"-", 0, u"", 0, 0, u"", u" ", 0, true, u"-"},
                             CasoNumero{u"-.5", 0, u"", 0, 0, u"5", u".", -0.5, false, u"-"},
                             CasoNumero{u"5.", 0, u"5", 0, 1, u"", u".", 5, false, u""},
                             CasoNumero{u"1020.005", 0, u"1020", 0, 4, u"005", u".", 1020.005, false, u""},
                             CasoNumero{u".5", 1, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"a12", 1, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"12a", 2, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"--1", 2, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"1 000", 2, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"1.234,5", 3, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr},
                             CasoNumero{u"1.2.3", 3, nullptr, 0, 0, nullptr, nullptr, 0, false, nullptr}));
}  // namespace

TEST(Numero, DecimalFlagAndCounts) {
    clsValNumero n;
    n.strValor(u"5."_s);
    // The separator alone makes the number decimal: "5." sets the flag although no digits follow
    // it.
    EXPECT_TRUE(n.booEs_Decimal());
    EXPECT_EQ(n.intNum_Decimales(), 0);
    n.strValor(u"12"_s);
    EXPECT_FALSE(n.booEs_Decimal());
    EXPECT_EQ(n.strSeparador_Decimal(), u" "_s);
    EXPECT_TRUE(n.booPositivo());
    EXPECT_FALSE(n.booTiene_Signo());
}

TEST(Numero, SeparatorSet) {
    clsValNumero n;
    EXPECT_EQ(n.strSeparadores_Decimales_Validos(), u".,"_s);
    n.strValor(u"1.5"_s);
    ASSERT_TRUE(n.booVal_Correcto());
    n.strSeparadores_Decimales_Validos(u","_s);  // the held value is analysed anew
    // The point of "1.5" is no longer in the set, so it now counts as a wrong later character (2),
    // not as a repeated separator (3).
    EXPECT_EQ(n.intError(), 2);
    EXPECT_FALSE(n.booFmt_Correcto());

    n.strSeparadores_Decimales_Validos(QString());  // any non-digit separates
    n.strValor(u"12x5"_s);
    EXPECT_TRUE(n.booVal_Correcto());
    EXPECT_EQ(n.strSeparador_Decimal(), u"x"_s);
    EXPECT_DOUBLE_EQ(n.dblValor_Numerico(), 12.5);
}

TEST(Numero, EmptyValueIsNotAnalysed) {
    clsValNumero n;
    n.strValor(u"7"_s);
    // The empty write must also drop the parts of the earlier "7". The code then reads 0 although
    // the format flag is False, so a code of 0 alone does not mean a valid number.
    n.strValor(QString());
    EXPECT_FALSE(n.booFmt_Correcto());
    EXPECT_EQ(n.intError(), 0);
    EXPECT_EQ(n.strValor(), QString());
    EXPECT_EQ(n.dblValor_Entero(), 0.0);
    EXPECT_EQ(n.intNum_Enteros(), 0);
}

TEST(Numero, ThousandsSeparator) {
    clsValNumero n;
    n.strValor(u"1234567.25"_s);
    EXPECT_EQ(n.strEntero_con_miles(), u"1.234.567"_s);
    EXPECT_EQ(n.strEntero_con_miles(vb::Variant(u","_s)), u"1,234,567"_s);
    // An empty separator is not the same as a missing one: it turns grouping off, where a missing
    // one falls back to the point.
    EXPECT_EQ(n.strEntero_con_miles(vb::Variant(QString())), u"1234567"_s);
    // Only the first character of the argument is used, so the "x" never appears.
    EXPECT_EQ(n.strEntero_con_miles(vb::Variant(u"'x"_s)), u"1'234'567"_s);
    // The result holds the integer digits without the sign, and three digits need no separator.
    n.strValor(u"-123"_s);
    EXPECT_EQ(n.strEntero_con_miles(), u"123"_s);
    n.strValor(u"000"_s);
    EXPECT_EQ(n.strEntero_con_miles(), u"0"_s);
    n.strValor(u"123456"_s);
    // Six digits are an exact multiple of three: one separator in the middle and none in front.
    EXPECT_EQ(n.strEntero_con_miles(), u"123.456"_s);
    n.strValor(u"1x"_s);
    EXPECT_EQ(n.strEntero_con_miles(), QString());
}

TEST(Numero, RunTimeFailuresAreShownAndCoded) {
    ui::RecordingSink sink;
    // Declared after the sink it refers to, so it is destroyed first.
    ui::ScopedSink scope(sink);
    clsValNumero n;
    // Integer digits beyond the range of a double.
    n.strValor(QString(400, u'9'));
    // A double ends near 1.8e308, so 400 nines overflow. The failure does not leave strValor as an
    // exception: it is shown as error 6 and kept as code 100.
    EXPECT_EQ(n.intError(), 100);
    EXPECT_FALSE(n.booFmt_Correcto());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Analizar"_s);
    EXPECT_EQ(sink.last().text, u"[6]:"_s + vb::Error::standardDescription(6));

    // More leading zeros than a 16-bit count holds.
    n.strValor(QString(40000, u'0'));
    // By the rule for "000", 40000 zeros make 39999 leading ones, above the 32767 a qint16 holds.
    EXPECT_EQ(n.intError(), 100);
    EXPECT_EQ(sink.count(), 2);

    // A separator argument that cannot become text.
    n.strValor(u"1234"_s);
    // The write of "1234" is a valid analysis, so the code 100 read below comes from this call: a
    // failed formatting also marks the validator.
    EXPECT_EQ(n.strEntero_con_miles(vb::Variant::null()), QString());
    EXPECT_EQ(sink.last().shownTitle(), u"[ValNumero]strEntero_con_miles"_s);
    EXPECT_EQ(n.intError(), 100);
}
