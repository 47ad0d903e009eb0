/*
 * Runs a modeless search dialog that asks what to find, in which column and how to match it, and
 * leaves the search itself to its owner. The owner fills the public fields before the first show,
 * because captions, lists and preselected values are loaded just once, on that show. From then on
 * both sides talk through Estado: a button stores the criteria and then sets the state, which the
 * owner reads. Closing takes the same path, so a close event is refused until Estado is CERRAR.
 */
#include "controls/frmListaBuscar.h"

#include "B_Controles.h"
#include "clsDefinicionPantalla.h"
#include "controls/basLista.h"
#include "controls/clsControlLista.h"
#include "vb/Trap.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace controls {

namespace {
QRect tw(int l, int t, int w, int h) {
    return QRect(screens::twipsAPixeles(l), screens::twipsAPixeles(t), screens::twipsAPixeles(w), screens::twipsAPixeles(h));
}
}  // namespace

frmListaBuscar::frmListaBuscar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListaBuscar"));
    setModal(false);
    resize(screens::twipsAPixeles(6570), screens::twipsAPixeles(1425));
    txtBuscar_ = new QLineEdit(this);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setGeometry(tw(1110, 150, 3585, 315));
    for (int i = 0; i < 2; ++i) {
        cboBuscar_[i] = new QComboBox(this);
        cboBuscar_[i]->setObjectName(QStringLiteral("cboBuscar"));
        // Both lists share one object name, as do the labels and the buttons below, so the index
        // property is what tells them apart.
        cboBuscar_[i]->setProperty("index", i);
        cboBuscar_[i]->setGeometry(tw(1110, i == 0 ? 555 : 975, 2685, 315));
        cboBuscar_[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    const int tops[3] = {165, 585, 1005};
    for (int i = 0; i < 3; ++i) {
        lblBuscar_[i] = new QLabel(this);
        lblBuscar_[i]->setObjectName(QStringLiteral("lblBuscar"));
        lblBuscar_[i]->setProperty("index", i);
        lblBuscar_[i]->setGeometry(tw(60, tops[i], 960, 315));
        cmdBuscar_[i] = new QPushButton(this);
        cmdBuscar_[i]->setObjectName(QStringLiteral("cmdBuscar"));
        cmdBuscar_[i]->setProperty("index", i);
        cmdBuscar_[i]->setGeometry(tw(4965, tops[i], 1530, 315));
        connect(cmdBuscar_[i], &QPushButton::clicked, this, [this, i] { cmdBuscar_Click(i); });
    }
    connect(txtBuscar_, &QLineEdit::textChanged, this, [this] { txtBuscar_Change(); });
    connect(cboBuscar_[0], &QComboBox::currentTextChanged, this,
            [this](const QString& t) { cboBuscar_[0]->setToolTip(t); });
}

// intIdioma shifts the text number, so the same code serves several languages: with an offset of
// 200, texto(105) would fetch text 305.
QString frmListaBuscar::texto(int n) const { return basLista::strTexto(n + intIdioma); }

void frmListaBuscar::showEvent(QShowEvent* e) {
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    txtBuscar_->setFocus();
    txtBuscar_->selectAll();
}

// Each paso is trapped separately: a failing step reports its error and the following ones still
// run, so the dialog opens with whatever could be loaded.
void frmListaBuscar::Form_Load() {
    Estado = CARGANDO;
    vb::Trap t;
    auto paso = [&](auto&& f) {
        if (!t.silent(f)) basLista::MostrarError(t.lastError()->description(), QStringLiteral("frmListaBuscar.Form_Load"));
    };
    paso([&] { screens::CentrarVentana(this, screens::twipsAPixeles(150)); });
    paso([&] {
        setWindowTitle(texto(105));
        cmdBuscar_[0]->setText(texto(102));
        cmdBuscar_[1]->setText(texto(103));
        cmdBuscar_[2]->setText(texto(104));
        lblBuscar_[0]->setText(texto(105));
        lblBuscar_[1]->setText(texto(106));
        lblBuscar_[2]->setText(texto(107));
    });
    paso([&] {
        if (!strTextoBusqueda.trimmed().isEmpty()) {
            // Setting the text fires txtBuscar_Change, which enables the buttons. A blank search
            // text fires nothing, so the other branch disables both find buttons itself.
            txtBuscar_->setText(strTextoBusqueda);
        } else {
            cmdBuscar_[0]->setEnabled(false);
            cmdBuscar_[1]->setEnabled(false);
        }
    });
    // Position in the combo, which differs from the position in colCampos because columns with a
    // blank label or no width are left out. With intIndexCampo 2 and the second of three columns
    // hidden, the third column is added when the combo holds one entry, so this becomes 1.
    int preseleccion = -1;
    paso([&] {
        const int n = colCampos ? colCampos->Count() : 0;
        for (int i = 1; i <= n; ++i) {
            const auto c = colCampos->Item(i).asObjectOf<clsControlLista>();
            if (!c->strEtiqueta.trimmed().isEmpty() && c->lngAncho > 0) {
                if (i - 1 == intIndexCampo) preseleccion = cboBuscar_[0]->count();
                cboBuscar_[0]->addItem(c->strEtiqueta);
            }
        }
    });
    paso([&] {
        cboBuscar_[1]->addItem(texto(118));
        cboBuscar_[1]->addItem(texto(116));
        cboBuscar_[1]->addItem(texto(117));
    });
    paso([&] {
        cboBuscar_[0]->setCurrentIndex(preseleccion >= 0 ? preseleccion : 0);
        // A value outside 0 to 2 falls back to the first option; the bound has to follow the
        // number of entries added above.
        cboBuscar_[1]->setCurrentIndex(intIndexCoincidir >= 0 && intIndexCoincidir < 3 ? intIndexCoincidir : 0);
    });
    paso([&] { AjustarAnchos(); });
    Estado = ESPERANDO;
}

void frmListaBuscar::AjustarAnchos() {
    // The labels, the lists and the buttons as wide as their longest text
    // ("Cualquier parte del campo", "Bilatu &Lehenengoa"): the columns to
    // their right move on, and the window widens with them. Texts that fit
    // keep the window as it is laid out.
    int etiquetas = lblBuscar_[0]->width();
    for (QLabel* l : lblBuscar_) etiquetas = std::max(etiquetas, l->sizeHint().width());
    int listas = cboBuscar_[0]->width();
    for (QComboBox* c : cboBuscar_) listas = std::max(listas, c->sizeHint().width());
    int botones = cmdBuscar_[0]->width();
    for (QPushButton* b : cmdBuscar_) botones = std::max(botones, b->sizeHint().width());
    // The gaps are measured before anything is resized, since they come from the original layout:
    // 90, 270 and 75 twips. If the labels grow to 1200, the text box starts at 1350 and ends at
    // 4935, the buttons move from 4965 to 5205 and the window becomes 6810 wide.
    const int separacion = txtBuscar_->x() - lblBuscar_[0]->x() - lblBuscar_[0]->width();
    const int antesDeBotones = cmdBuscar_[0]->x() - txtBuscar_->x() - txtBuscar_->width();
    const int margen = width() - cmdBuscar_[0]->x() - cmdBuscar_[0]->width();
    for (QLabel* l : lblBuscar_) l->resize(etiquetas, l->height());
    const int izquierda = lblBuscar_[0]->x() + etiquetas + separacion;
    txtBuscar_->move(izquierda, txtBuscar_->y());
    for (QComboBox* c : cboBuscar_) {
        c->setMinimumWidth(listas);  // both lists of one width, when they fit to their texts
        c->setGeometry(izquierda, c->y(), listas, c->height());
    }
    const int derecha = izquierda + std::max(txtBuscar_->width(), listas);
    const int botonesX = std::max(cmdBuscar_[0]->x(), derecha + antesDeBotones);
    for (QPushButton* b : cmdBuscar_) b->setGeometry(botonesX, b->y(), botones, b->height());
    const int ancho = botonesX + botones + margen;
    if (ancho != width()) {
        resize(ancho, height());
        screens::CentrarVentana(this, screens::twipsAPixeles(150));
    }
}

// Text made only of spaces counts as empty, so neither search can be asked for with it, while the
// close button stays available.
void frmListaBuscar::txtBuscar_Change() {
    const bool hay = !txtBuscar_->text().trimmed().isEmpty();
    cmdBuscar_[0]->setEnabled(hay);
    cmdBuscar_[1]->setEnabled(hay);
    cmdBuscar_[2]->setEnabled(true);
}

// Turns the label shown in the combo back into a zero-based position in colCampos, counting hidden
// columns too. The first equal label wins, and 0 is returned when none matches.
qint16 frmListaBuscar::intIndiceCampo(const QString& p_strEtiqueta) const {
    const int n = colCampos ? colCampos->Count() : 0;
    for (int i = 1; i <= n; ++i)
        if (colCampos->Item(i).asObjectOf<clsControlLista>()->strEtiqueta == p_strEtiqueta) return qint16(i - 1);
    return 0;
}

// The criteria are stored before Estado changes, so an owner that sees a search request finds its
// data already in place. Closing leaves the criteria of the last search untouched.
void frmListaBuscar::cmdBuscar_Click(int p_intIndex) {
    if (p_intIndex == 2) {
        Estado = CERRAR;
        return;
    }
    strTextoBusqueda = txtBuscar_->text();
    intIndexCampo = intIndiceCampo(cboBuscar_[0]->currentText());
    intIndexCoincidir = qint16(cboBuscar_[1]->currentIndex());
    Estado = p_intIndex == 0 ? BUSCAR_PRIMERO : BUSCAR_SIGUIENTE;
}

// The first attempt only sets CERRAR and is refused; a later close, made with that state already
// set, goes through.
void frmListaBuscar::closeEvent(QCloseEvent* e) {
    // Closing the window ends the list's wait as the close button does.
    if (Estado != CERRAR) {
        Estado = CERRAR;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool frmListaBuscar::event(QEvent* e) {
    // Takes the focus back whenever another window gets it, until closing has been requested.
    if (e->type() == QEvent::WindowDeactivate && Estado != CERRAR && isVisible()) activateWindow();
    return QDialog::event(e);
}

}  // namespace controls
