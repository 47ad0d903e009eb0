/*
 * Drives a QTreeWidget as a flat table whose rows live in the widget alone: their keys and tags
 * are item data, and the sort state is held in dynamic properties of the widget. Conectar comes
 * first, then booAgregarColumna, then the rows, since a row's values are matched by position with
 * the descriptors in colColumnas_. Both booAgregarFila forms meet in agregarFila, which builds the
 * item and leaves its place to insertarEnOrden. CargarConfiguracion also needs the columns to
 * exist, as it sets widths on those it finds. The public methods take row and column numbers from
 * 1, while the widget counts from 0.
 */
#include "clsListView.h"

#include "FCC.h"
#include "ZNG_FINI.h"
#include "jet/Dialect.h"
#include "ZNG_FIC.h"
#include "platform/Folders.h"
#include "platform/Regional.h"
#include "vb/Trap.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <vector>

namespace printengine {

namespace {

// Item data roles. A row keeps its key and tag in cell 0; the header item keeps key, tag and
// alignment per column, and new rows read their alignment from there.
constexpr int RolClave = Qt::UserRole;
constexpr int RolEtiqueta = Qt::UserRole + 1;
constexpr int RolAlineacion = Qt::UserRole + 2;

// The sort state sits on the widget and not in the wrapper, so another clsListView connected to
// the same control without initialising it finds the same state. An unset property reads as false
// or 0: not sorted, first column, ascending.
const char* const PropOrdenado = "tdqSorted";
const char* const PropColumnaOrden = "tdqSortKey";
const char* const PropSentidoOrden = "tdqSortOrder";

// Error 91 is Visual Basic's "object variable not set". As control_ is a QPointer, the tests that
// raise it also catch a widget destroyed after Conectar.
vb::Error sinControl() { return vb::Error(91); }

// Codes other than 1 and 2 fall to the left, which covers a header without alignment data, read as
// 0.
Qt::Alignment alineacionQt(qint32 a) {
    if (a == 1) return Qt::AlignRight | Qt::AlignVCenter;
    if (a == 2) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The control's own order of two rows by a column: their texts compared as
// text, letter case counting; a missing cell sorts last.
bool textoMenor(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int columna) {
    // Numbers compare as text too: "10,00" comes before "9,00" because "1" is less than "9".
    // insertarEnOrden finds places with this test while aplicarOrden uses the widget's own sort,
    // so both must order rows alike.
    const QVariant va = a.data(columna, Qt::DisplayRole), vb = b.data(columna, Qt::DisplayRole);
    if (!va.isValid()) return false;
    if (!vb.isValid()) return true;
    return va.toString().compare(vb.toString(), Qt::CaseSensitive) < 0;
}

// A number text as the platform writes it (the user's separators) in
// "##,##0.00", or "##,##0" without decimals, in the system's notation ("."
// between thousands, "," before the decimals); false when the text is no
// number there (without decimals: no whole number).
bool formatoNumerico(const QString& texto, QString& salida, int decimales = 2) {
    const platform::Regional r = platform::Regional::current();
    QString t = texto.trimmed();
    t.remove(r.groupSeparator);
    vb::Currency c;
    if (!vb::Currency::tryParse(t, c, r.decimalSeparator)) return false;
    // With "." as the user's decimal separator, "12.00" passes here because it equals its whole
    // part 12, while "12.50" is refused.
    if (decimales == 0 && c != vb::Currency::fromLong(c.wholePart())) return false;
    salida = FCC::strMEM_PAN_Currency(c, true, qint16(decimales), true);
    return true;
}

}  // namespace

bool clsListView::booFormatoImporte(const QString& p_strTexto, QString& p_strSalida) {
    return formatoNumerico(p_strTexto, p_strSalida);
}

bool clsListView::booFormatoEntero(const QString& p_strTexto, QString& p_strSalida) {
    return formatoNumerico(p_strTexto, p_strSalida, 0);
}

// The build kind only decides whether the sort state is saved and loaded; the forms of Conectar
// and booAgregarFila work with either.
clsListView::clsListView(Construccion construccion)
    : construccion_(construccion), colColumnas_(vb::Collection::create()) {}
clsListView::~clsListView() = default;

QString clsListView::strSeccionConfiguracion() const {
    return (strNombre_.isEmpty() ? QString() : strNombre_ + QStringLiteral(" - ")) + QStringLiteral("Configuracion");
}

// The number follows "Columna" directly: column 3 of a list named "Docs" gives "Docs - Columna3",
// and "Columna3" without a name. Saving and loading both go through here, so a change makes the
// widths already stored unreachable.
QString clsListView::strSeccionColumna(qint32 columna) const {
    return (strNombre_.isEmpty() ? QString() : strNombre_ + QStringLiteral(" - ")) + QStringLiteral("Columna") +
           QString::number(columna);
}

// Keys start at "K_0". Hidden columns use up a number too, so the number in a key need not match
// the column's place on screen.
QString clsListView::strNuevaClaveColumna() { return QStringLiteral("K_") + QString::number(contadorColumnas_++); }

// At 96 dpi a pixel is 15 twips, so 1000 twips give 66.67 and round to 67 pixels. Without a
// control 96 dpi is assumed.
int clsListView::twipsAPixeles(qint32 twips) const {
    const int dpi = control_ ? control_->logicalDpiX() : 96;
    return int(qRound64(double(twips) * dpi / 1440.0));
}

double clsListView::pixelesATwips(int px) const {
    const int dpi = control_ ? control_->logicalDpiX() : 96;
    return double(px) * 1440.0 / dpi;
}

// The two lists are parallel: the key at an index names the image at that index. They must be set
// before the rows or headers that refer to them, since the index is checked when each of those is
// added.
void clsListView::setListaImagenes(const QList<QIcon>& imagenes, const QStringList& claves) {
    imagenes_ = imagenes;
    clavesImagenes_ = claves;
}

bool clsListView::ordenado() const { return control_ && control_->property(PropOrdenado).toBool(); }
qint32 clsListView::columnaOrden() const { return control_ ? control_->property(PropColumnaOrden).toInt() : 0; }
qint32 clsListView::sentidoOrden() const { return control_ ? control_->property(PropSentidoOrden).toInt() : 0; }

// Does nothing while sorting is off or the sort column does not exist, for instance before the
// columns are added. Only a sort that really ran marks the rows as ordered.
void clsListView::aplicarOrden() {
    if (!control_ || !ordenado()) return;
    const int col = columnaOrden();
    if (col < 0 || col >= control_->columnCount()) return;
    control_->sortItems(col, sentidoOrden() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    filasOrdenadas_ = true;
}

void clsListView::insertarEnOrden(QTreeWidgetItem* item) {
    const int col = columnaOrden();
    if (!ordenado() || col < 0 || col >= control_->columnCount()) {
        control_->addTopLevelItem(item);
        // The row went to the end whatever its text, so the first insertion after sorting is
        // possible again must sort the whole list.
        filasOrdenadas_ = false;
        return;
    }
    if (!filasOrdenadas_) {  // rows of unknown order: sort them all once
        control_->addTopLevelItem(item);
        aplicarOrden();
        return;
    }
    // The rows are kept sorted, so the new one goes where a full stable sort
    // would put it (after the rows that compare equal), found by halving
    // instead of sorting the whole list again for every row.
    const bool descendente = sentidoOrden() == 1;
    // Ties move the lower bound past the equal row. Adding "C" to A, C, C, E in ascending order
    // looks at position 2 (equal, so from 3 on), then at 3 (before E), and inserts at 3, behind
    // both C rows.
    int desde = 0, hasta = control_->topLevelItemCount();
    while (desde < hasta) {
        const int medio = desde + (hasta - desde) / 2;
        const QTreeWidgetItem* otro = control_->topLevelItem(medio);
        const bool antes = descendente ? textoMenor(*otro, *item, col) : textoMenor(*item, *otro, col);
        if (antes)
            hasta = medio;
        else
            desde = medio + 1;
    }
    control_->insertTopLevelItem(desde, item);
}

// Turning sorting on orders the present rows at once by the stored column and direction; turning
// it off leaves them where they stand.
void clsListView::booPermitirOrdenar(bool p_booValor) {
    if (!control_) return;
    control_->setProperty(PropOrdenado, p_booValor);
    aplicarOrden();
}

// With p_booInicializar the control's look, selection mode and sort switch are set and its columns
// dropped, so columns have to be added afterwards. Without it the control keeps its columns and
// settings, and p_booPermitirOrdenar and p_booMultiSelect have no effect.
void clsListView::Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar,
                           bool p_booMultiSelect) {
    vb::Trap trap(QStringLiteral("Conectar"));
    control_ = p_Control;
    trap.step([&] {
        if (!control_) throw sinControl();
        if (p_booInicializar) {
            control_->setRootIsDecorated(false);
            control_->setAllColumnsShowFocus(true);  // full-row selection, kept when the focus leaves
            control_->setSelectionMode(p_booMultiSelect ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
            control_->setSelectionBehavior(QAbstractItemView::SelectRows);
            control_->setProperty(PropOrdenado, p_booPermitirOrdenar);
            control_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            control_->setColumnCount(0);
            control_->setHeaderLabels({});
        }
        // Rows already in the control may stand in any order; only an empty list counts as sorted
        // from the start.
        filasOrdenadas_ = control_->topLevelItemCount() == 0;
        // The default path is built from the control's object name, which must therefore be set by
        // now. A path already present is kept, also when the wrapper is connected to a second
        // control.
        if (strFicheroConfiguracion_.isEmpty())
            strFicheroConfiguracion_ =
                platform::Folders::program() + u'/' + control_->objectName() + QStringLiteral(".INI");
    });
}

void clsListView::Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar) {
    Conectar(p_Control, p_booInicializar, p_booPermitirOrdenar, true);
}

// Only a visible column gets a place in the widget, but hidden ones are described in colColumnas_
// as well, because agregarFila needs one descriptor per value of a row. An argument of -1 leaves
// width or alignment alone, and icon 0 means none.
bool clsListView::booAgregarColumna(const QString& p_strTitulo, qint32 p_lngAncho, qint32 p_lngAlineacion,
                                    bool p_booVisible, qint32 p_lngIcono, const QString& p_strTag) {
    vb::Trap trap(QStringLiteral("Agregar Columna"));
    const QString clave = strNuevaClaveColumna();
    if (p_booVisible) {
        trap.step([&] {
            if (!control_) throw sinControl();
            const int n = control_->columnCount();
            control_->setColumnCount(n + 1);
            QTreeWidgetItem* cab = control_->headerItem();
            cab->setText(n, p_strTitulo);
            // This key links the header to its descriptor; OrdenarPorColumna uses it to find the
            // plain title again.
            cab->setData(n, RolClave, clave);
            cab->setData(n, RolEtiqueta, p_strTag);
            if (p_lngAlineacion != -1) {
                // The first column is kept to the left here whatever alignment was asked for;
                // AlineacionColumna can still change it later.
                const qint32 a = n == 0 ? 0 : p_lngAlineacion;
                cab->setData(n, RolAlineacion, a);
                cab->setTextAlignment(n, alineacionQt(a));
            }
            if (p_lngAncho != -1) control_->setColumnWidth(n, twipsAPixeles(p_lngAncho));
            if (p_lngIcono != 0) {
                // Icons count from 1: with three images 1 to 3 are valid, and 3 takes
                // imagenes_[2].
                if (p_lngIcono < 1 || p_lngIcono > imagenes_.size()) throw vb::Error(vb::errSubscript);
                cab->setIcon(n, imagenes_[p_lngIcono - 1]);
            }
        });
    }
    auto desc = vb::Collection::create();
    desc->Add(p_strTitulo, QStringLiteral("TITULO"));
    desc->Add(p_booVisible, QStringLiteral("VISIBLE"));
    desc->Add(clave, QStringLiteral("KEY"));
    trap.step([&] { colColumnas_->Add(desc, clave); });
    return trap.ok();
}

// The number counts visible columns only, as it is checked against the widget's columns and not
// against colColumnas_.
void clsListView::AlineacionColumna(qint32 p_lngColumna, qint32 p_lngAlineacion) {
    vb::Trap trap(QStringLiteral("Alineacion Columna"));
    trap.step([&] {
        if (!control_) throw sinControl();
        const int n = p_lngColumna - 1;
        if (n < 0 || n >= control_->columnCount()) throw vb::Error(vb::errSubscript);
        control_->headerItem()->setData(n, RolAlineacion, p_lngAlineacion);
        control_->headerItem()->setTextAlignment(n, alineacionQt(p_lngAlineacion));
        // Rows copy the header's alignment when they are added, so those already present must be
        // changed one by one.
        for (int i = 0; i < control_->topLevelItemCount(); ++i)
            control_->topLevelItem(i)->setTextAlignment(n, alineacionQt(p_lngAlineacion));
    });
}

void clsListView::AnchoColumna(qint32 p_lngColumna, qint32 p_lngAncho) {
    vb::Trap trap(QStringLiteral("Ancho Columna"));
    trap.step([&] {
        if (!control_) throw sinControl();
        const int n = p_lngColumna - 1;
        if (n < 0 || n >= control_->columnCount()) throw vb::Error(vb::errSubscript);
        control_->setColumnWidth(n, twipsAPixeles(p_lngAncho));
    });
}

// An empty icon text means no image. An unknown image key gives index -1, which agregarFila
// refuses, so no row is added; the text "0" ends the same way.
bool clsListView::booAgregarFila(const vb::CollectionRef& p_colFila, const QString& p_strkey, const QString& p_strIcono,
                                 bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico,
                                 qint32 p_lngForeColor) {
    // The image by number from 1 when the text is a number, else by key.
    auto icono = [&]() -> std::optional<int> {
        if (p_strIcono.isEmpty()) return std::nullopt;
        bool numero = false;
        const int n = p_strIcono.toInt(&numero);
        return numero ? n - 1 : int(clavesImagenes_.indexOf(p_strIcono));
    };
    return agregarFila(p_colFila, p_strkey, icono, p_booBold, false, p_strTag, p_booDetectarFtoNumerico,
                       p_lngForeColor);
}

// Here 0 is not "no image": it becomes index -1 and the row is refused. Only a negative number
// leaves the image out.
bool clsListView::booAgregarFila(const vb::CollectionRef& p_colFila, const QString& p_strKey, qint32 p_lngIcono,
                                 bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico) {
    auto icono = [&]() -> std::optional<int> {
        if (p_lngIcono < 0) return std::nullopt;
        return p_lngIcono - 1;
    };
    return agregarFila(p_colFila, p_strKey, icono, p_booBold, true, p_strTag, p_booDetectarFtoNumerico, -1);
}

// Builds the item cell by cell and inserts it once at the end. The icon is a function so that it
// is resolved only when the first visible cell creates the item. If every value belongs to a
// hidden column no item is made, nothing is added, and that alone is not an error.
bool clsListView::agregarFila(const vb::CollectionRef& p_colFila, const QString& p_strkey,
                              const std::function<std::optional<int>()>& icono, bool p_booBold, bool soloPrimeraResaltada,
                              const QString& p_strTag, bool p_booDetectarFtoNumerico, qint32 p_lngForeColor) {
    vb::Trap trap(QStringLiteral("Agregar Fila"));
    QTreeWidgetItem* item = nullptr;
    trap.step([&] {
        if (!control_ || !p_colFila) throw sinControl();
        // Checked before any cell is built, so a repeated key leaves the list untouched. Rows
        // without a key may repeat freely.
        if (!p_strkey.isEmpty() && booClaveEnFilas(p_strkey))
            throw vb::Error(35602, QStringLiteral("La clave no es única en la colección"));
        int celda = 0;
        QFont fuente;
        for (int i = 1; i <= p_colFila->Count(); ++i) {
            QString valor = p_colFila->Item(i).toStr();
            if (valor.isEmpty()) valor = QStringLiteral(" ");
            // i walks the values and celda the widget's cells. With the second of three columns
            // hidden, values 1, 2, 3 put 1 in cell 0 and 3 in cell 1. Sub(i) is also the call that
            // fails when there are more values than descriptors.
            if (!colColumnas_->Sub(i)->Item(QStringLiteral("VISIBLE")).toBool()) continue;
            QString formateado;
            // A value that jetVal reads as zero keeps its text as given; the others change only if
            // the whole text is a number for formatoNumerico.
            if (p_booDetectarFtoNumerico && qAbs(jet::jetVal(valor)) != 0.0 && formatoNumerico(valor, formateado))
                valor = formateado;
            if (!item) {
                item = new QTreeWidgetItem;
                item->setData(0, RolClave, p_strkey);
                if (const std::optional<int> indice = icono()) {
                    // The item has no owner yet, so it is deleted here, and the pointer cleared so
                    // that the code after the step does not insert it.
                    if (*indice < 0 || *indice >= imagenes_.size()) {
                        delete item;
                        item = nullptr;
                        throw vb::Error(35600, QStringLiteral("Índice fuera de los límites"));
                    }
                    item->setIcon(0, imagenes_[*indice]);
                }
                item->setData(0, RolEtiqueta, p_strTag);
                fuente = control_->font();
                fuente.setBold(p_booBold);
            }
            item->setText(celda, valor);
            item->setTextAlignment(celda, alineacionQt(control_->headerItem()->data(celda, RolAlineacion).toInt()));
            if (soloPrimeraResaltada) {
                // The backup report's form: a bold row shows its first cell
                // bold in dark blue, its other cells plain.
                if (p_booBold && celda == 0) {
                    item->setFont(celda, fuente);
                    item->setForeground(celda, QColor(0, 0, 128));
                }
            } else {
                item->setFont(celda, fuente);
                // The colour holds red in its lowest byte, then green, then blue: 255 is pure red
                // and 8388608 (0x800000) gives QColor(0, 0, 128). The value -1 keeps the control's
                // own colour.
                if (p_lngForeColor != -1)
                    item->setForeground(celda, QColor(p_lngForeColor & 0xff, (p_lngForeColor >> 8) & 0xff,
                                                      (p_lngForeColor >> 16) & 0xff));
            }
            ++celda;
        }
    });
    // The row exists from its first cell on: a failure after it (a value
    // beyond the defined columns) stops the cells that follow and keeps the
    // row with the cells added before it.
    if (item) {
        // Inserted only now because the place depends on the text of the sort column, which may be
        // any of the cells filled above.
        insertarEnOrden(item);
        if (!p_strkey.isEmpty()) clavesFilas_.insert(p_strkey.toCaseFolded());
        item->setSelected(false);
    }
    return trap.ok();
}

// Expects a control. The set may hold keys of rows that are gone, which costs one walk, but it
// must not lack the key of a present row, or a duplicate would pass. Keys are compared without
// regard to case, so "Ab1" and "AB1" are the same.
bool clsListView::booClaveEnFilas(const QString& p_strKey) {
    if (controlClaves_ != control_) {  // another control: its rows are read once
        clavesFilas_.clear();
        controlClaves_ = control_;
        for (int i = 0; i < control_->topLevelItemCount(); ++i) {
            const QString k = control_->topLevelItem(i)->data(0, RolClave).toString();
            if (!k.isEmpty()) clavesFilas_.insert(k.toCaseFolded());
        }
    }
    // The usual case for a new row ends here, without walking the rows.
    if (!clavesFilas_.contains(p_strKey.toCaseFolded())) return false;
    bool presente = false;
    QSet<QString> actuales;
    for (int i = 0; i < control_->topLevelItemCount(); ++i) {
        const QString k = control_->topLevelItem(i)->data(0, RolClave).toString();
        if (k.isEmpty()) continue;
        actuales.insert(k.toCaseFolded());
        if (k.compare(p_strKey, Qt::CaseInsensitive) == 0) presente = true;
    }
    // Replacing the set drops the keys of vanished rows, so they do not cause another walk next
    // time.
    clavesFilas_ = std::move(actuales);
    return presente;
}

// Asking for the current sort column again flips the direction if p_booInvertirOrden; another
// column takes over the direction in force. From the initial state (column 0, ascending) a click
// on header 1 sorts descending at once, and a click on header 3 then sorts that column descending
// as well.
void clsListView::OrdenarPorColumna(qint32 p_lngColumna, bool p_booInvertirOrden) {
    if (!control_) return;
    if (p_lngColumna == columnaOrden() + 1) {
        if (p_booInvertirOrden) control_->setProperty(PropSentidoOrden, sentidoOrden() == 0 ? 1 : 0);
    } else {
        control_->setProperty(PropColumnaOrden, p_lngColumna - 1);
    }
    // With sorting off the column and direction just stored stay on the control and apply when
    // sorting is turned on.
    if (!ordenado()) return;
    QTreeWidgetItem* cab = control_->headerItem();
    for (int n = 0; n < control_->columnCount(); ++n) {
        const QString clave = cab->data(n, RolClave).toString();
        // Titles are rebuilt from the descriptor and not from the header text, which may still
        // carry the "+" or "-" of the previous sort.
        QString titulo = colColumnas_->Contains(clave) ? colColumnas_->Sub(clave)->Text(QStringLiteral("TITULO"))
                                                       : cab->text(n);
        if (n + 1 == p_lngColumna) titulo += sentidoOrden() == 0 ? QStringLiteral(" +") : QStringLiteral(" -");
        cab->setText(n, titulo);
    }
    aplicarOrden();
}

void clsListView::ColumnClick(qint32 p_lngPosicionCabecera) { OrdenarPorColumna(p_lngPosicionCabecera, true); }

// Throws for a number outside the list, so it has to be called within a trap step, as
// SeleccionarFila does.
QTreeWidgetItem* clsListView::fila(qint32 n) const {
    if (!control_ || n < 1 || n > control_->topLevelItemCount()) throw vb::Error(vb::errSubscript);
    return control_->topLevelItem(n - 1);
}

// Appends the row numbers in list order and does not empty the collection first, so the caller
// passes an empty one to get just this selection.
bool clsListView::booElementosSeleccionados(vb::Collection& p_colElementos) {
    vb::Trap trap(QStringLiteral("Elementos seleccionados"));
    trap.step([&] {
        if (!control_) throw sinControl();
        for (int i = 0; i < control_->topLevelItemCount(); ++i)
            if (control_->topLevelItem(i)->isSelected()) p_colElementos.Add(qint32(i + 1));
    });
    return trap.ok();
}

// The check box looked at is the one in the first cell; a row that was never given a check state
// counts as unchecked.
bool clsListView::booElementosCheckeados(vb::Collection& p_colElementos) {
    vb::Trap trap(QStringLiteral("Elementos booElementosCheckeados"));
    trap.step([&] {
        if (!control_) throw sinControl();
        for (int i = 0; i < control_->topLevelItemCount(); ++i)
            if (control_->topLevelItem(i)->checkState(0) == Qt::Checked) p_colElementos.Add(qint32(i + 1));
    });
    return trap.ok();
}

void clsListView::SeleccionarTodos() {
    vb::Trap trap(QStringLiteral("Seleccionar Todos"));
    trap.step([&] {
        if (!control_) throw sinControl();
        for (int i = 0; i < control_->topLevelItemCount(); ++i) control_->topLevelItem(i)->setSelected(true);
    });
}

// Removes the rows but keeps headers and column descriptors, so new rows can follow directly. An
// empty list is in order and has no keys, which is why the flag goes to true and the key set is
// taken as read for this control.
void clsListView::Clear() {
    if (!control_) return;
    control_->clear();
    clavesFilas_.clear();
    controlClaves_ = control_;
    filasOrdenadas_ = true;
}

// A row number outside the list is passed over without a message.
void clsListView::SeleccionarFila(qint32 p_lngFila) {
    vb::Trap trap;
    trap.silent([&] {
        QTreeWidgetItem* it = fila(p_lngFila);
        it->setSelected(true);
        // The explicit flags add the row to the selection; the call without them would let the
        // selection mode decide and could clear other selected rows.
        control_->setCurrentItem(it, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        control_->scrollToItem(it);
    });
}

// An empty key is not searched for, as it would match the first row added without one. The
// fallback to row 1 applies to an empty key as well as to one not found.
void clsListView::SeleccionarFilaPorKey(const QString& p_strkey, bool p_booSeleccionarSiempreAlgo) {
    if (!control_) return;
    const QString clave = p_strkey.trimmed().toUpper();
    bool hecho = false;
    if (!clave.isEmpty())
        for (int i = 0; i < control_->topLevelItemCount() && !hecho; ++i)
            if (control_->topLevelItem(i)->data(0, RolClave).toString().compare(clave, Qt::CaseInsensitive) == 0) {
                SeleccionarFila(i + 1);
                hecho = true;
            }
    if (!hecho && p_booSeleccionarSiempreAlgo && control_->topLevelItemCount() > 0) SeleccionarFila(1);
}

// The current row is only the one with the focus and may be unselected, so its selection is tested
// before it is used.
QTreeWidgetItem* clsListView::filaSeleccionada() const {
    if (!control_) return nullptr;
    QTreeWidgetItem* it = control_->currentItem();
    if (!it || !it->isSelected()) {
        const auto sel = control_->selectedItems();
        it = sel.isEmpty() ? nullptr : sel.first();
    }
    return it;
}

QString clsListView::strKeyElementoSeleccionado() {
    QTreeWidgetItem* it = filaSeleccionada();
    return it ? it->data(0, RolClave).toString() : QString();
}

QString clsListView::strTagElementoSeleccionado() {
    QTreeWidgetItem* it = filaSeleccionada();
    return it ? it->data(0, RolEtiqueta).toString() : QString();
}

// Gives the topmost selected row, 0 without one. This can differ from strKeyElementoSeleccionado,
// which prefers the current row: with rows 2 and 5 selected and 5 current, the number is 2 but the
// key is that of row 5.
qint32 clsListView::lngElementoSeleccionado() {
    vb::Collection sel;
    if (!booElementosSeleccionados(sel) || sel.Count() == 0) return 0;
    return sel.Item(1).toLong();
}

qint32 clsListView::lngElementos() { return control_ ? control_->topLevelItemCount() : 0; }

// To be called before the row is deleted, as it works from the selected row. Returns 0 when
// nothing is selected or no other row would remain.
qint32 clsListView::lngSigSel_AlBorrar() {
    if (!control_) return 0;
    const qint32 c = control_->topLevelItemCount();
    QTreeWidgetItem* it = control_->currentItem();
    if (!it || !it->isSelected()) {
        const auto sel = control_->selectedItems();
        it = sel.isEmpty() ? nullptr : sel.first();
    }
    if (c < 2 || !it) return 0;
    const qint32 s = control_->indexOfTopLevelItem(it) + 1;
    // The following row, or the one above for the last: of 5 rows, 3 gives 4 and 5 gives 4. The
    // number is the position before the deletion; once row 3 is gone, old row 4 stands at 3.
    return s < c ? s + 1 : s - 1;
}

// The key still identifies the row after the deletion has shifted the positions, so it can be
// handed to SeleccionarFilaPorKey.
QString clsListView::strSigKey_AlBorrar() {
    const qint32 n = lngSigSel_AlBorrar();
    if (n < 1 || n > lngElementos()) return QString();
    return control_->topLevelItem(n - 1)->data(0, RolClave).toString();
}

// An empty p_strFichero is filled with the default path, which the caller gets back through the
// reference, even when no control is connected.
void clsListView::GuardarConfiguracion(QString& p_strFichero) {
    if (p_strFichero.isEmpty()) p_strFichero = strFicheroConfiguracion_;
    if (!control_) return;
    const QString seccion = strSeccionConfiguracion();
    const bool completa = construccion_ == Construccion::Completa;
    if (completa)
        ::ZNG_FINI::GrabarValorIni(p_strFichero, seccion, QStringLiteral("Sorted"),
                                   ordenado() ? QStringLiteral("S") : QStringLiteral("N"));
    if (completa && ordenado()) {
        ::ZNG_FINI::GrabarValorIni(p_strFichero, seccion, QStringLiteral("SortKey"), QString::number(columnaOrden()));
        ::ZNG_FINI::GrabarValorIni(p_strFichero, seccion, QStringLiteral("SortOrder"), QString::number(sentidoOrden()));
    }
    ::ZNG_FINI::GrabarValorIni(p_strFichero, seccion, QStringLiteral("Columnas"), QString::number(control_->columnCount()));
    const QChar decimal = platform::Regional::current().decimalSeparator;
    // The last column, stretched to the list's right edge, is saved at the
    // width it was given (loaded, set or dragged), not at the stretched one:
    // a saved width reads back as it was saved, and the list does not grow
    // by the stretch at every close.
    QHeaderView* cabecera = control_->header();
    // All widths are read in one go while stretching is off, and the setting is restored before
    // anything is written.
    std::vector<int> anchos;
    const bool estirada = cabecera->stretchLastSection();
    if (estirada) cabecera->setStretchLastSection(false);
    for (int n = 0; n < control_->columnCount(); ++n) anchos.push_back(control_->columnWidth(n));
    if (estirada) cabecera->setStretchLastSection(true);
    for (int n = 0; n < control_->columnCount(); ++n) {
        // Seven significant digits with the user's decimal separator: 100 pixels are 1500 twips at
        // 96 dpi, and at 168 dpi 857.1429, written "857,1429" where the comma is the separator.
        QString ancho = QString::number(float(pixelesATwips(anchos[n])), 'g', 7);
        ancho.replace(u'.', decimal);
        ::ZNG_FINI::GrabarValorIni(p_strFichero, strSeccionColumna(n + 1), QStringLiteral("Ancho"), ancho);
    }
}

// Call it once the columns are added: widths are applied to the columns present, and the sort
// needs its column to exist. As in GuardarConfiguracion, an empty path comes back as the default
// one.
void clsListView::CargarConfiguracion(QString& p_strFichero) {
    if (p_strFichero.isEmpty()) p_strFichero = strFicheroConfiguracion_;
    if (!control_) return;
    if (::ZNG_FIC::booExisteFichero(p_strFichero) && QFileInfo(platform::nativePath(p_strFichero)).size() > 0) {
        for (int n = 0; n < control_->columnCount(); ++n) {
            const double ancho = jet::jetVal(
                ::ZNG_FINI::strLeerValorIni(p_strFichero, strSeccionColumna(n + 1), QStringLiteral("Ancho"),
                                            QStringLiteral("0")));
            // A missing or zero width leaves the column as it is. Dropping the fraction does no
            // harm to the example above: 857 twips at 168 dpi are 99.98 pixels and round back to
            // 100.
            if (ancho > 0) control_->setColumnWidth(n, twipsAPixeles(qint32(ancho)));
        }
    }
    if (construccion_ != Construccion::Completa) return;  // no sort state in this build's file
    const QString seccion = strSeccionConfiguracion();
    const QString ordenadoIni =
        ::ZNG_FINI::strLeerValorIni(p_strFichero, seccion, QStringLiteral("Sorted"), QStringLiteral("N"));
    // Anything but "S" leaves the control's present sort state alone; it does not turn sorting
    // off.
    if (ordenadoIni.trimmed().toUpper() != u"S") return;
    // Set directly and not through booPermitirOrdenar, which would sort at once by the old column
    // before the saved one is read.
    if (!ordenado()) control_->setProperty(PropOrdenado, true);
    bool numero = false;
    const int sentido = ::ZNG_FINI::strLeerValorIni(p_strFichero, seccion, QStringLiteral("SortOrder"), QString())
                            .trimmed()
                            .toInt(&numero);
    if (numero) control_->setProperty(PropSentidoOrden, sentido);
    const double clave =
        jet::jetVal(::ZNG_FINI::strLeerValorIni(p_strFichero, seccion, QStringLiteral("SortKey"), QString()));
    // The file holds the column from 0 and the method takes it from 1, so a SortKey of 2 sorts
    // column 3. Passing false keeps the direction just loaded when that column is already the
    // current one.
    OrdenarPorColumna(qint32(clave) + 1, false);
}

}  // namespace printengine
