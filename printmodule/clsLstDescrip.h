#pragma once
// A description list: the rows of one table of the rules database keyed by
// one of its columns, each key giving the row's Spanish description
// (TXT_CAS). Code lists of the print module's rules are read through it.
#include "jet/Database.h"
#include <QHash>
#include <QString>

namespace printmodule {

class clsLstDescrip {
public:
    // Empties the list and loads the table's rows keyed by p_strClave; False
    // after a failure, reported in a box titled "Cargar Fichero Descripciones".
    bool booCargar_Descripciones(jet::Database& p_Dtb, const QString& p_strTabla, const QString& p_strClave);
    // The description under the key; False (and an empty description) when
    // no row has that key.
    bool booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const;
    // The row's ORDEN as a whole number; False (and 0) when no row has that
    // key or its ORDEN is not a whole number.
    bool booObtenerOrdenLista(const QString& p_strClave, qint16& p_intOrden) const;
    // Listed: the row exists and its description, trimmed, is not empty.
    bool booListado(const QString& p_strClave) const;

private:
    QHash<QString, QString> filas_;   // keys case-folded
    QHash<QString, QString> ordenes_;  // the ORDEN column, when the table has one
};

}  // namespace printmodule
