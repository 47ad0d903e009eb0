#pragma once
// The installation-type choice of the first run: stand-alone ("Instalación
// NO de Red", selected when the dialog opens) or network ("Instalación en
// Red"). "Continuar" takes the choice; closing the dialog otherwise leaves
// the stand-alone answer.
#include <QDialog>

class QRadioButton;
class QPushButton;

namespace install {

class F_RED : public QDialog {
    Q_OBJECT
public:
    explicit F_RED(QWidget* parent = nullptr);

    // True when the user chose the network installation and pressed "Continuar".
    bool booRed = false;

    QRadioButton* optRed(int index) const { return optRed_[index]; }
    QPushButton* Cmd() const { return cmd_; }

private:
    void Cmd_Click();

    QRadioButton* optRed_[2] = {nullptr, nullptr};
    QPushButton* cmd_ = nullptr;
};

}  // namespace install
