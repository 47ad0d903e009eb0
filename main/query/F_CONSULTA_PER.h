#pragma once
// The payee query screen: the user picks a withholder and narrows its payees
// by name, province, payment key, subkey, disability, accrual year,
// representative, Ceuta-or-Melilla residence and eight amount ranges; the
// screen lists the matching payees with totals, sorts the list by a clicked
// column and prints it. The query engine (clsConsultas) does the query from
// the screen's definitions; the screen owns the controls, the code look-ups
// and their checks, and the rule that enables the subkey and disability
// boxes by payment key.
//
// Opened without modality by the main window's query menu, which waits while
// booActivo() holds. Every control is an element of a control array (object
// name and "index" property), as the engine finds them.
#include "shell/Componentes.h"
#include "vb/Collection.h"

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace controls {
class ctlTextBox;
}
namespace shell {
struct GlobalesPrograma;
}

namespace query {

class clsConsultas;
class IControlConsultas;

class F_CONSULTA_PER : public QWidget, public shell::IConsultaPerceptores {
    Q_OBJECT
    Q_PROPERTY(bool booDesarrollo READ leerDesarrollo)
public:
    explicit F_CONSULTA_PER(shell::GlobalesPrograma& g, QWidget* parent = nullptr);
    ~F_CONSULTA_PER() override;

    QWidget* ventana() override { return this; }
    bool booActivo() const override { return booActivo_; }
    bool leerDesarrollo() const { return booDesarrollo; }

    clsConsultas& objConsultas() { return *objConsultas_; }

    controls::ctlTextBox* Txt(int i) const;
    controls::ctlTextBox* TxtD(int) const { return TxtD0_; }
    QPushButton* Cmd(int i) const { return Cmd_[i]; }
    QPushButton* cmdL(int i) const { return cmdL_[i]; }
    QComboBox* Cbo(int) const { return Cbo0_; }
    QRadioButton* Opt0(int i) const { return Opt0_[i]; }
    QRadioButton* Opt1(int i) const { return Opt1_[i]; }
    QTreeWidget* Lis(int) const { return Lis0_; }
    QLabel* lblEstado(int) const { return lblEstado0_; }

    // The events, under their legacy names (tests call them directly too).
    void Form_Load();
    void Cbo_Click();
    void Cmd_Click(int p_intIndex);
    void cmdL_Click(int p_intIndex);
    void Lis_ColumnClick(int p_intColumna);
    void Opt0_Click(int p_intIndex);
    void Opt1_Click(int p_intIndex);
    void Txt_Change(int p_intIndex);
    void Txt_LostFocus(int p_intIndex);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construir();
    void CargarCombos();
    void PAN_MEM(vb::Collection& p_Valores);
    void MEM_PAN(vb::Collection& p_Valores);
    void DesHabilitarSubclaveDiscapacidad(const QString& p_strClave);
    void HabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar);
    void Enfocar(const QString& p_strPropiedad);
    void MarcarResultadosAntiguos();
    void FocoCambiado(QWidget* p_Anterior, QWidget* p_Nuevo);
    QMetaObject::Connection focoCambiado_;
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;

    shell::GlobalesPrograma& g_;
    // The screen's own hook on the listed rows.
    std::unique_ptr<IControlConsultas> control_;
    std::unique_ptr<clsConsultas> objConsultas_;
    vb::CollectionRef colNifRetenedores_ = vb::Collection::create();
    bool booActivo_ = false;
    bool booCargando_ = true;
    bool booModificado_ = false;
    bool booConsultaRealizada_ = false;
    bool booNoEnfocar_ = false;
    bool booCargado_ = false;
    bool booInicializado_ = false;

    std::map<int, controls::ctlTextBox*> Txt_;
    controls::ctlTextBox* TxtD0_ = nullptr;
    QPushButton* Cmd_[4] = {};
    QPushButton* cmdL_[4] = {};
    QComboBox* Cbo0_ = nullptr;
    QRadioButton* Opt0_[3] = {};
    QRadioButton* Opt1_[3] = {};
    QTreeWidget* Lis0_ = nullptr;
    QLabel* lblEstado0_ = nullptr;
};

}  // namespace query
