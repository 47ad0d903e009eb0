/*
 * Draws the invalid-copy pictures and keeps each one after its first use, so later requests return
 * the stored image. Both come from one drawing routine, whose flag adds the second line.
 */
#include "engine/F_IMAGENES.h"
#include "ui/Fuentes.h"

#include <QFont>
#include <QPainter>
#include <QtMath>

namespace printengine {

namespace {

QImage dibujar(bool desarrollo) {
    QImage img(F_IMAGENES::kAncho, F_IMAGENES::kAlto, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(128, 128, 128));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setItalic(true);
    f.setPixelSize(11);
    p.setFont(ui::fuente(f));
    // Along the diagonal from bottom left to top right.
    const double angulo = -qRadiansToDegrees(qAtan2(F_IMAGENES::kAlto, F_IMAGENES::kAncho));
    // The origin moves to the centre first, so the text turns about the middle. The angle is about
    // -33 degrees, and negative means anticlockwise here.
    p.translate(F_IMAGENES::kAncho / 2.0, F_IMAGENES::kAlto / 2.0);
    p.rotate(angulo);
    // Centred on the origin; its width of 248 nearly fills the diagonal of about 250.
    const QRectF linea(-124, -12, 248, 16);
    p.drawText(linea, Qt::AlignCenter, QStringLiteral("Ejemplar no válido para su presentación"));
    if (desarrollo) {
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(linea.translated(0, 14), Qt::AlignCenter, QStringLiteral("Versión de desarrollo"));
    }
    return img;
}

}  // namespace

QImage F_IMAGENES::picEjemplarNoValido() const {
    if (picBorrador_.isNull()) picBorrador_ = dibujar(false);
    return picBorrador_;
}

QImage F_IMAGENES::picEjemplarNoValidoDesarrollo() const {
    if (picDesarrollo_.isNull()) picDesarrollo_ = dibujar(true);
    return picDesarrollo_;
}

// Null images make the next request draw again.
void F_IMAGENES::Cerrar() {
    picBorrador_ = QImage();
    picDesarrollo_ = QImage();
}

}  // namespace printengine
