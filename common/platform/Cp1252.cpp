#include "platform/Cp1252.h"

#include <QHash>

namespace platform {

namespace {
// 0x80-0x9F of Windows-1252; 0 marks the five bytes the code page leaves
// undefined (read back as the control character of the same number).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

const QHash<char16_t, char>& reverseTable() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0) t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}
}  // namespace

QString fromCp1252(const QByteArray& bytes) {
    // One character per byte, written in place.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray toCp1252(const QString& text, bool* lossless) {
    // One byte per character, written in place.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    bool ok = true;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *d++ = char(u);
        } else if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0) {
            *d++ = char(u);  // an undefined byte travels as itself
        } else if (auto it = reverseTable().constFind(u); it != reverseTable().constEnd()) {
            *d++ = *it;
        } else {
            *d++ = '?';
            ok = false;
        }
    }
    if (lossless) *lossless = ok;
    return out;
}

}  // namespace platform
