#pragma once
// The selection screen of the filing manager: the returns offered for filing
// in a list with multiple selection, one filter box per filter combo above it,
// and below it the sort order, the print and internet-file runs, the change of
// payment form and the exit. A run is handed to the caller's presentation
// object (validate, then file); while it lasts every control is disabled and
// the window cannot be closed.
#include "ZNG_BAS_Controles.h"
#include "clsListView.h"
#include "vb/Collection.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace filing {

class clsGesPresentacion;

class F_SELECCION : public QWidget {
public:
    explicit F_SELECCION(clsGesPresentacion& p_Gestor, QWidget* parent = nullptr);
    ~F_SELECCION() override;

    clsGesPresentacion* objGesPresentacion = nullptr;
    // True until the window has been unloaded.
    bool booActivo = true;
    // Called once when the window has been unloaded.
    std::function<void()> alDescargar;

    // Prints the whole current list.
    void ImprimirLista();
    // The buttons (0 sort, 1 print, 2 internet file, 3 payment form, 4 exit)
    // and the filter boxes, as their clicks run them.
    void cmd_Click(int p_intIndice);
    void cboSeleccion_Click(int p_intIndice);
    void cmdSelAll_Click();
    // Unloads the window even during a run (the filing manager is closing).
    void Descargar();
    bool booProcesando() const { return booProcesando_; }

    // Controls, by their names.
    QFrame* fra = nullptr;
    std::vector<QLabel*> lblCombo;
    std::vector<QComboBox*> cboSeleccion;
    QPushButton* cmdSelAll = nullptr;
    QPushButton* cmdImprimirLista = nullptr;
    QTreeWidget* lstPresentacion = nullptr;
    std::array<QLabel*, 5> lbl{};
    std::array<QPushButton*, 5> cmd{};

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void InicializarPantalla();
    void AjustarAnchoLista();
    void CargarLista();
    void RecargarCombos();
    void Ejecutar(int p_intIndice);
    void ModificarFormaPago();
    QString strMensaje(const QString& p_strCodigo) const;

    bool booCargando_ = false;
    bool booProcesando_ = false;
    bool booForzar_ = false;
    vb::Collection colSeleccionados_;
    printengine::clsListView objListView_;
};

}  // namespace filing
