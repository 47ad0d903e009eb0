#pragma once
// The application settings dialog: automatic update search, installation
// type with its network folder, automatic backup, and the program INI itself.
// It reads the program INI when it loads and writes it only when the user
// accepts valid settings; the program takes them at its next start.
#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace general {

class clsGesMsgDll;

class F_APP_PARAM : public QDialog {
public:
    explicit F_APP_PARAM(QWidget* parent = nullptr);

    QString strIni;
    bool booHabilitarCSA = true;
    QString strArchivoExe;
    qint32 lngAppMajor = 0, lngAppMinor = 0, lngAppRevision = 0;
    QString strBaseDatosRed;
    QString strBaseDatosEscritura;
    const clsGesMsgDll* objGesMsg = nullptr;

    // Captions, page descriptions, the program's description and the INI's
    // values into the controls. Called once the public variables are set.
    void Form_Load();
    // 0 accept (checks, writes the INI and closes), 1 cancel.
    void cmd_Click(int index);
    void lblOpcion_Click(int index);
    void txtIntervalo_LostFocus();
    void cmdCarpetaRed_Click();
    void cmdCSA_Click();
    void cmdArchivoConfiguracion_Click();

    int intPagina() const;

    // The controls, under their names.
    QFrame* fra1 = nullptr;
    QLabel* lblAplicacion = nullptr;
    QLabel* lblDescripcion = nullptr;
    std::array<QLabel*, 4> lblOpcion{};
    std::array<QLabel*, 4> imgOpc{};
    QStackedWidget* paginas = nullptr;
    std::array<QFrame*, 4> fraOpciones{};
    std::array<QRadioButton*, 3> optComprobar{};
    QLineEdit* txtIntervalo = nullptr;
    std::array<QRadioButton*, 2> optTipoInstalacion{};
    QLineEdit* txtCarpetaRed = nullptr;
    QPushButton* cmdCarpetaRed = nullptr;
    QCheckBox* chkCSA = nullptr;
    QPushButton* cmdCSA = nullptr;
    QLabel* lblCSA = nullptr;
    QPushButton* cmdArchivoConfiguracion = nullptr;
    QLabel* lblArchivoConfiguracion = nullptr;
    std::array<QPushButton*, 2> cmd{};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString texto(qint32 codigo, const QString& defecto) const;
    void MostrarPagina(int n);
    void Subrayar(int n);
    void ActualizarHabilitados();
    void LeerIni();
    void GrabarIni();
    void DescribirPrograma();

    QStringList descripciones_;
};

}  // namespace general
