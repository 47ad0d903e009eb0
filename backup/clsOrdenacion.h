#pragma once
// Sorts, in place, an ordered list of rows by one column with a heap sort.
// Rows are ordered collections of values read by position (from 1). A column
// whose type code begins with "IM" holds amounts and is compared as numbers
// ("," read as "."; no number reads as 0), any other column as texts by
// character code. The sort is not stable, and the rows lose their keys.
#include "vb/Collection.h"

#include <QString>

namespace backup {

class clsOrdenacion {
public:
    void Ordenar(vb::Collection& p_Col, const QString& p_strTipo, qint16 p_intColumna, bool p_booDescendente);

private:
    void Criba(vb::Collection& col, int k, int n);
    void IntercambiarElementos(vb::Collection& col, int i, int j);
    void SustituirElemento(vb::Collection& col, const vb::Variant& elemento, int posicion);
    bool booPrecede(const vb::Variant& a, const vb::Variant& b) const;
    QString strClaveElemento(const vb::Variant& elemento) const;

    bool importe_ = false;
    int columna_ = 1;
    bool descendente_ = false;
};

}  // namespace backup
