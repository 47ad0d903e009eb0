#pragma once
// The welcome dialog: the emblem at the top, the return's title and two
// texts in Basque and in Spanish side by side, and one button that closes
// it. The texts are read when the dialog is shown.
#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

class F_ESCUDO : public QDialog {
    Q_OBJECT
public:
    explicit F_ESCUDO(QWidget* parent = nullptr);

    QString strTituloCas = QStringLiteral("Descripción Modelo - XXX");
    QString strTituloEus = QStringLiteral("Ereduaren Deskripzioa - XXX");
    QString strMsgCas1 = QStringLiteral(
        "Este programa ha sido elaborado con la finalidad de facilitarle la confección de su declaración de .... - "
        "Modelo ....");
    QString strMsgEus1 = QStringLiteral("Programa hau, ... -ren aitorpena errazteko asmoz egina izan da.");
    QString strMsgCas2 = QStringLiteral(
        "Conviene señalar que en el supuesto de diferencias con la normativa vigente, en todo caso, prevalecerá ésta.");
    QString strMsgEus2 = QStringLiteral("Oharra: Indarreko arautegiak besterik balio, lehentasuna emango zaio.");

    QLabel* lblTitulo(int i) const { return lblTitulo_[i]; }  // 0 Basque, 1 Spanish
    QLabel* lblMsg(int i) const { return lblMsg_[i]; }        // 0, 1 Basque; 2, 3 Spanish
    QPushButton* cmdAceptar() const { return cmdAceptar_; }
    QLabel* imgEscudo() const { return imgEscudo_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* imgEscudo_;
    QLabel* lblTitulo_[2];
    QLabel* lblMsg_[4];
    QPushButton* cmdAceptar_;
};

}  // namespace shell
