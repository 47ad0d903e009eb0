#pragma once
// The payee form: one payee record of a withholder (NIF, name, legal
// representative, province, payment key and subkey, accrual year, amounts,
// personal data, social-security-expense mark). A child window of the main
// window: its opener fills Datos with "RETENEDOR", "DEC_Q73" and
// "PERCEPTOR", shows it and waits while booActivo; then reads DatosGrabados
// and booAceptar.
//
// Values move between the boxes and the payee object through the screen
// manager (screen "F_PERCEPTOR"); the payee class loads, validates and saves.
// Field checks run while typing and when a box is left: a wrong code opens
// its pick list, a NIF is formatted (and refused when it is the
// withholder's), a province is completed, a two-digit year gets its century.
#include "vb/Collection.h"

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace controls {
class ctlTextBox;
}
namespace model {
class clsPerceptor;
}  // namespace model
namespace shell {
struct GlobalesPrograma;
}

namespace cert {
class AccesoCertificados;
}

namespace forms {

class F_PERCEPTOR : public QWidget {
    Q_OBJECT
public:
    explicit F_PERCEPTOR(QWidget* parent = nullptr);
    ~F_PERCEPTOR() override;

    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_PERCEPTOR");
    vb::CollectionRef Datos = vb::Collection::create();
    vb::CollectionRef DatosGrabados;  // null: nothing saved
    bool booAceptar = false;
    bool booAlta = false;
    bool booActivo = false;

    // The tax year of the program: the year menu and the certificate.
    static constexpr qint32 EJERCICIO = 2011;

    controls::ctlTextBox* Txt(int i) const;
    QPushButton* Cmd(int i) const { return Cmd_[i]; }
    QPushButton* cmdL(int i) const { return cmdL_[i]; }
    QCheckBox* chk(int i) const { return i == 1 ? chk1_ : chk2_; }
    QLabel* lblDat(int) const { return lblDat0_; }

    void Cmd_Click(int p_intIndex);
    void cmdL_Click(int p_intIndex);
    void Txt_Change(int p_intIndex);
    void Txt_LostFocus(int p_intIndex);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void MemoriaPantalla(vb::Collection& p_Datos);
    void PantallaMemoria(vb::Collection& p_Datos);
    void CalcularDatos(vb::Collection& p_Datos);
    bool booRecuperarPersonaExistente(const QString& p_strNif);
    void DeshabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar);
    void Refrescar();
    void Enfocar(const QString& p_strPropiedad);
    void FocoCambiado(QWidget* p_Anterior, QWidget* p_Nuevo);
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;
    void Construir();

    shell::GlobalesPrograma& g_;
    std::unique_ptr<model::clsPerceptor> objPerceptor_;
    QString strNifRetenedor_;
    bool booCargandoPantalla_ = true;
    bool booCambiosPantalla_ = false;
    bool booCambioNif_ = false;
    bool booYaActivado_ = false;
    bool booCargado_ = false;

    std::map<int, controls::ctlTextBox*> Txt_;
    QPushButton* Cmd_[3] = {};
    QPushButton* cmdL_[4] = {};
    QCheckBox* chk1_ = nullptr;
    QCheckBox* chk2_ = nullptr;
    QLabel* lblDat0_ = nullptr;
    QLabel* lblTitulo_ = nullptr;
    class cert::AccesoCertificados* acceso6RK_ = nullptr;  // the 6RK button's way to the certificates
    QGroupBox* fra0_ = nullptr;
};

}  // namespace forms
