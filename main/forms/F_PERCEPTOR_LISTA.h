#pragma once
// The payee list of one withholder: its payee records in the list control
// (list "LST02_ITEM", rows of the withholder only), with New, Modify,
// Delete, Change NIF, Exit and the certificates of several payees. A child
// window of the main window; the payee form it opens is modeless and waited
// for. Exit reopens the withholder list on the same withholder.
#include "controls/ctrlLista.h"
#include "shell/Componentes.h"
#include "vb/Collection.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace model {
class clsPerceptor;
}
namespace shell {
struct GlobalesPrograma;
}

namespace forms {

class F_PERCEPTOR;

class F_PERCEPTOR_LISTA : public QWidget, public shell::IListaPerceptores, private controls::ctrlListaEventos {
    Q_OBJECT
public:
    explicit F_PERCEPTOR_LISTA(QWidget* parent = nullptr);
    ~F_PERCEPTOR_LISTA() override;

    QWidget* ventana() override { return this; }

    controls::ctrlLista* grdPerceptores() const { return grdPerceptores_; }
    QPushButton* Cmd(int i) const { return Cmd_[i]; }
    QLabel* LblDat(int i) const { return LblDat_[i]; }
    // The payee form open for New or Modify, while the list waits for it.
    F_PERCEPTOR* formularioAbierto() const { return formulario_; }

    void Cmd_Click(int p_intIndex);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void CargarLista(const vb::CollectionRef& p_colSeleccion, bool p_booActualizar);
    static void SustituirElemento(vb::Collection& p_Col, const vb::Variant& p_Valor, const QString& p_strClave);
    void AbrirFormulario(bool p_booNuevo, const QString& p_strNif, const QString& p_strCodRep, qint32 p_lngCodPer);
    void CambiarNif(const QString& p_strNif, const QString& p_strCodRep, qint32 p_lngCodPer,
                    const QString& p_strNombre, const QString& p_strNifRep);

    // List events.
    void DblClick() override;
    void BeforePrint() override;
    void BeforeShow(vb::CollectionRef& p_colItem, QString& p_strMarca) override;

    shell::GlobalesPrograma& g_;
    std::unique_ptr<model::clsPerceptor> objPerceptor_;
    controls::ctrlLista* grdPerceptores_ = nullptr;
    QPushButton* Cmd_[6] = {};
    QLabel* LblDat_[2] = {};
    QLabel* lblTitulo_ = nullptr;
    QGroupBox* Fra_ = nullptr;
    F_PERCEPTOR* formulario_ = nullptr;
    bool booCargado_ = false;
};

// Registers the payee list as the main window's opener of "ListaPerceptores".
void RegistrarListaPerceptores();

}  // namespace forms
