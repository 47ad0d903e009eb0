/*
 * Lets the user choose which columns sort a list, in what priority and in which direction, by
 * moving labels between a list of available columns and a list of chosen ones. The first show
 * reads the column definitions, keeps the sortable ones and splits them between both lists
 * according to any order already set. From then on the widgets hold the working state: the row
 * order of the chosen list is the priority, and a mark on each row is its direction. Arrow
 * buttons, drag and drop, clicks and the direction menu all edit that state. Orden is rewritten
 * from it only on acceptance, so cancelling leaves it as it was.
 */
#include "controls/frmListaOrdenar.h"

#include "B_Controles.h"
#include "clsDefinicionPantalla.h"
#include "controls/basLista.h"
#include "controls/clsControlLista.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace controls {

namespace {

// Item data that holds the direction: 1 ascending, 2 descending, 0 none. The arrow icon is drawn
// from it and is not read back.
constexpr int RolMarca = Qt::UserRole + 1;

int px(int twips) { return screens::twipsAPixeles(twips); }

void cajaError(const QString& titulo, const vb::Error& e) {
    ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, titulo, platform::appTitle());
}

}  // namespace

// ------------------------------------------------------------------ the two lists

ListaOrden::ListaOrden(frmListaOrdenar* dialogo, QWidget* parent) : QTreeWidget(parent), dialogo_(dialogo) {
    setRootIsDecorated(false);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy drop keeps Qt from removing the dragged rows by itself after the drop; Soltar moves
    // the label between the lists instead.
    setDefaultDropAction(Qt::CopyAction);
    setFrameShape(QFrame::Box);
}

// A drag carries just the label of the first dragged item, as plain text, so one drop moves one
// column even when several are selected. The caller takes ownership of the returned object.
QMimeData* ListaOrden::mimeData(const QList<QTreeWidgetItem*>& items) const {
    auto* m = new QMimeData;
    if (!items.isEmpty()) m->setText(items.first()->text(0));
    return m;
}

void ListaOrden::dragEnterEvent(QDragEnterEvent* e) {
    // Any text is accepted, even from outside this dialog. Soltar looks the label up in the lists
    // and does nothing when neither holds it.
    if (e->mimeData()->hasText()) e->acceptProposedAction();
}

void ListaOrden::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasText()) e->acceptProposedAction();
}

// The base class handler is not called, because the whole move is done by label in Soltar. The
// target item is null when the drop lands on the empty area below the rows.
void ListaOrden::dropEvent(QDropEvent* e) {
    const QString texto = e->mimeData()->text();
    QTreeWidgetItem* destino = itemAt(e->position().toPoint());
    e->setDropAction(Qt::CopyAction);
    e->accept();
    dialogo_->Soltar(this, texto, destino);
}

void ListaOrden::mousePressEvent(QMouseEvent* e) {
    // The base class goes first so that the selection already reflects this click when ListaClick
    // and the direction menu look at it.
    QTreeWidget::mousePressEvent(e);
    dialogo_->ListaClick(this);
    if (e->button() == Qt::RightButton && this == dialogo_->lvOrden()) dialogo_->lvOrden_BotonDerecho();
}

// ------------------------------------------------------------------ the dialog

frmListaOrdenar::frmListaOrdenar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListaOrdenar"));
    setModal(true);
    resize(px(7575), px(3630));
    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    panel->setPalette(pal);
    panel->setGeometry(0, 0, px(6240), px(3630));
    lvCampos_ = new ListaOrden(this, panel);
    lvCampos_->setObjectName(QStringLiteral("lvCampos"));
    lvCampos_->setGeometry(px(150), px(615), px(2685), px(2880));
    lvOrden_ = new ListaOrden(this, panel);
    lvOrden_->setObjectName(QStringLiteral("lvOrden"));
    lvOrden_->setGeometry(px(3390), px(615), px(2730), px(2880));
    const QStyle::StandardPixmap flechas[4] = {QStyle::SP_MediaSeekForward, QStyle::SP_ArrowRight,
                                               QStyle::SP_ArrowLeft, QStyle::SP_MediaSeekBackward};
    for (int i = 0; i < 4; ++i) {
        cmdOrden_[i] = new QToolButton(panel);
        cmdOrden_[i]->setObjectName(QStringLiteral("cmdOrden"));
        cmdOrden_[i]->setProperty("index", i);
        cmdOrden_[i]->setIcon(style()->standardIcon(flechas[i]));
        cmdOrden_[i]->setGeometry(px(2910), px(1245 + 405 * i), px(405), px(330));
        connect(cmdOrden_[i], &QToolButton::clicked, this, [this, i] { cmdOrden_Click(i); });
    }
    QFont negrita = font();
    negrita.setBold(true);
    for (int i = 0; i < 2; ++i) {
        lblOrdenar_[i] = new QLabel(panel);
        lblOrdenar_[i]->setObjectName(QStringLiteral("lblOrdenar"));
        lblOrdenar_[i]->setProperty("index", i);
        lblOrdenar_[i]->setAlignment(Qt::AlignCenter);
        lblOrdenar_[i]->setWordWrap(true);
        lblOrdenar_[i]->setFont(negrita);
        lblOrdenar_[i]->setAutoFillBackground(true);
        QPalette p = lblOrdenar_[i]->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, QColor(192, 255, 255));
        lblOrdenar_[i]->setPalette(p);
        lblOrdenar_[i]->setGeometry(i == 0 ? px(150) : px(3390), px(165), i == 0 ? px(2685) : px(2730), px(435));
        cmdOrdenar_[i] = new QPushButton(this);
        cmdOrdenar_[i]->setObjectName(QStringLiteral("cmdOrdenar"));
        cmdOrdenar_[i]->setProperty("index", i);
        // Without this, Enter pressed in the dialog could trigger one of these buttons.
        cmdOrdenar_[i]->setAutoDefault(false);
        cmdOrdenar_[i]->setGeometry(px(6360), px(i == 0 ? 120 : 555), px(1155), px(375));
        connect(cmdOrdenar_[i], &QPushButton::clicked, this, [this, i] { cmdOrdenar_Click(i); });
    }
    connect(lvOrden_, &QTreeWidget::itemDoubleClicked, this, [this] { lvOrden_DblClick(); });
    connect(lvCampos_->header(), &QHeaderView::sectionClicked, this, [this] { lvCampos_ColumnClick(); });
    lvCampos_->header()->setSectionsClickable(true);
    // Kept as a replaceable callable, which callers test before using. It returns 1 for ascending,
    // 2 for descending and 0 when the menu is dismissed, and any substitute has to return the same
    // values.
    elegirDireccion = [this] {
        QMenu menu(this);
        QAction* asc = menu.addAction(texto(114));
        menu.addSeparator();
        QAction* desc = menu.addAction(texto(115));
        QAction* elegida = menu.exec(QCursor::pos());
        return elegida == asc ? 1 : elegida == desc ? 2 : 0;
    };
}

QString frmListaOrdenar::texto(int n) const { return basLista::strTexto(n + intIdioma); }

// The headings are measured after Form_Load because their height depends on the captions it sets,
// and both happen only on the first show.
void frmListaOrdenar::showEvent(QShowEvent* e) {
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
        AjustarCabeceras();
    }
    QDialog::showEvent(e);
}

void frmListaOrdenar::AjustarCabeceras() {
    // A heading that needs more lines than its height holds (the Basque
    // heading over the chosen list takes three) grows downwards, and the
    // lists, the arrow buttons and the window with it.
    int alto = lblOrdenar_[0]->height();
    for (QLabel* l : lblOrdenar_) alto = std::max(alto, l->heightForWidth(l->width()));
    // Everything below the headings moves by the same amount. If a heading 435 twips high needs
    // 600, the growth is 165: the first arrow button goes from 1245 to 1410 and the window from
    // 3630 to 3795.
    const int crecer = alto - lblOrdenar_[0]->height();
    if (crecer <= 0) return;
    for (QLabel* l : lblOrdenar_) l->resize(l->width(), alto);
    for (QWidget* w : std::initializer_list<QWidget*>{lvCampos_, lvOrden_, cmdOrden_[0], cmdOrden_[1], cmdOrden_[2],
                                                      cmdOrden_[3]})
        w->move(w->x(), w->y() + crecer);
    QWidget* panel = lvCampos_->parentWidget();
    panel->resize(panel->width(), panel->height() + crecer);
    resize(width(), height() + crecer);
    vb::Trap t;
    t.silent([&] { screens::CentrarVentana(this, px(150)); });
}

// A null item or one that was never marked gives 0.
int frmListaOrdenar::marca(const QTreeWidgetItem* it) { return it ? it->data(0, RolMarca).toInt() : 0; }

void frmListaOrdenar::ponerMarca(QTreeWidgetItem* it, int p_intMarca) {
    it->setData(0, RolMarca, p_intMarca);
    if (p_intMarca == 1)
        it->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    else if (p_intMarca == 2)
        it->setIcon(0, style()->standardIcon(QStyle::SP_ArrowDown));
    else
        it->setIcon(0, QIcon());
}

// The list does not sort itself on insertion, so this has to run after each addition and each
// change of direction. The chosen list must never be sorted, since its row order is the priority.
void frmListaOrdenar::aplicarDireccionDisponibles() { lvCampos_->sortItems(0, direccion_); }

void frmListaOrdenar::agregarDisponible(const QString& p_strTexto) {
    lvCampos_->addTopLevelItem(new QTreeWidgetItem(QStringList{p_strTexto}));
    aplicarDireccionDisponibles();
}

// Appends at the end, which makes the new column the lowest sort priority.
void frmListaOrdenar::agregarElegido(const QString& p_strTexto, int p_intMarca) {
    auto* it = new QTreeWidgetItem(QStringList{p_strTexto});
    ponerMarca(it, p_intMarca);
    lvOrden_->addTopLevelItem(it);
}

// Compares the whole label, case included, and returns the first match or null. The list keeps
// ownership of the item.
QTreeWidgetItem* frmListaOrdenar::buscar(QTreeWidget* p_Lista, const QString& p_strTexto) const {
    for (int i = 0; i < p_Lista->topLevelItemCount(); ++i)
        if (p_Lista->topLevelItem(i)->text(0) == p_strTexto) return p_Lista->topLevelItem(i);
    return nullptr;
}

// An error while reading the collection is shown in a message box and does not reach the caller;
// the answer is then whatever had been found up to that point, normally false.
bool frmListaOrdenar::booCampoOrdenable(const QString& p_strEtiqueta) {
    bool r = false;
    try {
        for (int i = 1; i <= CamposOrdenables->Count(); ++i)
            if (CamposOrdenables->Text(i) == p_strEtiqueta) r = true;
    } catch (const vb::Error& e) {
        cajaError(QStringLiteral("Campo Ordenable"), e);
    }
    return r;
}

bool frmListaOrdenar::booHaySeleccion(QTreeWidget* p_Lista) { return !p_Lista->selectedItems().isEmpty(); }

// Only the highlighting is cleared; the rows stay in the list.
void frmListaOrdenar::EliminarSeleccion(QTreeWidget* p_Lista) { p_Lista->clearSelection(); }

// Needs colDefinicion, CamposOrdenables, intIdioma and, when booOrdenEstablecido is set, Orden to
// be filled beforehand. Each sortable column is recorded in colInfoCampos_, and goes straight to
// the available list only if there is no earlier order to restore.
void frmListaOrdenar::Form_Load() {
    vb::Trap t(QStringLiteral("Carga de Pantalla"), platform::appTitle());
    t.step([&] { screens::CentrarVentana(this, px(150)); });
    setWindowTitle(texto(110));
    cmdOrdenar_[0]->setText(texto(108));
    cmdOrdenar_[1]->setText(texto(109));
    lblOrdenar_[0]->setText(texto(111));
    lblOrdenar_[1]->setText(texto(112));
    for (QTreeWidget* l : {static_cast<QTreeWidget*>(lvCampos_), static_cast<QTreeWidget*>(lvOrden_)}) {
        l->setHeaderLabels({texto(113)});
        l->setColumnWidth(0, px(4080));
    }
    lvCampos_->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    const int n = colDefinicion ? colDefinicion->Count() : 0;
    for (int i = 1; i <= n; ++i) {
        t.step([&] {
            const auto c = colDefinicion->Item(i).asObjectOf<clsControlLista>();
            const QString etiqueta = c->strEtiqueta;
            // Returning here skips this column alone, as the body is a separate step for each one.
            if (!booCampoOrdenable(etiqueta)) return;
            if (!booOrdenEstablecido && !etiqueta.isEmpty()) agregarDisponible(etiqueta);
            auto info = vb::Collection::create();
            info->Add(vb::Variant(etiqueta), QStringLiteral("DESCRIPCION"));
            info->Add(vb::Variant(c->strOrigenDato), QStringLiteral("CAMPO_BD"));
            // Keyed by label, because the lists hold nothing but labels; cmdOrdenar_Click uses
            // that key to get back the database field.
            colInfoCampos_->Add(vb::Variant(info), etiqueta);
        });
    }
    if (booOrdenEstablecido) {
        t.step([&] {
            // The order of these two calls matters: the second offers the columns that are not yet
            // in the chosen list, so the first must have filled it.
            CargarOrdenEstablecido();
            CargarDisponiblesRestantes();
        });
    }
}

// Walks Orden from first to last so that the rows keep its priority, and translates each database
// field into its label. An entry whose field belongs to no sortable column is left out.
void frmListaOrdenar::CargarOrdenEstablecido() {
    for (int i = 1; i <= Orden->Count(); ++i) {
        const vb::CollectionRef e = Orden->Sub(i);
        const QString campo = e->Text(QStringLiteral("CAMPO"));
        for (int k = 1; k <= colInfoCampos_->Count(); ++k) {
            const vb::CollectionRef info = colInfoCampos_->Sub(k);
            if (info->Text(QStringLiteral("CAMPO_BD")) != campo) continue;
            const QString etiqueta = info->Text(QStringLiteral("DESCRIPCION"));
            if (!etiqueta.isEmpty()) {
                const QString d = e->Text(QStringLiteral("TIPO_ORDEN"));
                // Any value other than ASC or DESC gives mark 0: the row has no arrow, a double
                // click does not change it, and it is written as ASC on acceptance.
                agregarElegido(etiqueta, d == u"ASC" ? 1 : d == u"DESC" ? 2 : 0);
            }
            break;
        }
    }
}

void frmListaOrdenar::CargarDisponiblesRestantes() {
    for (int k = 1; k <= colInfoCampos_->Count(); ++k) {
        const QString etiqueta = colInfoCampos_->Sub(k)->Text(QStringLiteral("DESCRIPCION"));
        if (!etiqueta.isEmpty() && !buscar(lvOrden_, etiqueta)) agregarDisponible(etiqueta);
    }
}

// The indexes are menu positions, where 1 is the separator. Other values leave intTipoOrden_ as it
// was.
void frmListaOrdenar::mnuAscDesc_Click(int p_intIndex) {
    if (p_intIndex == 0) intTipoOrden_ = 1;
    if (p_intIndex == 2) intTipoOrden_ = 2;
}

// The buttons are, from 0 to 3: choose all, choose the selected ones, return the selected ones,
// return all. The first two ask for a direction and apply it to each row they move. Nothing is
// asked or moved when the source list is empty or has no selection, and both selections are
// cleared at the end in every case.
void frmListaOrdenar::cmdOrden_Click(int p_intIndex) {
    auto menu = [&] {
        const int d = elegirDireccion ? elegirDireccion() : 0;
        if (d == 1) mnuAscDesc_Click(0);
        if (d == 2) mnuAscDesc_Click(2);
    };
    vb::Trap t;
    t.silent([&] {
        switch (p_intIndex) {
        case 0:
            if (lvCampos_->topLevelItemCount() == 0) break;
            menu();
            if (intTipoOrden_ > 0) {
                for (int i = 0; i < lvCampos_->topLevelItemCount(); ++i)
                    agregarElegido(lvCampos_->topLevelItem(i)->text(0), intTipoOrden_);
                // Cleared only after the labels have been copied, because clear destroys the
                // items.
                lvCampos_->clear();
            }
            break;
        case 1:
            if (!booHaySeleccion(lvCampos_)) break;
            menu();
            if (intTipoOrden_ > 0) {
                // The index advances only past rows that stay, since removing a row brings the
                // next one to the same position. With the first two of three rows selected, i
                // remains 0 for both removals and the loop ends at 1.
                for (int i = 0; i < lvCampos_->topLevelItemCount();) {
                    QTreeWidgetItem* it = lvCampos_->topLevelItem(i);
                    if (!it->isSelected()) {
                        ++i;
                        continue;
                    }
                    agregarElegido(it->text(0), intTipoOrden_);
                    // takeTopLevelItem hands the item over to the caller, so it has to be deleted
                    // here.
                    delete lvCampos_->takeTopLevelItem(i);
                }
            }
            break;
        case 2:
            if (!booHaySeleccion(lvOrden_)) break;
            for (int i = 0; i < lvOrden_->topLevelItemCount();) {
                QTreeWidgetItem* it = lvOrden_->topLevelItem(i);
                if (!it->isSelected()) {
                    ++i;
                    continue;
                }
                // The label is copied first because the item is destroyed before the label is
                // added to the other list. That addition re-sorts only the available list, so i
                // stays valid here.
                const QString texto = it->text(0);
                delete lvOrden_->takeTopLevelItem(i);
                agregarDisponible(texto);
            }
            break;
        case 3:
            if (lvOrden_->topLevelItemCount() == 0) break;
            for (int i = 0; i < lvOrden_->topLevelItemCount(); ++i) agregarDisponible(lvOrden_->topLevelItem(i)->text(0));
            lvOrden_->clear();
            break;
        default: break;
        }
    });
    EliminarSeleccion(lvCampos_);
    EliminarSeleccion(lvOrden_);
}

// Called from the list's mouse press, once the click has updated the selection. The direction
// applies to every selected row, not just the one under the pointer.
void frmListaOrdenar::lvOrden_BotonDerecho() {
    if (!booHaySeleccion(lvOrden_)) return;
    const int d = elegirDireccion ? elegirDireccion() : 0;
    if (d == 1) mnuAscDesc_Click(0);
    if (d == 2) mnuAscDesc_Click(2);
    if (intTipoOrden_ > 0)
        for (QTreeWidgetItem* it : lvOrden_->selectedItems()) ponerMarca(it, intTipoOrden_);
}

// Swaps ascending and descending; rows without a direction are left alone.
void frmListaOrdenar::lvOrden_DblClick() {
    for (QTreeWidgetItem* it : lvOrden_->selectedItems()) {
        if (marca(it) == 1)
            ponerMarca(it, 2);
        else if (marca(it) == 2)
            ponerMarca(it, 1);
    }
}

void frmListaOrdenar::lvCampos_ColumnClick() {
    direccion_ = direccion_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvCampos_->headerItem()->setIcon(
        0, style()->standardIcon(direccion_ == Qt::AscendingOrder ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    aplicarDireccionDisponibles();
}

// Keeps the selection in one list at a time, so it is clear which rows an arrow button will act
// on.
void frmListaOrdenar::ListaClick(QTreeWidget* p_Lista) {
    if (p_Lista == lvCampos_ && booHaySeleccion(lvOrden_)) EliminarSeleccion(lvOrden_);
    if (p_Lista == lvOrden_ && booHaySeleccion(lvCampos_)) EliminarSeleccion(lvCampos_);
}

// Works out the move from the list dropped on and the one that holds the label now. Dropping on
// the available list returns a chosen column, and the drop row is ignored because that list is
// sorted. Dropping an available column on the chosen list appends it as ascending, without asking.
// A column already chosen moves to the row it is dropped on, or stays put if there is none.
void frmListaOrdenar::Soltar(QTreeWidget* p_Lista, const QString& p_strTexto, QTreeWidgetItem* p_Destino) {
    if (p_Lista == lvCampos_) {
        if (QTreeWidgetItem* elegido = buscar(lvOrden_, p_strTexto)) {
            delete lvOrden_->takeTopLevelItem(lvOrden_->indexOfTopLevelItem(elegido));
            agregarDisponible(p_strTexto);
        }
        return;
    }
    QTreeWidgetItem* elegido = buscar(lvOrden_, p_strTexto);
    if (!elegido) {
        if (QTreeWidgetItem* disponible = buscar(lvCampos_, p_strTexto)) {
            agregarElegido(p_strTexto, 1);
            delete lvCampos_->takeTopLevelItem(lvCampos_->indexOfTopLevelItem(disponible));
        }
        return;
    }
    if (!p_Destino) return;
    // The tree counts rows from 0 and ReordenarLista from 1.
    ReordenarLista(lvOrden_->indexOfTopLevelItem(elegido) + 1, lvOrden_->indexOfTopLevelItem(p_Destino) + 1);
}

// Moves the row at position o so that it ends at position d, both counted from 1. With A, B, C, D,
// moving 1 to 3 gives B, C, A, D, and moving 4 to 2 gives A, D, B, C. The list is rebuilt from
// copies, so item pointers obtained before the call are no longer valid afterwards.
void frmListaOrdenar::ReordenarLista(int o, int d) {
    try {
        if (o == d) return;
        struct Entrada {
            QString texto;
            int marca;
        };
        std::vector<Entrada> entradas;
        for (int i = 0; i < lvOrden_->topLevelItemCount(); ++i)
            entradas.push_back({lvOrden_->topLevelItem(i)->text(0), marca(lvOrden_->topLevelItem(i))});
        // Thrown before the list is touched, so a bad position shows the message box below and
        // changes nothing.
        if (o < 1 || d < 1 || o > int(entradas.size()) || d > int(entradas.size())) throw vb::Error(vb::errSubscript);
        // Must be a copy: erasing from the vector would invalidate a reference to this entry.
        const Entrada movida = entradas[o - 1];
        entradas.erase(entradas.begin() + (o - 1));
        entradas.insert(entradas.begin() + (d - 1), movida);
        lvOrden_->clear();
        for (const auto& e : entradas) agregarElegido(e.texto, e.marca);
    } catch (const vb::Error& e) {
        cajaError(QStringLiteral("Reordenar Lista"), e);
    }
}

// Button 0 accepts and the other one cancels. booAceptar is reset first and becomes true only when
// every step has succeeded, so the caller can rely on it after the dialog ends.
void frmListaOrdenar::cmdOrdenar_Click(int p_intIndex) {
    QCoreApplication::processEvents();
    booAceptar = false;
    if (p_intIndex != 0) {
        reject();
        return;
    }
    vb::Trap t(QStringLiteral("Acción"), platform::appTitle());
    t.step([&] {
        if (booOrdenEstablecido)
            while (Orden->Count() > 0) Orden->Remove(1);
    });
    t.step([&] {
        const int n = lvOrden_->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            const QTreeWidgetItem* it = lvOrden_->topLevelItem(i);
            if (!colInfoCampos_->Contains(it->text(0))) continue;
            const vb::CollectionRef info = colInfoCampos_->Sub(it->text(0));
            clsControlLista c;
            // Called from the top row down, so the sort keys are passed on in order of priority.
            // Only mark 2 gives DESC; marks 0 and 1 both give ASC.
            c.booEstablecerOrden(info->Text(QStringLiteral("CAMPO_BD")), Orden,
                                 marca(it) == 2 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        }
    });
    // After an error the dialog stays open and booAceptar remains false.
    if (t.ok()) {
        booAceptar = true;
        accept();
    }
}

}  // namespace controls
