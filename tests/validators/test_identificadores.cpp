// The fixed-number, EU VAT, bank account and ISIN validators.
#include <gtest/gtest.h>

#include "ClsValNifIntra.h"
#include "Printers.h"
#include "clsValBanco.h"
#include "clsValCodISIN.h"
#include "clsValNumFijo.h"

using namespace validators;

// ---- Regional fixed number ----

TEST(NumFijo, Table) {
    // A row can have a right format, error 0 and still not be valid: 1234567A carries A where P is
    // due. The error code alone therefore does not tell whether a number is good.
    struct Caso {
        const char16_t* valor;
        bool formato;
        bool valido;
        qint16 error;
        const char16_t* letra;
        const char16_t* tipo;
    };
    // Odd-place digits are summed from 7 and even-place digits from 3, and the two sums are
    // written side by side: 1234567 gives 7+16=23 and 3+12=15, hence 2315. 7654321 has the same
    // sums and so the same P. The remainder picks a letter counted from A as 0, which fits 15 for
    // P and 13 for N.
    const Caso casos[] = {
        {u"1234567P", true, true, 0, u"P", u""},  // 2315 mod 23 = 15
        {u"U1234567P", true, true, 0, u"P", u"U"},
        {u"%1234567P", true, true, 0, u"P", u"%"},  // any non-digit is the type
        {u"0000000N", true, true, 0, u"N", u""},    // 703 mod 23 = 13
        {u"7654321P", true, true, 0, u"P", u""},
        {u"1234567A", true, false, 0, u"P", u""},
        {u"12345678P", false, false, 1, u"", u""},
        {u"123456P", false, false, 2, u"", u""},
        {u"12A4567P", false, false, 5, u"", u""},
        {u"UX234567P", false, false, 5, u"", u""},
        {u" 1234567p", true, true, 0, u"P", u""},  // trimmed and upper-cased
    };
    for (const Caso& c : casos) {
        clsValNumFijo v;
        v.strValor(QString::fromUtf16(c.valor));
        SCOPED_TRACE(QString::fromUtf16(c.valor).toStdString());
        EXPECT_EQ(v.booFmtCorrecto(), c.formato);
        EXPECT_EQ(v.booValCorrecto(), c.valido);
        EXPECT_EQ(v.intError(), c.error);
        // Empty cells also match a getter that returns a null QString, because Qt compares null
        // and empty strings as equal.
        EXPECT_EQ(v.strLetraControl(), QString::fromUtf16(c.letra));
        EXPECT_EQ(v.strTipo(), QString::fromUtf16(c.tipo));
    }
}

// One zero goes before the digits, after the type if there is one, and no more than one: U12345P
// becomes U012345P, still a digit short, so code 2 remains. U123456P is left as it is, since its
// eight characters already have the length of a full number without a type.
TEST(NumFijo, AutoFill) {
    struct Caso {
        const char16_t* entrada;
        const char16_t* guardado;
        qint16 error;
    };
    const Caso casos[] = {
        {u"123456", u"0123456", 2},
        {u"123456P", u"0123456P", 0},
        {u"U12345P", u"U012345P", 2},
        {u"U123456P", u"U123456P", 2},
    };
    for (const Caso& c : casos) {
        clsValNumFijo v;
        v.booAutoFormato(true);
        v.strValor(QString::fromUtf16(c.entrada));
        EXPECT_EQ(v.strValor(), QString::fromUtf16(c.guardado));
        // Validity is not compared in this loop: 0123456P gets code 0 although its letter should
        // be D, as the case below shows.
        EXPECT_EQ(v.intError(), c.error) << QString::fromUtf16(c.entrada).toStdString();
    }
    clsValNumFijo v;
    v.booAutoFormato(true);
    v.strValor(u"123456D"_s);  // 0123456: odd sum 19, even sum 12, 1912 mod 23 = 3
    EXPECT_EQ(v.strLetraControl(), u"D"_s);
    EXPECT_TRUE(v.booValCorrecto());
}

// An object that is used again keeps the type of the previous number, so strTipo is no sign that a
// number is held.
TEST(NumFijo, EmptyValueKeepsTheType) {
    clsValNumFijo v;
    v.strValor(u"U1234567P"_s);
    v.strValor(QString());
    EXPECT_FALSE(v.booValCorrecto());
    EXPECT_EQ(v.strValor(), QString());
    EXPECT_EQ(v.strLetraControl(), QString());
    EXPECT_EQ(v.strTipo(), u"U"_s);
}

// ---- EU VAT numbers ----

TEST(NifIntra, Forms) {
    struct Caso {
        const char16_t* pais;
        const char16_t* numero;
        bool valido;
    };
    // The form depends on the country: GB takes 9 or 12 digits but not 10, and RO takes two digits
    // but neither one nor eleven. ES is refused even with B12345674, which clsValNIF accepts.
    const Caso casos[] = {
        {u"DK", u"12345678", true},  // form only: the published modulus-11 check (sum 114) would refuse it
        {u"DK", u"1234567A", false},
        {u"DK", u"1234567", false},
        {u"FR", u"AB123456789", true},
        {u"AT", u"U12345678", true},
        {u"NL", u"123456789B01", true},
        {u"GB", u"GD123", true},
        {u"GB", u"123456789", true},
        {u"GB", u"123456789012", true},
        {u"GB", u"1234567890", false},
        {u"RO", u"12", true},
        {u"RO", u"1", false},
        {u"RO", u"12345678901", false},
        {u"CZ", u"12345678", true},
        {u"CZ", u"1234567890", true},
        {u"LT", u"123456789012", true},
        {u"LT", u"1234567890", false},
        {u"IE", u"1234567T", true},
        {u"DE", u"123456789", true},
        {u"EL", u"123456789", true},
        {u"GR", u"123456789", false},  // Greece is EL
        {u"SE", u"123456789001", true},
        {u"ES", u"B12345674", false},
        {u"dk", u"12345678", false},  // codes are exact
        {u"XX", u"12345678", false},
        {u" DK ", u"12345678", true},
        {u"DK", u" 12345678 ", true},
        {u"DK", u"", false},
        {u"FR", u"", false},
        {u"AT", u"1234 5678", true},  // blanks count where letters are allowed
        {u"DE", u"1234 5678", false},
    };
    for (const Caso& c : casos) {
        ClsValNifIntra v;
        v.strCodPais(QString::fromUtf16(c.pais));
        v.strNifIntraComunitario(QString::fromUtf16(c.numero));
        EXPECT_EQ(v.booValidarNifIntracomunitario(), c.valido)
            << QString::fromUtf16(c.pais).toStdString() << " " << QString::fromUtf16(c.numero).toStdString();
    }
}

// Outer blanks are dropped when validating and not in the setter, which is why " DK " passes in
// the table while " fr " comes back here with its blanks.
TEST(NifIntra, DefaultsAndStoredValues) {
    ClsValNifIntra v;
    EXPECT_EQ(v.strCodPais(), u"DK"_s);
    v.strNifIntraComunitario(u"12345678"_s);
    EXPECT_TRUE(v.booValidarNifIntracomunitario());
    v.strCodPais(u" fr "_s);
    EXPECT_EQ(v.strCodPais(), u" fr "_s);  // stored unchanged
}

// ---- Bank accounts ----

TEST(Banco, CheckDigits) {
    struct Caso {
        const char16_t* entidad;
        const char16_t* sucursal;
        const char16_t* dc;
        const char16_t* cuenta;
        bool valido;
    };
    // Each digit is 11 minus a weighted sum modulo 11, with 11 turned into 0 and 10 into 1. The
    // sum 231 leaves 0 and gives 0; 285 leaves 10 and gives 1, hence 01. In the row with account
    // zero both sums leave 0, so 00 does match and the zero account itself is the reason for the
    // refusal.
    const Caso casos[] = {
        {u"1234", u"5678", u"01", u"0123456789", true},  // sums 231 and 285
        {u"0001", u"0002", u"01", u"1000000000", true},  // sums 22 and 1
        {u"2100", u"0418", u"45", u"0200051332", true},  // the CCC inside IBAN ES91 2100 0418 4502 0005 1332
        {u"2100", u"0418", u"54", u"0200051332", false},
        {u"1234", u"0000", u"21", u"0123456789", true},    // a branch of zeros is fine
        {u"0000", u"5678", u"01", u"0123456789", false},   // entity zero
        {u"1234", u"5678", u"00", u"0000000000", false},   // account zero
        {u"1234", u"5678", u"0 1", u"0123456789", false},  // spaces never match
        {u"1234", u"5678", u"011", u"0123456789", false},
        {u"1234", u"5678", u"1", u"0123456789", true},  // stored as 01
    };
    for (const Caso& c : casos) {
        clsValBanco b;
        b.strEntidad(QString::fromUtf16(c.entidad));
        b.strSucursal(QString::fromUtf16(c.sucursal));
        b.strDC(QString::fromUtf16(c.dc));
        b.strCuenta(QString::fromUtf16(c.cuenta));
        EXPECT_EQ(b.booValidar(), c.valido)
            << QString::fromUtf16(c.entidad).toStdString() << "-" << QString::fromUtf16(c.dc).toStdString();
    }
}

TEST(Banco, StoredParts) {
    clsValBanco b;
    EXPECT_EQ(b.strEntidad(), u"0000"_s);
    EXPECT_EQ(b.strSucursal(), u"0000"_s);
    EXPECT_EQ(b.strDC(), u"00"_s);
    EXPECT_EQ(b.strCuenta(), u"0000000000"_s);
    EXPECT_FALSE(b.booValidar()) << "a new instance has entity zero";

    struct Caso {
        const char16_t* entrada;
        const char16_t* entidad;
    };
    // Padding to four digits applies to plain decimal numbers, with the sign placed in front and
    // not counted. The setter refuses nothing; the verdict is left to booValidar.
    const Caso casos[] = {
        {u"123", u"0123"},
        {u"12345", u"12345"},  // longer numbers are kept whole
        {u" 12 ", u"0012"},
        {u"12.5", u"0013"},  // rounded to a whole number
        {u"-5", u"-0005"},
        {u"ABCD", u"ABCD"},  // not a number: unchanged
        {u"", u""},
        {u"1e3", u"1e3"},  // only plain decimal numbers count
        {u"12345678901234567890123", u"12345678901234567890123"},
    };
    for (const Caso& c : casos) {
        b.strEntidad(QString::fromUtf16(c.entrada));
        EXPECT_EQ(b.strEntidad(), QString::fromUtf16(c.entidad));
    }
    b.strDC(u"5"_s);
    EXPECT_EQ(b.strDC(), u"05"_s);
    b.strCuenta(u"123456789"_s);
    EXPECT_EQ(b.strCuenta(), u"0123456789"_s);
}

// Entity and branch are joined and eight digits are weighed, so the extra entity digit pushes the
// branch's final 8 out of the sum. The second check digit is still 1, from the account sum 285.
TEST(Banco, LongEntityShiftsTheBranchDigits) {
    // Entity 12345 and branch 5678: the first digit weighs 12345 and 567.
    clsValBanco b;
    b.strEntidad(u"12345"_s);
    b.strSucursal(u"5678"_s);
    b.strCuenta(u"0123456789"_s);
    // 1*4+2*8+3*5+4*10+5*9+5*7+6*3+7*6 = 215, 215 mod 11 = 6, digit 5.
    b.strDC(u"51"_s);
    EXPECT_TRUE(b.booValidar());
}

TEST(Banco, LettersCountAsZero) {
    clsValBanco b;
    b.strEntidad(u"1234"_s);
    b.strSucursal(u"5678"_s);
    b.strCuenta(u"1ABCDEFGHI"_s);  // leading number 1, then zeros in the sum
    b.strDC(u"01"_s);              // second sum 1: digit 11 - 1 = 10 -> 1
    EXPECT_TRUE(b.booValidar());
    b.strCuenta(u"ABCDEFGHIJ"_s);  // no leading number
    EXPECT_FALSE(b.booValidar());
}

// ---- ISIN ----

TEST(Isin, Table) {
    struct Caso {
        const char16_t* codigo;
        bool formato;
        bool valido;
        const char16_t* control;
    };
    // ES000000000 spreads to 1, 4, 2, 8 and nine zeros, with E as 14 and S as 28. Doubling every
    // second digit from the right gives 2+4+4+8=18, so the control digit is 2. The format depends
    // on the length of twelve: digits in front pass it, a leading blank makes thirteen characters
    // and fails.
    const Caso casos[] = {
        {u"ES0000000002", true, true, u"2"},   {u"ES0000000000", true, false, u"2"},
        {u"es0000000002", true, true, u"2"},   {u"US0378331005", true, true, u"5"},
        {u"US5949181045", true, true, u"5"},   {u"DE000BAY0017", true, true, u"7"},
        {u"AU0000XVGZA3", true, true, u"3"},   {u"GB0002634946", true, true, u"6"},
        {u"ES0113900J37", true, true, u"7"},   {u"US0378331006", true, false, u"5"},
        {u"US037833100A", true, false, u"5"},  // a letter never matches
        {u"120378331005", true, false, u""},   // digits in front
        {u"U10378331005", true, false, u""},   {u"ES000000000", false, false, u""},
        {u"ES00000000020", false, false, u""}, {u" ES0000000002", false, false, u""},
        {u"ES00-0000002", true, true, u"2"},  // "-" adds nothing to the digits
    };
    for (const Caso& c : casos) {
        clsValCodISIN v;
        v.strValor(QString::fromUtf16(c.codigo));
        SCOPED_TRACE(QString::fromUtf16(c.codigo).toStdString());
        EXPECT_EQ(v.booFmtCorrecto(), c.formato);
        EXPECT_EQ(v.booValCorrecto(), c.valido);
        // An empty cell beside a right format means that the control digit is not compared for
        // that row.
        if (QString::fromUtf16(c.control).size()) {
            EXPECT_EQ(v.strNumeroControl(), QString::fromUtf16(c.control));
        }
        if (!c.formato) {
            EXPECT_EQ(v.strNumeroControl(), QString());
        }
    }
}

// Lower case passes the check in the table, yet the stored text keeps its case and its trailing
// blank, unlike in clsValNIF.
TEST(Isin, StoredUnchanged) {
    clsValCodISIN a;
    a.strValor(u"es00-000000 "_s);
    EXPECT_EQ(a.strValor(), u"es00-000000 "_s);
}

namespace {
// ISO 13616: the IBAN's own check, to show that the rows below are real-shaped.
bool ibanCuadra(const QString& iban) {
    const QString t = iban.mid(4) + iban.left(4);
    int resto = 0;
    for (QChar c : t) {
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
        // A letter stands for two digits, A=10 to Z=35, so it shifts the remainder by 100 and a
        // digit shifts it by 10. Reducing at each step keeps the value within an int, which the
        // whole number would overflow. Letters must be upper case.
        resto = (v >= 10 ? resto * 100 + v : resto * 10 + v) % 97;
    }
    return resto == 1;
}
}  // namespace

TEST(Banco, AccountCodesInsidePublishedIbans) {
    const char16_t* ibans[] = {
        u"ES9121000418450200051332", u"ES7620770024003102575766", u"ES7921000813610123456789",
        u"ES6621000418401234567891", u"ES8023100001180000012345",
    };
    for (const char16_t* i : ibans) {
        const QString iban = QString::fromUtf16(i);
        // A mistyped IBAN stops the test here, before clsValBanco could be blamed for it.
        ASSERT_TRUE(ibanCuadra(iban)) << iban.toStdString();
        clsValBanco b;
        // Four characters of country and IBAN check come first, then entity, branch, check digits
        // and account: 2100, 0418, 45 and 0200051332 in the first row.
        b.strEntidad(iban.mid(4, 4));
        b.strSucursal(iban.mid(8, 4));
        b.strDC(iban.mid(12, 2));
        b.strCuenta(iban.mid(14, 10));
        EXPECT_TRUE(b.booValidar()) << iban.toStdString();
        // Any other pair of check digits fails.
        b.strDC(QStringLiteral("%1").arg((iban.mid(12, 2).toInt() + 1) % 100, 2, 10, QChar(u'0')));
        EXPECT_FALSE(b.booValidar()) << iban.toStdString();
    }
}
