#pragma once
// The offer to carry the previous year's data into the new, still empty
// user database: an exact copy, a copy keeping of the payees only their
// identification, or nothing. Shown modeless by the start-up, which waits
// while booActivo. A copy that fails leaves the new database as it was and
// says so (message PAN 40); the start-up then ends the program.
#include "install/RecuperacionEjercicioAnterior.h"
#include "shell/GlobalesPrograma.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace install {

class F_RDQ73 : public QDialog, public IDialogoRecuperacion {
    Q_OBJECT
public:
    explicit F_RDQ73(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

    void Show() override { show(); }
    bool booActivo() const override { return booActivo_; }
    QWidget* ventana() override { return this; }
    bool booCopiaFallida() const override { return booCopiaFallida_; }

    void Form_Load();
    void Cmd_Click(int p_intIndice);
    // The copy; True when there was nothing to copy or everything was copied.
    bool booRecuperarAnioAnterior();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape answers as the close box does: nothing is copied.
    void reject() override;

private:
    shell::GlobalesPrograma& g_;
    bool booActivo_ = true;
    bool booCopiaExacta_ = false;
    bool booCopiaFallida_ = false;
    bool booCargado_ = false;
    QLabel* lblDat0_ = nullptr;
};

}  // namespace install
