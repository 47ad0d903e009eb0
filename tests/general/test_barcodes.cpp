// The barcode control: symbols read back by outside decoders, the check
// characters and texts the control shows, its sizes, failures and saved
// properties.
#include "BarcodeTestSupport.h"
#include "Decoders.h"
#include "ZnvBarCodeTables.h"
#include "vb/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using general::ZnvBarCodeX;

namespace {

// Tests the barcode control from its settings to the pixels it paints. The two parameterised
// suites feed rows of a table to one test body each: one saves a bitmap and hands it to outside
// decoder programs, the other paints in memory and compares the text shown under the bars. The
// remaining tests measure dark and light runs on a pixel row, or read back sizes, error numbers
// and properties. Each case builds its own control and sets it up before painting or saving, so
// cases share no state and can run in any order. Where a decoder program is needed but not
// installed, the test is skipped, not failed.
struct DecodeCase {
    // Serves as the bitmap's file name and as the test's name suffix, so it must be unique and
    // hold only letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    qint32 type;
    QString data;
    // Asks the control to add its check character. The expected texts then contain it where the
    // decoder passes it on: CODE39 sums to 12+24+13+14+3+9 = 75, and 75 mod 43 = 32, which is W.
    bool check;
    QString zxingFormat;   // "" = ZXing does not read this symbology
    // What ZXing must return, which can differ from zbarText for the same image: for Codabar ZXing
    // gives 40156 while zbar keeps the start and stop letters, A40156B.
    QString zxingText;
    // One or more zbar settings separated by semicolons; the test splits them into separate
    // options.
    QString zbarSetting;   // "" = zbar does not read it
    QString zbarText;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodersReadWhatWasEncoded) {
    const DecodeCase& c = GetParam();
    // Both programs are required even for a row that uses only one of them, so a machine with a
    // single decoder skips the whole suite.
    if (!decoders::have(QStringLiteral("ZXingReader")) || !decoders::have(QStringLiteral("zbarimg")))
        GTEST_SKIP() << "decoders not installed";
    QTemporaryDir dir;
    ZnvBarCodeX bar;
    // Set up before the check flag, which decoderFriendly leaves alone. It turns the text off and
    // makes modules three pixels wide, so the decoders see only clear bars.
    bartest::decoderFriendly(bar, c.type, c.data);
    bar.setBarcheckCharacter(c.check);
    const QString base = dir.filePath(QString::fromLatin1(c.name));
    // An assertion, not an expectation: without a saved bitmap the decoder results below would
    // mean nothing. The control adds the .bmp ending itself, so the name is passed without it.
    ASSERT_EQ(bar.saveToBMP(base), 0);
    const QString file = base + QStringLiteral(".bmp");
    if (!c.zxingFormat.isEmpty()) {
        const auto r = decoders::zxing(file, c.zxingFormat);
        EXPECT_TRUE(r.found) << "ZXing read nothing";
        EXPECT_EQ(r.text, c.zxingText);
    }
    if (!c.zbarSetting.isEmpty()) {
        // The order matters, as zbar applies settings one after another: everything is switched
        // off first, then the wanted symbologies on. With the order reversed nothing would stay
        // enabled; without the first setting another symbology could answer.
        EXPECT_EQ(decoders::zbar(file, QStringList{QStringLiteral("*.disable")} + c.zbarSetting.split(u';')),
                  c.zbarText);
    }
}

// In the itf rows the check digit is added before padding to whole pairs. 1234 weighs 4x3+3+2x3+1
// = 22, check 8, and the five digits 12348 get a leading zero: 012348. 12345 gets check 7, which
// makes six digits already, so no zero is added.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, DecodeTest,
    ::testing::Values(
        DecodeCase{"code39", ZnvBarCodeX::Code39, "CODE39", true, "Code39", "CODE39W", "code39.enable", "CODE39W"},
        DecodeCase{"code39_all", ZnvBarCodeX::Code39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false,
                   "Code39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", "code39.enable",
                   "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        // Decoders read Code 39 full ASCII as its plain pairs ("b" is "+B").
        DecodeCase{"code39ext", ZnvBarCodeX::Code39Ext, "Ab-1", false, "Code39", "A+B-1", "code39.enable", "A+B-1"},
        DecodeCase{"itf", ZnvBarCodeX::Interleaved25, "1234", true, "ITF", "012348", "i25.enable", "012348"},
        DecodeCase{"itf_odd", ZnvBarCodeX::Interleaved25, "12345", true, "ITF", "123457", "i25.enable", "123457"},
        DecodeCase{"codabar", ZnvBarCodeX::Codabar, "40156", false, "Codabar", "40156", "codabar.enable", "A40156B"},
        DecodeCase{"upca", ZnvBarCodeX::UPCA, "01234567890", true, "UPC-A", "012345678905", "upca.enable;ean13.enable",
                   "012345678905"},
        DecodeCase{"ean13", ZnvBarCodeX::EAN13, "400638133393", true, "EAN-13", "4006381333931", "ean13.enable",
                   "4006381333931"},
        DecodeCase{"ean8", ZnvBarCodeX::EAN8, "9638507", true, "EAN-8", "96385074", "ean8.enable", "96385074"},
        DecodeCase{"code128b", ZnvBarCodeX::Code128, "Hello, 128!", true, "Code128", "Hello, 128!",
                   "code128.enable", "Hello, 128!"},
        DecodeCase{"ean128", ZnvBarCodeX::EAN128, "A12345", true, "Code128", "A12345", "", ""},
        DecodeCase{"code93", ZnvBarCodeX::Code93, "TEST93", true, "Code93", "TEST93", "code93.enable", "TEST93"},
        DecodeCase{"code93_all", ZnvBarCodeX::Code93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", true,
                   "Code93", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", "code93.enable",
                   "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        DecodeCase{"code93ext", ZnvBarCodeX::Code93Ext, "a1!~", true, "Code93", "a1!~", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// --- texts and check characters ------------------------------------------------

struct TextCase {
    const char* name;
    qint32 type;
    QString data;
    bool check;
    // The text the control shows: the data as given or padded, plus the check characters where the
    // symbology displays them. It is not always what the bars encode.
    QString humanText;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HumanTextTest : public ::testing::TestWithParam<TextCase> {};

// The text is read after painting, and no decoder is involved, so this suite also covers
// symbologies that the decoder table leaves out, such as Code 11 and MSI.
TEST_P(HumanTextTest, CheckCharactersAndShownText) {
    const TextCase& c = GetParam();
    ZnvBarCodeX bar(2000, 200);
    bar.setBarType(c.type);
    bar.setBarcode(c.data);
    bar.setBarcheckCharacter(c.check);
    bar.paintBarcode();
    EXPECT_EQ(bar.humanText(), c.humanText);
}

// Worked values: code93_ext_a1 encodes a as shift 46 plus A 10. C = 1x1+10x2+46x3 = 159, mod 47 =
// 18, I; K = 18+1x2+10x3+46x4 = 234, mod 47 = 46, shown as an underscore. Code 11 adds K only to
// the longer data: 123-45 gives C = 71 mod 11 = 5 alone. In UPC-E, 42100 and 00526 shorten to 42,
// 526 and 1. The long MSI row fails if the doubled number loses digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, HumanTextTest,
    ::testing::Values(
        TextCase{"code39_empty", ZnvBarCodeX::Code39, "", true, "0"},
        TextCase{"code39_lower_skipped", ZnvBarCodeX::Code39, "abc", false, "abc"},
        TextCase{"code39ext_a", ZnvBarCodeX::Code39Ext, "a", true, "a8"},
        TextCase{"code93_ext_a1", ZnvBarCodeX::Code93Ext, "a1", true, "a1I_"},
        TextCase{"code93_test", ZnvBarCodeX::Code93, "TEST93", true, "TEST93+6"},
        TextCase{"itf_no_check", ZnvBarCodeX::Interleaved25, "123", false, "0123"},
        TextCase{"itf_empty", ZnvBarCodeX::Interleaved25, "", true, "00"},
        TextCase{"industrial_shows_data", ZnvBarCodeX::Industrial25, "12345", true, "12345"},
        TextCase{"code11_c_only", ZnvBarCodeX::Code11, "123-45", true, "123-455"},
        TextCase{"code11_c_and_k", ZnvBarCodeX::Code11, "12345678901", true, "123456789014-"},
        TextCase{"code11_empty", ZnvBarCodeX::Code11, "", true, "0"},
        TextCase{"codabar_check", ZnvBarCodeX::Codabar, "40156", true, "40156+"},
        TextCase{"msi_check", ZnvBarCodeX::MSI, "1234567", true, "12345674"},
        TextCase{"msi_letter_skipped", ZnvBarCodeX::MSI, "12A34567", true, "12A345674"},
        TextCase{"msi_long_exact", ZnvBarCodeX::MSI, "98765432109876543210987654321098765", true,
                 "987654321098765432109876543210987652"},
        TextCase{"upce_compressed", ZnvBarCodeX::UPCE, "04210000526", true, "425261"},
        TextCase{"postnet_plain", ZnvBarCodeX::POSTNET, "12345", true, "12345"}),
    [](const auto& info) { return std::string(info.param.name); });

// Painting writes the check digit back into the barcode property. The second paint meets twelve
// digits and must leave them alone; otherwise every repaint would lengthen the data.
TEST(BarcodeControl, UpcEanCheckDigitIsAppendedToTheDataOnce) {
    ZnvBarCodeX bar(2000, 200);
    bar.setBarType(ZnvBarCodeX::UPCA);
    bar.setBarcode(QStringLiteral("01234567890"));
    bar.paintBarcode();
    EXPECT_EQ(bar.barcode(), QStringLiteral("012345678905"));
    bar.paintBarcode();
    EXPECT_EQ(bar.barcode(), QStringLiteral("012345678905"));
}

TEST(BarcodeControl, UpcePaintsTheNumberSystemOfItsPropertyNotOfItsData) {
    if (!decoders::have(QStringLiteral("zbarimg"))) GTEST_SKIP() << "zbarimg not installed";
    QTemporaryDir dir;
    for (int system : {0, 1}) {
        ZnvBarCodeX bar;
        bartest::decoderFriendly(bar, ZnvBarCodeX::UPCE, QStringLiteral("04210000526"));
        bar.setBarUPCESytem(system);
        const QString base = dir.filePath(QStringLiteral("upce%1").arg(system));
        ASSERT_EQ(bar.saveToBMP(base), 0);
        const QString read = decoders::zbar(base + QStringLiteral(".bmp"),
                                            {QStringLiteral("*.disable"), QStringLiteral("upce.enable")});
        // Number system 1 (the default) keeps the parity of system 1 for data
        // whose system is 0: the symbol no longer reads as that number.
        if (system == 0)
            EXPECT_EQ(read, QStringLiteral("04252614"));
        else
            EXPECT_NE(read, QStringLiteral("04252614"));
    }
}

// The supplement needs both its digits and the switch for its length, two or five. ZXing returns
// main number and supplement in one text, separated by a space.
TEST(BarcodeControl, AddOnsAreReadWithTheMainSymbol) {
    if (!decoders::have(QStringLiteral("ZXingReader"))) GTEST_SKIP() << "ZXingReader not installed";
    QTemporaryDir dir;
    struct Row {
        QString supplement;
        bool two;
        QString expected;
    };
    for (const Row& r : {Row{QStringLiteral("12"), true, QStringLiteral("4006381333931 12")},
                         Row{QStringLiteral("52495"), false, QStringLiteral("4006381333931 52495")}}) {
        ZnvBarCodeX bar;
        bartest::decoderFriendly(bar, ZnvBarCodeX::EAN13, QStringLiteral("400638133393"));
        // Leaves a gap of its own between the main symbol and the supplement, wide enough at
        // three-pixel modules for the reader to tell them apart.
        bar.setBarsupSeparation(30);
        bar.setBarsupplement(r.supplement);
        (r.two ? bar.setBarUPCEANSupplement2(QStringLiteral("True"))
               : bar.setBarUPCEANSupplement5(QStringLiteral("True")));
        const QString base = dir.filePath(r.supplement);
        ASSERT_EQ(bar.saveToBMP(base), 0);
        EXPECT_EQ(bar.supplementText(), r.supplement);
        EXPECT_EQ(decoders::zxing(base + QStringLiteral(".bmp"), QStringLiteral("EAN-13")).text, r.expected);
    }
}

// Code 128 symbols are 11 modules per symbol character plus 13 for the stop:
// the width tells how many characters the code-set switching produced.
TEST(BarcodeControl, Code128SymbolCountsFollowTheSetSwitching) {
    struct Row {
        qint32 type;
        qint32 set;
        QString data;
        // Counts symbol characters, not data characters: 12345 in Code 128 set C takes six,
        // because the odd last digit needs a switch to set B (100) before its own value, 21.
        int symbols;  // start, data, check (stop apart)
    };
    const Row rows[] = {
        {ZnvBarCodeX::EAN128, 2, QStringLiteral("1234"), 5},        // 105 102 12 34 check
        {ZnvBarCodeX::EAN128, 2, QStringLiteral("12345"), 7},       // ... 100 21 check
        {ZnvBarCodeX::EAN128, 2, QStringLiteral("A12345"), 9},      // 105 102 100 33 17 99 23 45 check
        {ZnvBarCodeX::EAN128, 2, QStringLiteral("0123456789"), 8},
        {ZnvBarCodeX::EAN128, 2, QStringLiteral(""), 2},            // start C, check 2: no FNC1
        {ZnvBarCodeX::EAN128, 2, QString(QChar(202)) + QStringLiteral("12"), 5},  // FNC1 twice
        {ZnvBarCodeX::Code128, 1, QStringLiteral("A|B"), 4},        // the bar is left out
        {ZnvBarCodeX::Code128, 2, QStringLiteral("12345"), 6},      // 105 12 34 100 21 check
    };
    for (const Row& r : rows) {
        ZnvBarCodeX bar(3000, 120);
        bar.setBarType(r.type);
        bar.setBarCode128Set(r.set);
        bar.setBarcode(r.data);
        bar.setBardrawText(false);
        bar.setBarHeight(40);
        bar.paintBarcode();
        // Row 30 crosses the bars, which start at the top margin of 10 and are 40 high. The runs
        // go from the first dark pixel to the last, so the margins are not counted.
        const auto runs = bartest::runs(bar.image(), 30);
        int modules = 0;
        for (const auto& x : runs) modules += x.width;
        // With one-pixel modules, pixels equal modules: five characters give 5x11+13 = 68.
        EXPECT_EQ(modules, r.symbols * 11 + 13) << r.data.toStdString();
    }
    ZnvBarCodeX ean;
    ean.setBarType(ZnvBarCodeX::EAN128);
    ean.setBarCode128Set(1);
    ean.paintBarcode();
    // EAN 128 does not keep the set asked for: after painting, the property itself reads 2,
    // although 1 was set.
    EXPECT_EQ(ean.barCode128Set(), 2);
}

TEST(BarcodeControl, InterleavedAndIndustrialElementWidths) {
    ZnvBarCodeX itf(600, 120);
    itf.setBarType(ZnvBarCodeX::Interleaved25);
    itf.setBarcode(QStringLiteral("12"));
    itf.setBarcheckCharacter(false);
    itf.setBarHeight(40);
    itf.setBardrawText(false);
    itf.paintBarcode();
    // start 1111, the pair 12 as wide bar, narrow space ... wide space, stop 211
    EXPECT_EQ(bartest::moduleText(bartest::runs(itf.image(), 30), 1), QStringLiteral("1111" "2112111122" "211"));

    ZnvBarCodeX ind(600, 120);
    ind.setBarType(ZnvBarCodeX::Industrial25);
    ind.setBarcode(QStringLiteral("0"));
    ind.setBarcheckCharacter(false);
    ind.setBarHeight(40);
    ind.setBardrawText(false);
    ind.paintBarcode();
    // every space wide, inside start and stop too
    EXPECT_EQ(bartest::moduleText(bartest::runs(ind.image(), 30), 1),
              QStringLiteral("222212" "1212222212" "22122"));
}

// Every element moves the pen by its width, a negative module width too:
// the symbol then ends as far left of the margin as it ends right of it
// with the positive width.
TEST(BarcodeControl, NegativeModuleWidthMovesThePenBackwards) {
    struct Row {
        const char* name;
        qint32 type;
        QString data;
        qint16 x;
    };
    const Row rows[] = {
        {"code 39", ZnvBarCodeX::Code39, QStringLiteral("12"), 1},
        {"code 128", ZnvBarCodeX::Code128, QStringLiteral("AB12"), 1},
        {"ean 128 of two-pixel modules", ZnvBarCodeX::EAN128, QStringLiteral("0112345678901231"), 2},
        {"interleaved 2 of 5", ZnvBarCodeX::Interleaved25, QStringLiteral("1234"), 1},
    };
    // Returns the signed distance from the left margin to where the pen stopped. The margin of
    // 1000 in a 2000-pixel image leaves equal room on both sides.
    auto symbolEnd = [](const Row& r, qint16 x) {
        ZnvBarCodeX bar(2000, 120);
        bar.setBarType(r.type);
        bar.setBarcode(r.data);
        bar.setBarleftMargin(1000);
        bar.setBarHeight(40);
        bar.setBardrawText(false);
        bar.setXsize(x);
        bar.paintBarcode();
        return bar.barrightGuardBarEnd() - bar.barleftMargin();
    };
    for (const Row& r : rows) {
        const int forwards = symbolEnd(r, r.x);
        EXPECT_GT(forwards, 0) << r.name;
        EXPECT_EQ(symbolEnd(r, qint16(-r.x)), -forwards) << r.name;
    }
}

// Tall and half bars differ only at the top, so each pixel column is classed by rows: dark at the
// base means a bar, dark at the top too means a tall one. Modules are one pixel wide, so counting
// columns counts bars.
TEST(BarcodeControl, PostnetBarsStandOnOneBaseLine) {
    ZnvBarCodeX bar(800, 120);
    bar.setBarType(ZnvBarCodeX::POSTNET);
    bar.setBarcode(QStringLiteral("12345"));
    bar.setBardrawText(false);
    bar.paintBarcode();
    const QImage& img = bar.image();
    int full = 0, half = 0;
    for (int x = 0; x < img.width(); ++x) {
        const bool top = qGray(img.pixel(x, 10)) < 128;      // row topY
        const bool base = qGray(img.pixel(x, 29)) < 128;     // row topY + 19
        const bool above = qGray(img.pixel(x, 19)) < 128;    // just above a half bar
        if (base) (top ? ++full : ++half);
        // A tall bar darkens both rows and a half bar neither; a mismatch means a bar of some
        // other height or one that is off the base line.
        EXPECT_EQ(top, above) << x;
    }
    // The frame bars are 2 and the six digits have 5 bars each: 2+6x5 = 32. The check digit is 5
    // because 1+2+3+4+5 = 15 needs 5 more to reach 20.
    EXPECT_EQ(full + half, 32);  // frame, 5 digits, check digit 5, frame
    EXPECT_EQ(full, 2 + 2 * 6);
}

TEST(BarcodeControl, SizesAndAutomaticBarHeight) {
    ZnvBarCodeX bar(600, 200);
    bar.setBarcode(QStringLiteral("123456789012"));
    bar.paintBarcode();
    // Twelve digits, a check character, start and stop make 15 characters of 13 modules, the gap
    // included; without the gap after the last one, 15x13-1 = 194.
    EXPECT_EQ(bar.Lsize(), 194);
    EXPECT_EQ(bar.barHeightPx(), 87);

    ZnvBarCodeX itf(600, 200);
    itf.setBarType(ZnvBarCodeX::Interleaved25);
    itf.setBarcode(QStringLiteral("12345"));
    itf.setBarcheckCharacter(false);
    itf.paintBarcode();
    EXPECT_EQ(itf.Lsize(), 28);

    // bar height = Lsize x Hsize, halves to even (POSTNET: Lsize = 10 X)
    struct Row {
        qint16 x;
        double h;
        qint16 px;
    };
    // Each product falls exactly on a half: 10x0.45 = 4.5 goes down to 4, 10x0.55 = 5.5 up to 6
    // and 10x0.25 = 2.5 down to 2. Rounding halves upwards would give 5 and 3 for the first and
    // last.
    for (const Row& r : {Row{1, 0.45, 4}, Row{1, 0.55, 6}, Row{1, 0.25, 2}}) {
        ZnvBarCodeX p(600, 200);
        p.setBarType(ZnvBarCodeX::POSTNET);
        p.setXsize(r.x);
        p.setHsize(r.h);
        p.paintBarcode();
        EXPECT_EQ(p.barHeightPx(), r.px) << r.h;
    }
}

// saveToBMP reports a failure as its return value and does not throw. Symbologies differ on a
// character they cannot encode: EAN, UPC-A, POSTNET and Interleaved 2 of 5 fail with 9, while
// Industrial 2 of 5 and Code 39 leave it out and return 0.
TEST(BarcodeControl, FailuresReachTheCallerWithTheirNumber) {
    QTemporaryDir dir;
    struct Row {
        qint32 type;
        QString data;
        qint16 error;
    };
    const Row rows[] = {
        {ZnvBarCodeX::EAN13, QStringLiteral("40063813339A"), 9},
        {ZnvBarCodeX::UPCA, QStringLiteral("0123X567890"), 9},
        {ZnvBarCodeX::POSTNET, QStringLiteral("12A"), 9},
        {ZnvBarCodeX::Interleaved25, QStringLiteral("12A4"), 9},
        {ZnvBarCodeX::Code128, QString(400, u'~'), 6},  // position x value beyond 32767
        {ZnvBarCodeX::Industrial25, QStringLiteral("12A45"), 0},
        {ZnvBarCodeX::Code39, QStringLiteral("abc"), 0},
    };
    for (const Row& r : rows) {
        ZnvBarCodeX bar(2000, 120);
        bar.setBarType(r.type);
        bar.setBarcode(r.data);
        EXPECT_EQ(bar.saveToBMP(dir.filePath(QStringLiteral("x"))), r.error) << r.type;
    }
    ZnvBarCodeX codabar;
    codabar.setBarType(ZnvBarCodeX::Codabar);
    codabar.setBarCODABARStartChar(QStringLiteral("a"));
    EXPECT_EQ(codabar.saveToBMP(dir.filePath(QStringLiteral("c"))), 9);
    ZnvBarCodeX noFolder;
    // Only a non-zero result is required here, since the test does not fix which number a missing
    // folder gives.
    EXPECT_NE(noFolder.saveToBMP(dir.filePath(QStringLiteral("missing/x"))), 0);
}

TEST(BarcodeControl, UnknownTypeDrawsNoBars) {
    ZnvBarCodeX bar(400, 100);
    bar.setBarType(17);
    bar.setBardrawText(false);
    bar.paintBarcode();
    EXPECT_TRUE(bartest::runs(bar.image(), 40).empty());
    // With no elements drawn the pen never leaves the left margin, so the end of the symbol equals
    // its start.
    EXPECT_EQ(bar.barrightGuardBarEnd(), bar.barleftMargin());
}

// --- properties --------------------------------------------------------------------

TEST(BarcodeControl, SavedPropertiesRoundTrip) {
    general::PropertyBag empty;
    ZnvBarCodeX fresh;
    // Reading from an empty bag must fill in the defaults, not fail or leave properties blank.
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.barcode(), QStringLiteral("012345678912"));
    EXPECT_EQ(fresh.barHeight(), 0);
    EXPECT_EQ(fresh.bartopMargin(), 10);

    ZnvBarCodeX a;
    a.setBarType(ZnvBarCodeX::Codabar);
    a.setBarcode(QStringLiteral("A1"));
    a.setXsize(3);
    a.setHsize(0.75);
    a.setBarUPCEANSupplement5(QStringLiteral("Verdadero"));
    // Zero differs from the default of 1, so reading 0 back shows that the value was really stored
    // and not replaced by the default.
    a.setBarUPCESytem(0);
    general::PropertyBag bag;
    a.WriteProperties(bag);
    // Pins the number of saved properties; adding or removing one in WriteProperties means
    // changing this count.
    EXPECT_EQ(bag.names().size(), 29);
    // The switch is kept as the text it was given, so Verdadero comes back as Verdadero and is not
    // turned into True.
    EXPECT_EQ(bag.read(QStringLiteral("barUPCEANSupplement5"), {}).toString(), QStringLiteral("Verdadero"));
    ZnvBarCodeX b;
    b.ReadProperties(bag);
    EXPECT_EQ(b.barType(), ZnvBarCodeX::Codabar);
    EXPECT_EQ(b.barcode(), QStringLiteral("A1"));
    EXPECT_EQ(b.Xsize(), 3);
    EXPECT_DOUBLE_EQ(b.Hsize(), 0.75);
    EXPECT_EQ(b.barUPCEANSupplement5(), QStringLiteral("Verdadero"));
    EXPECT_EQ(b.barUPCESytem(), 0);

    general::PropertyBag broken;
    broken.write(QStringLiteral("Xsize"), QStringLiteral("wide"));
    broken.write(QStringLiteral("barUPCEANSupplement2"), QStringLiteral("Falso"));
    ZnvBarCodeX c;
    c.setBarUPCEANSupplement2(QStringLiteral("True"));
    // The bad Xsize must not end the reading: the supplement switch in the same bag still has to
    // replace the True set before.
    c.ReadProperties(broken);
    EXPECT_EQ(c.Xsize(), 1);  // a value that does not convert is skipped
    EXPECT_EQ(c.barUPCEANSupplement2(), QStringLiteral("Falso"));
}

TEST(BarcodeControl, SettersNotifyTheHostUnlessStandAlone) {
    ZnvBarCodeX bar;
    QStringList told;
    bar.onPropertyChanged = [&](const QString& n) { told << n; };
    bar.setBarcode(QStringLiteral("1"));
    bar.setBarBackColor(0x00FF00);
    bar.setBardrawText(false);
    bar.setLsize(5);
    // The list is compared whole and in order, so it also shows that setBardrawText and setLsize
    // do not notify.
    EXPECT_EQ(told, (QStringList{QStringLiteral("barcode"), QStringLiteral("barBackColor")}));
    bar.setStandAlone(true);
    bar.setBarType(3);
    // Stand-alone mode silences the callback only; the new type is still stored, as the next check
    // shows.
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(bar.barType(), 3);
    EXPECT_THROW(bar.setBarUPCEANSupplement2(QStringLiteral("maybe")), vb::Error);
    // A text that is no truth value is refused before anything is stored, so the property keeps
    // its earlier value.
    EXPECT_EQ(bar.barUPCEANSupplement2(), QStringLiteral("Falso"));

    // In design mode a change repaints at once.
    ZnvBarCodeX design(400, 150);
    design.setHostUserMode(false);
    design.setBardrawText(false);
    // No paintBarcode call comes before this: the bars can only be there because setBardrawText
    // repainted.
    EXPECT_FALSE(bartest::runs(design.image(), 30).empty());
}

TEST(BarcodeControl, Code128CharacterTables) {
    const auto& t = ZnvBarCodeX::tables();
    // The index in the table is the Code 128 value. Set A places control characters after the 64
    // printable ones, so character 1 is at 64+1 = 65 and character 31 at 95.
    EXPECT_EQ(ZnvBarCodeX::findInArray(t.code128A, 103, QString(QChar(1))), 65);
    EXPECT_EQ(ZnvBarCodeX::findInArray(t.code128A, 103, QString(QChar(31))), 95);
    for (const QStringList* set : {&t.code128A, &t.code128B}) {
        EXPECT_EQ(ZnvBarCodeX::findInArray(*set, 103, QStringLiteral("\"")), 2);
        EXPECT_EQ(ZnvBarCodeX::findInArray(*set, 103, QStringLiteral("\\")), 60);
    }
    // The vertical bar is not found in set B, which is why A|B above produces only four symbol
    // characters.
    EXPECT_EQ(ZnvBarCodeX::findInArray(t.code128B, 103, QStringLiteral("|")), -1);
    EXPECT_EQ(ZnvBarCodeX::findChar(t.twoOf5.items, 0, QStringLiteral("0")), -1);
    for (int i = 0; i < t.code93.count; ++i) {
        int modules = 0;
        // Entries come in pairs, the character and then its element widths as digits. The widths
        // of a Code 93 character must add up to 9 modules, so a mistyped digit shows up here.
        for (QChar c : t.code93.items[2 * i + 1]) modules += c.unicode() - u'0';
        EXPECT_EQ(modules, 9) << i;
    }
}

}  // namespace
