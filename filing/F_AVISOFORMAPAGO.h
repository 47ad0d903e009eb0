#pragma once
// The payment-form notice: which payment form the return will be filed with
// (the payment letter, or direct debit with the account code), with Accept,
// change of payment form (through the editor) and Cancel.
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace filing {

class clsGesPresentacion;
class F_CAMBIARFP;

class F_AVISOFORMAPAGO : public QDialog {
public:
    explicit F_AVISOFORMAPAGO(QWidget* parent = nullptr);

    bool booAceptar = false;
    bool booDomiciliacion = false;
    bool booModificado = false;
    QString strEntidad, strSucursal, strDC, strCuenta;
    QString strNif;
    qint32 lngEjercicio = 0;
    QString strPeriodo;
    qint32 lngContador = 0;
    QString strModelo;
    bool booNoCambiarFP = false;
    clsGesPresentacion* objGesPresentacion = nullptr;

    QString strIdioma() const;
    void Cargar();
    // 0 accept, 1 change the payment form, 2 cancel.
    void Cmd_Click(int p_intIndice);
    // How the editor is shown (modally by default); tests replace it.
    std::function<void(F_CAMBIARFP&)> mostrarEditor;

    std::array<QLabel*, 4> Lbl{};
    QLabel* Image1 = nullptr;
    std::array<QPushButton*, 3> Cmd{};

protected:
    void showEvent(QShowEvent* evento) override;
    // Escape and the close box cancel: nothing is reported as accepted.
    void reject() override;

private:
    void MEM_PAN();
};

}  // namespace filing
