#pragma once
// The choice of the shared network folder: a text field, "Examinar" (the
// folder chooser of the message sink), "&Aceptar" and "&Cancelar".
// "&Aceptar" refuses an empty folder ("Debe especificar la ruta."), removes
// one final separator, creates every missing level of the folder and closes
// the dialog with booAceptado True and the folder in strRuta.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace install {

class F_RUTA_BD : public QDialog {
    Q_OBJECT
public:
    explicit F_RUTA_BD(QWidget* parent = nullptr);

    bool booAceptado = false;
    QString strIdioma = QStringLiteral("C");  // not used by the dialog
    QString strRuta;

    QLineEdit* Txt() const { return txt_; }
    QPushButton* Cmd(int index) const { return cmd_[index]; }
    void Cmd_Click(int index);

private:
    QLineEdit* txt_ = nullptr;
    QPushButton* cmd_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace install
