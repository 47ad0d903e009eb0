/*
 * Lets the user choose the columns a query is sorted by, moving them between a list of available
 * ones and a list of those in use. Both lists are only views of the collections in
 * clsGesPresentacion: a button press changes colOrden there at once and then fills both lists
 * again. Each row carries the position of its entry in its own collection, and that number is what
 * links a selected row to the data. Closing the window undoes nothing, and booDatosModificados
 * tells the caller whether a button moved something.
 */
#include "F_ORDEN.h"

#include "clsCampoConsulta.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace filing {

namespace {

// Twips to pixels at 96 dots per inch, with the fraction dropped.
int px(int twips) { return twips / 15; }

// The extra width of each list in twips, 600 / 15 = 40 pixels. What stands right of one list moves
// by kMas, and what stands right of both by twice that.
constexpr int kMas = 600;

}  // namespace

// Only the address of p_Gestor is kept, so it must outlive the window.
F_ORDEN::F_ORDEN(clsGesPresentacion& p_Gestor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      objGesPresentacion(&p_Gestor) {
    setObjectName(u"F_ORDEN"_qs);
    // The lists are wider than designed so that the descriptions fit this
    // font; the rest keeps its design places, shifted to the right.
    resize(px(5490 + 2 * kMas), px(4560));
    auto* fra = new QFrame(this);
    fra->setObjectName(u"Fra"_qs);
    fra->setGeometry(0, 0, px(5505 + 2 * kMas), px(3885));
    fra->setAutoFillBackground(true);
    QPalette gris = fra->palette();
    gris.setColor(QPalette::Window, QColor(224, 224, 224));
    fra->setPalette(gris);
    // Same order as lbl and lst: index 0 is the available side, index 1 the sort order.
    const std::array<const char*, 2> tags{"M_LISTA_DISP", "M_LISTA_ORDEN"};
    for (int i = 0; i < 2; ++i) {
        lbl[i] = new QLabel(fra);
        lbl[i]->setObjectName(u"lbl"_qs);
        lbl[i]->setProperty("tag", QString::fromLatin1(tags[i]));
        lbl[i]->setGeometry(px(i == 0 ? 150 : 3090 + kMas), px(210), px(2145 + kMas), px(435));
        lbl[i]->setAlignment(Qt::AlignCenter);
        lbl[i]->setWordWrap(true);
        lbl[i]->setAutoFillBackground(true);
        QPalette amarillo = lbl[i]->palette();
        amarillo.setColor(QPalette::Window, QColor(255, 255, 192));
        lbl[i]->setPalette(amarillo);
        QFont negrita = lbl[i]->font();
        negrita.setBold(true);
        lbl[i]->setFont(negrita);
        lst[i] = new QListWidget(fra);
        lst[i]->setObjectName(u"lst"_qs);
        lst[i]->setGeometry(px(i == 0 ? 180 : 3120 + kMas), px(720), px(2085 + kMas), px(2985));
    }
    // The position here is the number cmd_Click receives, so the two must change together.
    const std::array<const char*, 4> flechas{">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        cmd[i] = new QPushButton(QString::fromLatin1(flechas[i]), fra);
        cmd[i]->setObjectName(u"cmd"_qs);
        cmd[i]->setGeometry(px(2490 + kMas), px(1200 + 450 * i), px(435), px(405));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmdSalir = new QPushButton(this);
    cmdSalir->setObjectName(u"cmdSalir"_qs);
    cmdSalir->setProperty("tag", u"M_SALIR"_qs);
    cmdSalir->setGeometry(px(4170 + 2 * kMas), px(3990), px(1245), px(435));
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);

    // Load.
    vb::Trap trap(QStringLiteral("Form Load"), platform::appTitle());
    trap.step([&] { objGesPresentacion->objGestorMensajes().CargarMensajes(this, u"M_FORM_ORDEN"_qs); });
    trap.step([&] { CargarCamposDisponibles(); });
    trap.step([&] { CargarCamposOrden(); });
    // Runs after the layout is complete, since it widens and moves the controls from where they
    // stand.
    AnchoDeLasDescripciones();
    booDatosModificados = false;
}

// Either list holds any sortable column: when the longest description in
// the window's language is wider than a list, both lists widen by what it
// lacks, and what stands to their right moves on with the window.
void F_ORDEN::AnchoDeLasDescripciones() {
    const QFontMetrics fm(lst[0]->font());
    int texto = 0;
    for (const auto& e : objGesPresentacion->colCampos->entries()) {
        const auto c = e.value.asObjectOf<clsCampoConsulta>();
        if (c && c->booOrdenable) texto = std::max(texto, fm.horizontalAdvance(c->strDescripcion));
    }
    // The item's margins and the list's frame on either side.
    const int margen = 2 * (lst[0]->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lst[0]) + 1) +
                       2 * lst[0]->frameWidth() + 4;
    // A list is 2685 / 15 = 179 pixels wide. If text and margin need 209, falta is 30: both lists
    // grow by 30, the right one and the arrows also move by 30, and the exit button moves by 60 as
    // the window widens by 60. A second call would then find nothing lacking.
    const int falta = texto + margen - lst[0]->width();
    if (falta <= 0) return;
    const auto mover = [](QWidget* w, int dx, int ancho) {
        w->setGeometry(w->x() + dx, w->y(), w->width() + ancho, w->height());
    };
    for (int i = 0; i < 2; ++i) {
        // The factor i keeps the left list in place and moves the right one by just what the left
        // one gained.
        mover(lbl[i], i * falta, falta);
        mover(lst[i], i * falta, falta);
    }
    for (QPushButton* b : cmd) mover(b, falta, 0);
    mover(cmdSalir, 2 * falta, 0);
    QWidget* fra = lst[0]->parentWidget();
    mover(fra, 0, 2 * falta);
    resize(width() + 2 * falta, height());
}

// Columns are matched by strNombre and not by object, so another object with the same name also
// counts as in use.
bool F_ORDEN::booCampoEnOrden(const clsCampoConsulta& p_Campo) const {
    for (const auto& e : objGesPresentacion->colOrden->entries()) {
        const auto c = e.value.asObjectOf<clsCampoConsulta>();
        if (c && c->strNombre == p_Campo.strNombre) return true;
    }
    return false;
}

void F_ORDEN::CargarCamposDisponibles() {
    lst[0]->clear();
    int n = 0;
    for (const auto& e : objGesPresentacion->colCampos->entries()) {
        // Counted before any entry is skipped, so the number stays the position in colCampos, from
        // 1. If the second of three columns is not sortable, the rows carry 1 and 3, and cmd_Click
        // can pass them straight to Item.
        ++n;
        const auto c = e.value.asObjectOf<clsCampoConsulta>();
        if (!c || !c->booOrdenable || booCampoEnOrden(*c)) continue;
        auto* item = new QListWidgetItem(c->strDescripcion, lst[0]);
        item->setData(Qt::UserRole, n);
    }
}

void F_ORDEN::CargarCamposOrden() {
    lst[1]->clear();
    int n = 0;
    for (const auto& e : objGesPresentacion->colOrden->entries()) {
        const auto c = e.value.asObjectOf<clsCampoConsulta>();
        // An entry that is not a column still gets a row, with an empty text, so rows and
        // positions in colOrden keep in step.
        auto* item = new QListWidgetItem(c ? c->strDescripcion : QString(), lst[1]);
        item->setData(Qt::UserRole, ++n);
    }
}

// Buttons 0 and 1 add to the order, 2 and 3 take out of it; the odd ones move the whole list, the
// even ones the selected rows. Any other number is ignored.
void F_ORDEN::cmd_Click(int p_intIndice) {
    if (p_intIndice < 0 || p_intIndice > 3) return;
    QListWidget* origen = lst[p_intIndice < 2 ? 0 : 1];
    const bool todos = p_intIndice == 1 || p_intIndice == 3;
    QList<int> numeros;
    // The numbers are gathered before anything changes, because the lists are rebuilt below and
    // their rows with them.
    for (int i = 0; i < origen->count(); ++i)
        if (todos || origen->item(i)->isSelected()) numeros << origen->item(i)->data(Qt::UserRole).toInt();
    vb::Trap trap;
    auto& orden = *objGesPresentacion->colOrden;
    if (p_intIndice < 2) {
        for (int n : numeros)
            trap.silent([&] {
                const vb::Variant campo = objGesPresentacion->colCampos->Item(n);
                // The name goes in as the key, the same value booCampoEnOrden compares.
                orden.Add(campo, campo.asObjectOf<clsCampoConsulta>()->strNombre);
            });
    } else {
        // Goes from the last to the first, since each removal shifts the entries behind it. Taking
        // out 1 and then 3 from the front would remove the entry that was fourth.
        for (auto it = numeros.crbegin(); it != numeros.crend(); ++it) trap.silent([&] { orden.Remove(*it); });
    }
    // With nothing selected the lists and the flag stay as they are. Otherwise both lists are
    // filled again, as a moved column leaves one for the other and the stored positions in
    // colOrden have changed.
    if (!numeros.isEmpty()) {
        booDatosModificados = true;
        CargarCamposDisponibles();
        CargarCamposOrden();
    }
}

}  // namespace filing
