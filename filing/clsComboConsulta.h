#pragma once
// One filter box of the selection screen, loaded from a row of the filing
// configuration's "_COMBOS" table: the distinct code and description pairs
// of two columns of the selection query, optionally headed by an all-entry.
// Choosing an entry makes its code the filter value of the code column.
#include "clsCampoConsulta.h"

#include <memory>

class QComboBox;

namespace filing {

class clsComboConsulta : public vb::Object {
public:
    QString strNombre;
    QString strDescripcion;
    bool booOpcionTodos = false;
    qint32 lngAnchura = 0;
    std::shared_ptr<clsCampoConsulta> objCampoCodigo;
    std::shared_ptr<clsCampoConsulta> objCampoDescripcion;
    // The entries in box order; the all-entry is an empty collection.
    vb::CollectionRef colValores = vb::Collection::create();
    clsGesPresentacion* objGesPresentacion = nullptr;

    // Reads one "_COMBOS" row (box "Cargar Valores de Combo" on a failure,
    // a column name that is not a column among them).
    bool booCargar(const vb::Collection& p_Valores);
    // Re-reads the entries from the manager's data database.
    void CargarValores();
    // Fills the box and selects the entry of the current filter.
    void CargarComboBox(QComboBox& p_Cbo);
    // The box's list index: its entry's code becomes the filter value.
    void setLngValorSeleccionado(qint32 p_lngValor);
};

}  // namespace filing
