#pragma once
// The warning that returns without direct-debit bank data will give a payment
// letter that cannot be cancelled once transmitted: lists the returns (a
// description and an identification each) and answers Yes, No or Yes to all.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace filing {

class F_CARTAPAGO : public QDialog {
public:
    enum Boton { Si = 0, No = 1, SiATodo = 2 };

    explicit F_CARTAPAGO(QWidget* parent = nullptr);

    // "C" Spanish; anything else, the empty text included, Basque.
    QString strIdioma;
    // Hides Yes to all.
    bool booSiUnica = false;
    // One line each: item 0 the description, item 1 the identification.
    QList<QStringList> colMensajes;

    // The button that closed the dialog (No when closed otherwise).
    int intBoton() const { return intBoton_; }

    // Captions and one line per entry; runs when the dialog is shown.
    void Cargar();

    std::array<QFrame*, 2> Fra{};
    std::array<QLabel*, 3> Lbl{};
    std::array<QPushButton*, 3> Cmd{};
    QLabel* Image1 = nullptr;
    QList<QLabel*> LblDescripcion;
    QList<QLabel*> LblIdentificativo;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    int intBoton_ = No;
    int altoBase_ = 0;
};

}  // namespace filing
