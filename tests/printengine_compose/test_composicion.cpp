// The test document DEMO composed in file mode equals its reference print
// file (apart from date, time and temporary folders) and reads back page by
// page; the same document goes to a PDF file through the printer output,
// directly and by printing the print file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "DefinicionesImpresion.h"
#include "LectorFicheroImpresion.h"
#include "TestSupport.h"
#include "clsZnvCode1D.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "ui/MessageSink.h"

using namespace printengine;

namespace {

const QString kDatos = QStringLiteral(TDQ_TEST_DATA_DIR);

// Builds a collection from key and value pairs. Add takes the value first, so the two change
// places here; values are read as UTF-8 because they may hold accents.
vb::CollectionRef valores(std::initializer_list<std::pair<const char*, const char*>> pares) {
    auto c = vb::Collection::create();
    for (const auto& [k, v] : pares) c->Add(QString::fromUtf8(v), QString::fromLatin1(k));
    return c;
}

// Runs a program and returns its standard output. If it cannot start or is not done within 30
// seconds the result is empty, so a missing tool makes the caller's checks fail instead of hanging
// the run.
QString ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test its own definitions database and barcode picture in a temporary folder.
// procesador opens the document, the test derives a copy of it for file or printer output, and
// componer sends the same pages through either copy, so both outputs can be checked against the
// same data. db is declared after dir, so the fixture lets go of the database before the folder is
// deleted.
class Composicion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = testsupport::crearDefiniciones(
            dir.path(), testsupport::leerTexto(kDatos + QStringLiteral("/definicion.sql")));
        // The barcode picture: an EAN-128 bitmap from the barcode painter,
        // kept under a fixed name that carries its printed size.
        general::clsZnvCode1D codigo;
        QString generado;
        ASSERT_TRUE(codigo.booObtenerBMP_EAN128(QStringLiteral("90512345678Z2011Q73"), generado));
        barras = dir.filePath(QStringLiteral("ZNVBMPRBC_D_7900_600_DEMO.BMP"));
        ASSERT_TRUE(QFile::copy(generado, barras));
        // The painter leaves its bitmap outside the test's control, so it is deleted once copied;
        // the copy goes away with dir.
        QFile::remove(generado);
    }

    std::shared_ptr<ClsProcesadorImpresion> procesador(const QString& idioma) {
        auto pi = std::make_shared<ClsProcesadorImpresion>();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and is not allowed
        // in a function that returns one. After a failure the caller still receives pi, and the
        // collected messages explain why.
        EXPECT_TRUE(pi->booIniciar(db, idioma, QStringLiteral("DEMO"), wmf, QStringLiteral("KZMQ7311"), 1, 0,
                                   0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                   QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                   QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP")))
            << sink.summary().join(u'\n').toStdString();
        return pi;
    }

    // The document's pages, printed through a copy in any mode.
    void componer(ClsProcesadorImpresion& copia) {
        // K_5 starts out empty on purpose: it decides below whether page D2 is printed.
        auto maestros = valores({{"K_1", "12345678Z"},
                                 {"K_2", "Construcciones Ejemplo, S.L."},
                                 {"K_3", "12.345,67"},
                                 {"K_5", ""}});
        // Added separately because valores takes C strings, while this path is a QString known
        // only at run time.
        maestros->Add(barras, QStringLiteral("K_4"));
        auto filas = vb::Collection::create();
        // Nine rows are more than the first page holds: four land on D1 and five on the
        // continuation page D3. The code is padded to eight digits, so row 9 reads 00000009A.
        for (int i = 1; i <= 9; ++i)
            filas->Add(valores({{"K_10", qPrintable(QStringLiteral("%1A").arg(i, 8, 10, QChar(u'0')))},
                                {"K_11", qPrintable(QStringLiteral("Perceptor número %1").arg(i))},
                                {"K_12", qPrintable(QStringLiteral("%1.000,00").arg(i))}}));
        // The list data is nested three deep: the list LR holds DATOS, with one record per row,
        // and TOTALES, with the single closing record.
        auto lr = vb::Collection::create();
        lr->Add(filas, QStringLiteral("DATOS"));
        lr->Add(valores({{"K_13", "45.000,00"}}), QStringLiteral("TOTALES"));
        auto listas = vb::Collection::create();
        listas->Add(lr, QStringLiteral("LR"));
        bool impresa = false;
        EXPECT_TRUE(copia.booImprimirPagina_y_Anexos(QStringLiteral("D1"), maestros, listas, false, impresa));
        EXPECT_TRUE(impresa);
        // impresa is still true from the previous call, so the check below also proves that this
        // call sets it to false when it skips the page.
        copia.ImprimirPagina(maestros, QStringLiteral("D2"), QStringLiteral("DEMO"), false, nullptr, impresa);
        EXPECT_FALSE(impresa);  // nothing on the non-vital page yet
        // The value is replaced by removing the key and adding it again, after which the same call
        // prints the page.
        maestros->Remove(QStringLiteral("K_5"));
        maestros->Add(QStringLiteral("Sin observaciones."), QStringLiteral("K_5"));
        copia.ImprimirPagina(maestros, QStringLiteral("D2"), QStringLiteral("DEMO"), false, nullptr, impresa);
        EXPECT_TRUE(impresa);
        // Ends the document; the tests look at the print file or the PDF only after this.
        copia.FinalizarDocumento();
    }

    // The print file with its date, time and folders replaced by fixed marks.
    QByteArray normalizado(const QString& fichero, const QString& carpetaTemporal) {
        // Latin-1 maps each byte to one character and back, so everything outside the replaced
        // marks is compared byte for byte.
        QString t = QString::fromLatin1(testsupport::readAll(fichero));
        t.replace(QRegularExpression(QStringLiteral("FECHA='[^']*'")), QStringLiteral("FECHA='<FECHA>'"));
        t.replace(QRegularExpression(QStringLiteral("HORA='[^']*'")), QStringLiteral("HORA='<HORA>'"));
        t.replace(carpetaTemporal, QStringLiteral("<TEMPORAL>"));
        t.replace(wmf, QStringLiteral("<WMF>"));
        return t.toLatin1();
    }

    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    QTemporaryDir dir;
    QString wmf = kDatos + QStringLiteral("/_WMF");
    QString barras;
    std::shared_ptr<jet::Database> db;
};

TEST_F(Composicion, FileModeEqualsTheReferenceAndReadsBackPageByPage) {
    auto pi = procesador(QStringLiteral("C"));
    EXPECT_EQ(pi->objPagina(QStringLiteral("D1"))->strMarca(QStringLiteral("ejemplar")),
              QStringLiteral("INTERESADO"));
    auto copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), QStringLiteral("DEMO-0001"),
                                                        true, QString(), nullptr);
    ASSERT_TRUE(copia);
    componer(*copia);
    // Checked before the file is read, so a problem during composition is reported with its own
    // text and not just as a difference in content.
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();

    const QString fichero = copia->strFicheroDOC();
    const QByteArray obtenido = normalizado(fichero, pi->colCarpetasTemporales()->Text(1));
    const QString referencia = kDatos + QStringLiteral("/DEMO_CAS.TXT");
    // Without a reference the test saves the composed text in the current folder and fails with
    // the command that installs it, so a missing reference can never pass unnoticed. The saved
    // text is already normalised; a raw print file would not match, because its date, time and
    // folders would differ.
    if (!QFile::exists(referencia)) {
        const QString nuevo = QDir::current().filePath(QStringLiteral("DEMO_CAS.TXT"));
        QFile f(nuevo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtenido);
        f.close();
        FAIL() << "The reference print file is missing. Check the composed file and make it the reference:\n "
                  " cp "
               << qPrintable(nuevo) << " " << qPrintable(referencia);
    }
    EXPECT_EQ(obtenido, testsupport::readAll(referencia))
        << "The composed print file differs from " << qPrintable(referencia)
        << "; compare it with the composed file (dates, times and folders replaced):\n"
        << obtenido.toStdString();

    auto paginas = fixture::leerPaginas(fichero);
    // D3 comes between D1 and D2 because it continues the list of D1. The skipped attempt at D2
    // leaves no page behind.
    ASSERT_EQ(fixture::codigos(paginas), (QStringList{"D1", "D3", "D2"}));
    // Four and five make up the nine rows sent by componer, so none is lost or repeated at the
    // page break.
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("10")), 4);
    EXPECT_EQ(paginas[1].cuenta(QStringLiteral("10")), 5);
    // The total is printed once, on the first page, and not again on the continuation.
    EXPECT_EQ(paginas[0].cuenta(QStringLiteral("13")), 1);
    EXPECT_EQ(paginas[1].cuenta(QStringLiteral("13")), 0);
    // Amounts are padded on the left: nine characters after six blanks, fifteen in all.
    EXPECT_EQ(paginas[0].valor(QStringLiteral("3")), QStringLiteral("      12.345,67"));
    EXPECT_EQ(paginas[1].campos[0].px, 900);
    EXPECT_EQ(paginas[1].campos[0].py, 1800);
    EXPECT_EQ(paginas[2].valor(QStringLiteral("5")).trimmed(), QStringLiteral("Sin observaciones."));
    // Kept for the end, because normalizado needs the temporary folder's name and the print file
    // is read up to this point.
    pi->DestruirCarpetasTemporales();
}

// Checks a finished PDF from outside with the command-line tools pdfinfo, pdftotext and pdftoppm,
// which must be on the path. It expects three pages, the given texts, and visible graphics on the
// first page.
void comprobarPdf(const QString& pdf, const QStringList& textos) {
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(ejecutar(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
    // The final "-" sends the text to standard output, which is what ejecutar returns.
    const QString texto =
        ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& t : textos)
        EXPECT_TRUE(texto.contains(t)) << qPrintable(t) << "\n" << qPrintable(texto);
    // The background is drawn as a picture: the page shows its title band
    // (in its colour, give or take the rounding of the picture's scaling);
    // the barcode stands in its frame near the foot.
    const QString base = pdf + QStringLiteral("-p1");
    // At 72 dots per inch one pixel is one point. With -singlefile the picture is named base plus
    // .png, without a page number, which is the name loaded next.
    ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    QImage img(base + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    int banda = 0;
    // Positions are in 1440ths of an inch, and * 72 / 1440 turns them into pixels: rows 22 to 61
    // and columns 35 to 549, some 20600 pixels. More than 1000 of them must be within 2 of the
    // colour dd e6 f0, which leaves room for the text drawn over the band.
    for (int y = 450 * 72 / 1440; y < 1250 * 72 / 1440; ++y)
        for (int x = 700 * 72 / 1440; x < 11000 * 72 / 1440; ++x)
            banda += std::abs(qRed(img.pixel(x, y)) - 0xdd) <= 2 && std::abs(qGreen(img.pixel(x, y)) - 0xe6) <= 2 &&
                     std::abs(qBlue(img.pixel(x, y)) - 0xf0) <= 2;
    EXPECT_GT(banda, 1000);
    int oscuros = 0;
    // The same conversion gives rows 722 to 754 and columns 45 to 439. Counting dark pixels shows
    // that bars were drawn, not that the code can be read.
    for (int y = 14450 * 72 / 1440; y < 15100 * 72 / 1440; ++y)
        for (int x = 900 * 72 / 1440; x < 8800 * 72 / 1440; ++x) oscuros += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(oscuros, 500);
}

TEST_F(Composicion, PrinterModeWritesThePdfFile) {
    auto pi = procesador(QStringLiteral("E"));
    const QString pdf = dir.filePath(QStringLiteral("directo.pdf"));
    // The prefix PDF: in the printer name sends the output to the file that follows it.
    auto copia = pi->objProcesadorImpresion_ModoImpresion(QStringLiteral("PDF:") + pdf);
    ASSERT_TRUE(copia) << sink.summary().join(u'\n').toStdString();
    componer(*copia);
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    // The texts are spread over the document: 00000009A is the last row, on the continuation page,
    // and "Sin observaciones." belongs to D2.
    comprobarPdf(pdf, {QStringLiteral("12345678Z"), QStringLiteral("Construcciones Ejemplo, S.L."),
                       QStringLiteral("00000009A"), QStringLiteral("Sin observaciones.")});
}

TEST_F(Composicion, ThePrintFilePrintsToPdf) {
    // Takes the longer way round: the document is composed into a print file first, and that file
    // is then printed. The PDF has to pass the same checks as the one printed directly.
    auto pi = procesador(QStringLiteral("C"));
    auto copia = pi->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), QStringLiteral("DEMO-0001"),
                                                        true, QString(), nullptr);
    ASSERT_TRUE(copia);
    componer(*copia);
    const QString pdf = dir.filePath(QStringLiteral("fichero.pdf"));
    QString adicional;
    EXPECT_TRUE(copia->booImprimir_DocFichero(copia->strFicheroDOC(), QStringLiteral("PDF:") + pdf, true,
                                              adicional, nullptr))
        << sink.summary().join(u'\n').toStdString();
    comprobarPdf(pdf, {QStringLiteral("12345678Z"), QStringLiteral("45.000,00")});
    pi->DestruirCarpetasTemporales();
}

}  // namespace
