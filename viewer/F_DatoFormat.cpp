/*
 * Shows one record as a grid with a row per field. The owner sets strNombre and strRegistro and
 * then shows the dialog; the first show runs Form_Load, which finds the record's format, fetches
 * the field definitions and the values as two collections in the same order and passes them to
 * CargarGridValorCampo. That fills the rows, adds the total to the label and lets AjustarAnchos
 * widen the window. Sizes are written in twips and converted by px.
 */
#include "F_DatoFormat.h"

#include "FCC.h"
#include "ZNG_STR.h"
#include "clsVisor.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

namespace viewer {

namespace {
// 15 twips make a pixel at 96 dpi (1440 / 96), so px(6150) is 410.
int px(int twips) { return twips / 15; }

}  // namespace

// A count with the system's thousands point ("###,###,##0": "1.234").
QString strAgrupado(qint64 p_lngValor) {
    // The sign is taken off first, so the separators are placed among digits alone, and goes back
    // in front.
    const QString digitos = QString::number(p_lngValor < 0 ? -p_lngValor : p_lngValor);
    return (p_lngValor < 0 ? QStringLiteral("-") : QString()) + FCC::strPonerSeparadoresMiles(digitos);
}

namespace {
QString Item(const vb::CollectionRef& c, int i) { return i <= c->Count() ? c->Item(i).toStr() : QString(); }
}  // namespace

F_DatoFormat::F_DatoFormat(clsVisor* visor, QWidget* parent) : QDialog(parent), objVisor(visor) {
    setObjectName(QStringLiteral("F_DatoFormat"));
    setProperty("tag", QStringLiteral("M_FRM_DATOF"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog{background-color: rgb(224,224,224);}"));
    setFixedSize(px(6150), px(6405));
    lblLongitud = new QLabel(QStringLiteral("#"), this);
    lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
    lblLongitud->setProperty("tag", QStringLiteral("M_FRM_DATOF_LBL"));
    lblLongitud->setGeometry(px(315), px(150), px(5715), px(225));
    GridValorCampo = new QTableWidget(2, 3, this);
    GridValorCampo->setObjectName(QStringLiteral("GridValorCampo"));
    GridValorCampo->setGeometry(px(240), px(450), px(5790), px(5505));
    GridValorCampo->verticalHeader()->hide();
    // Row 0 holds the column titles. It is shown as the grid's fixed header,
    // which stays in view while the fields scroll and takes no selection.
    GridValorCampo->setRowHidden(0, true);
    QHeaderView* cabecera = GridValorCampo->horizontalHeader();
    cabecera->setSectionsClickable(false);
    cabecera->setHighlightSections(false);
    cabecera->setStretchLastSection(false);
    for (int c = 0; c < GridValorCampo->columnCount(); ++c)
        GridValorCampo->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    GridValorCampo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridValorCampo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridValorCampo->setWordWrap(false);
    GridValorCampo->verticalHeader()->setDefaultSectionSize(GridValorCampo->fontMetrics().height() + 6);
    // The margins around the grid at its design size: 410 - 386 = 24 wide and 427 - 367 = 60 high.
    // resizeEvent and AjustarAnchos rely on them.
    lngDifAncho = width() - GridValorCampo->width();
    lngDifAlto = height() - GridValorCampo->height();
}

void F_DatoFormat::showEvent(QShowEvent* evento) {
    // Loaded before the base class handles the show, and once only: a second load would append the
    // name and the total to their texts again.
    if (!booCargado_) Form_Load();
    QDialog::showEvent(evento);
}

void F_DatoFormat::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    GridValorCampo->resize(width() - lngDifAncho, height() - lngDifAlto);
}

void F_DatoFormat::Form_Load() {
    // Set before the work, so a load that fails is not repeated at the next show.
    booCargado_ = true;
    vb::Trap t(QStringLiteral("Frm Grid Datos"));
    const auto texto = [](const vb::Error&) { return QStringLiteral("Error en la carga de Col "); };
    t.step([&] { objVisor->objGesMsg->CargarMensajes(this, QStringLiteral("M_FRM_DATOF")); }, texto);
    // The name is appended to the caption as CargarMensajes leaves it; in the other order the
    // messages could overwrite it.
    t.step([&] { setWindowTitle(windowTitle() + QLatin1Char(' ') + strNombre); }, texto);
    QString formato;
    t.step([&] { formato = objVisor->strObtenerFormato(strRegistro); }, texto);
    vb::Collection colCampos, colValores;
    t.step([&] { objVisor->GesFicheros->ObtenerDatosFormato(formato, colCampos); }, texto);
    t.step(
        [&] {
            if (objVisor->GesFicheros->booFTO_CamposValoresCOL(strRegistro, colValores, formato))
                CargarGridValorCampo(colValores, colCampos);
        },
        texto);
}

void F_DatoFormat::LimpiarGrid() {
    GridValorCampo->clearContents();
    // Two rows remain, the hidden titles and a blank one, and the field rows are appended after
    // them.
    GridValorCampo->setRowCount(2);
}

void F_DatoFormat::ConfigurarColumna(int columna, int ancho, Qt::Alignment alineacion, const QString& titulo) {
    auto* celda = new QTableWidgetItem(titulo);
    celda->setTextAlignment(alineacion);
    QFont negrita = celda->font();
    negrita.setBold(true);
    celda->setFont(negrita);
    GridValorCampo->setItem(0, columna, celda);
    // The grid owns each item set into it, so the header needs a copy of its own.
    GridValorCampo->setHorizontalHeaderItem(columna, celda->clone());
    GridValorCampo->setColumnWidth(columna, px(ancho));
}

void F_DatoFormat::CargarGridValorCampo(vb::Collection& colValores, vb::Collection& colCampos) {
    vb::Trap t(QStringLiteral("Cargar Grid Valor Campo"));
    t.step([&] { LimpiarGrid(); });
    const bool euskera = objVisor->strIdioma == u"E";
    t.step([&] {
        ConfigurarColumna(0, 1600, Qt::AlignLeft | Qt::AlignVCenter,
                          euskera ? QStringLiteral("Eremua") : QStringLiteral("Campo"));
        ConfigurarColumna(1, 1600, Qt::AlignHCenter | Qt::AlignTop,
                          euskera ? QStringLiteral("Luzera") : QStringLiteral("Longitud"));
        ConfigurarColumna(2, 20100, Qt::AlignLeft | Qt::AlignVCenter,
                          euskera ? QStringLiteral("Balioa") : QStringLiteral("Valor"));
    });
    qint64 total = 0;
    for (int i = 1; i <= colValores.Count(); ++i) {
        t.step([&] {
            // The two collections run in parallel: value i belongs to field definition i, both
            // counted from 1.
            const vb::CollectionRef valor = colValores.Sub(i);
            const vb::CollectionRef campo = colCampos.Sub(i);
            vb::Collection tipos;
            ZNG_STR::DescomponerCadena(Item(campo, 13), QStringLiteral(","), tipos, 10, true);
            QString descripcion = Item(campo, 9);
            const QString real = valor->Item(QStringLiteral("VALOR")).toStr();
            QString texto = real;
            // Item 13 is a comma-separated list. OCULTO among its entries blanks the description
            // and the text, while real keeps the value for the length column.
            for (int k = 1; k <= tipos.Count(); ++k)
                if (tipos.Item(k).toStr().trimmed().toUpper() == u"OCULTO") {
                    descripcion.clear();
                    texto.clear();
                }
            const int fila = GridValorCampo->rowCount();
            GridValorCampo->insertRow(fila);
            auto* celda = new QTableWidgetItem(descripcion);
            celda->setToolTip(descripcion);
            GridValorCampo->setItem(fila, 0, celda);
            auto* longitud = new QTableWidgetItem(QString::number(real.size()));
            longitud->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            GridValorCampo->setItem(fila, 1, longitud);
            GridValorCampo->setItem(fila, 2, new QTableWidgetItem(texto));
            // Adds the length from the field definition, not real.size(), so the total is that of
            // the format whatever the values hold.
            total += Item(campo, 5).toLongLong();
        });
    }
    // The fields start right under the header.
    if (GridValorCampo->rowCount() > 2) GridValorCampo->removeRow(1);
    t.step([&] {
        lblLongitud->setText(lblLongitud->text() + strAgrupado(total) +
                             (euskera ? QStringLiteral(" Karaktere.") : QStringLiteral(" Caracteres.")));
    });
    t.step([&] { AjustarAnchos(); });
    // Row 1 is the first field once the blank row is removed; with no fields the blank row is
    // still there to take the selection.
    GridValorCampo->setCurrentCell(1, 0);
    GridValorCampo->selectRow(1);
    GridValorCampo->scrollToTop();
}

void F_DatoFormat::AjustarAnchos() {
    // Every field name, length and value whole; the window grows to show
    // them, up to the screen's width.
    int total = 0;
    for (int c = 0; c < GridValorCampo->columnCount(); ++c) {
        GridValorCampo->resizeColumnToContents(c);
        total += GridValorCampo->columnWidth(c);
    }
    // Room for the frame on both sides and for the vertical scroll bar, whether or not it shows.
    const int marco = GridValorCampo->frameWidth() * 2 + GridValorCampo->verticalScrollBar()->sizeHint().width();
    // lngDifAncho turns the grid's width into the window's: columns of 900 with 20 for frame and
    // bar need 900 + 20 + 24 = 944. The window is not made narrower than it is, and the screen's
    // width less 40 caps the growth.
    int ancho = std::max(width(), total + marco + lngDifAncho);
    if (const QScreen* pantalla = screen()) ancho = std::min(ancho, pantalla->availableGeometry().width() - 40);
    // Before the window is placed: it is centred on its owner at its final size.
    if (ancho > width()) setFixedSize(ancho, height());
}

}  // namespace viewer
