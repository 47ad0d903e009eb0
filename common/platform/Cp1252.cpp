#include "platform/Cp1252.h"

#include <QHash>
#include <algorithm>
#include <cstring>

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

namespace {
// True when a byte of the eight lies in 0x80-0x9F (bit 7 set, bit 6 clear).
inline bool booHayAlto8(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return (w & ~(w << 1) & 0x8080808080808080ULL) != 0;
}

// True when a character of the four is above 0xFF or in 0x80-0x9F.
inline bool booHayFueraLatin4(const char16_t* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return (w & 0xFF00FF00FF00FF00ULL) != 0 || (w & ~(w << 1) & 0x0080008000800080ULL) != 0;
}
}  // namespace

QString fromCp1252(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    if (n == 0) return QString(0, Qt::Uninitialized);
    // Latin-1 widened at once; the bytes 0x80-0x9F then take the code page's
    // own characters.
    QString out = QString::fromLatin1(bytes);
    const char* b = bytes.constData();
    char16_t* d = nullptr;
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n && !booHayAlto8(b + i)) {
            i += 8;
            continue;
        }
        const qsizetype fin = std::min(n, i + 8);
        for (; i < fin; ++i) {
            const auto c = static_cast<unsigned char>(b[i]);
            if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) {
                if (!d) d = reinterpret_cast<char16_t*>(out.data());
                d[i] = kHigh[c - 0x80];
            }
        }
    }
    return out;
}

QByteArray toCp1252(const QString& text, bool* lossless) {
    const qsizetype n = text.size();
    if (n > 0) {
        // Only characters that are their own byte: Latin-1 narrowed at once.
        const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4)
            if (booHayFueraLatin4(s + i)) break;
        bool propio = i + 4 > n;
        if (propio)
            for (; i < n; ++i)
                if (s[i] > 0xFF || (s[i] >= 0x80 && s[i] <= 0x9F)) {
                    propio = false;
                    break;
                }
        if (propio) {
            if (lossless) *lossless = true;
            return text.toLatin1();
        }
    }
    // One byte per character, written in place.
    QByteArray out(n, Qt::Uninitialized);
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
