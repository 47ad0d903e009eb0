#pragma once
// Drawing a symbol with settings that decoders read well, and reading the
// bars back from the image.
#include "ZnvBarCodeX.h"

#include <QImage>
#include <QString>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace bartest {

// Large modules, tall bars, a wide left margin and room on the right.
inline void decoderFriendly(general::ZnvBarCodeX& c, qint32 type, const QString& data) {
    c.setBarType(type);
    c.setBarcode(data);
    c.setBardrawText(false);
    c.setXsize(3);
    c.setNsize(3);
    c.setBarHeight(90);
    c.setBarleftMargin(60);
    c.setBartopMargin(20);
    c.setWidth(2400);
    c.setHeight(150);
}

struct Run {
    bool bar;
    int width;
};

// Bars and spaces along one row, from the first dark pixel to the last.
inline std::vector<Run> runs(const QImage& img, int y) {
    std::vector<Run> out;
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 128) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0) return out;
    for (int x = first; x <= last; ++x) {
        const bool dark = qGray(img.pixel(x, y)) < 128;
        if (out.empty() || out.back().bar != dark) out.push_back({dark, 0});
        ++out.back().width;
    }
    return out;
}

// The widths of the runs divided by a module width, as a text of digits.
inline QString moduleText(const std::vector<Run>& r, int module) {
    QString s;
    for (const Run& x : r) s += QString::number(x.width / module);
    return s;
}

}  // namespace bartest
