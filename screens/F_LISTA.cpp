/*
 * Lets the user pick one entry of a collection and leaves the result in public fields. The
 * constructor only creates and wires the controls; the first showEvent runs Form_Load, which takes
 * the texts, entries and sizes from the fields the caller has set by then. The option buttons
 * re-sort the grid through opt_Click, and a selection made by the user is widened to one whole
 * row. cmd_Click copies that row into the result fields and ends the dialog.
 */
#include "F_LISTA.h"

#include "B_Controles.h"
#include "clsDefinicionPantalla.h"
#include "platform/Program.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>

namespace screens {

namespace {

QRect twips(int left, int top, int width, int height) {
    return QRect(twipsAPixeles(left), twipsAPixeles(top), twipsAPixeles(width), twipsAPixeles(height));
}

}  // namespace

F_LISTA::F_LISTA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_LISTA"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    resize(twipsAPixeles(5460), twipsAPixeles(3540));

    grdLista_ = new FlexGrid(this);
    grdLista_->setObjectName(QStringLiteral("grdLista"));
    grdLista_->setGeometry(twips(105, 90, 5265, 2805));
    // This single empty row is a placeholder: Form_Load inserts the entries above it and then
    // removes it, because the grid refuses to lose its last row that is not fixed.
    grdLista_->setRows(1);
    grdLista_->setCols(2);
    grdLista_->setFixedRows(0);

    QFont pequena(QStringLiteral("Small Fonts"));
    pequena.setPointSizeF(6.75);
    pequena = ui::fuente(pequena);
    for (int i = 0; i < 2; ++i) {
        opt_[i] = new QRadioButton(this);
        opt_[i]->setObjectName(QStringLiteral("opt"));
        opt_[i]->setProperty("index", i);
        opt_[i]->setGeometry(twips(120, i == 0 ? 2910 : 3180, 2490, 300));
        opt_[i]->setFont(pequena);
        // The clicked signal does not fire on setChecked, so checking an option in code sorts
        // nothing; Form_Load calls opt_Click itself.
        connect(opt_[i], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
        cmd_[i] = new QPushButton(this);
        cmd_[i]->setObjectName(QStringLiteral("cmd"));
        cmd_[i]->setProperty("index", i);
        cmd_[i]->setGeometry(twips(i == 0 ? 2970 : 4185, 3000, 1155, 435));
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    opt_[0]->setChecked(true);
    cmd_[0]->setDefault(true);
    cmd_[0]->setAutoDefault(true);
    connect(grdLista_, &FlexGrid::SelChange, this, [this] { grdLista_SelChange(); });
    connect(grdLista_, &FlexGrid::DblClick, this, [this] { cmd_Click(0); });
}

F_LISTA::~F_LISTA() = default;

void F_LISTA::showEvent(QShowEvent* e) {
    if (!cargado_) {
        // Set before the load, so that the resize calls near the end of Form_Load already pass
        // through resizeEvent to the control manager.
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_LISTA::Form_Load() {
    vb::Trap trap(QStringLiteral("Load"), platform::appTitle());
    const bool euskera = strIdioma == u"E";
    QFontMetrics medida(grdLista_->font());
    setWindowTitle(u' ' + strTitulo);
    trap.step([&] {
        cmd_[0]->setText(euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        cmd_[1]->setText(euskera ? QStringLiteral("&Utzi") : QStringLiteral("&Cancelar"));
        // The same field name serves for measuring the column and for filling it, so it is chosen
        // before both.
        strCampoDescripcion_ = euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
        const QString defecto1 = euskera ? QStringLiteral("Ordenatu kodearen arabera") : QStringLiteral("Ordenar por código");
        const QString defecto2 =
            euskera ? QStringLiteral("Ordenatu deskripzioaren arabera") : QStringLiteral("Ordenar por descripción");
        opt_[0]->setText(strDescripcionOption1.trimmed().isEmpty() ? defecto1 : strDescripcionOption1);
        opt_[1]->setText(strDescripcionOption2.trimmed().isEmpty() ? defecto2 : strDescripcionOption2);
        // An option as wide as its caption ("Ordenatu deskripzioaren
        // arabera"), as far as the buttons beside it leave room.
        for (QRadioButton* o : opt_) {
            const int sitio = cmd_[0]->x() - o->x() - 4;
            // The width never falls below the designed one. With a width of 166, a hint of 220 and
            // sitio 186 the option becomes 186 wide; with a hint of 150 it stays at 166.
            o->resize(std::max(o->width(), std::min(o->sizeHint().width(), sitio)), o->height());
        }
    });
    // In twips, and the least width of the description column; longer descriptions raise it. They
    // are measured in capitals.
    qint32 ancho = 3500;
    // A null Lista counts as an empty list. Sub is called with positions from 1 to n.
    const int n = Lista ? Lista->Count() : 0;
    trap.step([&] {
        for (int i = 1; i <= n; ++i) {
            const QString d = Lista->Sub(i)->Text(strCampoDescripcion_).trimmed().toUpper();
            ancho = std::max(ancho, pixelesATwips(medida.horizontalAdvance(d)));
        }
    });
    trap.step([&] {
        grdLista_->setColWidth(0, 1000);
        grdLista_->setColAlignment(0, 3);
        grdLista_->setColWidth(1, ancho);
        grdLista_->setColAlignment(1, 0);
        grdLista_->setWordWrap(true);
    });
    trap.step([&] {
        for (int i = 1; i <= n; ++i) {
            const vb::CollectionRef e = Lista->Sub(i);
            // Position i goes to row i - 1, which pushes the placeholder down each time. After
            // three entries they fill rows 0 to 2 and the placeholder is row 3, the n removed
            // below.
            grdLista_->AddItem(e->Text(QStringLiteral("CODIGO")) + u'\t' + e->Text(strCampoDescripcion_), i - 1);
        }
    });
    trap.step([&] {
        if (n > 0) {
            grdLista_->RemoveItem(n);
        } else {
            // With no entries the placeholder has to stay, so accepting and the grid are disabled
            // and only cancelling is left.
            cmd_[0]->setEnabled(false);
            grdLista_->setEnabled(false);
        }
    });
    grdLista_->Refresh();
    trap.step([&] {
        opt_[0]->setVisible(booOrdenable);
        opt_[1]->setVisible(booOrdenable);
        opt_[0]->setChecked(true);
        opt_Click(0);
    });
    trap.step([&] {
        // The controls are registered at their designed places, before the caller's size is
        // applied in the next step.
        objManejadorControles_.InicializarFormularioNormal(this);
        objManejadorControles_.AsignarControlAdaptable(grdLista_, true, true, false, false, 1, 1);
        objManejadorControles_.AsignarControlAdaptable(opt_[0], false, false, false, true, 1, 1);
        objManejadorControles_.AsignarControlAdaptable(opt_[1], false, false, false, true, 1, 1);
        objManejadorControles_.AsignarControlAdaptable(cmd_[0], false, false, true, true, 1, 1);
        objManejadorControles_.AsignarControlAdaptable(cmd_[1], false, false, true, true, 1, 1);
    });
    trap.step([&] {
        // The caller gives twips, and 0 keeps the designed size. Centring comes last because it
        // needs the final size.
        if (lngAncho != 0) resize(twipsAPixeles(lngAncho), height());
        if (lngAlto != 0) resize(width(), twipsAPixeles(lngAlto));
    });
    trap.step([&] { CentrarVentana(this); });
}

void F_LISTA::opt_Click(int p_intIndex) {
    vb::Trap t;
    t.silent([&] {
        // The option index is also the column number, and setSort works on the current column, so
        // setCol must come first. Afterwards the first row is selected across all columns.
        grdLista_->setCol(p_intIndex);
        grdLista_->setSort(1);
        grdLista_->setCol(0);
        grdLista_->setRow(0);
        grdLista_->setColSel(grdLista_->Cols() - 1);
        grdLista_->setRowSel(0);
        grdLista_->Refresh();
    });
}

void F_LISTA::grdLista_SelChange() {
    vb::Trap t;
    t.silent([&] {
        // RowSel is the bottom row of the user's range, so dragging over rows 2 to 4 ends on row
        // 4. The setters called here do not emit SelChange, so this handler does not call itself.
        const int r = grdLista_->RowSel();
        grdLista_->setCol(0);
        grdLista_->setRow(r);
        grdLista_->setColSel(grdLista_->Cols() - 1);
        grdLista_->setRowSel(r);
    });
}

void F_LISTA::cmd_Click(int p_intIndex) {
    vb::Trap t;
    booAceptar = false;
    strCodigo.clear();
    strDescripcion.clear();
    if (p_intIndex == 0) {
        t.silent([&] {
            if (grdLista_->RowSel() >= 0) {
                strCodigo = grdLista_->TextMatrix(grdLista_->RowSel(), 0);
                strDescripcion = grdLista_->TextMatrix(grdLista_->RowSel(), 1);
                // Set only after both texts have been read, so a failed read leaves it false.
                booAceptar = true;
            }
        });
    }
    objManejadorControles_.GuardarControlesConMemoria(this);
    if (booAceptar)
        accept();
    else
        reject();
}

void F_LISTA::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Resize events that come before the first load are not passed on, as no control is registered
    // yet.
    if (cargado_) objManejadorControles_.Resize(this);
}

void F_LISTA::closeEvent(QCloseEvent* e) {
    objManejadorControles_.GuardarControlesConMemoria(this);
    QDialog::closeEvent(e);
}

}  // namespace screens
