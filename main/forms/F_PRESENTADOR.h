#pragma once
// The presenter: the one person or firm that files the returns of every
// withholder of the user database. Shown modally by the main window.
#include "FormularioEntrada.h"
#include "shell/Componentes.h"

class QRadioButton;

namespace forms {

class F_PRESENTADOR : public FormularioEntrada {
    Q_OBJECT
public:
    explicit F_PRESENTADOR(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

protected:
    void CargarDatos(vb::Trap& t) override;
    // The presenter form starts on the NIF, new or not.
    void Form_Activate() override { Enfocar(objeto(), QStringLiteral("NIF")); }
    QString objeto() const override { return QStringLiteral("PRESENTADOR"); }
    void MemoriaPantalla(vb::Collection& p_Datos) override;
    void PantallaMemoria(vb::Collection& p_Datos) override;
    void Cmd_Click(int p_intIndice) override;
    void Txt_LostFocus(int p_intIndice) override;
    void cmdL_Click(int p_intIndice);
    void opt_Click(int p_intIndice);
    void CalcularDatos(vb::Collection& p_Presentador);

private:
    QRadioButton* opt_[2] = {};
    QString strNifInicial;
};

// The opener the main window finds in its registry.
class FormularioPresentador : public shell::IFormularioPresentador {
public:
    explicit FormularioPresentador(shell::GlobalesPrograma& g);
    ~FormularioPresentador() override;
    QWidget* ventana() override;

private:
    shell::GlobalesPrograma& g_;
    F_PRESENTADOR* form_ = nullptr;
};

}  // namespace forms
