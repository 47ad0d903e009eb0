#pragma once
// The notice shown at start-up when the previous automatic update search never
// returned: it says so, names an antivirus or a firewall as a possible cause,
// and asks whether to search again or to switch the automatic search off.
// The window only reports the choice (intOpcion); its owner acts on it.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace general {

class clsGesMsgDll;

class frmAviso : public QDialog {
public:
    explicit frmAviso(QWidget* parent = nullptr);

    // The owner's texts, in the user's language; set before Form_Load.
    const clsGesMsgDll* objGesMsg = nullptr;
    // 1 when the user chose to switch the automatic search off, else 0.
    qint32 intOpcion = 0;

    void Form_Load();
    void cmdAceptar_Click();

    QLabel* lbl0 = nullptr;
    std::array<QLabel*, 2> lblEstado{};  // lblEstado(3) and lblEstado(5)
    std::array<QRadioButton*, 2> opt{};
    QLabel* lblAviso = nullptr;
    QPushButton* cmdAceptar = nullptr;
};

}  // namespace general
