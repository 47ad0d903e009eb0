// Payment labels: the name abbreviation code, the label records with their
// receipt number and check digit, and the EAN-128 bitmaps read back by an
// outside decoder.
#include "BarcodeTestSupport.h"
#include "Decoders.h"
#include "TestSupport.h"
#include "clsConvAnagr.h"
#include "clsZnvCode1D.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the table: the input, the value the call must return and the code it must leave. The
// return value stands apart from the code being filled: "DE LA" gives true with an empty code,
// while blank input gives false.
struct NameCase {
    const char* name;
    QString input;
    bool ok;
    QString code;
};

// GoogleTest finds this by argument type and prints the row's name in its messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class AnagramTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AnagramTest, Codes) {
    const NameCase& c = GetParam();
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    // The string starts filled, so a row that expects an empty code passes just when the call has
    // cleared it, even where the call returns false.
    QString code = QStringLiteral("stale");
    EXPECT_EQ(general::clsConvAnagr().booGenerarAnagrama(c.input, code), c.ok);
    EXPECT_EQ(code, c.code);
    // Blank names are refused through the return value alone, so the rows with ok false must not
    // raise a box either.
    EXPECT_EQ(sink.count(), 0);
}

// The basic pattern is four letters of the first word, three of the second and one of the third:
// GARCIA LOPEZ JUAN gives GARC + LOP + J, and a fourth word adds nothing. Short words are not
// padded (OU + LI + A). DE, LA and DEL are dropped and FDEZ becomes FERN before the cut is made.
// The lambda turns the row name into the test's suffix, so names must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, AnagramTest,
    ::testing::Values(
        NameCase{"plain", QStringLiteral("GARCIA LOPEZ JUAN"), true, QStringLiteral("GARCLOPJ")},
        NameCase{"accents_and_comma", QStringLiteral("Muñoz Pérez, José"), true, QStringLiteral("MUÑOPERJ")},
        NameCase{"two_words", QStringLiteral("GARCIA JUAN"), true, QStringLiteral("GARCJUA")},
        NameCase{"four_words", QStringLiteral("GARCIA LOPEZ MARIA JOSE"), true, QStringLiteral("GARCLOPM")},
        NameCase{"particles", QStringLiteral("DE LA FUENTE GARCIA JUAN"), true, QStringLiteral("FUENGARJ")},
        NameCase{"company", QStringLiteral("CONSTRUCCIONES DEL NORTE SA"), true, QStringLiteral("CONSNORS")},
        NameCase{"short_words", QStringLiteral("OU LI ANA"), true, QStringLiteral("OULIA")},
        NameCase{"slash_as_enie", QStringLiteral("MU/OZ DIAZ ANA"), true, QStringLiteral("MUÑODIAA")},
        NameCase{"slash_kept", QStringLiteral("C/ MAYOR 1/2"), true, QStringLiteral("CÑMAY1")},
        NameCase{"hyphen", QStringLiteral("GARCIA-LOPEZ JUAN"), true, QStringLiteral("GARCLOPJ")},
        NameCase{"abbreviation_inside_word", QStringLiteral("PERREZ GIL ANA"), true, QStringLiteral("PERAGILA")},
        NameCase{"abbreviation", QStringLiteral("FDEZ GLEZ FCO"), true, QStringLiteral("FERNGONF")},
        NameCase{"hash_as_enie", QStringLiteral("MU#OZ ROS EVA"), true, QStringLiteral("MUÑOROSE")},
        NameCase{"only_particles", QStringLiteral("DE LA"), true, QString()},
        NameCase{"control_characters", QStringLiteral("!!"), true, QString()},
        NameCase{"leading_apostrophe", QStringLiteral("'GARCIA LOPEZ JUAN"), true, QStringLiteral("GARCLOP")},
        NameCase{"empty", QString(), false, QString()},
        NameCase{"spaces", QStringLiteral("    "), false, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes raw bytes, so that a test decides the line ends and stray spaces itself, and replaces what
// the file held before.
void writeIni(const QString& path, const QByteArray& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
}

// The outputs of one run: for the three labels, the text of the record (Reg) and the path of its
// bitmap (Bmp), with the call's return value in ok.
struct Labels {
    QString idReg, idBmp, justReg, justBmp, contReg, contBmp;
    bool ok = false;
};

// Holds the tax number, name, year and "0A" constant, so that records from two calls can differ
// just by person, model, amount and the settings in force.
Labels generate(general::clsZnvCode1D& c, bool person, const QString& model, vb::Currency amount) {
    Labels l;
    l.ok = c.booGenerarEtiquetas(model, QStringLiteral("12345678Z"), person, QStringLiteral("GARCIA LOPEZ JUAN"), 2011,
                                 QStringLiteral("0A"), amount, l.idReg, l.idBmp, l.justReg, l.justBmp, l.contReg,
                                 l.contBmp);
    return l;
}

TEST(PaymentLabels, RecordsWithAFixedReceiptPart) {
    testsupport::TempConfig config;
    QTemporaryDir tmp;
    // Sends the bitmaps to a folder that is deleted with the test, so nothing has to be removed by
    // hand here.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // The lower-case y and the spaces around the number are deliberate input: the receipt part
    // must still come out as 12345678.
    writeIni(config.file(QStringLiteral("ZNVBARCODE.INI")), "[TEST]\r\nENABLED=y\r\nVALUE= 12345678 \r\n");
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    general::clsZnvCode1D code;
    const Labels l = generate(code, true, QStringLiteral("123"), vb::Currency::parse(QStringLiteral("1234.56")));
    // Restored before the first ASSERT, which would otherwise leave the function early with TMPDIR
    // naming a folder about to be deleted.
    qunsetenv("TMPDIR");
    ASSERT_TRUE(l.ok);
    // Ten leading digits, then the tax number and the first four letters of the name.
    EXPECT_EQ(l.idReg, QStringLiteral("900167046912345678ZGARC"));
    EXPECT_EQ(l.justReg, QStringLiteral("1233123456784"));  // (123312345678 + 70469) mod 7 = 4
    // The receipt is embedded whole, check digit included, followed by the amount in cents over
    // twelve digits (1234.56 gives 000000123456), the model, the last two digits of the year, the
    // tax number, "0A" and the name.
    EXPECT_EQ(l.contReg, QStringLiteral("9053970469" "1233123456784" "000000123456" "123" "11" "12345678Z" "0A" "GARC"));
    // The receipt part without its check digit closes the file name, so the three bitmaps of a run
    // share it and differ by letter and sizes.
    EXPECT_EQ(QFileInfo(l.justBmp).fileName(), QStringLiteral("ZNVBMPRBC_A_4100_600_12345678.BMP"));
    EXPECT_EQ(QFileInfo(l.idBmp).fileName(), QStringLiteral("ZNVBMPRBC_B_4900_600_12345678.BMP"));
    EXPECT_EQ(QFileInfo(l.contBmp).fileName(), QStringLiteral("ZNVBMPRBC_C_7700_800_12345678.BMP"));
    EXPECT_EQ(sink.count(), 0);
    // Placed after the record checks, so that these still run on a machine without the decoder.
    if (!decoders::have(QStringLiteral("zbarimg"))) GTEST_SKIP() << "zbarimg not installed";
    // The F02 record read from its EAN-128 bitmap, and the F03 one.
    EXPECT_EQ(decoders::zbar(l.justBmp), QStringLiteral("90017704690" "123" "3" "12345678" "4"));
    // This bitmap holds its record unchanged, whereas the one above carries 90017704690 ahead of
    // the thirteen digits of justReg.
    EXPECT_EQ(decoders::zbar(l.contBmp), l.contReg);
}

TEST(PaymentLabels, CheckDigitSevenModelAndAmountFields) {
    testsupport::TempConfig config;
    // Chosen so that the first row leaves no remainder: 123312345681 + 70469 = 123312416150, which
    // 7 divides exactly, and the check digit is then written as 7, not 0.
    writeIni(config.file(QStringLiteral("ZNVBARCODE.INI")), "[TEST]\r\nENABLED=Y\r\nVALUE=12345681\r\n");
    writeIni(config.file(QStringLiteral("ZNVCODE1D.INI")), "[F01]\r\nNIF=X\r\n");
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    general::clsZnvCode1D code;
    struct Row {
        QString model;
        QString amount;
        bool person;
        QString receipt;
        QString importe;
        QString idTail;
    };
    // A short model is padded with zeros (9 gives 009) and one that is not a number gives 000. A
    // negative amount gives zeros, and 10.005 gives 1000 cents, not 1001. When person is false,
    // four spaces take the place of the name.
    const Row rows[] = {
        {QStringLiteral("123"), QStringLiteral("0"), true, QStringLiteral("1233123456817"), QStringLiteral("000000000000"), QStringLiteral("12345678ZGARC")},
        {QStringLiteral("9"), QStringLiteral("-5"), false, QStringLiteral("0093123456812"), QStringLiteral("000000000000"), QStringLiteral("12345678Z    ")},
        {QStringLiteral("ABC"), QStringLiteral("10.005"), false, QStringLiteral("0003123456814"), QStringLiteral("000000001000"), QStringLiteral("12345678Z    ")},
    };
    for (const Row& r : rows) {
        const Labels l = generate(code, r.person, r.model, vb::Currency::parse(r.amount));
        ASSERT_TRUE(l.ok) << r.model.toStdString();
        EXPECT_EQ(l.justReg, r.receipt);
        // Offset 23 skips the ten leading digits and the thirteen of the receipt.
        EXPECT_EQ(l.contReg.mid(23, 12), r.importe);
        EXPECT_TRUE(l.idReg.endsWith(r.idTail)) << l.idReg.toStdString();
        // TMPDIR is not redirected here, so the bitmaps land in the shared temporary folder and
        // the test has to delete them.
        for (const QString& f : {l.idBmp, l.justBmp, l.contBmp}) QFile::remove(f);
    }
    EXPECT_EQ(sink.count(), 0);
}

TEST(PaymentLabels, OriginFromSettingsChangesRecordAndReceipt) {
    testsupport::TempConfig config;
    writeIni(config.file(QStringLiteral("ZNVBARCODE.INI")), "[TEST]\r\nENABLED=Y\r\nVALUE=12345678\r\n");
    // ORIGEN replaces the 3 after the model. That adds 200000000 to the number, which is 4 more
    // modulo 7, so the check digit goes from 4 to 1.
    writeIni(config.file(QStringLiteral("ZNVCODE1D.INI")), "[F02]\r\nORIGEN=5\r\n");
    general::clsZnvCode1D code;
    const Labels l = generate(code, true, QStringLiteral("123"), vb::Currency::fromLong(1));
    ASSERT_TRUE(l.ok);
    // (123512345678 + 70469) mod 7 = 1
    EXPECT_EQ(l.justReg, QStringLiteral("1235123456781"));
    for (const QString& f : {l.idBmp, l.justBmp, l.contBmp}) QFile::remove(f);
}

TEST(PaymentLabels, ReceiptNumbersWithoutTestModeAreEightDigits) {
    testsupport::TempConfig config;
    // Seven digits are not accepted as a fixed receipt part, even with ENABLED=Y; the run then
    // works out a part of its own.
    writeIni(config.file(QStringLiteral("ZNVBARCODE.INI")), "[TEST]\r\nENABLED=Y\r\nVALUE=1234567\r\n");
    general::clsZnvCode1D code;
    const Labels l = generate(code, true, QStringLiteral("123"), vb::Currency::fromLong(1));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.justReg.size(), 13);
    EXPECT_TRUE(l.justReg.startsWith(QStringLiteral("1233")));
    // Rules out that the seven-digit value was merely padded with a zero to reach the length.
    EXPECT_NE(l.justReg.mid(4, 8), QStringLiteral("01234567"));
    for (const QString& f : {l.idBmp, l.justBmp, l.contBmp}) QFile::remove(f);
}

// The receipt part is always eight digits, so that the check digit covers
// the number printed on the labels, even from a digest poor in digits.
TEST(PaymentLabels, ReceiptPartFromADigestIsEightDigits) {
    // The last eight digits of the digest are kept, letters skipped: the first row holds
    // 01234567890123456789 and gives 23456789. With fewer than eight, zeros go in front, so
    // 1234567 gives 01234567.
    const struct {
        const char* name;
        const char* digest;
        const char* part;
    } cases[] = {
        {"many digits", "0123456789ABCDEF0123456789ABCDEF", "23456789"},
        {"exactly eight", "A1B2C3D4E5F6A7B8CDEFABCDEFABCDEF", "12345678"},
        {"seven digits", "A1B2C3D4E5F6A7BCDEFABCDEFABCDEFA", "01234567"},
        {"one digit", "ABCDEFABCDEFABCDEFABCDEFABCDEF9A", "00000009"},
        {"no digit", "ABCDEFABCDEFABCDEFABCDEFABCDEFAB", "00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(general::strDigitosJustificante(QString::fromLatin1(c.digest), 8), QString::fromLatin1(c.part))
            << c.name;
}

// A receipt part that cannot be computed (a tax number outside the code page
// of the digest) fails the run after its box: no label with a made-up receipt.
TEST(PaymentLabels, NoReceiptPartNoLabels) {
    testsupport::TempConfig config;
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    general::clsZnvCode1D code;
    Labels l;
    // The one output that starts filled, so it shows that a failing run clears its results instead
    // of leaving old ones.
    l.idReg = QStringLiteral("stale");
    l.ok = code.booGenerarEtiquetas(QStringLiteral("123"), QStringLiteral("1234567\u0416Z"), true,
                                    QStringLiteral("GARCIA LOPEZ JUAN"), 2011, QStringLiteral("0A"),
                                    vb::Currency::fromLong(1), l.idReg, l.idBmp, l.justReg, l.justBmp, l.contReg,
                                    l.contBmp);
    qunsetenv("TMPDIR");
    EXPECT_FALSE(l.ok);
    for (const QString& out : {l.idReg, l.idBmp, l.justReg, l.justBmp, l.contReg, l.contBmp}) EXPECT_EQ(out, QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.summary().first().startsWith(QStringLiteral("strGenerarClaveMD5|")));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

TEST(PaymentLabels, FreeBitmapNameAndFailure) {
    testsupport::TempConfig config;
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    general::clsZnvCode1D code;
    QString file = QStringLiteral("kept");
    ASSERT_TRUE(code.booObtenerBMP_EAN128(QStringLiteral("123456"), file));
    // The fifth part of the name is left out of the comparison; sizes 7900 and 600 are those used
    // when the caller gives none.
    const QStringList parts = QFileInfo(file).fileName().split(u'_');
    EXPECT_EQ(parts.mid(0, 4), (QStringList{QStringLiteral("ZNVBMPRBC"), QStringLiteral("D"), QStringLiteral("7900"), QStringLiteral("600")}));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".BMP")));
    EXPECT_TRUE(QFile::exists(file));
    qputenv("TMPDIR", QFile::encodeName(tmp.filePath(QStringLiteral("missing"))));
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QString failed = QStringLiteral("kept");
    // Here the call gets a temporary folder that does not exist and sizes of -5 and 0. Unlike
    // booGenerarEtiquetas, it leaves the caller's string untouched when it fails.
    EXPECT_FALSE(code.booObtenerBMP_EAN128(QStringLiteral("1"), failed, -5, 0));
    EXPECT_EQ(failed, QStringLiteral("kept"));
    EXPECT_EQ(sink.count(), 1);
    qunsetenv("TMPDIR");
}

}  // namespace
