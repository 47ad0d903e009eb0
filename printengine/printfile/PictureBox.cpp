/*
 * Keeps one picture in pixels while callers give positions in twips, and draws files on it through
 * B_PRINTER. booCargarImagen makes the picture; until it has succeeded, Cls does nothing and
 * booPintarImagen returns false.
 */
#include "PictureBox.h"

#include "B_PRINTER.h"

#include <QPainter>
#include <cmath>

namespace printengine {

namespace {
constexpr int PuntosPorMetro = 3780;  // 96 dots per inch
}

bool PictureBox::booCargarImagen(const QString& ruta) {
    double w, h;
    if (!B_PRINTER::booTamanoImagen(ruta, w, h)) return false;
    // A width of 3000 twips gives 200 pixels; a tiny picture still gets one pixel, as an image of
    // size 0 would be null.
    const int ancho = qMax(1, int(std::lround(w / TwipsPorPixel)));
    const int alto = qMax(1, int(std::lround(h / TwipsPorPixel)));
    // Pictures beyond a few A3 sheets are refused rather than allocated.
    if (qint64(ancho) * alto > 64LL * 1024 * 1024) return false;
    QImage img(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(PuntosPorMetro);
    img.setDotsPerMeterY(PuntosPorMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    if (!B_PRINTER::booDibujarImagen(p, ruta, QRectF(0, 0, ancho, alto))) return false;
    p.end();
    // Assigned only after drawing has worked, so a failed load keeps the previous picture.
    picture_ = img;
    return true;
}

void PictureBox::Cls() {
    if (!picture_.isNull()) picture_.fill(Qt::white);
}

bool PictureBox::booPintarImagen(const QString& ruta, qint32 X, qint32 Y, qint32 ancho, qint32 alto) {
    if (picture_.isNull()) return false;
    double w = ancho, h = alto;
    // If either size is missing, both are replaced by the file's own, so a single given side is
    // not used.
    if (ancho <= 0 || alto <= 0) {
        if (!B_PRINTER::booTamanoImagen(ruta, w, h)) return false;
    }
    QPainter p(&picture_);
    return B_PRINTER::booDibujarImagen(
        p, ruta, QRectF(X / TwipsPorPixel, Y / TwipsPorPixel, w / TwipsPorPixel, h / TwipsPorPixel));
}

}  // namespace printengine
