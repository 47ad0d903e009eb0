#pragma once
// The pages of a print document in a small modal list: pick one page (single
// mode, the given page preselected) or tick several (selection mode). Inputs
// are set before the window is shown; results are read after it closed.
// Every text comes from the caller's message table.
#include "vb/Collection.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;

namespace printengine {

class clsGesMSG;
class clsListView;

class F_LISTA_PAGINAS : public QDialog {
    Q_OBJECT
public:
    explicit F_LISTA_PAGINAS(QWidget* parent = nullptr);
    ~F_LISTA_PAGINAS() override;

    bool booModoSeleccion = false;
    // Page entries: property collections with "NUM_HOJA" and "DESCRIPCION".
    vb::CollectionRef colPaginas;
    std::shared_ptr<clsGesMSG> objGesMensajes;
    QString strTituloAlternativo;
    // Single mode: the row to preselect (0 = the first), then the row picked.
    qint32 lngPaginaSeleccionada = 0;
    // Selection mode: the ticked rows, in ascending order.
    vb::CollectionRef colPaginasSeleccionadas;
    bool booAceptar = false;

    // The controls, for the program's own tests.
    QTreeWidget* lvPaginas() const { return lvPaginas_; }
    QPushButton* cmd(int i) const { return cmd_[i]; }
    void cmd_Click(int index);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void CargarPaginas();

    QTreeWidget* lvPaginas_;
    QPushButton* cmd_[2];
    std::unique_ptr<clsListView> objListView_;
    bool booPrimeraVez_ = false;
    bool booCargado_ = false;
};

}  // namespace printengine
