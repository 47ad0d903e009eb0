#pragma once
// The withholder list: a paged list of the withholders of the user database
// and the commands to create, edit, delete a withholder, change its NIF,
// open its return summary or its payee list, and write an attached letter.
// A child window of the main window.
#include "controls/ctrlLista.h"
#include "shell/Componentes.h"
#include "vb/Collection.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace shell {
struct GlobalesPrograma;
}

namespace forms {

class F_RETENEDOR;

class F_RETENEDOR_LISTA : public QWidget, public shell::IListaRetenedores, private controls::ctrlListaEventos {
    Q_OBJECT
public:
    explicit F_RETENEDOR_LISTA(QWidget* parent = nullptr);
    ~F_RETENEDOR_LISTA() override;

    QWidget* ventana() override { return this; }
    controls::ctrlLista* grdRetenedores() const { return grdRetenedores_; }
    // The withholder form open for New or Modify, while the list waits for it.
    F_RETENEDOR* formularioAbierto() const { return formulario_; }

    void Cmd_Click(int p_intIndice);
    void mnuDAdjuntos_Click(int p_intIndice);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void RecargarLista();
    void Posicionar(const QString& p_strNif);
    void DblClick() override;
    void BeforePrint() override;

    shell::GlobalesPrograma& g_;
    controls::ctrlLista* grdRetenedores_ = nullptr;
    QPushButton* Cmd_[8] = {};
    QLabel* lblTitulo_ = nullptr;
    QLabel* lblDat_ = nullptr;
    QGroupBox* Fra_ = nullptr;
    QMenu* mnuOtrasOpciones_ = nullptr;
    F_RETENEDOR* formulario_ = nullptr;
    bool booCargado_ = false;
    bool booPrimeraActivacion_ = true;
};

}  // namespace forms
