#pragma once
// The drawing surface on which stored pages are drawn for the screen: a
// picture (one pixel = 15 twips, 96 dots per inch) that keeps what is drawn.
#include <QImage>
#include <QString>

namespace printengine {

class PictureBox {
public:
    static constexpr double TwipsPorPixel = 15.0;

    const QImage& picture() const { return picture_; }
    // Loads a picture file (SVG or any picture Qt reads) as the picture, at
    // its own size; false when it cannot be read.
    bool booCargarImagen(const QString& ruta);
    void Cls();
    // Paints a picture file with its top-left corner at (X, Y) twips, at the
    // given size in twips (0 for its own size).
    bool booPintarImagen(const QString& ruta, qint32 X, qint32 Y, qint32 ancho = 0, qint32 alto = 0);
    QImage& lienzo() { return picture_; }

private:
    QImage picture_;
};

}  // namespace printengine
