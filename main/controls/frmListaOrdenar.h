#pragma once
// The modal sort dialog of the list control: the fields still available on
// the left (always sorted by label), the chosen ones on the right in priority
// order, each with an up (ascending) or down (descending) mark. Fields move
// with four arrow buttons or by dragging; the direction comes from a small
// menu and flips with a double click. OK rebuilds Orden from the chosen list.
#include "vb/Collection.h"

#include <QDialog>
#include <QTreeWidget>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace controls {

class frmListaOrdenar;

// A list of the dialog that hands drops to the dialog.
class ListaOrden : public QTreeWidget {
    Q_OBJECT
public:
    ListaOrden(frmListaOrdenar* dialogo, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    frmListaOrdenar* dialogo_;
};

class frmListaOrdenar : public QDialog {
    Q_OBJECT
public:
    explicit frmListaOrdenar(QWidget* parent = nullptr);

    qint16 intIdioma = 0;
    vb::CollectionRef colDefinicion;
    vb::CollectionRef CamposOrdenables = vb::Collection::create();
    vb::CollectionRef Orden = vb::Collection::create();
    bool booOrdenEstablecido = false;
    bool booAceptar = false;

    QTreeWidget* lvCampos() const { return lvCampos_; }
    QTreeWidget* lvOrden() const { return lvOrden_; }
    QToolButton* cmdOrden(int i) const { return cmdOrden_[i]; }
    QPushButton* cmdOrdenar(int i) const { return cmdOrdenar_[i]; }
    QLabel* lblOrdenar(int i) const { return lblOrdenar_[i]; }

    // The direction menu at the mouse pointer: 0 nothing chosen, 1 ascending
    // (entry 0), 2 descending (entry 2). Tests replace it.
    std::function<int()> elegirDireccion;
    // The direction last chosen in this opening: 0 none, 1 ascending, 2 descending.
    qint16 intTipoOrden() const { return intTipoOrden_; }

    void cmdOrden_Click(int p_intIndex);
    void cmdOrdenar_Click(int p_intIndex);
    void mnuAscDesc_Click(int p_intIndex);
    void lvOrden_BotonDerecho();
    void lvOrden_DblClick();
    void lvCampos_ColumnClick();
    // A drop of a dragged entry's text on one list, over `destino` (none
    // when the drop point is not over an entry).
    void Soltar(QTreeWidget* p_Lista, const QString& p_strTexto, QTreeWidgetItem* p_Destino);
    void ListaClick(QTreeWidget* p_Lista);
    // Moves the chosen entry at position o to position d (from 1).
    void ReordenarLista(int o, int d);
    // The mark of a chosen entry: 1 ascending, 2 descending, 0 none.
    static int marca(const QTreeWidgetItem* it);

protected:
    void showEvent(QShowEvent* e) override;
    // Fills the lists when the dialog is first shown; a dialog with other
    // captions or another source of fields loads in its own way.
    virtual void Form_Load();
    bool booCampoOrdenable(const QString& p_strEtiqueta);
    bool booHaySeleccion(QTreeWidget* p_Lista);
    void EliminarSeleccion(QTreeWidget* p_Lista);
    void agregarDisponible(const QString& p_strTexto);
    void agregarElegido(const QString& p_strTexto, int p_intMarca);
    void ponerMarca(QTreeWidgetItem* it, int p_intMarca);
    QTreeWidgetItem* buscar(QTreeWidget* p_Lista, const QString& p_strTexto) const;
    void aplicarDireccionDisponibles();
    // The fields of the stored order (Orden) into the chosen list, with their
    // directions, then the other described fields into the available list.
    void CargarOrdenEstablecido();
    void CargarDisponiblesRestantes();
    QString texto(int n) const;
    // Headings as high as their texts need, once the captions are set.
    void AjustarCabeceras();

    ListaOrden* lvCampos_;
    ListaOrden* lvOrden_;
    QToolButton* cmdOrden_[4];
    QPushButton* cmdOrdenar_[2];
    QLabel* lblOrdenar_[2];
    vb::CollectionRef colInfoCampos_ = vb::Collection::create();
    qint16 intTipoOrden_ = 0;
    Qt::SortOrder direccion_ = Qt::AscendingOrder;
    bool cargado_ = false;
};

}  // namespace controls
