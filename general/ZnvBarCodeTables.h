#pragma once
// The pattern tables of the barcode control (published symbology tables).
// Pattern notation: "n" narrow, "w" wide, a digit k = k modules; elements
// alternate bar, space, ... unless the painter passes other colours.
#include "ZnvBarCodeX.h"
#include "vb/Error.h"

namespace general {

struct ZnvBarCodeX::Tables {
    BarTable code39;     // 44 keys, 9 elements
    BarTable twoOf5;     // 10 keys, 5 elements
    BarTable msi;        // 10 keys, 8 elements
    BarTable code11;     // 11 keys, 5 elements
    BarTable codabar;    // 20 keys, 7 elements
    BarTable code93;     // 47 keys, 6 module counts
    BarTable eanL;       // 10 keys, 4 module counts, space first
    BarTable eanG;       // 10 keys
    BarTable postnet;    // 10 keys, "1" full bar, "0" half bar
    QStringList ean13Parity;   // 10 entries, digits 3-7
    QStringList upceParity0;   // 10 entries, number system 0
    QStringList upceParity1;   // 10 entries, number system 1
    QStringList addOnParity;   // 10 entries, five-digit add-on
    QStringList code128;       // 103 patterns
    QStringList code128A;      // 103 keys, index = value
    QStringList code128B;
    QStringList code128C;
    QStringList code39Ext;     // 128 entries by character code
    QStringList code93Ext;     // 128 entries by character code
};

// A value that must fit the control's 16-bit geometry (error 6 otherwise).
inline qint16 checked16(qint64 v) {
    if (v < -32768 || v > 32767) throw vb::Error(vb::errOverflow);
    return qint16(v);
}

// The pattern of entry i of a keyed table; a missing key (i = -1) is an index
// outside the table (error 9).
inline const QString& patternAt(const BarTable& t, int i) {
    if (i < 0 || i >= t.count) throw vb::Error(vb::errSubscript);
    return t.items[2 * i + 1];
}

}  // namespace general
