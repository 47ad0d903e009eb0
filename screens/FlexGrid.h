#pragma once
// A grid of text cells with the members the pick list and the grid lists use
// of the legacy flex grid: Rows/Cols, fixed rows at the top (headings), cell
// texts, column widths in twips (0 hides a column) and alignment codes,
// AddItem of a tab-separated row, RemoveItem, a rectangular selection
// (Row/Col to RowSel/ColSel), TopRow/RowIsVisible and the generic ascending
// sort of the current column (cells that read as numbers compare as numbers).
#include <QTableWidget>

namespace screens {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int n);
    int Cols() const { return columnCount(); }
    void setCols(int n);
    int FixedRows() const { return fijas_; }
    void setFixedRows(int n);

    QString TextMatrix(int fila, int col) const;
    void setTextMatrix(int fila, int col, const QString& texto);
    // The cell at Row, Col.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& texto) { setTextMatrix(row_, col_, texto); }

    int Row() const { return row_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c);
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    int ColSel() const { return colSel_; }
    void setColSel(int c);

    qint32 ColWidth(int col) const;
    void setColWidth(int col, qint32 twips);
    qint32 ColAlignment(int col) const;
    void setColAlignment(int col, qint32 codigo);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool w) { QTableWidget::setWordWrap(w); }

    // Inserts a row at `index` (at the end when negative); tabs separate cells.
    void AddItem(const QString& texto, int index = -1);
    void RemoveItem(int index);
    bool RowIsVisible(int fila) const;
    int TopRow() const;
    void setTopRow(int fila);
    // 1: generic ascending sort of the non-fixed rows on column Col.
    void setSort(int tipo);
    void Refresh() { viewport()->update(); }

signals:
    void SelChange();
    void DblClick();

private:
    void aplicarSeleccion();
    void alinear(QTableWidgetItem* item, int col) const;
    // Hides the fixed rows and shows the first of them as the column header.
    void ajustarFijas();
    void ocultarFijas();
    void cabecera(int col);
    int fijas_ = 0;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool aplicando_ = false;
    QHash<int, qint32> alineaciones_;
    QHash<int, qint32> anchos_;
};

}  // namespace screens
