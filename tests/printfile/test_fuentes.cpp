// Fonts asked for by name resolve to fonts that draw Latin text, also where
// the name answers to a symbol font: checked on the font database, on the
// picture box's pixels and on the fonts a printed PDF embeds.
#include "ApoyoImpresion.h"
#include "FuenteSimbolos.h"

#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/PictureBox.h"

#include "platform/Folders.h"
#include "ui/Fuentes.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printengine;

namespace {

// Symbol fonts answering to "Impact" and "Courier New" while it lives.
class FuentesDeSimbolos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const QString& familia : {QStringLiteral("Impact"), QStringLiteral("Courier New")}) {
            const QString ruta = testsupport::escribirFuenteSimbolos(
                dir.filePath(QString(familia).remove(u' ') + QStringLiteral(".ttf")), familia);
            ASSERT_FALSE(ruta.isEmpty());
            const int id = QFontDatabase::addApplicationFont(ruta);
            ASSERT_GE(id, 0) << familia.toStdString();
            ids.push_back(id);
        }
    }
    void TearDown() override {
        for (int id : ids) QFontDatabase::removeApplicationFont(id);
    }

    // Ink of a value painted on a picture box as a mark (MBO) or as text.
    static int tinta(const QString& valor, const QString& tipo) {
        PictureBox pic;
        pic.lienzo() = QImage(1200, 200, QImage::Format_RGB32);
        pic.lienzo().fill(Qt::white);
        B_FUN_IMAGEN::EscribirValorEnPicBox(pic, 300, 600, valor, tipo);
        int n = 0;
        for (int y = 0; y < pic.lienzo().height(); ++y)
            for (int x = 0; x < pic.lienzo().width(); ++x) n += qGray(pic.lienzo().pixel(x, y)) < 200;
        return n;
    }

    QTemporaryDir dir;
    std::vector<int> ids;
};

TEST_F(FuentesDeSimbolos, AFamilyThatAnswersWithASymbolFontGivesWayToDejaVu) {
    // The names really reach the symbol fonts.
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("Impact"))).family(), QStringLiteral("Impact"));
    EXPECT_FALSE(ui::booDibujaLatin(QFont(QStringLiteral("Impact"))));
    EXPECT_FALSE(ui::booDibujaLatin(QFont(QStringLiteral("Courier New"))));

    struct Caso {
        QFont pedida;
        QString familia;
        bool fija;
    };
    const QFont negrita(QStringLiteral("Impact"), 14, QFont::Bold);
    const Caso casos[] = {
        {QFont(QStringLiteral("Impact"), 14), QStringLiteral("DejaVu Sans"), false},
        {negrita, QStringLiteral("DejaVu Sans"), false},
        {QFont(QStringLiteral("Courier New"), 8), QStringLiteral("DejaVu Sans Mono"), true},
        {QFont(QStringLiteral("Arial"), 9), QString(), false},
        {QFont(QStringLiteral("DejaVu Serif"), 9), QStringLiteral("DejaVu Serif"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedida.toString().toStdString());
        const QFont f = ui::fuente(c.pedida);
        EXPECT_TRUE(ui::booDibujaLatin(f));
        const QFontInfo info(f);
        if (!c.familia.isEmpty()) {
            EXPECT_EQ(info.family(), c.familia);
        }
        EXPECT_EQ(info.fixedPitch(), c.fija);
        EXPECT_NEAR(info.pointSizeF(), c.pedida.pointSizeF(), 0.5);
        EXPECT_EQ(info.bold(), c.pedida.bold());
    }
}

// A box font draws the same ink for every character; a Latin font does
// not: an "M" holds far more ink than a full stop.
TEST_F(FuentesDeSimbolos, ThePictureBoxDrawsLettersForTheMarkAndForText) {
    for (const QString& tipo : {QStringLiteral("MBO"), QStringLiteral("TXT")}) {
        SCOPED_TRACE(tipo.toStdString());
        const int puntos = tinta(QStringLiteral("......"), tipo);
        const int emes = tinta(QStringLiteral("MMMMMM"), tipo);
        EXPECT_GT(puntos, 0);
        EXPECT_GT(emes, 3 * puntos);
    }
}

// The invalid-copy mark printed to a PDF uses a font that draws Latin
// letters: the PDF embeds DejaVu, not the symbol font, and the text reads.
TEST_F(FuentesDeSimbolos, TheInvalidCopyMarkPrintsInALatinFont) {
    platform::Folders::setProgram(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("_WMF"));
    ASSERT_TRUE(
        apoyo::escribirFondo(dir.filePath(QStringLiteral("_WMF/Q7301.SVG")), QStringLiteral("FONDO")));
    const QString ruta = dir.filePath(QStringLiteral("KZMQ7311.TXT"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "DOC: CODIGO_APLICACION='KZMQ7311' VERSION_APLICACION='V0100'\r\n"
            "PAG: COD_PAGINA='Q7301' PREIMPRESO_WMF='_WMF/Q7301.SVG' NUM_CAMPOS='1' ORIENTACION='V' "
            "ESPECIAL=''\r\n"
            "CAM: PX='1440' PY='2880' VALOR='Copia no valida' TIPO='MBO'\r\n");
    }
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    apoyo::ProcesadorPrueba pi;
    const QString pdf = dir.filePath(QStringLiteral("marca.pdf"));
    ASSERT_TRUE(B_HISTORIAL::booImprimirDocumentoFichero(&pi, ruta, QStringLiteral("PDF:") + pdf, true,
                                                         QString(), nullptr))
        << sink.summary().join(u'\n').toStdString();
    platform::Folders::setProgram(QString());
    const QString fuentes = apoyo::ejecutar(QStringLiteral("pdffonts"), {pdf});
    EXPECT_FALSE(fuentes.contains(QStringLiteral("Impact"))) << fuentes.toStdString();
    EXPECT_TRUE(fuentes.contains(QStringLiteral("DejaVuSans"))) << fuentes.toStdString();
    EXPECT_TRUE(apoyo::ejecutar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Copia no valida")));
    // The page as it prints, to look at.
    QDir().mkpath(QStringLiteral("capturas"));
    apoyo::ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf,
                                                 QStringLiteral("capturas/marca_copia_no_valida")});
}

}  // namespace
