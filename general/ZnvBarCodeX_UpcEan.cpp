// UPC-A, EAN-13, EAN-8, UPC-E and their 2- and 5-digit add-ons.
#include "ZnvBarCodeTables.h"
#include "vb/Error.h"

namespace general {

namespace {

// Anything but a single ASCII digit counts as 0, so the result stays within 0 to 9 where the
// callers use it as a table index or in a sum.
int digitValue(const QString& c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9' ? c[0].unicode() - u'0' : 0; }

}  // namespace

// Changes barcode_ itself, so the painters read the check digit like any other position. It is
// added only when the length is exactly dataLength: a code that already carries its check digit
// keeps it, and other lengths pass through unchanged. The result is true in every case.
bool ZnvBarCodeX::upceanCheckStep(int dataLength) {
    if (barcheckCharacter_ && barcode_.size() == dataLength) barcode_ += UPCEANCheck(barcode_);
    return true;
}

void ZnvBarCodeX::addOn() {
    // With no add-on digits given (barsupplement empty) no add-on is drawn.
    QString digits;
    if (barUPCEANSupplement2_)
        paintSup2(digits);
    else if (barUPCEANSupplement5_)
        paintSup5(digits);
}

void ZnvBarCodeX::paintUPCA() {
    const Tables& t = tables();
    upceanCheckStep(11);
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barleftGuardBar_ = currentX_;
    for (int i = 0; i < barcode_.size(); ++i) {
        const QString& p = patternAt(t.eanL, findChar(t.eanL.items, 10, myMid(barcode_, i, 1)));
        // One width table serves both halves. The first six digits start with a space and the
        // later ones with a bar, so the same widths come out with the colours swapped.
        paintChar(i <= 5 ? QStringLiteral("wbwb") : QStringLiteral("bwbw"), p);
        if (i == 5) {
            barcenterGuardBarStart_ = currentX_;
            paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), 0);
            barcenterGuardBarEnd_ = currentX_;
        }
    }
    barrightGuardBarStart_ = currentX_;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barrightGuardBarEnd_ = currentX_;
    addOn();
}

void ZnvBarCodeX::paintEAN13() {
    const Tables& t = tables();
    upceanCheckStep(12);
    // Positions 0 to 12 are read below, so a shorter code leaves before anything is drawn, the
    // add-on included.
    if (barcode_.size() < 13) return;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barleftGuardBar_ = currentX_;
    // The first digit gets no bars of its own; it picks the row that tells which left-hand digits
    // use eanG.
    const QString parity = t.ean13Parity[digitValue(myMid(barcode_, 0, 1))];
    for (int i = 1; i <= 6; ++i) {
        // Digit 1 has no letter in the row and takes eanL. The row starts at digit 2: i = 2 reads
        // parity[0] and i = 6 reads parity[4].
        const bool even = i >= 2 && parity[i - 2] == u'B';
        const BarTable& table = even ? t.eanG : t.eanL;
        paintChar(QStringLiteral("wbwb"), patternAt(table, findChar(table.items, 10, myMid(barcode_, i, 1))));
    }
    barcenterGuardBarStart_ = currentX_;
    paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), 0);
    barcenterGuardBarEnd_ = currentX_;
    for (int i = 7; i <= 12; ++i)
        paintChar(QStringLiteral("bwbw"), patternAt(t.eanL, findChar(t.eanL.items, 10, myMid(barcode_, i, 1))));
    barrightGuardBarStart_ = currentX_;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barrightGuardBarEnd_ = currentX_;
    addOn();
}

void ZnvBarCodeX::paintEAN8() {
    const Tables& t = tables();
    upceanCheckStep(7);
    // Eight digits are needed, four on each side of the centre guard. Both halves use eanL, so no
    // parity row is looked up.
    if (barcode_.size() < 8) return;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barleftGuardBar_ = currentX_;
    for (int i = 0; i < 4; ++i)
        paintChar(QStringLiteral("wbwb"), patternAt(t.eanL, findChar(t.eanL.items, 10, myMid(barcode_, i, 1))));
    barcenterGuardBarStart_ = currentX_;
    paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), 0);
    barcenterGuardBarEnd_ = currentX_;
    for (int i = 4; i < 8; ++i)
        paintChar(QStringLiteral("bwbw"), patternAt(t.eanL, findChar(t.eanL.items, 10, myMid(barcode_, i, 1))));
    barrightGuardBarStart_ = currentX_;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barrightGuardBarEnd_ = currentX_;
    addOn();
}

void ZnvBarCodeX::paintUPCE() {
    const Tables& t = tables();
    upceanCheckStep(11);
    if (barcode_.size() < 12) return;
    // The check digit is not drawn either; it shows only through the parity row it selects further
    // down.
    const int check = digitValue(myMid(barcode_, 11, 1));
    // Positions count from 1 here, unlike myMid: ch(2, 5) is the five digits after the leading
    // one.
    auto ch = [&](int from1, int count) { return barcode_.mid(from1 - 1, count); };
    QString six;
    const QString m46 = ch(4, 3);
    // The four cases shorten the UPC-A number to six digits and exclude one another for numeric
    // input, so their order does not matter. Here 01200000345 plus check digit gives 12, 345 and
    // 0: "123450".
    if (m46 == QStringLiteral("000") || m46 == QStringLiteral("100") || m46 == QStringLiteral("200"))
        six = ch(2, 2) + ch(9, 3) + ch(4, 1);
    // A closing 3 marks this case: 01230000045 gives 123, 45 and 3, so "123453".
    if (m46.size() == 3 && m46[0] >= u'3' && m46[0] <= u'9' && m46.mid(1) == QStringLiteral("00"))
        six = ch(2, 3) + ch(10, 2) + QStringLiteral("3");
    const QString m56 = ch(5, 2);
    // A closing 4 marks this case: 01234000005 gives 1234, 5 and 4, so "123454".
    if (m56.size() == 2 && m56[0] >= u'1' && m56[0] <= u'9' && m56[1] == u'0')
        six = ch(2, 4) + ch(11, 1) + QStringLiteral("4");
    // With a sixth digit other than 0 nothing is moved: 01234500006 gives 12345 and 6, so
    // "123456".
    if (ch(6, 1) != QStringLiteral("0")) six = ch(2, 5) + ch(11, 1);
    humanText_ = six;

    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), 0);
    barleftGuardBar_ = currentX_;
    const QString parity = (barUPCESytem() == 1 ? t.upceParity1 : t.upceParity0)[check];
    for (int i = 0; i < six.size(); ++i) {
        const BarTable& table = parity[i] == u'E' ? t.eanG : t.eanL;
        paintChar(QStringLiteral("wbwb"), patternAt(table, findChar(table.items, 10, myMid(six, i, 1))));
    }
    barrightGuardBarStart_ = currentX_;
    // The symbol has no centre guard; this longer end pattern starts with a space because each
    // digit before it ends with a bar.
    paintGuardChar(QStringLiteral("wbwbwb"), QStringLiteral("nnnnnn"), 0);
    barrightGuardBarEnd_ = currentX_;
    addOn();
}

void ZnvBarCodeX::paintSup2(QString& digits) {
    const Tables& t = tables();
    if (!barsupplement_.isEmpty()) digits = barsupplement_;
    barsuplementTopMargin_ = checked16((1 - qint64(barsupHeight_)) * barHeightPx_);
    supplementText_ = digits;
    // supplementText_ is already set at this point, so a text of another length is kept there
    // although no bars are drawn for it.
    if (digits.size() != 2) return;
    advance(barsupSeparation_);
    barsupplementStart_ = currentX_;
    // The remainder by 4 is carried by the two parities: its upper bit sets the first digit and
    // its lower bit the second. For "53", 53 % 4 = 1, so 5 comes from eanL and 3 from eanG.
    const int v = digits.toInt() % 4;
    const bool evenFirst = v >= 2;
    const bool evenSecond = v == 1 || v == 3;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("112"), barsuplementTopMargin_);
    const BarTable& t1 = evenFirst ? t.eanG : t.eanL;
    paintGuardChar(QStringLiteral("wbwb"), patternAt(t1, findChar(t1.items, 10, digits.mid(0, 1))), 0);
    paintGuardChar(QStringLiteral("wb"), QStringLiteral("11"), 0);
    const BarTable& t2 = evenSecond ? t.eanG : t.eanL;
    paintGuardChar(QStringLiteral("wbwb"), patternAt(t2, findChar(t2.items, 10, digits.mid(1, 1))), 0);
    barsupplementEnd_ = currentX_;
}

void ZnvBarCodeX::paintSup5(QString& digits) {
    const Tables& t = tables();
    if (!barsupplement_.isEmpty()) digits = barsupplement_;
    barsuplementTopMargin_ = checked16((1 - qint64(barsupHeight_)) * barHeightPx_);
    supplementText_ = digits;
    if (digits.size() != 5) return;
    int g = 0, h = 0;
    for (int pos = 1; pos <= 5; ++pos) {
        // Counts from the right: positions 1, 3 and 5 add to g, positions 2 and 4 to h.
        const int d = digitValue(digits.mid(5 - pos, 1));
        (pos % 2 ? g : h) += d;
    }
    // The checksum is not drawn but selects the parity row. For "52495", g = 5 + 4 + 5 = 14 and h
    // = 9 + 2 = 11, so 99 + 42 = 141 selects row 1.
    const QString parity = t.addOnParity[(9 * h + 3 * g) % 10];
    advance(barsupSeparation_);
    barsupplementStart_ = currentX_;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("112"), barsuplementTopMargin_);
    for (int i = 0; i < 5; ++i) {
        const BarTable& table = parity[i] == u'E' ? t.eanG : t.eanL;
        paintGuardChar(QStringLiteral("wbwb"), patternAt(table, findChar(table.items, 10, digits.mid(i, 1))), 0);
        // The separator stands between digits only, so none follows the fifth.
        if (i < 4) paintGuardChar(QStringLiteral("wb"), QStringLiteral("11"), 0);
    }
    barsupplementEnd_ = currentX_;
}

}  // namespace general
