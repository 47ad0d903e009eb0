// The viewer as the user sees it: every command's caption clicks like its
// button, and the record field window shows every field name whole, in
// Spanish and in Basque.
#include "EntornoQtGTest.h"
#include "F_DatoFormat.h"
#include "F_PANTALLA_VISOR.h"
#include "RegistrosQ73.h"
#include "TestSupport.h"
#include "ZNG_FINI.h"
#include "clsVisor.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

class VisorVentana : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        visor.strFicheroConfiguracion = dir.filePath(u"Visor.ini"_s);
        visor.strBDL = testsupport::distFile(u"TDQ73R11.MDB"_s);
        visor.strTablaFormatoEntrada = u"MI_FORMATO_ENTRADA"_s;
        visor.strMascaraFicDisquete = u"*.*"_s;
        visor.strMascaraFicInternet = u"*.Q73"_s;
        visor.lngTamaño = 5;
        visor.strIdioma = GetParam();
        ASSERT_TRUE(visor.booInicializar());
    }
    std::unique_ptr<viewer::F_PANTALLA_VISOR> Abrir() {
        const QString fichero = dir.filePath(u"Q73.DAT"_s);
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : {r.presentador0(), r.presentador6(), r.declarante1(), r.declarante8(), r.perceptor2()})
            f.write(platform::toCp1252(l) + "\r\n");
        f.close();
        ZNG_FINI::GrabarValorIni(visor.strFicheroConfiguracion, u"Visor"_s, u"Fichero"_s, fichero);
        auto v = std::make_unique<viewer::F_PANTALLA_VISOR>(&visor);
        v->strCarpetaZip = dir.filePath(u"ZIP_TEMP"_s);
        v->show();
        QCoreApplication::processEvents();
        return v;
    }

    QTemporaryDir dir;
    pmtest::Registros r;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    viewer::clsVisor visor;
};

// A left click in the middle of a widget, as the window system sends it.
void clic(QWidget* w) {
    const QPointF centro = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(centro);
    QMouseEvent pulsa(QEvent::MouseButtonPress, centro, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent suelta(QEvent::MouseButtonRelease, centro, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &pulsa);
    QCoreApplication::sendEvent(w, &suelta);
    QCoreApplication::processEvents();
}

}  // namespace

// The caption of the open row asks for a file as its picture does; the
// caption of the exit row closes the window.
TEST_P(VisorVentana, LasLeyendasSePulsan) {
    auto v = Abrir();
    QLabel* abrir = v->Lbl[0];
    QLabel* salir = v->Lbl[2];
    ASSERT_FALSE(abrir->text().isEmpty());
    ASSERT_FALSE(salir->text().isEmpty());
    sink.answerFile(QString());
    clic(abrir);
    EXPECT_EQ(sink.fileRequests().size(), 1u);
    EXPECT_TRUE(v->isVisible());
    clic(salir);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(v->booActivo);
}

// Each record type: every field's name, its length and its value fit their
// columns; names and lengths are in view without scrolling sideways.
TEST_P(VisorVentana, NombresDeCampoEnteros) {
    for (const QString& registro : {r.presentador0(), r.presentador6(), r.declarante1(), r.declarante8(),
                                    r.perceptor2()}) {
        viewer::F_DatoFormat d(&visor);
        d.strNombre = u"x"_s;
        d.strRegistro = registro;
        d.show();
        QCoreApplication::processEvents();
        QTableWidget* g = d.GridValorCampo;
        ASSERT_GT(g->rowCount(), 2);
        for (int fila = 0; fila < g->rowCount(); ++fila)
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem* item = g->item(fila, c);
                if (!item) continue;
                QFont f = g->font();
                if (fila == 0) f.setBold(true);
                const int texto = QFontMetrics(f).horizontalAdvance(item->text());
                EXPECT_LE(texto, g->columnWidth(c)) << item->text().toStdString();
            }
        // Names and lengths in view without scrolling; the window stays on the screen.
        const int derecha = g->columnViewportPosition(1) + g->columnWidth(1);
        EXPECT_LE(derecha, g->viewport()->width()) << registro.left(1).toStdString();
        EXPECT_LE(d.width(), d.screen()->availableGeometry().width());
        d.grab().save(u"F_DatoFormat_"_s + GetParam() + registro.left(1) + u".png"_s);
    }
}

// The column titles are the grid's fixed row: after the user has gone down
// to the last field they are still in view, and Up from the first field
// stays on it (the titles take no selection).
TEST_P(VisorVentana, TitulosDeColumnaFijos) {
    const bool euskera = GetParam() == u"E"_s;
    const QStringList titulos = euskera ? QStringList{u"Eremua"_s, u"Luzera"_s, u"Balioa"_s}
                                        : QStringList{u"Campo"_s, u"Longitud"_s, u"Valor"_s};
    viewer::F_DatoFormat d(&visor);
    d.strNombre = u"x"_s;
    d.strRegistro = r.perceptor2();
    d.show();
    QCoreApplication::processEvents();
    QTableWidget* g = d.GridValorCampo;
    ASSERT_GT(g->rowCount(), 20);
    auto tecla = [g](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent pulsa(QEvent::KeyPress, k, m);
        QKeyEvent suelta(QEvent::KeyRelease, k, m);
        QCoreApplication::sendEvent(g, &pulsa);
        QCoreApplication::sendEvent(g, &suelta);
        QCoreApplication::processEvents();
    };
    // What the user sees of the titles: the header line above the rows.
    auto titulosEnVista = [&] {
        QStringList vistos;
        if (g->horizontalHeader()->isVisible())
            for (int c = 0; c < 3; ++c) vistos << g->model()->headerData(c, Qt::Horizontal).toString();
        return vistos.join(u'|').toStdString();
    };
    EXPECT_EQ(titulosEnVista(), titulos.join(u'|').toStdString());
    tecla(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(g->currentRow(), g->rowCount() - 1);
    EXPECT_EQ(titulosEnVista(), titulos.join(u'|').toStdString());
    tecla(Qt::Key_Home, Qt::ControlModifier);
    tecla(Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->item(g->currentRow(), 0)->text(), u"Tipo de registro"_s);
}

// The record window opens centred on the viewer, also when it widens to
// show its values whole.
TEST_P(VisorVentana, RegistroCentradoSobreElVisor) {
    auto v = Abrir();
    v->move(150, 120);
    QCoreApplication::processEvents();
    for (const QString& registro : {r.presentador6(), r.perceptor2()}) {
        viewer::F_DatoFormat d(&visor, v.get());
        d.strNombre = u"x"_s;
        d.strRegistro = registro;
        d.show();
        QCoreApplication::processEvents();
        const QRect pantalla = d.screen()->availableGeometry();
        EXPECT_NEAR(d.geometry().center().y(), v->geometry().center().y(), 2) << registro.left(1).toStdString();
        EXPECT_TRUE(pantalla.contains(d.geometry())) << registro.left(1).toStdString();
        if (d.width() < pantalla.width() - 40) {
            EXPECT_NEAR(d.geometry().center().x(), v->geometry().center().x(), 2) << registro.left(1).toStdString();
        }
        d.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Idiomas, VisorVentana, ::testing::Values(u"C"_s, u"E"_s),
                         [](const auto& i) { return i.param.toStdString(); });
