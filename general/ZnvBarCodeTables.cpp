/*
 * Builds the pattern tables that the barcode painters look up, once for the whole program. Packed
 * texts are split at a separator and paired by position with their keys, so the order of keys and
 * patterns must stay in step. Some tables are computed instead: the MSI patterns come from the
 * bits of the digit, one UPC-E parity list from the other, and the full-ASCII lists from character
 * ranges. tables() builds the set on its first call and hands out the same constant object
 * afterwards.
 */
#include "ZnvBarCodeTables.h"

namespace general {

namespace {

// Items of a text separated by "ü".
QStringList items(const QString& text) { return text.split(QChar(0x00FC)); }

// Interleaves the two lists: key i lands at position 2 * i and its pattern at 2 * i + 1, the
// layout findChar and patternAt rely on. patterns needs at least as many entries as keys, because
// the loop runs over the keys.
BarTable keyed(const QStringList& keys, const QStringList& patterns) {
    BarTable t;
    t.count = int(keys.size());
    for (int i = 0; i < keys.size(); ++i) t.items << keys[i] << patterns[i];
    return t;
}

// Keys are strings rather than characters so that names such as "_1" can share a table with single
// characters.
QStringList singleChars(const QString& chars) {
    QStringList out;
    for (QChar c : chars) out << QString(c);
    return out;
}

ZnvBarCodeX::Tables build() {
    ZnvBarCodeX::Tables t;
    const QString digits = QStringLiteral("0123456789");

    t.code39 = keyed(
        singleChars(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*")),
        items(QStringLiteral(
            "nnnwwnwnnüwnnwnnnnwünnwwnnnnwüwnwwnnnnnünnnwwnnnwüwnnwwnnnnünnwwwnnnnünnnwnnwnwüwnnwnnwnnü"
            "nnwwnnwnnüwnnnnwnnwünnwnnwnnwüwnwnnwnnnünnnnwwnnwüwnnnwwnnnünnwnwwnnnünnnnnwwnwüwnnnnwwnnü"
            "nnwnnwwnnünnnnwwwnnüwnnnnnnwwünnwnnnnwwüwnwnnnnwnünnnnwnnwwüwnnnwnnwnünnwnwnnwnünnnnnnwwwü"
            "wnnnnnwwnünnwnnnwwnünnnnwnwwnüwwnnnnnnwünwwnnnnnwüwwwnnnnnnünwnnwnnnwüwwnnwnnnnünwwnwnnnnü"
            "nwnnnnwnwüwwnnnnwnnünwwnnnwnnünwnwnwnnnünwnwnnnwnünwnnnwnwnünnnwnwnwnünwnnwnwnn")));
    t.twoOf5 = keyed(singleChars(digits),
                     items(QStringLiteral("nnwwnüwnnnwünwnnwüwwnnnünnwnwüwnwnnünwwnnünnnwwüwnnwnünwnwn")));
    QStringList msi;
    for (int d = 0; d < 10; ++d) {
        QString p;
        // Goes from the highest bit to the lowest; a 1 is a wide bar and narrow space, a 0 the
        // reverse. Digit 5 is 0101, which gives "nwwnnwwn".
        for (int bit = 3; bit >= 0; --bit) p += (d >> bit) & 1 ? QStringLiteral("wn") : QStringLiteral("nw");
        msi << p;
    }
    t.msi = keyed(singleChars(digits), msi);
    t.code11 = keyed(singleChars(QStringLiteral("0123456789-")),
                     items(QStringLiteral("nnnnwüwnnnwünwnnwüwwnnnünnwnwüwnwnnünwwnnünnnwwüwnnwnüwnnnnünnwnn")));
    t.codabar = keyed(singleChars(QStringLiteral("0123456789-$:/.+ABCD")),
                      items(QStringLiteral("nnnnnwwünnnnwwnünnnwnnwüwwnnnnnünnwnnwnüwnnnnwnünwnnnnwünwnnwnnü"
                                           "nwwnnnnüwnnwnnnünnnwwnnünnwwnnnüwnnnwnwüwnwnnnwüwnwnwnnünnwnwnwü"
                                           "nnwwnwnünwnwnnwünnnwnwwünnnwwwn")));
    QStringList c93keys = singleChars(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"));
    // The four shift characters have no character of their own, so they get names. They follow the
    // 43 plain keys and take values 43 to 46, which must match the last four patterns.
    c93keys << QStringLiteral("_1") << QStringLiteral("_2") << QStringLiteral("_3") << QStringLiteral("_4");
    t.code93 = keyed(c93keys, items(QStringLiteral(
        "131112ü111213ü111312ü111411ü121113ü121212ü121311ü111114ü131211ü141111ü"
        "211113ü211212ü211311ü221112ü221211ü231111ü112113ü112212ü112311ü122112ü"
        "132111ü111123ü111222ü111321ü121122ü131121ü212112ü212211ü211122ü211221ü"
        "221121ü222111ü112122ü112221ü122121ü123111ü121131ü311112ü311211ü321111ü"
        "112131ü113121ü211131ü121221ü312111ü311121ü122211")));
    t.eanL = keyed(singleChars(digits),
                   items(QStringLiteral("3211ü2221ü2122ü1411ü1132ü1231ü1114ü1312ü1213ü3112")));
    // Each entry is the eanL entry of the same digit read backwards: 3211 becomes 1123. Both sets
    // use 7 modules per digit.
    t.eanG = keyed(singleChars(digits),
                   items(QStringLiteral("1123ü1222ü2212ü1141ü2311ü1321ü4111ü2131ü3121ü2113")));
    t.postnet = keyed(singleChars(digits),
                      items(QStringLiteral("11000ü00011ü00101ü00110ü01001ü01010ü01100ü10001ü10010ü10100")));
    // The index is the first digit of the number, which EAN-13 does not draw but expresses through
    // the choice of sets. Digit 1 gives ABABB for the digits that follow the first drawn one.
    t.ean13Parity = items(QStringLiteral("AAAAAüABABBüABBABüABBBAüBAABBüBBAABüBBBAAüBABABüBABBAüBBABA"));
    t.upceParity0 = items(QStringLiteral("EEEOOOüEEOEOOüEEOOEOüEEOOOEüEOEEOOüEOOEEOüEOOOEEüEOEOEOüEOEOOEüEOOEOE"));
    // Number system 1 swaps the two sets throughout, so EEEOOO becomes OOOEEE. This has to come
    // after upceParity0 is filled.
    for (const QString& p : t.upceParity0) {
        QString c = p;
        for (QChar& ch : c) ch = ch == u'E' ? u'O' : u'E';
        t.upceParity1 << c;
    }
    t.addOnParity = items(QStringLiteral("EEOOOüEOEOOüEOOEOüEOOOEüOEEOOüOOEEOüOOOEEüOEOEOüOEOOEüOOEOE"));
    // The position in this list is the Code 128 value, and the six widths of a pattern add up to
    // 11 modules. Values stop at 102, so start and stop patterns are not found here.
    t.code128 = items(QStringLiteral(
        "212222ü222122ü222221ü121223ü121322ü131222ü122213ü122312ü132212ü221213ü"
        "221312ü231212ü112232ü122132ü122231ü113222ü123122ü123221ü223211ü221132ü"
        "221231ü213212ü223112ü312131ü311222ü321122ü321221ü312212ü322112ü322211ü"
        "212123ü212321ü232121ü111323ü131123ü131321ü112313ü132113ü132311ü211313ü"
        "231113ü231311ü112133ü112331ü132131ü113123ü113321ü133121ü313121ü211331ü"
        "231131ü213113ü213311ü213131ü311123ü311321ü331121ü312113ü312311ü332111ü"
        "314111ü221411ü431111ü111224ü111422ü121124ü121421ü141122ü141221ü112214ü"
        "112412ü122114ü122411ü142112ü142211ü241211ü221114ü413111ü241112ü134111ü"
        "111242ü121142ü121241ü114212ü124112ü124211ü411212ü421112ü421211ü212141ü"
        "214121ü412121ü111143ü111341ü131141ü114113ü114311ü411113ü411311ü113141ü"
        "114131ü311141ü411131"));
    // Set A puts characters 32 to 95 at values 0 to 63 and the control characters at 64 to 95. "A"
    // (65) gets 33 and carriage return (13) gets 77, so the two loops cannot be swapped.
    for (int c = 32; c <= 95; ++c) t.code128A << QString(QChar(c));
    for (int c = 0; c <= 31; ++c) t.code128A << QString(QChar(c));
    for (int v = 96; v <= 102; ++v) t.code128A << QStringLiteral("_") + QString::number(v);
    // Set B fills values 0 to 94 from characters 32 to 126, and the named codes then bring it to
    // 103 entries.
    for (int c = 32; c <= 126; ++c)
        t.code128B << (c == 124 ? QStringLiteral("_92") : QString(QChar(c)));
    for (int v = 95; v <= 102; ++v) t.code128B << QStringLiteral("_") + QString::number(v);
    // Keys are digit pairs, so the leading zero matters: value 7 is found as "07".
    for (int v = 0; v <= 99; ++v) t.code128C << QString::number(v).rightJustified(2, u'0');
    for (int v = 100; v <= 102; ++v) t.code128C << QStringLiteral("_") + QString::number(v);

    // Full ASCII: the shifted characters of Code 39 ($ % / +) and Code 93
    // (_1 _2 _3 _4) by character code.
    const QString upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Gives the replacement text for each code from 0 to 127, with the four shift prefixes passed
    // in. For "a" (97) the result is "+A" in Code 39 and "_4A" in Code 93.
    auto fullAscii = [&](const QString& dollar, const QString& percent, const QString& slash,
                         const QString& plus) {
        QStringList e(128);
        e[0] = percent + u'U';
        for (int c = 1; c <= 26; ++c) e[c] = dollar + upper[c - 1];
        for (int c = 27; c <= 31; ++c) e[c] = percent + upper[c - 27];
        e[32] = QStringLiteral(" ");
        // This range includes $, % and +, so as data they are spelled with a shift: "$" (36)
        // becomes "/D" and cannot be read as a shift itself.
        for (int c = 33; c <= 44; ++c) e[c] = slash + upper[c - 33];
        e[45] = QStringLiteral("-");
        e[46] = QStringLiteral(".");
        e[47] = slash + u'O';
        for (int c = 48; c <= 57; ++c) e[c] = QString(QChar(c));
        e[58] = slash + u'Z';
        // The percent shift covers several separate ranges, and the offsets keep its letters
        // apart: 27 to 31 use A to E, 59 to 63 F to J, 91 to 95 K to O and 123 to 127 P to T. U, V
        // and W serve codes 0, 64 and 96.
        for (int c = 59; c <= 63; ++c) e[c] = percent + upper[c - 59 + 5];
        e[64] = percent + u'V';
        for (int c = 65; c <= 90; ++c) e[c] = QString(QChar(c));
        for (int c = 91; c <= 95; ++c) e[c] = percent + upper[c - 91 + 10];
        e[96] = percent + u'W';
        for (int c = 97; c <= 122; ++c) e[c] = plus + upper[c - 97];
        for (int c = 123; c <= 127; ++c) e[c] = percent + upper[c - 123 + 15];
        return e;
    };
    t.code39Ext = fullAscii(QStringLiteral("$"), QStringLiteral("%"), QStringLiteral("/"), QStringLiteral("+"));
    t.code93Ext = fullAscii(QStringLiteral("_1"), QStringLiteral("_2"), QStringLiteral("_3"), QStringLiteral("_4"));
    return t;
}

}  // namespace

const ZnvBarCodeX::Tables& ZnvBarCodeX::tables() {
    // A local static is initialised once, even with several threads, and the returned reference
    // stays valid afterwards.
    static const Tables t = build();
    return t;
}

}  // namespace general
