/*
 * Sorts a collection in place by building a heap and then moving its root, the row that goes last,
 * to the end of a shrinking range. Ordenar first stores the column, its kind and the direction,
 * which booPrecede reads in each comparison made by Criba. Every move goes through
 * SustituirElemento, since a position is rewritten by removing its row and adding another there.
 */
#include "clsOrdenacion.h"

#include "Comun.h"
#include "jet/Dialect.h"
#include "vb/Trap.h"

namespace backup {

namespace {
QString titulo(const char16_t* paso) {
    return QStringLiteral("Método de ordenación del montículo") + QString::fromUtf16(paso);
}
}  // namespace

void clsOrdenacion::Ordenar(vb::Collection& p_Col, const QString& p_strTipo, qint16 p_intColumna,
                            bool p_booDescendente) {
    vb::Trap trap(titulo(u":Ordenar"), strTituloLibreria());
    importe_ = p_strTipo.left(2) == QStringLiteral("IM");
    columna_ = p_intColumna;
    descendente_ = p_booDescendente;
    int n = p_Col.Count();
    // Rows past n / 2 have no children and are heaps already. With n = 5 the loop sifts 2, then 1;
    // with 0 or 1 rows it does nothing.
    int i = n / 2 + 1;
    while (i > 1) {
        --i;
        Criba(p_Col, i, n);
    }
    while (n > 1) {
        IntercambiarElementos(p_Col, 1, n);
        --n;
        Criba(p_Col, 1, n);
    }
    Q_UNUSED(trap);
}

void clsOrdenacion::Criba(vb::Collection& col, int k, int n) {
    vb::Trap trap(titulo(u":Criba"), strTituloLibreria());
    vb::Variant temp;
    trap.step([&] {
        temp = col.Item(k);
        SustituirElemento(col, temp, k);
    });
    int j = 2 * k;
    bool terminado = false;
    while (j <= n && !terminado) {
        // A comparison that fails (a row shorter than the column) is reported
        // here and counts as "does not precede".
        bool siguiente = false;
        // The children of k are 2k and 2k + 1. The test j < n keeps the second one inside the
        // heap, as the rows after n are already in their final place.
        if (j < n) trap.step([&] { siguiente = booPrecede(col.Item(j), col.Item(j + 1)); });
        if (siguiente) ++j;
        bool baja = false;
        trap.step([&] { baja = booPrecede(temp, col.Item(j)); });
        if (baja) {
            const vb::Variant hijo = col.Item(j);
            SustituirElemento(col, hijo, j);
            SustituirElemento(col, hijo, k);
            k = j;
            j = 2 * j;
        } else {
            terminado = true;
        }
    }
    trap.step([&] { SustituirElemento(col, temp, k); });
}

void clsOrdenacion::IntercambiarElementos(vb::Collection& col, int i, int j) {
    vb::Trap trap(titulo(u":IntercambiarElementos"), strTituloLibreria());
    if (i == j) return;
    trap.step([&] {
        const vb::Variant a = col.Item(i);
        const vb::Variant b = col.Item(j);
        // Both rows were read beforehand, so overwriting i loses neither.
        SustituirElemento(col, a, i);
        SustituirElemento(col, b, j);
        SustituirElemento(col, b, i);
        SustituirElemento(col, a, j);
    });
}

void clsOrdenacion::SustituirElemento(vb::Collection& col, const vb::Variant& elemento, int posicion) {
    vb::Trap trap(titulo(u":SustituirElemento"), strTituloLibreria());
    trap.step([&] {
        const vb::Variant copia = elemento;  // the element may be the one removed
        // Must be read before Remove shortens the list: of 5 rows, removing the fifth leaves none
        // to insert before, so the copy is appended.
        const bool ultima = posicion == col.Count();
        col.Remove(posicion);
        if (ultima)
            col.Add(copia, strClaveElemento(copia));
        else
            col.AddBefore(copia, strClaveElemento(copia), posicion);
    });
}

bool clsOrdenacion::booPrecede(const vb::Variant& a, const vb::Variant& b) const {
    const QString ta = a.asCollection()->Item(columna_).toStr();
    const QString tb = b.asCollection()->Item(columna_).toStr();
    if (importe_) {
        const double na = jet::jetVal(QString(ta).replace(u',', u'.'));
        const double nb = jet::jetVal(QString(tb).replace(u',', u'.'));
        // Strict in both directions, so equal rows do not precede each other and sifting stops at
        // a tie.
        return descendente_ ? na > nb : na < nb;
    }
    // As texts, "10" precedes "9".
    const int c = QString::compare(ta, tb, Qt::CaseSensitive);
    return descendente_ ? c > 0 : c < 0;
}

QString clsOrdenacion::strClaveElemento(const vb::Variant&) const { return QString(); }

}  // namespace backup
