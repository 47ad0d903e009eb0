#pragma once
// The payee form: one payee record of a withholder (NIF, name, legal
// representative, province, payment key and subkey, accrual year, amounts,
// personal data, social-security-expense mark). Its opener fills Datos with
// "RETENEDOR", "DEC_Q73" and "PERCEPTOR", shows it without waiting on a
// modal loop and waits while booActivo; then reads DatosGrabados and
// booAceptar.
//
// Values move between the boxes and the payee object through the screen
// manager (screen "F_PERCEPTOR"); the payee class loads, validates and saves.
// Field checks run while typing and when a box is left: a wrong code opens
// its pick list, a NIF is formatted (and refused when it is the
// withholder's), a province is completed, a two-digit year gets its century.
#include "FormularioEntrada.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace model {
class clsPerceptor;
}  // namespace model

namespace cert {
class AccesoCertificados;
}

namespace forms {

class F_PERCEPTOR : public FormularioEntrada {
    Q_OBJECT
public:
    explicit F_PERCEPTOR(QWidget* parent = nullptr);
    ~F_PERCEPTOR() override;

    bool booAlta = false;  // the payee is new: set by the opener, cleared by a save

    // The tax year of the program: the year menu and the certificate.
    static constexpr qint32 EJERCICIO = 2011;

    QPushButton* Cmd(int i) const { return Cmd_[i]; }
    QPushButton* cmdL(int i) const { return cmdL_[i]; }
    QCheckBox* chk(int i) const { return i == 1 ? chk1_ : chk2_; }
    QLabel* lblDat(int) const { return lblDat0_; }
    QMenu* mnuEjercicios() const { return mnuEjercicios_; }

    void Cmd_Click(int p_intIndex) override;
    void cmdL_Click(int p_intIndex);
    void Txt_Change(int p_intIndex) override;
    void Txt_LostFocus(int p_intIndex) override;

protected:
    void CargarDatos(vb::Trap& t) override;
    void Form_Activate() override;
    QString objeto() const override { return QStringLiteral("PERCEPTOR"); }
    void MemoriaPantalla(vb::Collection& p_Datos) override;
    void PantallaMemoria(vb::Collection& p_Datos) override;

private:
    void CalcularDatos(vb::Collection& p_Datos);
    void DeshabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar);
    void Enfocar(const QString& p_strPropiedad) { FormularioEntrada::Enfocar(objeto(), p_strPropiedad); }

    std::unique_ptr<model::clsPerceptor> objPerceptor_;
    QString strNifRetenedor_;

    QPushButton* Cmd_[3] = {};
    QPushButton* cmdL_[4] = {};
    QCheckBox* chk1_ = nullptr;
    QCheckBox* chk2_ = nullptr;
    QLabel* lblDat0_ = nullptr;
    QMenu* mnuEjercicios_ = nullptr;
    class cert::AccesoCertificados* acceso6RK_ = nullptr;  // the 6RK button's way to the certificates
};

}  // namespace forms
