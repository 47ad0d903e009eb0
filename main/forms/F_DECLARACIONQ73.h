#pragma once
// The return summary of one withholder: the twelve monthly amounts, their
// total, and whether the withholdings were paid with the quarterly returns.
// Shown modally by the withholder list for an existing withholder.
#include "FormularioEntrada.h"

class QCheckBox;

namespace forms {

class F_DECLARACIONQ73 : public FormularioEntrada {
    Q_OBJECT
public:
    explicit F_DECLARACIONQ73(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

    bool booAlta = false;

protected:
    void CargarDatos(vb::Trap& t) override;
    // The summary form starts on the first month.
    void Form_Activate() override { Enfocar(objeto(), QStringLiteral("ENERO")); }
    QString objeto() const override { return QStringLiteral("DEC_Q73"); }
    void MemoriaPantalla(vb::Collection& p_Datos) override;
    void PantallaMemoria(vb::Collection& p_Datos) override { PantallaMemoria(p_Datos, true); }
    void PantallaMemoria(vb::Collection& p_Datos, bool p_booSinMarca);
    void CalcularDatos(vb::Collection& p_Datos, bool p_booSinMarca);
    void Cmd_Click(int p_intIndice) override;
    void Txt_Change(int p_intIndice) override;
    void Txt_LostFocus(int p_intIndice) override;
    void chk_Click(int p_intIndice);
    // Fills the months from the quarterly program's database and saves them.
    void Importar();

private:
    QCheckBox* chk_[2] = {};
};

}  // namespace forms
