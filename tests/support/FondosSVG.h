#pragma once
// The rectangles and rules of a page background (SVG, in twips), in drawing
// order, for the tests that check where printed values land on their page.
#include <QFile>
#include <QRectF>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace testsupport {

struct FiguraFondo {
    QRectF rect;
    bool relleno;  // filled: it hides what was drawn before it
    bool raya;     // a rule of a list
};

inline std::vector<FiguraFondo> FigurasFondo(const QString& ruta) {
    QFile f(ruta);
    std::vector<FiguraFondo> r;
    if (!f.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader x(&f);
    auto n = [&](const char* a) { return x.attributes().value(QLatin1String(a)).toDouble(); };
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == u"rect" && n("width") < 11906) {
            r.push_back({QRectF(n("x"), n("y"), n("width"), n("height")),
                         x.attributes().value(QLatin1String("fill")) != u"none", false});
        } else if (x.name() == u"line") {
            r.push_back({QRectF(n("x1"), n("y1") - 4, n("x2") - n("x1"), 8), true, true});
        }
    }
    if (x.hasError()) r.clear();
    return r;
}

// The box that holds an area of the page: the last unfilled rectangle drawn
// that contains it, not the page's frame; null when there is none.
inline const FiguraFondo* CasillaFondo(const std::vector<FiguraFondo>& figuras, const QRectF& area) {
    for (size_t i = figuras.size(); i-- > 0;)
        if (!figuras[i].relleno && figuras[i].rect.width() <= 10600 && figuras[i].rect.contains(area))
            return &figuras[i];
    return nullptr;
}

}  // namespace testsupport
