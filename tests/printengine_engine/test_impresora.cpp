// Printer mode on the "PDF file" printer: orientation by page, the
// invalid-copy mark of development builds, the test layout of a page.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "Fixture.h"
#include "LectorFicheroImpresion.h"
#include "engine/F_IMAGENES.h"

using namespace printengine;

namespace {

// Only standard output comes back. A program that cannot start, or is still running after 30 s,
// raises no error here: the caller sees empty or partial text, and its own expectations on that
// text fail.
QString ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Impresora : public fixture::Base {
protected:
    // The collection takes the value first and the key second. Only K_30 varies between callers,
    // because its value decides whether P2 prints; K_20 and K_21 stay empty.
    vb::CollectionRef datosP2(const QString& valor) {
        auto c = vb::Collection::create();
        c->Add(QString(), QStringLiteral("K_20"));
        c->Add(QString(), QStringLiteral("K_21"));
        c->Add(valor, QStringLiteral("K_30"));
        return c;
    }
    QString pdf() const { return dir.filePath(QStringLiteral("salida.pdf")); }
    // Grey pixels of the rendered first page.
    int grises() {
        const QString base = dir.filePath(QStringLiteral("p1"));
        // With -singlefile the tool adds no page number to the name, so the picture is exactly
        // p1.png. A later call in the same test writes over it.
        ejecutar(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-singlefile"),
                  QStringLiteral("-png"), pdf(), base});
        // A picture that cannot be loaded has height 0, so the loops do not run and the count is
        // 0.
        QImage img(base + QStringLiteral(".png"));
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                // The comparison adds 0 or 1. Red and blue must nearly match and the grey level
                // must lie strictly between 100 and 220, so (192,192,192) counts while black ink
                // (0) and white paper (255) do not.
                n += qAbs(qRed(c) - qBlue(c)) < 8 && qGray(c) > 100 && qGray(c) < 220;
            }
        return n;
    }
};

TEST_F(Impresora, LandscapePagesTurnThePrinterAndValuesReachThePdf) {
    ASSERT_TRUE(iniciar());
    auto copia = pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:") + pdf());
    ASSERT_TRUE(copia) << sink.summary().join(u'\n').toStdString();
    // Mode 2 is printer output; a file-mode copy reports 1 and the processor itself 0. Printing
    // straight to the printer leaves no print file, hence the empty path.
    EXPECT_EQ(copia->lngModoSalida(), 2);
    EXPECT_EQ(copia->strFicheroDOC(), QString());
    bool impresa = false;
    const QString tituloAntes = QCoreApplication::applicationName();
    copia->ImprimirPagina(datosP2(QStringLiteral("HOLA")), QStringLiteral("P2"), QStringLiteral("Hoja de título"),
                          false, nullptr, impresa);
    EXPECT_TRUE(impresa);
    EXPECT_EQ(QCoreApplication::applicationName(), tituloAntes);
    // The document has to be ended before the PDF is read, since the file is complete only then.
    copia->FinalizarDocumento();
    const QString info = ejecutar(QStringLiteral("pdfinfo"), {pdf()});
    // The job begun while the titled page printed bears that title.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Hoja de título\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1")))) << qPrintable(info);
    const auto tam = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    ASSERT_TRUE(tam.hasMatch()) << qPrintable(info);
    EXPECT_GT(tam.captured(1).toDouble(), tam.captured(2).toDouble());  // landscape
    EXPECT_TRUE(
        ejecutar(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")}).contains(QStringLiteral("HOLA")));
    // Printer mode has no print file to preview or append to.
    EXPECT_FALSE(copia->booAgregarFicheroImpresion(pdf()));
}

TEST_F(Impresora, DevelopmentBuildsMarkEveryBackgroundAsAnInvalidCopy) {
    for (int revision : {0, 1}) {
        // The processor is started by hand because the revision must differ between the two
        // rounds. Both rounds write the same PDF path, so each count belongs to the document just
        // ended.
        db = testsupport::crearDefiniciones(dir.path(), QString::fromUtf8(fixture::kFilas));
        pi = std::make_shared<ClsProcesadorImpresion>();
        ASSERT_TRUE(pi->booIniciar(db, QStringLiteral("C"), QStringLiteral("TST"), wmf, QStringLiteral("A"),
                                   1, 0, revision, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                   QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                   QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")));
        auto copia = pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:") + pdf());
        ASSERT_TRUE(copia);
        bool impresa = false;
        copia->ImprimirPagina(datosP2(QStringLiteral("X")), QStringLiteral("P2"), QStringLiteral("T"), false,
                              nullptr, impresa);
        copia->FinalizarDocumento();
        // Both branches share the limit of 50 pixels at 40 dpi. It is not zero because the
        // smoothed edges of black text can fall in the grey range without the mark.
        if (revision == 0)
            EXPECT_LT(grises(), 50);
        else
            EXPECT_GT(grises(), 50);
    }
}

TEST_F(Impresora, TestLayoutShowsEachFieldsCounterAndLength) {
    ASSERT_TRUE(iniciar());
    // File mode is used so that the layout can be read back field by field from the print file.
    auto copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("B"), QStringLiteral("R"), false,
                                                        QString(), nullptr);
    ASSERT_TRUE(copia);
    copia->ImprimirDePrueba(QStringLiteral("P1"));  // ends the document itself
    auto paginas = fixture::leerPaginas(copia->strFicheroDOC());
    ASSERT_EQ(paginas.size(), 1u);
    // Each test value is the field's counter filled up with X to the field's length: 10 characters
    // for field 1 and 8 for field 3.
    EXPECT_EQ(paginas[0].valor(QStringLiteral("1")), QStringLiteral("1XXXXXXXXX"));
    EXPECT_EQ(paginas[0].valor(QStringLiteral("3")), QStringLiteral("3XXXXXXX"));
    pi->DestruirCarpetasTemporales();
}

TEST_F(Impresora, UnknownPrinterGivesNoCopy) {
    ASSERT_TRUE(iniciar());
    EXPECT_FALSE(pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("Impresora que no existe")));
    // The prefix with no path after it is refused just like an unknown name.
    EXPECT_FALSE(pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:")));
}

}  // namespace

namespace {

TEST(ImagenesEjemplarNoValido, PicturesAreWhiteWithGreySlantedText) {
    F_IMAGENES imagenes;
    const QImage a = imagenes.picEjemplarNoValido();
    const QImage b = imagenes.picEjemplarNoValidoDesarrollo();
    ASSERT_EQ(a.size(), QSize(209, 137));
    ASSERT_EQ(b.size(), QSize(209, 137));
    // Counts pixels darker than 200 inside a rectangle. QRect's right and bottom are inclusive, so
    // 209 x 137 ends at x 208 and y 136, the last pixels of the picture.
    auto grises = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 200;
        return n;
    };
    const QRect todo(0, 0, 209, 137);
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_GT(grises(a, todo), 100);
    EXPECT_GT(grises(b, todo), grises(a, todo));  // the development line below
    // Slanted from bottom left to top right: ink near those corners, none near the other two.
    EXPECT_GT(grises(a, QRect(150, 0, 59, 40)), 0);
    EXPECT_GT(grises(a, QRect(0, 97, 59, 40)), 0);
    // The empty corners are checked in smaller boxes, 40 x 30 against 59 x 40 for the inked ones,
    // so the ends of the slanted text have room without touching them.
    EXPECT_EQ(grises(a, QRect(0, 0, 40, 30)), 0);
    EXPECT_EQ(grises(a, QRect(169, 107, 40, 30)), 0);
}

}  // namespace
