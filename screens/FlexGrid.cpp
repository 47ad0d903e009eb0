/*
 * Puts the row, column and selection model of a flex grid on top of QTableWidget. Row_ and col_
 * are the anchor of the selection, rowSel_ and colSel_ its other corner; they change through the
 * setters or through a selection made by the user, and only the latter emits SelChange. Cell texts
 * go through setTextMatrix, which also keeps alignment, heading style and the column header in
 * step. Whatever changes the number of rows or fixed rows must then call ajustarFijas or
 * ocultarFijas, so that headings stay hidden in the body.
 */
#include "FlexGrid.h"

#include "B_Controles.h"
#include "ZNG_STR.h"
#include "jet/Dialect.h"

#include <QHeaderView>

#include <algorithm>

namespace screens {

namespace {

// Texts compare as a reader orders them: accented letters beside their plain ones.
QString clave(const QString& t) { return ZNG_STR::strSinAcentos(t); }

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    // The fixed rows stay above the rows that scroll: the table keeps them as
    // its first rows, so that every row number is the grid's own, but hides
    // them, and its column header shows the first of them.
    horizontalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // The user cannot drag a column, so the twips kept in anchos_ stay in step with what is shown.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This mode yields one rectangle, which is why the handler below reads only the first range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setColumnCount(2);
    setRowCount(1);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        // Selections made by aplicarSeleccion are ignored here; otherwise they would overwrite the
        // anchor and emit SelChange.
        if (aplicando_) return;
        const auto rangos = selectedRanges();
        if (rangos.isEmpty()) return;
        const QTableWidgetSelectionRange& r = rangos.first();
        // The direction of a drag is lost: the anchor becomes the top left cell and the other
        // corner the bottom right one.
        row_ = r.topRow();
        col_ = r.leftColumn();
        rowSel_ = r.bottomRow();
        colSel_ = r.rightColumn();
        emit SelChange();
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit DblClick(); });
}

void FlexGrid::setRows(int n) {
    setRowCount(std::max(n, 0));
    ajustarFijas();
}
void FlexGrid::setCols(int n) {
    setColumnCount(std::max(n, 0));
    ajustarFijas();
}

void FlexGrid::ocultarFijas() {
    // Goes one row past the fixed ones. With one fixed row, inserting at 0 pushes the old hidden
    // heading to row 1, which must be shown again.
    const int n = std::min(fijas_ + 1, rowCount());
    for (int r = 0; r < n; ++r) setRowHidden(r, r < fijas_);
}

// Mirrors row 0 only; further fixed rows are hidden and have no place in the header. A missing
// cell gives an empty, left-aligned heading.
void FlexGrid::cabecera(int col) {
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    const QTableWidgetItem* it = rowCount() > 0 ? item(0, col) : nullptr;
    h->setText(it ? it->text() : QString());
    h->setTextAlignment(it ? Qt::Alignment::fromInt(it->textAlignment()) : (Qt::AlignLeft | Qt::AlignVCenter));
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
}

void FlexGrid::ajustarFijas() {
    ocultarFijas();
    horizontalHeader()->setVisible(fijas_ > 0);
    if (fijas_ > 0)
        for (int c = 0; c < columnCount(); ++c) cabecera(c);
}

void FlexGrid::setFixedRows(int n) {
    fijas_ = std::max(n, 0);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (auto* it = item(r, c)) {
                QFont f = it->font();
                // Also takes the bold off rows that are no longer fixed.
                f.setBold(r < fijas_);
                it->setFont(f);
            }
    ajustarFijas();
}

QString FlexGrid::TextMatrix(int fila, int col) const {
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    const QTableWidgetItem* it = item(fila, col);
    // A cell that was never written has no item and reads as empty text.
    return it ? it->text() : QString();
}

void FlexGrid::alinear(QTableWidgetItem* it, int col) const {
    // Codes 0 to 2 mean left, 3 to 5 centre and 6 to 8 right. Anything higher, such as the default
    // 9, depends on the text: "12" goes right, "Ana" left. The vertical position is always the
    // middle, so 0, 1 and 2 look alike.
    const qint32 a = alineaciones_.value(col, 9);
    Qt::Alignment h;
    if (a <= 2) h = Qt::AlignLeft;
    else if (a <= 5) h = Qt::AlignHCenter;
    else if (a <= 8) h = Qt::AlignRight;
    else h = jet::jetIsNumeric(it->text()) ? Qt::AlignRight : Qt::AlignLeft;
    it->setTextAlignment(h | Qt::AlignVCenter);
}

void FlexGrid::setTextMatrix(int fila, int col, const QString& texto) {
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    QTableWidgetItem* it = item(fila, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(fila, col, it);
    }
    it->setText(texto);
    if (fila < fijas_) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
        // Without the selectable flag a heading cell cannot be part of a selection.
        it->setFlags(Qt::ItemIsEnabled);
    }
    // Has to follow setText, since code 9 looks at the text; the header copy comes last because it
    // takes over both text and alignment.
    alinear(it, col);
    if (fila == 0 && fijas_ > 0) cabecera(col);
}

void FlexGrid::setRow(int r) {
    if (r < 0 || r >= rowCount()) throw vb::Error(30009, QStringLiteral("Valor de fila no válido"));
    // Moves only the anchor. The visible selection changes at the next setRowSel or setColSel, so
    // callers set the anchor first.
    row_ = r;
}
void FlexGrid::setCol(int c) {
    if (c < 0 || c >= columnCount()) throw vb::Error(30010, QStringLiteral("Valor de columna no válido"));
    col_ = c;
}
void FlexGrid::setRowSel(int r) {
    if (r < 0 || r >= rowCount()) throw vb::Error(30009, QStringLiteral("Valor de fila no válido"));
    rowSel_ = r;
    aplicarSeleccion();
}
void FlexGrid::setColSel(int c) {
    if (c < 0 || c >= columnCount()) throw vb::Error(30010, QStringLiteral("Valor de columna no válido"));
    colSel_ = c;
    aplicarSeleccion();
}

void FlexGrid::aplicarSeleccion() {
    aplicando_ = true;
    clearSelection();
    // The stored corners may lie outside the grid after setRows or setCols has shrunk it; then
    // nothing is selected. The corners may come in either order: row 5 with rowSel 2 selects rows
    // 2 to 5 and row_ stays 5.
    if (row_ < rowCount() && rowSel_ < rowCount() && col_ < columnCount() && colSel_ < columnCount())
        setRangeSelected(QTableWidgetSelectionRange(std::min(row_, rowSel_), std::min(col_, colSel_),
                                                    std::max(row_, rowSel_), std::max(col_, colSel_)),
                         true);
    aplicando_ = false;
}

qint32 FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    // Returns the twips exactly as they were set, without the rounding of a trip through pixels.
    if (anchos_.contains(col)) return anchos_.value(col);
    return pixelesATwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, qint32 twips) {
    if (col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    anchos_.insert(col, twips);
    setColumnHidden(col, twips == 0);
    if (twips > 0) setColumnWidth(col, twipsAPixeles(twips));
}

qint32 FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    return alineaciones_.value(col, 9);
}

void FlexGrid::setColAlignment(int col, qint32 codigo) {
    if (col < 0 || col >= columnCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    // Remembered for cells written later; the loop below realigns those that already exist.
    alineaciones_.insert(col, codigo);
    for (int r = 0; r < rowCount(); ++r)
        if (auto* it = item(r, col)) alinear(it, col);
    if (fijas_ > 0) cabecera(col);
}

void FlexGrid::AddItem(const QString& texto, int index) {
    if (index < 0 || index > rowCount()) index = rowCount();
    insertRow(index);
    const QStringList celdas = texto.split(u'\t');
    // Surplus cells are dropped and missing ones become empty: in two columns "A" leaves the
    // second blank, and "A", "B", "C" loses "C".
    for (int c = 0; c < columnCount(); ++c) setTextMatrix(index, c, c < celdas.size() ? celdas.at(c) : QString());
    if (index < fijas_)
        ajustarFijas();
    else
        ocultarFijas();
}

void FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= rowCount()) throw vb::Error(381, QStringLiteral("Subíndice fuera del intervalo"));
    // With one fixed row and two rows in all, removing row 1 fails, while the heading at row 0 may
    // still go.
    if (rowCount() <= fijas_ + 1 && index >= fijas_)
        throw vb::Error(30015, QStringLiteral("No se puede quitar la última fila no fija"));
    removeRow(index);
    if (index < fijas_)
        ajustarFijas();
    else
        ocultarFijas();
    // Keeps the corners from pointing past the new last row.
    row_ = std::min(row_, rowCount() - 1);
    rowSel_ = std::min(rowSel_, rowCount() - 1);
}

bool FlexGrid::RowIsVisible(int fila) const {
    if (fila < 0 || fila >= rowCount()) return false;
    const int y = rowViewportPosition(fila);
    // A row cut off at the bottom edge does not count as visible.
    return y >= 0 && y + rowHeight(fila) <= viewport()->height();
}

// The rowAt call gives -1 when no row lies at the top edge; the first row that is not fixed is
// then returned.
int FlexGrid::TopRow() const { return std::max(rowAt(0), fijas_); }

void FlexGrid::setTopRow(int fila) {
    if (fila < 0 || fila >= rowCount()) throw vb::Error(30009, QStringLiteral("Valor de fila no válido"));
    scrollTo(model()->index(fila, 0), QAbstractItemView::PositionAtTop);
}

void FlexGrid::setSort(int tipo) {
    // Other sort codes leave the grid as it is.
    if (tipo != 1 || rowCount() <= fijas_) return;
    struct Fila {
        QStringList celdas;
    };
    std::vector<Fila> filas;
    for (int r = fijas_; r < rowCount(); ++r) {
        Fila f;
        // Only texts are moved: the items stay in their places and receive new texts at the end,
        // so the selection keeps its row numbers, not its entries.
        for (int c = 0; c < columnCount(); ++c) f.celdas << TextMatrix(r, c);
        filas.push_back(std::move(f));
    }
    const int col = col_;
    // Being stable, the sort keeps the earlier order among equals: after sorting by code, a sort
    // by description leaves equal descriptions in code order. "10", "9" and "Ana" become "9",
    // "10", "Ana".
    std::stable_sort(filas.begin(), filas.end(), [col](const Fila& a, const Fila& b) {
        const QString& x = a.celdas.value(col);
        const QString& y = b.celdas.value(col);
        const bool nx = jet::jetIsNumeric(x), ny = jet::jetIsNumeric(y);
        if (nx && ny) return jet::jetVal(x) < jet::jetVal(y);
        if (nx != ny) return nx;  // numbers before texts
        return clave(x).compare(clave(y), Qt::CaseInsensitive) < 0;
    });
    for (int i = 0; i < int(filas.size()); ++i)
        for (int c = 0; c < columnCount(); ++c) setTextMatrix(fijas_ + i, c, filas[i].celdas.value(c));
}

}  // namespace screens
