#pragma once
// The hidden host of the barcode control that the payment labels use: an
// EAN-128 symbol with 2-pixel modules, 35-pixel bars from row 2 and column
// 10, black on white, no human-readable text. Control widths are given in
// twips (15 twips to a pixel).
#include "ZnvBarCodeX.h"

namespace general {

class F_BARCODE {
public:
    F_BARCODE();

    // Draws p_strRegistro with the control p_lngAncho twips wide and writes
    // the bitmap file p_strBMP (exactly that name). True when it was written.
    bool booObtenerCodigoBarras(const QString& p_strRegistro, const QString& p_strBMP, qint32 p_lngAncho);
    void Cerrar();

    ZnvBarCodeX& znvBarCode() { return znvBarCode_; }
    // The saved properties of the control on this window.
    static PropertyBag savedProperties();

    static constexpr int kTwipsPerPixel = 15;

private:
    ZnvBarCodeX znvBarCode_;
};

}  // namespace general
