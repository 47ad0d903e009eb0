#pragma once
// The sort-order dialog of the selection list: the sortable columns not yet
// used on the left, the sort columns in their order on the right, and four
// buttons that move one or all across. It edits the filing manager's sort
// columns in place; there is no cancel.
#include <QDialog>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace filing {

class clsCampoConsulta;
class clsGesPresentacion;

class F_ORDEN : public QDialog {
public:
    explicit F_ORDEN(clsGesPresentacion& p_Gestor, QWidget* parent = nullptr);

    clsGesPresentacion* objGesPresentacion = nullptr;
    // True when the sort list was changed during this showing.
    bool booDatosModificados = false;

    // 0 ">", 1 ">>", 2 "<", 3 "<<".
    void cmd_Click(int p_intIndice);

    std::array<QLabel*, 2> lbl{};
    std::array<QListWidget*, 2> lst{};
    std::array<QPushButton*, 4> cmd{};
    QPushButton* cmdSalir = nullptr;

private:
    void CargarCamposDisponibles();
    void CargarCamposOrden();
    bool booCampoEnOrden(const clsCampoConsulta& p_Campo) const;
    void AnchoDeLasDescripciones();
};

}  // namespace filing
