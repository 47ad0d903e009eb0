#pragma once
// The two pictures of the invalid-copy mark: white, with "Ejemplar no válido
// para su presentación" in grey italics along the diagonal; the development
// picture adds a shorter line naming the development version. Drawn the
// first time they are asked for (drawing text needs the application's fonts).
#include <QImage>

namespace printengine {

class F_IMAGENES {
public:
    static constexpr int kAncho = 209;
    static constexpr int kAlto = 137;

    QImage picEjemplarNoValido() const;
    QImage picEjemplarNoValidoDesarrollo() const;
    void Cerrar();

private:
    mutable QImage picBorrador_;
    mutable QImage picDesarrollo_;
};

}  // namespace printengine
