// Code 128 in one fixed code set, and EAN-128 (start C, FNC1, automatic
// switching between sets C and B).
#include "ZnvBarCodeTables.h"

namespace general {

namespace {

// Draws symbols through paint while keeping the running check sum, so both painters share one
// weighting. start must come first, then put for each symbol in drawing order, then finish once.
// With start C and the pairs 12 and 34 the sum is 105 + 1*12 + 2*34 = 185, and the check symbol is
// 185 % 103 = 82.
struct Code128Writer {
    ZnvBarCodeX::Tables const& t;
    std::function<void(const QString&, const QString&)> paint;
    qint32 sum = 0;
    qint16 w = 1;

    void start(int value, const QString& pattern) {
        paint(QStringLiteral("bwbwbw"), pattern);
        // The start value enters the sum unweighted, and the first symbol after it also has weight
        // 1.
        sum = value;
        w = 1;
    }
    // One symbol character at position w; the product is 16-bit.
    void put(int value) {
        paint(QStringLiteral("bwbwbw"), t.code128[value]);
        // Fails with error 6 once a single product passes 32767: value 102 still fits at position
        // 321 (32742) but not at 322.
        sum += checked16(qint64(w) * value);
        w = checked16(qint64(w) + 1);
    }
    void finish(bool check) {
        // Only the check symbol is optional; the seven-element stop pattern is drawn either way.
        if (check) paint(QStringLiteral("bwbwbw"), t.code128[sum % 103]);
        paint(QStringLiteral("bwbwbwb"), QStringLiteral("2331112"));
    }
};

}  // namespace

// Set 1 selects B, 2 selects C and any other number A. What the chosen set lacks is skipped
// without using up a weight, so the check symbol covers just the symbols drawn.
void ZnvBarCodeX::paintCode128() {
    const Tables& t = tables();
    Code128Writer out{t, [this](const QString& c, const QString& w) { paintChar(c, w); }};
    if (barCode128Set_ == 1) {
        out.start(104, QStringLiteral("211214"));
    } else if (barCode128Set_ == 2) {
        out.start(105, QStringLiteral("211232"));
    } else {
        out.start(103, QStringLiteral("211412"));
    }
    if (barCode128Set_ == 2) {
        int i = 0;
        for (; i + 1 < barcode_.size(); i += 2) {
            // A pair that set C does not hold is dropped whole, both characters at once.
            const int v = findInArray(t.code128C, 103, barcode_.mid(i, 2));
            if (v >= 0) out.put(v);
        }
        if (i < barcode_.size()) {
            // A lone last character: CODE B, then its set B value (nothing
            // when set B does not hold it either).
            out.put(100);
            const int v = findInArray(t.code128B, 103, barcode_.mid(i, 1));
            if (v >= 0) out.put(v);
        }
    } else {
        const QStringList& set = barCode128Set_ == 1 ? t.code128B : t.code128A;
        for (int i = 0; i < barcode_.size(); ++i) {
            const int v = findInArray(set, 103, barcode_.mid(i, 1));
            if (v >= 0) out.put(v);
        }
    }
    out.finish(barcheckCharacter_);
}

void ZnvBarCodeX::paintEAN128() {
    const Tables& t = tables();
    Code128Writer out{t, [this](const QString& c, const QString& w) { paintChar(c, w); }};
    out.start(105, QStringLiteral("211232"));
    // Overwrites the stored property, so barCode128Set() returns 2 after this painting.
    barCode128Set_ = 2;
    bool setC = true;
    bool fnc1 = false;
    const int len = int(barcode_.size());
    auto valueB = [&](const QString& c) {
        const int v = findInArray(t.code128B, 103, c);
        return v >= 0 ? v : 3;  // "#" for what set B does not hold
    };
    int n = 0;
    while (n < len) {
        QString ch = myMid(barcode_, n, 1);
        convertCode128ControlChar(ch);
        if (n == 0 && !fnc1) {
            // FNC1 takes weight 1, directly after the start symbol. An empty barcode never enters
            // the loop and gets no FNC1.
            out.put(102);
            fnc1 = true;
        }
        if (setC) {
            const QString next = n + 1 < len ? myMid(barcode_, n + 1, 1) : QString();
            if (!next.isEmpty() && isDigit(ch) && isDigit(next)) {
                out.put(findInArray(t.code128C, 103, ch + next));
                n += 2;
            } else if (!isDigit(ch) && findInArray(t.code128C, 103, ch) >= 0) {
                out.put(findInArray(t.code128C, 103, ch));
                ++n;
            } else {
                // A lone digit, or a character set C lacks, forces the change to B. For "123" the
                // sum is 105 + 1*102 + 2*12 + 3*100 + 4*19 = 607, giving check value 92.
                out.put(100);
                out.put(valueB(ch));
                setC = false;
                ++n;
            }
        } else if (booCambiarModoC(barcode_, n)) {
            // Only the switch is written here; n stays put and the next pass encodes the character
            // in set C. That branch consumes at least one character, so the loop still ends.
            out.put(99);
            setC = true;
        } else {
            out.put(valueB(ch));
            ++n;
        }
    }
    out.finish(barcheckCharacter_);
}

}  // namespace general
