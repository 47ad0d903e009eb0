#pragma once
// The payment-form editor: direct debit with the four parts of the account
// code, or the payment letter. Accept checks the account code and stores the
// choice through the filing manager's bank-data writer; it stays open when
// the code is wrong or the writer refuses.
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace filing {

class clsGesPresentacion;

class F_CAMBIARFP : public QDialog {
public:
    explicit F_CAMBIARFP(QWidget* parent = nullptr);

    QString strEntidad, strSucursal, strDC, strCuenta;
    QString strNif;
    qint32 lngEjercicio = 0;
    QString strPeriodo;
    qint32 lngContador = 0;
    QString strModelo;
    bool booDomiciliacion = false;
    bool booDeshabilitado = false;
    bool booAceptar = false;
    clsGesPresentacion* objGesPresentacion = nullptr;

    // "C" Spanish, "E" Basque: the filing manager's language.
    QString strIdioma() const;
    // Loads the texts and the values into the controls (done on showing).
    void Cargar();
    // 0 accept, 1 cancel.
    void cmd_Click(int p_intIndice);

    QFrame* Fra = nullptr;
    std::array<QRadioButton*, 2> Opt{};
    std::array<QLabel*, 4> Lbl{};
    std::array<QLineEdit*, 4> Txt{};
    std::array<QPushButton*, 2> cmd{};

protected:
    void showEvent(QShowEvent* evento) override;
    // Escape and the close box cancel: nothing is reported as accepted.
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MEM_PAN();
    void PAN_MEM();
    bool booValidarDatosBancarios();
    void Opcion(bool p_booDomiciliacion);
};

// Stores the account code through the filing manager's writer, in the
// writer's order; False (after a box with p_strTitulo) without a writer or
// when the writer refuses.
bool booGrabarDatosBanco(clsGesPresentacion* p_Gestor, const QString& p_strTitulo, const QString& p_strNif,
                         const QString& p_strCuenta, const QString& p_strDC, const QString& p_strEntidad,
                         const QString& p_strSucursal, const QString& p_strIdioma, qint32 p_lngEjercicio,
                         const QString& p_strPeriodo, qint32 p_lngContador, const QString& p_strModelo);

}  // namespace filing
