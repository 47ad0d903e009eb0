#pragma once
// The controls of a query screen as the engine reaches them: elements of the
// legacy control arrays, found by object name (without regard to case) and
// the "index" property, in the order in which the window holds them.
#include <QList>
#include <QString>
#include <QWidget>

namespace query {

// Every element of a control array of the window, in the window's order.
inline QList<QWidget*> controles(QWidget* p_Form) {
    QList<QWidget*> r;
    if (!p_Form) return r;
    for (QWidget* w : p_Form->findChildren<QWidget*>())
        if (w->property("index").isValid() && !w->objectName().isEmpty()) r << w;
    return r;
}

template <class W = QWidget>
W* control(QWidget* p_Form, const QString& p_strNombre, int p_intIndice) {
    if (!p_Form) return nullptr;
    for (W* w : p_Form->findChildren<W*>())
        if (w->objectName().compare(p_strNombre, Qt::CaseInsensitive) == 0 && w->property("index").isValid() &&
            w->property("index").toInt() == p_intIndice)
            return w;
    return nullptr;
}

}  // namespace query

#include <QTreeWidgetItem>
#include <QVariant>

namespace query {

// A row of a result list. A column sort compares the sort keys that the sort
// put into the cells (numbers as numbers, dates as yyyy/mm/dd) and the texts
// where a cell has none.
class ElementoConsulta : public QTreeWidgetItem {
public:
    static constexpr int RolOrden = Qt::UserRole + 7;
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& otro) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(c, RolOrden), b = otro.data(c, RolOrden);
        if (a.isValid() && b.isValid()) {
            if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
                return a.toLongLong() < b.toLongLong();
            return a.toString() < b.toString();
        }
        return text(c) < otro.text(c);
    }
};

}  // namespace query
