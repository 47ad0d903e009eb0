#pragma once
// One withholder (declarant): its NIF and name, the type of its return, its
// contact person and the representative of the per-employee certificate.
// A child window of the main window; its opener waits while booActivo.
#include "FormularioEntrada.h"

class QRadioButton;

namespace forms {

class F_RETENEDOR : public FormularioEntrada {
    Q_OBJECT
public:
    explicit F_RETENEDOR(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

protected:
    void CargarDatos(vb::Trap& t) override;
    QString objeto() const override { return QStringLiteral("RETENEDOR"); }
    void MemoriaPantalla(vb::Collection& p_Datos) override;
    void PantallaMemoria(vb::Collection& p_Datos) override;
    void Cmd_Click(int p_intIndice) override;
    void Txt_LostFocus(int p_intIndice) override;
    void optPersona_Click(int p_intIndice);
    void CalcularDatos(const vb::Collection& p_Presentador, vb::Collection& p_Retenedor);

private:
    QRadioButton* optDeclaracion_[3] = {};
    QRadioButton* optPersona_[3] = {};
};

}  // namespace forms
