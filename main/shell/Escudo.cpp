#include "Escudo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace shell {

QByteArray svgEscudo() {
    // A shield 100 wide and 124 high: straight sides, a rounded point. Its
    // upper half gold with a green tree, its lower half red with two white
    // waves, a dark outline.
    return QByteArrayLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="144" viewBox="0 0 120 144">
  <path d="M10 10 H110 V70 H10 Z" fill="#d8a31a"/>
  <path d="M10 70 H110 C110 105 85 125 60 134 C35 125 10 105 10 70 Z" fill="#b3261e"/>
  <rect x="56" y="44" width="8" height="24" fill="#6b4420"/>
  <circle cx="60" cy="33" r="14" fill="#2e7d32"/>
  <circle cx="48" cy="42" r="10" fill="#2e7d32"/>
  <circle cx="72" cy="42" r="10" fill="#2e7d32"/>
  <path d="M24 88 q9 -6 18 0 t18 0 t18 0 t18 0" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>
  <path d="M33 104 q9 -6 18 0 t18 0 t18 0" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>
  <path d="M10 10 H110 V70 C110 105 85 125 60 134 C35 125 10 105 10 70 Z" fill="none" stroke="#3b2f2f"
        stroke-width="3" stroke-linejoin="round"/>
</svg>
)");
}

QPixmap pixmapEscudo(const QSize& tamano, qreal proporcion) {
    QPixmap p(tamano * proporcion);
    p.setDevicePixelRatio(proporcion);
    p.fill(Qt::transparent);
    QSvgRenderer svg(svgEscudo());
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(tamano)));
    return p;
}

}  // namespace shell
