// The date validator, with "today" fixed in the tax year.
#include <gtest/gtest.h>

#include "Printers.h"
#include "clsValFecha.h"

using validators::clsValFecha;
using validators::tipffaaaammdd;
using validators::tipffDDMMAAAA;

namespace {
// The year is captured by value, so the clock stays usable after this call ends. Callers vary only
// the year, which decides the century of short years.
clsValFecha::Reloj en(int ano) {
    return [ano] { return QDate(ano, 6, 15); };
}
}  // namespace

TEST(Fecha, DayMonthYearTable) {
    struct Caso {
        const char16_t* valor;
        bool formato;
        qint16 error;  // 0 = valid
        const char16_t* ddmmaaaa;
    };
    // Errors 1 to 4 mean a wrong format, and then no digits come out. Errors 10 to 16 need a well
    // formed text: 10 day, 11 month, 12 and 13 year above or below the limits, 14 a day 31 the
    // month lacks, 15 for 30 February, 16 for 29 February outside a leap year. A four-digit year
    // is taken as typed, so 0011 fails, while three digits get a millennium: 499 gives 2499 and
    // 500 gives 1500.
    const Caso casos[] = {
        {u"01/02/2003", true, 0, u"01022003"},
        {u"1-2-3", true, 0, u"01022003"},
        {u"010203", true, 0, u"01022003"},
        {u"1.2.2011", true, 0, u"01022011"},
        {u"1/2.2003", false, 2, u""},
        {u"1/2/2003x", false, 3, u""},
        {u"1/2/20031", false, 4, u""},
        {u"/1/2/2003", false, 1, u""},
        {u"1/2/2003 ", false, 3, u""},
        {u"1/2/2003/", false, 3, u""},
        {u"x1/2/2003", false, 1, u""},
        {u"1/x/2003", false, 2, u""},
        {u"1/2/", false, 3, u""},
        {u"31/04/2011", true, 14, u"31042011"},  // well formed, impossible
        {u"31/02/2012", true, 14, u"31022012"},
        {u"30/02/2012", true, 15, u"30022012"},
        {u"29/02/2011", true, 16, u"29022011"},
        {u"29/02/2012", true, 0, u"29022012"},
        {u"29/02/2000", true, 0, u"29022000"},
        {u"29/02/1900", true, 16, u"29021900"},
        {u"29/02/1600", true, 0, u"29021600"},
        {u"31/12/2011", true, 0, u"31122011"},
        {u"31/11/2011", true, 14, u"31112011"},
        {u"00/01/2011", true, 10, u"00012011"},
        {u"32/01/2011", true, 10, u"32012011"},
        {u"01/13/2011", true, 11, u"01132011"},
        {u"01/00/2011", true, 11, u"01002011"},
        {u"1/1/2501", true, 12, u"01012501"},
        {u"1/1/1499", true, 13, u"01011499"},
        {u"1/1/0011", true, 13, u"01010011"},
        {u"1/1/12", true, 0, u"01012012"},
        {u"1/1/13", true, 0, u"01011913"},
        {u"1/1/499", true, 0, u"01012499"},
        {u"1/1/500", true, 0, u"01011500"},
        {u"1/1/0", true, 0, u"01012000"},
    };
    for (const Caso& c : casos) {
        clsValFecha f(en(2011));
        f.strValor(QString::fromUtf16(c.valor));
        SCOPED_TRACE(QString::fromUtf16(c.valor).toStdString());
        EXPECT_EQ(f.booFmt_Correcto(), c.formato);
        // Both conditions count: error 0 alone does not make a value valid, as the unhandled order
        // in the Settings test shows.
        EXPECT_EQ(f.booVal_Correcto(), c.formato && c.error == 0);
        EXPECT_EQ(f.intError(), c.error);
        // Impossible dates still give their padded digits, as 31/04/2011 gives 31042011 with error
        // 14, so a caller must ask for validity before using them.
        EXPECT_EQ(f.strFecha_ddmmaaaa(), QString::fromUtf16(c.ddmmaaaa));
    }
}

TEST(Fecha, YearMonthDayTable) {
    struct Caso {
        const char16_t* valor;
        qint16 error;
        bool valido;
    };
    // The day is the last part in this order, so a trailing separator is reported as 1 here and as
    // 3 in the day-first table, where the year comes last.
    const Caso casos[] = {
        {u"2011/12/31", 0, true},   {u"2011-12-31", 0, true},
        {u"20111231", 0, true},     {u"/2011/12/31", 0, true},  // the year part takes the leading separator
        {u"11/12/31", 1, false},                                // the year becomes 1112, no day is left
        {u"2011/12/31/", 1, false}, {u"2011/02/29", 16, false},
    };
    for (const Caso& c : casos) {
        clsValFecha f(en(2011));
        f.Formato(tipffaaaammdd);
        f.strValor(QString::fromUtf16(c.valor));
        EXPECT_EQ(f.intError(), c.error) << QString::fromUtf16(c.valor).toStdString();
        EXPECT_EQ(f.booVal_Correcto(), c.valido) << QString::fromUtf16(c.valor).toStdString();
    }
    clsValFecha f(en(2011));
    f.Formato(tipffaaaammdd);
    f.strValor(u"2011/12/31"_s);
    // Both forms follow the order in force; strFecha joins the digits and strFechaS puts the
    // separator between them.
    EXPECT_EQ(f.strFecha(), u"20111231"_s);
    EXPECT_EQ(f.strFechaS(), u"2011/12/31"_s);
}

TEST(Fecha, CenturyOfShortYearsFollowsTheClockAndTheBuild) {
    struct Caso {
        int hoy;
        clsValFecha::ReglaSiglo regla;
        const char16_t* valor;
        qint16 ano;
    };
    using R = clsValFecha::ReglaSiglo;
    // With the clock in 2011, Principal takes short years up to 12, one past the clock, as 20xx,
    // and 13 becomes 1913. GestorPresentacion stops at the clock's own year: 11 gives 2011 and 12
    // gives 1912. The 1999 rows follow the first rule from 2020, so 21 is 2021 and 22 is 1922.
    const Caso casos[] = {
        {2011, R::Principal, u"1/1/12", 2012},          {2011, R::Principal, u"1/1/13", 1913},
        {2011, R::Principal, u"1/1/00", 2000},          {2011, R::Principal, u"1/1/99", 1999},
        {2011, R::GestorPresentacion, u"1/1/11", 2011}, {2011, R::GestorPresentacion, u"1/1/12", 1912},
        {2012, R::Principal, u"1/1/13", 2013},          {2012, R::GestorPresentacion, u"1/1/12", 2012},
        {1999, R::Principal, u"1/1/21", 2021},  // a clock before 2001 counts as 2020
        {1999, R::Principal, u"1/1/22", 1922},
    };
    for (const Caso& c : casos) {
        clsValFecha f(en(c.hoy), c.regla);
        f.strValor(QString::fromUtf16(c.valor));
        EXPECT_EQ(f.intAno_con_siglo(), c.ano) << c.hoy << " " << QString::fromUtf16(c.valor).toStdString();
    }
}

TEST(Fecha, Parts) {
    clsValFecha f(en(2011));
    f.strValor(u"1-2-3"_s);
    EXPECT_EQ(f.intDia(), 1);
    EXPECT_EQ(f.intMes(), 2);
    // This is the year as typed; the century is added only in intAno_con_siglo and
    // strAno_con_Siglo.
    EXPECT_EQ(f.intAno(), 3);
    EXPECT_EQ(f.intNum_Digitos_Dia(), 1);
    EXPECT_EQ(f.intNum_Digitos_Mes(), 1);
    EXPECT_EQ(f.intNum_Digitos_Ano(), 1);
    EXPECT_EQ(f.intAno_con_siglo(), 2003);
    EXPECT_EQ(f.strAno_con_Siglo(), u"2003"_s);
    EXPECT_EQ(f.strDia(), u"1"_s);
    EXPECT_EQ(f.strDia_dd(), u"01"_s);
    EXPECT_EQ(f.strMes_mm(), u"02"_s);
    EXPECT_EQ(f.strAno(), u"3"_s);
    EXPECT_EQ(f.strAno_aa(), u"03"_s);
    EXPECT_TRUE(f.booHay_Separador());
    EXPECT_EQ(f.strSeparador(), u"-"_s);
}

TEST(Fecha, OutputForms) {
    clsValFecha f(en(2011));
    f.strValor(u"01/02/2003"_s);
    EXPECT_EQ(f.strFechaS_aaaammdd(vb::Variant(u"-"_s)), u"2003-02-01"_s);
    EXPECT_EQ(f.strFechaS_ddmmaaaa(), u"01/02/2003"_s);
    EXPECT_EQ(f.strFechaS_ddmmaa(vb::Variant(u" "_s)), u"01/02/03"_s);  // a blank is no separator
    // Only the first character of the argument is used, so the x is dropped.
    EXPECT_EQ(f.strFechaS_aammdd(vb::Variant(u".x"_s)), u"03.02.01"_s);
    EXPECT_EQ(f.strFecha_ddmmaa(), u"010203"_s);
    EXPECT_EQ(f.strFecha_aaaammdd(), u"20030201"_s);
    EXPECT_EQ(f.strFecha_aammdd(), vb::Variant(u"030201"_s));
    EXPECT_EQ(f.strFecha(), u"01022003"_s);
    EXPECT_EQ(f.strFechaS(), u"01/02/2003"_s);
    EXPECT_EQ(f.strSeparador(), u"/"_s);

    f.strValor(u"1-2-3"_s);
    EXPECT_EQ(f.strFechaS_ddmmaa(), u"01-02-03"_s);
    f.strValor(u"010203"_s);
    EXPECT_FALSE(f.booHay_Separador());
    // Without a typed separator this gives the text 0, while the separated forms fall back to a
    // slash. Ask booHay_Separador to tell the cases apart.
    EXPECT_EQ(f.strSeparador(), u"0"_s);
    EXPECT_EQ(f.strFechaS_ddmmaa(), u"01/02/03"_s);

    f.strValor(u"1/2/2003x"_s);
    // A format error empties the output forms, unlike an impossible date, whose digits remain.
    EXPECT_EQ(f.strFechaS_ddmmaaaa(), QString());
    EXPECT_EQ(f.strFecha(), QString());
    EXPECT_EQ(f.strAno_aa(), QString());
    EXPECT_TRUE(f.strFecha_aammdd().isEmpty()) << "an empty value, not an empty text";
}

TEST(Fecha, Settings) {
    clsValFecha f(en(2011));
    EXPECT_EQ(f.strSeparadores_Validos(), u"/-."_s);
    EXPECT_EQ(f.Formato(), tipffDDMMAAAA);
    EXPECT_EQ(f.intAno_Menor_Valido(), 1500);
    EXPECT_EQ(f.intAno_Mayor_Valido(), 2500);

    // With an empty list, x is accepted as a separator. Setting a list again analyses the held
    // text anew, so the same x then fails with error 1.
    f.strSeparadores_Validos(QString());
    f.strValor(u"1x2x2003"_s);
    EXPECT_TRUE(f.booVal_Correcto());
    EXPECT_EQ(f.strSeparador(), u"x"_s);
    f.strSeparadores_Validos(u"/"_s);
    EXPECT_EQ(f.intError(), 1);

    // Changing the order analyses the held value anew.
    f.strValor(u"01022003"_s);
    ASSERT_TRUE(f.booVal_Correcto());
    f.Formato(tipffaaaammdd);
    // The eight digits are now cut as 0102, 20 and 03. Error 11 wins although year 102 is also
    // below the lower limit: the month is judged before the year range.
    EXPECT_EQ(f.intAno(), 102);
    EXPECT_EQ(f.intMes(), 20);
    EXPECT_EQ(f.intDia(), 3);
    EXPECT_EQ(f.intError(), 11);

    f.Formato(validators::tipFormatoFecha(2));
    // An order the validator does not handle gives a wrong format with error 0, so callers must
    // not test the error alone.
    EXPECT_FALSE(f.booFmt_Correcto());
    EXPECT_EQ(f.intError(), 0);
    EXPECT_EQ(f.strFecha(), QString());
}

TEST(Fecha, YearLimits) {
    clsValFecha f(en(2011));
    f.intAno_Menor_Valido(1400);  // out of range
    EXPECT_EQ(f.intAno_Menor_Valido(), 1500);
    // A refused limit is dropped without a report and the old one stays.
    f.intAno_Mayor_Valido(1500);  // not above the lower limit
    EXPECT_EQ(f.intAno_Mayor_Valido(), 2500);
    f.intAno_Mayor_Valido(2600);
    EXPECT_EQ(f.intAno_Mayor_Valido(), 2500);

    f.strValor(u"31/12/2011"_s);
    ASSERT_TRUE(f.booVal_Correcto());
    f.intAno_Mayor_Valido(2010);  // the held value is checked again
    EXPECT_EQ(f.intError(), 12);
    f.intAno_Menor_Valido(2010);  // not below the higher limit
    EXPECT_EQ(f.intAno_Menor_Valido(), 1500);
    // This is accepted because 2000 is below the upper limit, now 2010; 1999 then falls under the
    // new lower limit.
    f.intAno_Menor_Valido(2000);
    f.strValor(u"31/12/1999"_s);
    EXPECT_EQ(f.intError(), 13);
}

TEST(Fecha, SameValueIsAnalysedOnce) {
    int llamadas = 0;
    // A two-digit year makes the validator ask the clock, so a second analysis of the same text
    // would raise the count to 2. The counter is declared first because the lambda refers to it.
    clsValFecha f([&llamadas] {
        ++llamadas;
        return QDate(2011, 1, 1);
    });
    f.strValor(u"1/1/12"_s);
    f.strValor(u"1/1/12"_s);
    EXPECT_EQ(llamadas, 1);
    EXPECT_TRUE(f.booVal_Correcto());
    f.strValor(QString());
    EXPECT_FALSE(f.booVal_Correcto());
    EXPECT_EQ(f.intDia(), 0);
    EXPECT_EQ(f.strValor(), QString());
}

TEST(Fecha, SignatureDateOfThePrintModule) {
    // Eight digits without separators: day, "01", year.
    clsValFecha f(en(2012));
    f.strValor(u"31012012"_s);
    EXPECT_TRUE(f.booVal_Correcto());
    f.strValor(u"32012012"_s);
    EXPECT_FALSE(f.booVal_Correcto());
}
