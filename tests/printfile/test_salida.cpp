// A composed print file printed to the "PDF file" printer, checked with
// poppler (page count, sizes, texts at their places) and a PDF417 picture
// decoded again from the rendered page.
#include "ApoyoImpresion.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/B_PRINTER.h"
#include "printfile/Impresoras.h"

#include "platform/Folders.h"
#include "TestSupport.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zint.h>

using namespace printengine;

namespace {

// The spaces and the leading zeros of the last number must come back unchanged, since the decoded
// text is searched for this exact string.
const QString kCodigo = QStringLiteral("Q73-2011 NIF 12345678Z IMPORTE 0001234567");

// A PDF417 symbol of the text as a 1-bit BMP whose name carries its size in
// twips at 200 dots per inch.
QString pdf417(const QString& carpeta, const QString& texto) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_PDF417;
    s->scale = 1;
    const QByteArray datos = texto.toLatin1();
    // Codes below ZINT_ERROR are warnings and still leave a usable symbol. On an error the symbol
    // is freed and the empty string tells the caller.
    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()),
                                   0) >= ZINT_ERROR) {
        ZBarcode_Delete(s);
        return QString();
    }
    QImage img(s->bitmap_width, s->bitmap_height, QImage::Format_Mono);
    // Index 0 is white and index 1 black; the loop below writes these indexes, not colours.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // zint gives three bytes per pixel in rows without padding, so pixel (x, y) starts at (y *
    // width + x) * 3. One channel is enough to tell black from white.
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x)
            img.setPixel(x, y, s->bitmap[(y * s->bitmap_width + x) * 3] < 128 ? 1 : 0);
    // This also frees the bitmap, so it has to come after the loop that copies the pixels into
    // img.
    ZBarcode_Delete(s);
    // One pixel at 200 dots per inch is 1440 / 200 = 7.2 twips: a symbol 300 pixels wide is named
    // 2160. Multiplying before dividing keeps the integer division from turning 7.2 into 7.
    const int ancho = img.width() * 1440 / 200, alto = img.height() * 1440 / 200;
    const QString ruta = carpeta + QStringLiteral("/ZNVBMPRBC_P1_%1_%2_1.BMP").arg(ancho).arg(alto);
    return img.save(ruta, "BMP") ? ruta : QString();
}

// A field record of the print file.
QByteArray cam(int x, int y, const QByteArray& valor, const QByteArray& tipo = "TXT") {
    // Positions are in twips. The value is written as it comes, and an apostrophe would end it
    // early, so callers write # where the print shows an apostrophe (D#ARTAGNAN).
    return "CAM: PX='" + QByteArray::number(x) + "' PY='" + QByteArray::number(y) + "' VALOR='" + valor +
           "' TIPO='" + tipo + "'\r\n";
}

// The position is the top left corner of the word's box, in points, with y growing downwards from
// the top of the page.
struct Palabra {
    QString texto;
    double x, y;
};

// The words of a page as pdftotext -bbox gives them (points).
QList<Palabra> palabras(const QString& pdf, int pagina) {
    // The same number as first and last page limits the output to one page, and the final dash
    // sends it to standard output.
    const QString html = apoyo::ejecutar(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina),
                                          QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
    QList<Palabra> r;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(3);
        // The ampersand is decoded last. In the other order a literal &amp;apos; would be decoded
        // twice and end as an apostrophe.
        t.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        r.append({t, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return r;
}

// A page rendered at 72 dots per inch: one pixel per point.
QImage renderizar(const QString& pdf, int pagina, const QString& carpeta) {
    // With -singlefile no page number is added to the name, so the result is pagina72.png and a
    // later call in the same folder replaces it.
    const QString base = carpeta + QStringLiteral("/pagina72");
    apoyo::ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                                 QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// The darkest grey level inside a rectangle given in points. The rectangle
// is rendered alone at 600 dots per inch, where the strokes of any face of
// text size cover whole pixels: the level is the colour the text was drawn
// in, whichever fonts the machine has.
int masOscuro(const QString& pdf, int pagina, const QRect& zona, const QString& carpeta) {
    constexpr int ppp = 600;
    // The product comes before the division to keep the integer precise: 30 points are 30 * 600 /
    // 72 = 250 pixels, whereas 600 / 72 first would give 8 and so 240.
    const auto px = [](int puntos) { return QString::number(puntos * ppp / 72); };
    const QString base = carpeta + QStringLiteral("/zona600");
    // The -x, -y, -W and -H values are pixels at the chosen resolution, hence the conversion from
    // points.
    apoyo::ejecutar(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-f"), QString::number(pagina),
                     QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-x"), px(zona.x()),
                     QStringLiteral("-y"), px(zona.y()), QStringLiteral("-W"), px(zona.width()), QStringLiteral("-H"),
                     px(zona.height()), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    const QImage img(base + QStringLiteral(".png"));
    // White is 255, so 256 cannot come from a real pixel. It fails both the upper limit for grey
    // text and the one for black text, so a failed rendering is not taken for a result.
    int minimo = img.isNull() ? 256 : 255;  // no picture: no dark pixel
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) minimo = qMin(minimo, qGray(img.pixel(x, y)));
    return minimo;
}

// Dark pixels inside a rectangle given in points.
int oscuros(const QString& pdf, int pagina, const QRect& zona, const QString& carpeta) {
    const QImage img = renderizar(pdf, pagina, carpeta);
    int n = 0;
    // The limits on height and width cut off a rectangle that runs past the page, and make a
    // picture that could not be read count 0.
    for (int y = zona.top(); y <= zona.bottom() && y < img.height(); ++y)
        for (int x = zona.left(); x <= zona.right() && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

// The result points into the list passed in, so that list must be kept in a variable while the
// pointer is used. The whole word must match; of equal words the first is returned, and nullptr if
// there is none.
const Palabra* buscar(const QList<Palabra>& ps, const QString& texto) {
    for (const Palabra& p : ps)
        if (p.texto == texto) return &p;
    return nullptr;
}

// Each test gets its own temporary program folder with two backgrounds, Q7301 upright and Q7302
// landscape. The print file, its bar-code pictures and the PDF live there too, so relative names
// in the print file resolve inside it.
class SalidaImpresora : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::Folders::setProgram(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
        ASSERT_TRUE(apoyo::escribirFondo(dir.filePath(QStringLiteral("_WMF/Q7301.SVG")), QStringLiteral("FONDOUNO")));
        ASSERT_TRUE(
            apoyo::escribirFondo(dir.filePath(QStringLiteral("_WMF/Q7302.SVG")), QStringLiteral("FONDODOS"), true));
        pdf = dir.filePath(QStringLiteral("salida.pdf"));
        // A white picture with one grey diagonal: its middle, near pixel (104, 68), is a known
        // point where a test can look for the mark on the page.
        QImage marca(209, 137, QImage::Format_RGB32);
        marca.fill(Qt::white);
        QPainter p(&marca);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 136, 208, 0);
        // Painting ends before the picture is handed to both fields, so they receive the finished
        // drawing.
        p.end();
        pi.noValido = marca;
        pi.noValidoDesarrollo = marca;
    }
    // The program folder is global state. GoogleTest runs this even after a failed assertion in
    // the test body, so the path of a deleted folder does not reach the next test.
    void TearDown() override { platform::Folders::setProgram(QString()); }

    // The name is the same for every call and the old contents are cut off, so a second call
    // replaces the first file. The file is closed on return, which puts the data on disk before
    // the caller has it printed.
    QString escribir(const QByteArray& contenido) {
        const QString ruta = dir.filePath(QStringLiteral("KZMQ7311.TXT"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        return ruta;
    }

    QTemporaryDir dir;
    QString pdf;
    apoyo::ProcesadorPrueba pi;
    ui::RecordingSink sink;
    // Declared after the sink, so it is set up later and removed earlier; the sink outlives its
    // time as the active one.
    ui::ScopedSink scoped{sink};
};

TEST_F(SalidaImpresora, APrintFilePrintsItsPagesOverTheirBackgroundsAtTheirPlaces) {
    const QString bmp = pdf417(dir.path(), kCodigo);
    ASSERT_FALSE(bmp.isEmpty());
    // NUM_CAMPOS must equal the number of CAM records that follow its PAG, here 4, 1 and 2, or the
    // file is refused. The picture field holds a bare file name, which is looked for beside the
    // print file.
    const QByteArray fichero =
        "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100' VERSION_LIBRERIA='1.0.0' TIPO_EJEMPLAR='I' "
        "REFERENCIA='R' FECHA='01/02/2012' HORA='10:00:00'\r\n"
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='4' ORIENTACION='V' ESPECIAL=''\r\n" +
        cam(1440, 2880, "NOMBRE") + cam(5760, 10080, "D#ARTAGNAN") + cam(1440, 12000, "MARCA", "MBO") +
        cam(1440, 13000, "NEGRO") +
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' "
        "ESPECIAL='NOIMPRIMIBLE'\r\n" +
        cam(1440, 1440, "OCULTO") +
        "PAG: COD_PAGINA='Q7302' PREIMPRESO_WMF='_WMF/Q7302.SVG' NUM_CAMPOS='2' ORIENTACION='H' ESPECIAL=''\r\n" +
        cam(1440, 2000, QFileInfo(bmp).fileName().toLatin1(), "BMP") + cam(12000, 9000, "TRES");
    const QString ruta = escribir(fichero);

    // The PDF: prefix selects printing to the file named after it. The true argument ends the job
    // with this file, so the PDF is complete when poppler reads it below.
    ASSERT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, ruta, QStringLiteral("PDF:") + pdf, true, QString(),
                                                         nullptr))
        << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();

    // Two sheets (the page not to be printed is skipped, no blank sheet at the
    // end), portrait then landscape A4.
    const QString info = apoyo::ejecutar(QStringLiteral("pdfinfo"),
                                         {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("9"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // A4 is 595.28 by 841.89 points; the pattern accepts 841 or 842 with or without decimals, so
    // rounding of the page size does not matter.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)?"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)?"))))
        << info.toStdString();

    // Texts at their twips (twips / 20 = points); the top of the text lies
    // about Y + 10 + (161 - line height).
    const QList<Palabra> p1 = palabras(pdf, 1);
    const Palabra* nombre = buscar(p1, QStringLiteral("NOMBRE"));
    ASSERT_TRUE(nombre);
    // 1440 / 20 = 72 points across and 2880 / 20 = 144 down. The vertical tolerance is wider
    // because the top of the text depends on the line height of the font in use.
    EXPECT_NEAR(nombre->x, 72.0, 1.5);
    EXPECT_NEAR(nombre->y, 144.0, 3.0);
    const Palabra* dartagnan = buscar(p1, QStringLiteral("D'ARTAGNAN"));
    ASSERT_TRUE(dartagnan);
    EXPECT_NEAR(dartagnan->x, 288.0, 1.5);
    EXPECT_NEAR(dartagnan->y, 504.0, 3.0);
    // The background's frame: its left edge runs down x = 10 mm from 10 to 50 mm.
    EXPECT_GT(oscuros(pdf, 1, QRect(26, 40, 5, 90), dir.path()), 60);
    EXPECT_FALSE(buscar(p1, QStringLiteral("OCULTO")));
    // A mark value prints grey, and the next value black again.
    const Palabra* marca = buscar(p1, QStringLiteral("MARCA"));
    const Palabra* negro = buscar(p1, QStringLiteral("NEGRO"));
    ASSERT_TRUE(marca && negro);
    // The sample starts at the corner pdftotext reported for the word and stays small, so that the
    // darkest level is that of its own strokes and not of the frame or another field.
    const int grisMarca = masOscuro(pdf, 1, QRect(int(marca->x), int(marca->y), 30, 10), dir.path());
    // The lower limit rejects black text, the upper one text too pale or an empty area.
    EXPECT_GE(grisMarca, 100);
    EXPECT_LE(grisMarca, 150);
    // The value after the mark must be near black: a grey pen left set after MARCA would fail
    // here.
    EXPECT_LT(masOscuro(pdf, 1, QRect(int(negro->x), int(negro->y), 20, 5), dir.path()), 60);
    // Sheet 2 is the third PAG record, because the page marked NOIMPRIMIBLE takes no sheet.
    const QList<Palabra> p2 = palabras(pdf, 2);
    EXPECT_GT(oscuros(pdf, 2, QRect(26, 40, 5, 90), dir.path()), 60);
    // A strip of the same size away from the frame must be blank, so a sheet printed dark all over
    // would not pass as a frame.
    EXPECT_EQ(oscuros(pdf, 2, QRect(400, 40, 5, 90), dir.path()), 0);
    const Palabra* tres = buscar(p2, QStringLiteral("TRES"));
    ASSERT_TRUE(tres);
    // 12000 / 20 = 600 points lies beyond the 595 points of an upright sheet, so the word can be
    // there only if the page was really turned.
    EXPECT_NEAR(tres->x, 600.0, 1.5);
    EXPECT_NEAR(tres->y, 450.0, 3.0);

    // The PDF417 picture decodes from the rendered landscape page.
    const QString png = dir.filePath(QStringLiteral("pagina2"));
    // 200 dots per inch is the resolution the symbol's size was worked out for, so one pixel of
    // the bitmap comes back as about one pixel of the rendering.
    apoyo::ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"),
                                                 QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    const QString leido = apoyo::ejecutar(QStringLiteral("ZXingReader"), {png + QStringLiteral(".png")});
    // Finding the text shows that the picture was printed at a size and sharpness a reader can
    // cope with, which a count of dark pixels would not.
    EXPECT_TRUE(leido.contains(kCodigo)) << leido.toStdString();
    EXPECT_TRUE(leido.contains(QStringLiteral("PDF417"))) << leido.toStdString();
}

TEST_F(SalidaImpresora, AStoredPageMarkedAsAnInvalidCopyCarriesTheMarkAndItsTexts) {
    const QString ruta = escribir(
        "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n"
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n" +
        cam(2880, 4320, "VALOR"));
    vb::CollectionRef doc;
    // The index is the return value, while the DOC record comes back through the second argument;
    // both are needed to print a page on its own.
    vb::CollectionRef indice = B_FUN_IMAGEN::colCargarIndicePaginas(ruta, doc);
    ASSERT_TRUE(indice && doc);
    // Sub counts from 1, so this is the first page of the index.
    vb::CollectionRef pagina = B_FUN_IMAGEN::colCargarPagina_PorIndice(ruta, *indice->Sub(1));
    ASSERT_TRUE(pagina);
    // ImprimirPaginaSuelta takes no printer name, so the destination is set on the processor
    // beforehand.
    pi.impresora = QStringLiteral("PDF:") + pdf;
    // Nothing is returned to test, so success is read from the silent sink and from the PDF, which
    // is already complete without a separate call to end the job.
    B_HISTORIAL::ImprimirPaginaSuelta(&pi, *doc, *pagina, QString(), true, QString());
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    const QString texto = apoyo::ejecutar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The text with its full stop and again without it, both at (0, 0).
    EXPECT_EQ(texto.count(QStringLiteral("presentación")), 2) << texto.toStdString();
    // The first count finds the word with or without the stop and the second only with it, so 2
    // and 1 together mean one text of each kind.
    EXPECT_EQ(texto.count(QStringLiteral("presentación.")), 1) << texto.toStdString();
    // The mark picture at (4000, 2000) twips: its diagonal crosses (200 + 52, 100 + 34) points.
    EXPECT_GT(oscuros(pdf, 1, QRect(242, 124, 20, 20), dir.path()), 0);
    // The mark is added to the page and does not replace its own fields.
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR")));
    const QString info = apoyo::ejecutar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
}

// Faulty print files, missing backgrounds and unknown printers print nothing
// and report the failure.
TEST_F(SalidaImpresora, NothingIsPrintedFromAFaultyFileOrOnAnUnknownPrinter) {
    const QByteArray doc = "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n";
    // This page announces one field, so adding a single cam() makes it valid and adding two makes
    // it faulty.
    const QByteArray pag =
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n";
    // The message is compared whole with the last one reported; the name appears only in the
    // output of a failed check.
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        QString impresora;
        QString mensaje;
    };
    const QString aPdf = QStringLiteral("PDF:") + pdf;
    // Each case changes one thing in an otherwise valid file, or adds a second fault to show which
    // is reported. The record cut to 20 characters ends at the V of VALOR, and the message quotes
    // just that. PY 20000 is 1000 points, below the 842 of an upright A4 sheet. KZMQ7311.TXT is
    // the print file itself: it exists, so the failure is in reading it as a picture and not in
    // finding it.
    const Caso casos[] = {
        {"missing background",
         doc + "PAG: COD_PAGINA='QX' PREIMPRESO_WMF='_WMF/QX.SVG' NUM_CAMPOS='1' ESPECIAL=''\r\n" + cam(1, 1, "a"),
         aPdf, QStringLiteral("No se pudo localizar el preimpreso de la página: QX'.")},
        {"field count", doc + pag + cam(1, 1, "a") + cam(2, 2, "b"), aPdf,
         QStringLiteral("Error al cargar la página, se esperaba cargar 1, pero se cargaron 2.")},
        {"cut short", doc + pag + cam(1, 1, "a").left(20), aPdf,
         QStringLiteral("Error al cargar 'CAM: PX='1' PY='1' V'.")},
        {"off the page", doc + pag + cam(1, 20000, "a"), aPdf,
         QStringLiteral("Error al cargar 'CAM: PX='1' PY='20000' VALOR='a' TIPO='TXT''.")},
        {"unknown record", doc + pag + cam(1, 1, "a") + "ZZZ: A='1'\r\n", aPdf,
         QStringLiteral("Error al cargar 'ZZZ: A='1''.")},
        {"missing picture", doc + pag + cam(1, 1, "ZNVBMPRBC_X_100_100_1.BMP", "BMP"), aPdf,
         QStringLiteral("Imprimir Imagen: '") + dir.filePath(QStringLiteral("ZNVBMPRBC_X_100_100_1.BMP")) +
             QStringLiteral("'.")},
        {"picture that is no picture", doc + pag + cam(1, 1, "KZMQ7311.TXT", "BMP"), aPdf,
         vb::Error::standardDescription(481)},
        // The whole file is checked before its pages: a fault further on is
        // the one reported, and pages without ESPECIAL come before the first
        // incomplete page.
        {"fault after a page without its background",
         doc + "PAG: COD_PAGINA='QX' PREIMPRESO_WMF='_WMF/QX.SVG' NUM_CAMPOS='1' ESPECIAL=''\r\n" + cam(1, 1, "a") +
             "ZZZ: A='1'\r\n",
         aPdf, QStringLiteral("Error al cargar 'ZZZ: A='1''.")},
        {"page without ESPECIAL after a page without its background",
         doc + "PAG: COD_PAGINA='QX' PREIMPRESO_WMF='_WMF/QX.SVG' NUM_CAMPOS='1' ESPECIAL=''\r\n" + cam(1, 1, "a") +
             "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1'\r\n" + cam(1, 1, "b"),
         aPdf, vb::Error::standardDescription(vb::errInvalidCall)},
        {"missing picture on a later page", doc + pag + cam(1, 1, "a") + pag +
             cam(1, 1, "ZNVBMPRBC_X_100_100_1.BMP", "BMP"), aPdf,
         QStringLiteral("Imprimir Imagen: '") + dir.filePath(QStringLiteral("ZNVBMPRBC_X_100_100_1.BMP")) +
             QStringLiteral("'.")},
        {"unknown printer", doc + pag + cam(1, 1, "a"), QStringLiteral("Impresora que no existe"),
         QStringLiteral("No se encuentra la impresora 'Impresora que no existe'.")},
    };
    for (const Caso& c : casos) {
        sink.clear();
        // Messages and PDF of the previous case are removed first, or they could satisfy or spoil
        // the checks of this one.
        QFile::remove(pdf);
        const QString ruta = escribir(c.contenido);
        EXPECT_FALSE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, ruta, c.impresora, true, QString(), nullptr))
            << c.nombre;
        // More than one message may come before the final one, so the count has a lower limit and
        // the text compared is the last.
        ASSERT_GE(sink.count(), 1) << c.nombre;
        EXPECT_EQ(sink.last().text, c.mensaje) << c.nombre;
        // This holds also where the first page is good and the fault lies on the second: no PDF
        // with part of the pages is left.
        EXPECT_FALSE(QFile::exists(pdf)) << c.nombre;
    }
    // A good file afterwards prints again on the same printer.
    sink.clear();
    // The same processor and PDF name are used again, so a job left half open by one of the
    // failures would show here.
    const QString ruta = escribir(doc + pag + cam(1440, 1440, "BIEN"));
    EXPECT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, ruta, aPdf, true, QString(), nullptr));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString().c_str();
}

// Two print files in one job, the second printed in a font twice as large:
// the text line ends at Y + 171 twips whatever the size.
TEST_F(SalidaImpresora, TwoFilesMakeOneJobAndTextLinesEndAtTheSameHeight) {
    // Both files share this header and the same position, so the font size is the difference that
    // counts between the two lines.
    const QByteArray cabecera =
        "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n"
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n";
    const QString primero = escribir(cabecera + cam(1440, 7200, "PEQUENO"));
    const QString segundo = dir.filePath(QStringLiteral("segundo.txt"));
    // escribir() uses one fixed name, so the first file is copied to a name of its own.
    QFile::copy(primero, dir.filePath(QStringLiteral("primero.txt")));
    {
        // The inner block closes the file, and so writes it out, before it is printed.
        QFile f(segundo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cabecera + cam(1440, 7200, "GRANDE"));
    }
    const QString aPdf = QStringLiteral("PDF:") + pdf;
    // With false the job stays open after the file, and the next call for the same printer adds
    // its pages to it.
    ASSERT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, dir.filePath(QStringLiteral("primero.txt")), aPdf, false,
                                                         QString(), nullptr));
    // The size is changed between the two calls, so the pages already in the job keep the small
    // font.
    pi.tamano = 16;
    ASSERT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, segundo, aPdf, false, QString(), nullptr));
    EXPECT_FALSE(QFile::exists(pdf));  // the job is still open
    // Ending the job is what makes the PDF appear under its final name; reading it earlier would
    // find nothing.
    ASSERT_TRUE(B_PRINTER::Impresora_FinDocumento());
    const QString info = apoyo::ejecutar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // The raw output is used because palabras() drops yMax, the bottom of the word, which is what
    // this test compares.
    const QString html1 = apoyo::ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QString html2 = apoyo::ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                          QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">(PEQUENO|GRANDE)<"));
    const auto m1 = re.match(html1), m2 = re.match(html2);
    ASSERT_TRUE(m1.hasMatch() && m2.hasMatch()) << html1.toStdString() << html2.toStdString();
    // The sheets come in the order of the calls.
    EXPECT_EQ(m1.captured(3), QStringLiteral("PEQUENO"));
    EXPECT_EQ(m2.captured(3), QStringLiteral("GRANDE"));
    // The large text starts higher and ends where the small one does.
    EXPECT_LT(m2.captured(1).toDouble(), m1.captured(1).toDouble() - 4);
    // Both bottoms belong to a line ending at 7200 + 171 = 7371 twips, about 368.6 points; the
    // tolerance leaves room for the boxes of different font sizes.
    EXPECT_NEAR(m2.captured(2).toDouble(), m1.captured(2).toDouble(), 2.0);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

// Another job writing the same PDF file at the same time (another run of
// this user or another) has its file in the making beside it: this job
// writes its own file whole and leaves the other's as it was.
TEST_F(SalidaImpresora, AnotherJobOnTheSamePdfFileKeepsItsFileInTheMaking) {
    const QByteArray otro = "%PDF-1.4 OTRO TRABAJO";
    // The other job's unfinished file sits at the PDF name plus .part, a name this job must
    // neither write to nor delete.
    const QString enCurso = pdf + QStringLiteral(".part");
    {
        QFile f(enCurso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(otro);
    }
    const QString fichero = escribir(
        "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n"
        "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n" +
        cam(1440, 7200, "ESTETRABAJO"));
    // Taken after the print file is written and before printing, with hidden files included, so a
    // temporary file left under a hidden name would also be noticed.
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, fichero, QStringLiteral("PDF:") + pdf, true, QString(),
                                                         nullptr));
    EXPECT_TRUE(apoyo::ejecutar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("ESTETRABAJO")));
    QFile f(enCurso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte: the file must keep its contents, not merely exist.
    EXPECT_EQ(f.readAll(), otro);
    // Beside the file, nothing of this job's but the file itself.
    QStringList despues = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    despues.removeOne(QFileInfo(pdf).fileName());
    // entryList sorts by name and removing one entry keeps that order, so the two lists can be
    // compared directly.
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

// A background drawn ahead, named otherwise than the print file names it
// (absolute, through another folder), prints the same PDF as one drawn when
// its page comes.
TEST_F(SalidaImpresora, ABackgroundDrawnAheadPrintsTheSamePdfAsOneDrawnAtItsPage) {
    // Prints a one-page file over the given background and returns the PDF without its creation
    // date, so that two results can be compared whole.
    const auto imprimir = [&](const char* fondo, const QString& salida) {
        const QByteArray fichero = QByteArray("DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n"
                                              "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='") +
                                   fondo + "' NUM_CAMPOS='1' ORIENTACION='V' ESPECIAL=''\r\n" +
                                   cam(1440, 2880, "NOMBRE");
        EXPECT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, escribir(fichero), QStringLiteral("PDF:") + salida,
                                                             true, QString(), nullptr))
            << sink.summary().join(u'\n').toStdString();
        QFile f(salida);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The one part that differs between two prints of the same file.
        static const QRegularExpression fecha(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF are compared
        // without loss.
        return QString::fromLatin1(f.readAll()).remove(fecha);
    };
    // The folder must exist because the path below goes through it and back with "..", which fails
    // on Linux if a step is missing.
    QDir(dir.path()).mkpath(QStringLiteral("otra"));
    // The same drawing under a second name: work done for Q7301 in the first print cannot stand in
    // for Q7303.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("_WMF/Q7301.SVG")), dir.filePath(QStringLiteral("_WMF/Q7303.SVG"))));
    const QString alPaso = imprimir("_WMF/Q7301.SVG", dir.filePath(QStringLiteral("al_paso.pdf")));
    // The absolute path through otra and the relative one in the print file below lead to the same
    // file on disk.
    B_PRINTER::PrepararPreimpresos({dir.filePath(QStringLiteral("otra/../_WMF/Q7303.SVG"))});
    const QString antes = imprimir("_WMF/Q7303.SVG", dir.filePath(QStringLiteral("antes.pdf")));
    // Two empty results would be equal, so this check gives the next one its meaning.
    EXPECT_FALSE(alPaso.isEmpty());
    // Compared as a plain condition, so a failure does not write two whole PDFs to the test
    // output.
    EXPECT_TRUE(alPaso == antes);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
}

TEST(Impresoras, ThePdfEntryIsAlwaysLastAndNamesAFile) {
    // The entry's text follows the language code: Spanish for C, Basque for E.
    EXPECT_EQ(Impresoras::lstImpresoras(QStringLiteral("C")).last(), QStringLiteral("Archivo PDF"));
    EXPECT_EQ(Impresoras::lstImpresoras(QStringLiteral("E")).last(), QStringLiteral("PDF fitxategia"));
    testsupport::TempConfig cfg;
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    const QString a = cfg.file(QStringLiteral("a.pdf"));
    // The answers are used in the order given: first a file, then an empty one, as when the file
    // dialog is cancelled.
    sink.answerFile(a);
    sink.answerFile(QString());
    EXPECT_EQ(Impresoras::strNombreDeEntrada(QStringLiteral("Archivo PDF"), QStringLiteral("C"), QStringLiteral("Listado")),
              QStringLiteral("PDF:") + a);
    // With no file chosen the result is empty rather than a bare PDF: prefix, so the caller can
    // tell that there is nothing to print to.
    EXPECT_EQ(Impresoras::strNombreDeEntrada(QStringLiteral("Archivo PDF"), QStringLiteral("C"), QStringLiteral("Listado")),
              QString());
    // An installed printer's entry is its own name: nothing is asked.
    EXPECT_EQ(Impresoras::strNombreDeEntrada(QStringLiteral("Oficina"), QStringLiteral("C"), QStringLiteral("Listado")),
              QStringLiteral("Oficina"));
    // Two requests for three calls: the installed printer's entry asked for no file.
    EXPECT_EQ(sink.fileRequests().size(), 2u);
    // Spaces around the name and the case of the prefix do not matter, and the path after it keeps
    // its own letters.
    auto p = Impresoras::impresoraPorNombre(QStringLiteral(" pdf:/tmp/b.pdf "));
    ASSERT_TRUE(p);
    EXPECT_EQ(Impresoras::strFicheroPDF(*p), QStringLiteral("/tmp/b.pdf"));
    // The prefix without a file gives no printer, just as an unknown name does, so callers must
    // test the result before using it.
    EXPECT_FALSE(Impresoras::impresoraPorNombre(QStringLiteral("PDF:")));
    EXPECT_FALSE(Impresoras::impresoraPorNombre(QStringLiteral("Impresora que no existe")));
}

}  // namespace
