// POSTNET, the 2 of 5 family, Code 39, Code 93 (both with full ASCII),
// Code 11, Codabar and MSI.
#include "ZnvBarCodeTables.h"
#include "platform/Cp1252.h"

#include <QPainter>

namespace general {

namespace {

// The single-byte code of a character (Windows-1252).
int ansiCode(QChar c) { return static_cast<unsigned char>(platform::toCp1252(QString(c)).at(0)); }

// Widens before adding, so a check sum that leaves the 16-bit range fails with error 6 instead of
// wrapping.
qint16 add16(qint16 a, qint64 b) { return checked16(qint64(a) + b); }

}  // namespace

// --- POSTNET and 2 of 5 -----------------------------------------------------------

void ZnvBarCodeX::paintPostNetChar(const QString& pattern, qint16 top) {
    const qint16 tall = barpostnetHeightTallBar_;
    const qint16 shortBar = barpostnetHeightShortBar_;
    for (QChar c : pattern) {
        if (c == u'1' || c == u'0') {
            // Short bars are pushed down so that all bars share a bottom edge: with top 10, tall
            // 20 and short 10, a short bar starts at 20 and both kinds end at 30.
            const qint16 y = c == u'1' ? top : checked16(qint64(top) + tall - shortBar);
            const qint16 h = c == u'1' ? tall : shortBar;
            if (painter_ && narrowWidth_ > 0 && h > 0)
                painter_->fillRect(currentX_, y, narrowWidth_, h, oleColor(barForeColor_));
        }
        // The column moves on even when no bar was filled, which keeps the pitch constant: narrow
        // 1 and wide 2 give 3 pixels per bar.
        advance(qint64(narrowWidth_) + wideWidth_);
    }
}

// Frames the digits with one tall bar on each side. A character that is no digit has no pattern,
// so the painting fails with error 9 when its turn to be drawn comes.
void ZnvBarCodeX::paintPOSTNET() {
    const Tables& t = tables();
    paintPostNetChar(QStringLiteral("1"), topY_);
    qint16 sum = 0;
    for (int i = 0; i < barcode_.size(); ++i) sum = add16(sum, findChar(t.postnet.items, 10, barcode_.mid(i, 1)));
    QString work = barcode_;
    // The check digit raises the digit sum to a multiple of 10: "12345" sums to 15 and gets 5,
    // while a sum already ending in 0 gets 0.
    if (barcheckCharacter_) work += QString::number(sum % 10 == 0 ? 0 : 10 - sum % 10);
    for (int i = 0; i < work.size(); ++i)
        paintPostNetChar(patternAt(t.postnet, findChar(t.postnet.items, 10, work.mid(i, 1))), topY_);
    paintPostNetChar(QStringLiteral("1"), topY_);
}

namespace {

// Modulo-10 check digit with weights 3, 1, 3 ... from the last value.
int mod10Check(const std::vector<int>& values) {
    // For the values 1, 2, 3 the sum is 3*3 + 2*1 + 1*3 = 14, so the result is 6. No values at all
    // give 0.
    qint16 sum = 0;
    bool three = true;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum = add16(sum, qint64(*it) * (three ? 3 : 1));
        three = !three;
    }
    // The remainder of a negative number is negative in C++, and a failed lookup can enter the
    // values as -1, so the remainder is brought back into 0 to 9.
    const int r = ((sum % 10) + 10) % 10;
    return r == 0 ? 0 : 10 - r;
}

}  // namespace

void ZnvBarCodeX::paintInterleaved25() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbw"), QStringLiteral("nnnn"));
    QString work = barcode_;
    const bool even = work.size() % 2 == 0;
    // Digits are drawn in pairs, so the count including the check digit must be even. With the
    // check on, "1234" becomes "01234" and then "012348"; with it off, "123" becomes "0123".
    if ((even && barcheckCharacter_) || (!even && !barcheckCharacter_)) work.prepend(u'0');
    std::vector<int> values;
    for (int i = 0; i < work.size(); ++i) values.push_back(findChar(t.twoOf5.items, 10, work.mid(i, 1)));
    if (barcheckCharacter_) work += QString::number(mod10Check(values));
    for (int i = 0; i + 1 < work.size(); i += 2) {
        const QString& bars = patternAt(t.twoOf5, findChar(t.twoOf5.items, 10, work.mid(i, 1)));
        const QString& spaces = patternAt(t.twoOf5, findChar(t.twoOf5.items, 10, work.mid(i + 1, 1)));
        // The first digit of a pair sets the widths of the five bars, the second those of the five
        // spaces between them.
        for (int k = 0; k < 5; ++k) paintChar(QStringLiteral("bw"), QString(bars[k]) + spaces[k]);
    }
    paintChar(QStringLiteral("bwb"), QStringLiteral("wnn"));
    // The text shows what was encoded, including a leading zero and the check digit.
    humanText_ = work;
}

void ZnvBarCodeX::paintIND25() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wwwwnw"));
    // Characters that are not digits are neither drawn nor counted.
    std::vector<int> values;
    for (int i = 0; i < barcode_.size(); ++i) {
        const int v = findChar(t.twoOf5.items, 10, barcode_.mid(i, 1));
        if (v >= 0) values.push_back(v);
    }
    QString work = barcode_;
    // The check digit is computed from the digits kept in values, yet appended to the full text;
    // the loop below skips the other characters again.
    if (barcheckCharacter_) work += QString::number(mod10Check(values));
    for (int i = 0; i < work.size(); ++i) {
        const int v = findChar(t.twoOf5.items, 10, work.mid(i, 1));
        if (v < 0) continue;
        const QString& p = patternAt(t.twoOf5, v);
        // Only the bars carry data here; the space after each is wide whatever the digit.
        for (int k = 0; k < 5; ++k) paintChar(QStringLiteral("bw"), QString(p[k]) + u'w');
    }
    paintChar(QStringLiteral("bwbwb"), QStringLiteral("wwnww"));
}

// Bars and spaces both carry data: the five widths of a digit cover three bars and two spaces, and
// the added narrow space separates it from the next. No check digit is drawn, whatever
// barcheckCharacter_ says.
void ZnvBarCodeX::paintMAT25() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wnnnnn"));
    for (int i = 0; i < barcode_.size(); ++i) {
        const int v = findChar(t.twoOf5.items, 10, myMid(barcode_, i, 1));
        if (v >= 0) paintChar(QStringLiteral("bwbwbw"), patternAt(t.twoOf5, v) + u'n');
    }
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wnnnnn"));
}

// --- Code 39 -------------------------------------------------------------------------

namespace {

// Couples drawing with summing: each pattern put draws adds its table index to sum, and characters
// not in the table do neither. check must therefore come after the last put.
struct Code39Writer {
    ZnvBarCodeX::Tables const& t;
    std::function<void(const QString&)> draw;   // one pattern
    std::function<void()> gap;
    qint16 sum = 0;

    void put(const QString& key) {
        const int v = ZnvBarCodeX::findChar(t.code39.items, 44, key);
        if (v < 0) return;
        sum = add16(sum, v);
        draw(patternAt(t.code39, v));
        gap();
    }
    QString check() {
        // Indexes are the check values: "AB" gives 10 + 11 = 21, which stands for "L". This call
        // also draws the symbol, so it may run only once per painting.
        const int v = sum % 43;
        draw(patternAt(t.code39, v));
        gap();
        return t.code39.items[2 * v];
    }
};

}  // namespace

void ZnvBarCodeX::paintBAR39() {
    const Tables& t = tables();
    // A product of zero becomes 1, because without a gap the last bar of one character would merge
    // with the first bar of the next.
    const qint16 gapWidth = checked16(qint64(Isize_) * Xsize_) == 0 ? 1 : checked16(qint64(Isize_) * Xsize_);
    Code39Writer out{t, [this](const QString& p) { paintChar(QStringLiteral("bwbwbwbwb"), p); },
                     [this, gapWidth] { advance(gapWidth); }};
    // Entry 43 is the start and stop pattern; it is drawn directly, not through put, and so stays
    // out of the sum.
    paintChar(QStringLiteral("bwbwbwbwb"), patternAt(t.code39, 43));
    advance(gapWidth);
    for (int i = 0; i < barcode_.size(); ++i) out.put(myMid(barcode_, i, 1));
    // check() draws the symbol while the text is being built, so this line must stay between the
    // data and the stop pattern.
    if (barcheckCharacter_) humanText_ = barcode_ + out.check();
    paintChar(QStringLiteral("bwbwbwbwb"), patternAt(t.code39, 43));
}

void ZnvBarCodeX::paintBAR39Ext() {
    const Tables& t = tables();
    const qint16 gapWidth = checked16(qint64(Isize_) * Xsize_) == 0 ? 1 : checked16(qint64(Isize_) * Xsize_);
    Code39Writer out{t, [this](const QString& p) { paintChar(QStringLiteral("bwbwbwbwb"), p); },
                     [this, gapWidth] { advance(gapWidth); }};
    paintChar(QStringLiteral("bwbwbwbwb"), patternAt(t.code39, 43));
    advance(gapWidth);
    for (QChar c : barcode_) {
        const int code = ansiCode(c);
        if (code > 127) continue;
        // One character may expand to several Code 39 characters, each drawn and summed by itself:
        // "a" becomes "+A", adding 41 + 10 = 51, which gives check value 8. Codes above 127 have
        // no expansion and are skipped.
        for (QChar e : t.code39Ext[code]) out.put(QString(e));
    }
    // The text keeps the barcode as entered, not its expansion.
    if (barcheckCharacter_) humanText_ = barcode_ + out.check();
    paintChar(QStringLiteral("bwbwbwbwb"), patternAt(t.code39, 43));
}

// --- Code 93 -------------------------------------------------------------------------

void ZnvBarCodeX::paintCode93Symbols(const std::vector<int>& values) {
    // Both Code 93 painters end here, after drawing the start pattern and turning the text into
    // table indexes. This draws the data, then C and K if wanted, then the stop. The sums are
    // formed even with the check off, so an overflow fails the painting either way.
    const Tables& t = tables();
    for (int v : values) paintChar(QStringLiteral("bwbwbw"), patternAt(t.code93, v));
    qint16 sumC = 0;
    int p = 0;
    // Weights run from 1 to 20 from the right and then start again. "TEST93" gives 3*1 + 9*2 +
    // 29*3 + 28*4 + 14*5 + 29*6 = 464, so C is 464 % 47 = 41.
    for (auto it = values.rbegin(); it != values.rend(); ++it, ++p) sumC = add16(sumC, qint64(*it) * (p % 20 + 1));
    const int C = sumC % 47;
    // K covers C as well: C has weight 1, so the data starts at weight 2 and wraps after 15. For
    // "TEST93" the sum is 617 and K is 6.
    qint16 sumK = qint16(C);
    p = 0;
    for (auto it = values.rbegin(); it != values.rend(); ++it, ++p) sumK = add16(sumK, qint64(*it) * ((p + 1) % 15 + 1));
    const int K = sumK % 47;
    if (barcheckCharacter_) {
        paintChar(QStringLiteral("bwbwbw"), patternAt(t.code93, C));
        paintChar(QStringLiteral("bwbwbw"), patternAt(t.code93, K));
        // Shift symbols have keys of two characters; only the first goes into the text, so each
        // check symbol adds one character.
        humanText_ = barcode_ + t.code93.items[2 * C].left(1) + t.code93.items[2 * K].left(1);
    }
    paintChar(QStringLiteral("bwbwbwb"), QStringLiteral("1111411"));
}

void ZnvBarCodeX::paintBAR93() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("111141"));
    std::vector<int> values;
    for (int i = 0; i < barcode_.size(); ++i) {
        // Characters without an entry are left out of the drawing and of both check sums.
        const int v = findChar(t.code93.items, 47, myMid(barcode_, i, 1));
        if (v >= 0) values.push_back(v);
    }
    paintCode93Symbols(values);
}

void ZnvBarCodeX::paintBAR93Ext() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("111141"));
    std::vector<int> values;
    for (QChar c : barcode_) {
        const int code = ansiCode(c);
        if (code > 127) continue;
        const QString& e = t.code93Ext[code];
        // An entry of three characters is a two-character shift key followed by an ordinary
        // character, and each part becomes a symbol of its own. Any other entry is looked up
        // whole.
        const QStringList keys = e.size() == 3 ? QStringList{e.left(2), e.mid(2)} : QStringList{e};
        for (const QString& k : keys) {
            const int v = findChar(t.code93.items, 47, k);
            if (v >= 0) values.push_back(v);
        }
    }
    paintCode93Symbols(values);
}

// --- Code 11, Codabar, MSI -------------------------------------------------------

void ZnvBarCodeX::paintCODE11() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("nnwwnn"));
    std::vector<int> values;
    for (int i = 0; i < barcode_.size(); ++i) {
        const int v = findChar(t.code11.items, 11, myMid(barcode_, i, 1));
        if (v >= 0) values.push_back(v);
    }
    qint16 sumC = 0;
    int p = 0;
    // Weights run from 1 to 10 from the right. "123-45", with the dash worth 10, sums to 71, so C
    // is 71 % 11 = 5.
    for (auto it = values.rbegin(); it != values.rend(); ++it, ++p) sumC = add16(sumC, qint64(*it) * (p % 10 + 1));
    const int C = sumC % 11;
    qint16 sumK = qint16(C);
    p = 0;
    // C counts with weight 1, the data from weight 2 up to 9 and then again from 1. "123-45" gives
    // 101, so K is 2.
    for (auto it = values.rbegin(); it != values.rend(); ++it, ++p) sumK = add16(sumK, qint64(*it) * ((p + 1) % 9 + 1));
    const int K = sumK % 11;
    for (int v : values) paintChar(QStringLiteral("bwbwbw"), patternAt(t.code11, v) + u'n');
    if (barcheckCharacter_) {
        paintChar(QStringLiteral("bwbwbw"), patternAt(t.code11, C) + u'n');
        humanText_ = barcode_ + t.code11.items[2 * C];
        // The second check character appears only from 11 characters on. The length is that of the
        // barcode as entered, so skipped characters count too.
        if (barcode_.size() > 10) {
            paintChar(QStringLiteral("bwbwbw"), patternAt(t.code11, K) + u'n');
            humanText_ += t.code11.items[2 * K];
        }
    }
    paintChar(QStringLiteral("bwbwb"), QStringLiteral("nnwwn"));
}

void ZnvBarCodeX::paintCODABAR() {
    const Tables& t = tables();
    const int start = findChar(t.codabar.items, 20, barCODABARStartChar_);
    const int stop = findChar(t.codabar.items, 20, barCODABARStopChar_);
    paintChar(QStringLiteral("bwbwbwbw"), patternAt(t.codabar, start) + u'n');
    // The start and stop characters belong to the check sum although they are not part of the
    // barcode text.
    qint16 sum = add16(qint16(start), stop);
    std::vector<int> values;
    for (int i = 0; i < barcode_.size(); ++i) {
        const int v = findChar(t.codabar.items, 20, myMid(barcode_, i, 1));
        if (v < 0) continue;
        values.push_back(v);
        sum = add16(sum, v);
    }
    // Brings the sum to a multiple of 16; the outer remainder turns 16 into 0. "123" between A
    // (16) and B (17) sums to 39, so the check value is 9.
    const int check = (16 - sum % 16) % 16;
    for (int v : values) paintChar(QStringLiteral("bwbwbwbw"), patternAt(t.codabar, v) + u'n');
    if (barcheckCharacter_) {
        humanText_ = barcode_ + t.codabar.items[2 * check];
        paintChar(QStringLiteral("bwbwbwbw"), patternAt(t.codabar, check) + u'n');
    }
    // The stop pattern ends on a bar, so it takes no separating space as the characters before it
    // do.
    paintChar(QStringLiteral("bwbwbwb"), patternAt(t.codabar, stop));
}

void ZnvBarCodeX::paintMSI() {
    const Tables& t = tables();
    paintChar(QStringLiteral("bw"), QStringLiteral("wn"));
    std::vector<int> digits;
    for (int i = 0; i < barcode_.size(); ++i) {
        const int v = findChar(t.msi.items, 10, myMid(barcode_, i, 1));
        if (v >= 0) digits.push_back(v);
    }
    // The digits at odd positions from the right, as one number, doubled
    // exactly on its decimal digits.
    QString odd;
    qint16 evenSum = 0;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Positions count from 1 at the right, over the accepted digits only. "1234567" gives odd
        // = "1357" and evenSum = 6 + 4 + 2 = 12.
        const int fromRight = n - i;
        if (fromRight % 2 == 1)
            odd += QChar(u'0' + digits[size_t(i)]);
        else
            evenSum = add16(evenSum, digits[size_t(i)]);
    }
    QString doubled;
    int carry = 0;
    for (int i = int(odd.size()) - 1; i >= 0; --i) {
        // Doubling digit by digit keeps the number of digits free of any integer limit. d is at
        // most 19, so the carry is 0 or 1: "1357" becomes "2714".
        const int d = (odd[i].unicode() - u'0') * 2 + carry;
        doubled.prepend(QChar(u'0' + d % 10));
        carry = d / 10;
    }
    if (carry) doubled.prepend(QChar(u'0' + carry));
    qint16 sum = evenSum;
    for (QChar c : doubled) sum = add16(sum, c.unicode() - u'0');
    // For "1234567" the sum is 12 + 2 + 7 + 1 + 4 = 26, so the check digit is 4.
    const int check = (10 - sum % 10) % 10;
    for (int d : digits) paintChar(QStringLiteral("bwbwbwbw"), patternAt(t.msi, d));
    if (barcheckCharacter_) {
        paintChar(QStringLiteral("bwbwbwbw"), patternAt(t.msi, check));
        humanText_ = barcode_ + QString::number(check);
    }
    paintChar(QStringLiteral("bwb"), QStringLiteral("nwn"));
}

}  // namespace general
