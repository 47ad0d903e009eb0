#pragma once
// The certificate (form 6RK) of one payee record for one year: the
// identification (not editable here), the certificate's amounts in blocks
// (protected amounts disabled), Accept (validate and save the M6RK row) and
// Print certificate (validate and print this one certificate through the
// certificate run, unsaved). Shown modally by the payee form.
#include "forms/FormularioEntrada.h"
#include "model/ClsM6RK.h"

#include <memory>

namespace cert {

class F_M6RK : public forms::FormularioEntrada {
    Q_OBJECT
public:
    explicit F_M6RK(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

    bool booAlta = false;

    void Cmd_Click(int p_intIndice) override;

protected:
    void CargarDatos(vb::Trap& p_Trap) override;
    QString objeto() const override;
    // The identification is not editable here: no first focus of its own.
    void Form_Activate() override {}
    void MemoriaPantalla(vb::Collection& p_Datos) override;
    void PantallaMemoria(vb::Collection& p_Datos) override;
    void CalcularDatos(vb::Collection& p_Datos);
    void Txt_Change(int p_intIndice) override;
    void Txt_LostFocus(int p_intIndice) override;

private:
    std::unique_ptr<model::ClsM6RK> m6rk_;
};

}  // namespace cert
