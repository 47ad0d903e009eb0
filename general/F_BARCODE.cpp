/*
 * Turns a text into a barcode bitmap file with a single control that the object owns and reuses.
 * The constructor loads a fixed set of properties into it once; a request then changes just the
 * width and the text before painting and saving. Because the control lives as long as the object,
 * the width and text of one request stay in it until the next request replaces them.
 */
#include "F_BARCODE.h"

#include "ZNG_FIC.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

namespace general {

PropertyBag F_BARCODE::savedProperties() {
    PropertyBag bag;
    bag.write(QStringLiteral("barCode"), QStringLiteral("123456789012"));
    bag.write(QStringLiteral("barHeight"), 35);
    bag.write(QStringLiteral("barleftMargin"), 10);
    bag.write(QStringLiteral("bartopMargin"), 2);
    bag.write(QStringLiteral("barbackColor"), 16777215);
    bag.write(QStringLiteral("barForeColor"), qint32(-2147483630));  // button text
    bag.write(QStringLiteral("barFontColor"), 0);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    bag.write(QStringLiteral("barFont"), ui::fuente(font));
    bag.write(QStringLiteral("barguardBars"), true);
    bag.write(QStringLiteral("barCODABARStopChar"), QStringLiteral("B"));
    bag.write(QStringLiteral("barCODABARStartChar"), QStringLiteral("A"));
    bag.write(QStringLiteral("barcheckCharacter"), true);
    bag.write(QStringLiteral("barsupHeight"), 1);
    bag.write(QStringLiteral("barCode128Set"), 2);
    bag.write(QStringLiteral("bardrawText"), false);
    bag.write(QStringLiteral("barsuplementTopMargin"), 0);
    bag.write(QStringLiteral("barextraHeight"), 10);
    bag.write(QStringLiteral("Xsize"), 2);
    bag.write(QStringLiteral("Hsize"), 1.0);
    bag.write(QStringLiteral("Isize"), 1);
    bag.write(QStringLiteral("Nsize"), 2);
    bag.write(QStringLiteral("barsupSeparation"), 5);
    bag.write(QStringLiteral("bartextOnTop"), false);
    bag.write(QStringLiteral("barType"), 16);
    bag.write(QStringLiteral("barUPCEANSupplement2"), QStringLiteral("Falso"));
    bag.write(QStringLiteral("barUPCEANSupplement5"), QStringLiteral("Falso"));
    bag.write(QStringLiteral("barUPCESytem"), 1);
    bag.write(QStringLiteral("barpostnetHeightShortBar"), 10);
    bag.write(QStringLiteral("barpostnetHeightTallBar"), 20);
    return bag;
}

// Both sizes are whole-pixel quotients of twips: 17595 / 15 = 1173 wide and 675 / 15 = 45 high.
// booObtenerCodigoBarras later replaces the width alone.
F_BARCODE::F_BARCODE() : znvBarCode_(17595 / kTwipsPerPixel, 675 / kTwipsPerPixel) {
    znvBarCode_.ReadProperties(savedProperties());
}

bool F_BARCODE::booObtenerCodigoBarras(const QString& p_strRegistro, const QString& p_strBMP,
                                       qint32 p_lngAncho) {
    vb::Trap trap(QStringLiteral("booObtenerCodigoBarras"), QStringLiteral("KZ11_GDLL"));
    // Deleted before the drawing starts, so that when the drawing fails an earlier bitmap under
    // the same name is not taken for the new one.
    ZNG_FIC::booBorrarFichero(p_strBMP);
    trap.step([&] {
        // Integer division drops the remainder: 3010 twips give 200 pixels. Width and text go in
        // before paintBarcode, so that the picture is made with both.
        znvBarCode_.setWidth(p_lngAncho / kTwipsPerPixel);
        znvBarCode_.setBarcode(p_strRegistro);
        znvBarCode_.paintBarcode();
    });
    if (trap.failed()) return false;
    // The control would write "<name>.bmp"; the callers give names ending in
    // ".BMP", the same file where the control was made: the bitmap is
    // written under the name given.
    return znvBarCode_.saveToBMPPath(p_strBMP) == 0;
}

void F_BARCODE::Cerrar() {}

}  // namespace general
