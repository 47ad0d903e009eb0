// Page backgrounds: where they are looked for, the fallback picture, a page
// drawn into a picture box, and sizes carried by bar-code bitmap names.
#include "ApoyoImpresion.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/PictureBox.h"

#include "platform/Folders.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printengine;
namespace BF = printengine::B_FUN_IMAGEN;

namespace {

// The code is stored in lower case here, while the expected library paths read AB1, so the tests
// also cover the change to capitals.
vb::CollectionRef cabecera() {
    vb::CollectionRef doc = BF::colPropiedadesRegistroDOC();
    BF::strPropiedadObjeto(*doc, QStringLiteral("CODIGO_APLICACION"), QStringLiteral("ab1"));
    BF::strPropiedadObjeto(*doc, QStringLiteral("VERSION_APLICACION"), QStringLiteral("1.0"));
    return doc;
}

vb::CollectionRef pagina(const QString& preimpreso) {
    vb::CollectionRef p = BF::colNuevaPagina();
    BF::strPropiedadPagina(*p, QStringLiteral("PREIMPRESO_WMF"), preimpreso);
    return p;
}

// QRect's bottom() and right() are the last row and column inside, hence the <= in both loops. The
// rectangle must lie within the picture, as nothing clips it.
int oscuros(const QImage& img, const QRect& zona) {
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160) ++n;
    return n;
}

TEST(Preimpresos, LookupFallbackAndPageDrawing) {
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    QTemporaryDir dir;
    platform::Folders::setProgram(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("LIB/AB1/1.0"));
    QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
    const QString biblioteca = dir.filePath(QStringLiteral("LIB"));
    // Two backgrounds share the name P1.SVG, one in the library and one under _WMF, so the path
    // found tells which place was searched first.
    ASSERT_TRUE(apoyo::escribirFondo(dir.filePath(QStringLiteral("LIB/AB1/1.0/P1.SVG")), QStringLiteral("LIBRERIA")));
    ASSERT_TRUE(apoyo::escribirFondo(dir.filePath(QStringLiteral("_WMF/P1.SVG")), QStringLiteral("PROGRAMA")));
    const vb::CollectionRef doc = cabecera();

    // The stored folder is dropped and the file name put in capitals, then code and version go in
    // front: ab1, 1.0 and p1.svg give AB1/1.0/P1.SVG.
    EXPECT_EQ(BF::strSubRutaFicheroImagen(*doc, *pagina(QStringLiteral("C:\\OLD\\FORMS\\p1.svg"))),
              QStringLiteral("AB1/1.0/P1.SVG"));
    QString encontrado;
    // The stored path first, even with a library folder; the folder only when asked.
    EXPECT_TRUE(BF::booObtenerPreimpreso(*doc, *pagina(QStringLiteral("_WMF/P1.SVG")), biblioteca, encontrado, false));
    EXPECT_EQ(encontrado, dir.filePath(QStringLiteral("_WMF/P1.SVG")));
    EXPECT_TRUE(BF::booObtenerPreimpreso(*doc, *pagina(QStringLiteral("_WMF/P1.SVG")), biblioteca, encontrado, true));
    EXPECT_EQ(encontrado, dir.filePath(QStringLiteral("LIB/AB1/1.0/P1.SVG")));
    // The old folder does not exist, so the search goes on to the library even though the last
    // argument is false.
    EXPECT_TRUE(BF::booObtenerPreimpreso(*doc, *pagina(QStringLiteral("C:\\OLD\\FORMS\\P1.svg")), biblioteca,
                                         encontrado, false));
    EXPECT_EQ(encontrado, dir.filePath(QStringLiteral("LIB/AB1/1.0/P1.SVG")));
    EXPECT_FALSE(BF::booObtenerPreimpreso(*doc, *pagina(QStringLiteral("X/P9.SVG")), biblioteca, encontrado, false));
    // The string still held the path of the previous hit, so being empty shows that a failed
    // search clears it.
    EXPECT_TRUE(encontrado.isEmpty());
    EXPECT_EQ(sink.count(), 0);

    // A page drawn: its background, a text field and a picture field.
    vb::CollectionRef p = pagina(QStringLiteral("_WMF/P1.SVG"));
    // At 96 dots per inch a pixel is 15 twips: x is 3000 / 15 = 200, and three cells of 96 twips
    // take 288 / 15 = 19.2 pixels.
    BF::AgregarCampo(*p, 3000, 6000, QStringLiteral("A#B"), QStringLiteral("TXT"), QString(), QString(), 0, QString(),
                     QString(), QString(), QString(), QString(), true, 0, QString());
    PictureBox pic;
    // No picture path is passed, so the background comes from the page's own PREIMPRESO_WMF.
    ASSERT_TRUE(BF::booCargarImpresoEnPictureBox(pic, *doc, QString(), p.get(), QString(), QString(), false));
    EXPECT_EQ(pic.picture().width(), 794);  // 210 mm at 96 dots per inch
    // 297 mm / 25.4 * 96 = 1122.5, rounded up.
    EXPECT_EQ(pic.picture().height(), 1123);
    // Three characters in 96-twip cells from (3000, 6000 - 40) twips: pixels 200 to 219, 397 onwards.
    EXPECT_GT(oscuros(pic.picture(), QRect(200, 397, 20, 12)), 5);
    // This area starts ten pixels past the last character cell, so text drawn too wide would show
    // up here.
    EXPECT_EQ(oscuros(pic.picture(), QRect(230, 380, 40, 40)), 0);
    EXPECT_GT(oscuros(pic.picture(), QRect(36, 38, 4, 140)), 60);  // the frame at x = 10 mm
    EXPECT_EQ(sink.count(), 0);

    // Background found nowhere: the fallback picture and the note at (10, 10).
    PictureBox otra;
    const QString alternativa = dir.filePath(QStringLiteral("LIB/AB1/1.0/P1.SVG"));
    ASSERT_TRUE(BF::booCargarImpresoEnPictureBox(otra, *doc, QString(), pagina(QStringLiteral("X/P9.SVG")).get(),
                                                 biblioteca, alternativa, false));
    // The call succeeds with the fallback, yet the missing background is still reported once, by
    // its path within the library.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se pudo localizar el preimpreso 'AB1/1.0/P9.SVG'."));
    EXPECT_GT(oscuros(otra.picture(), QRect(0, 0, 200, 12)), 20);
    // Without a fallback: one box, False, the picture box as it was.
    sink.clear();
    // The copy keeps its own contents if the picture box is drawn on later, so the comparison
    // below is between pixels before and after the failed call.
    const QImage antes = otra.picture();
    EXPECT_FALSE(BF::booCargarImpresoEnPictureBox(otra, *doc, QString(), pagina(QStringLiteral("X/P9.SVG")).get(),
                                                  biblioteca, QString(), false));
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(otra.picture(), antes);
    // A stored path that does not exist, passed by the preview.
    sink.clear();
    // Page p names a background that exists, but the path passed explicitly decides: the call
    // fails and does not turn to the page's own.
    EXPECT_FALSE(BF::booCargarImpresoEnPictureBox(otra, *doc, QStringLiteral("X/P9.SVG"), p.get(), QString(),
                                                  QString(), false));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No se encuentra la imagen a cargar: 'X/P9.SVG'."));
    platform::Folders::setProgram(QString());
}

TEST(Preimpresos, SizesCarriedByBarCodeNames) {
    struct Caso {
        const char16_t* nombre;
        bool ok;
        qint32 ancho, alto;
    };
    // The width and height are the third and fourth parts between underscores. Letter case, folder
    // and a missing last part do not matter. A name with one number, or with another prefix, is
    // refused; a part that is not a number (W) counts as 0 and the name is still accepted.
    const Caso casos[] = {{u"C:\\X\\ZNVBMPRBC_A1_2000_600_X.BMP", true, 2000, 600},
                          {u"/tmp/znvbmprbc_a1_2000_600.bmp", true, 2000, 600},
                          {u"ZNVBMPRBC_A1_2000.BMP", false, 0, 0},
                          {u"ZNVBMPRBC_A1_W_600_X.BMP", true, 0, 600},
                          {u"T0000001_logo.bmp", false, 0, 0}};
    for (const Caso& c : casos) {
        // Starting from -1 shows that the function writes 0 itself when it refuses a name.
        qint32 w = -1, h = -1;
        EXPECT_EQ(BF::booObtenerTamanoBMP(QString::fromUtf16(c.nombre), w, h), c.ok);
        EXPECT_EQ(w, c.ancho);
        EXPECT_EQ(h, c.alto);
    }
}

}  // namespace
