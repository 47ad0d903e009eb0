#pragma once
// The list control's search dialog. It stays open while the user searches
// and only records what was asked in Estado (5 find first, 8 find next, 6
// close); the list control serves the requests and closes it.
#include "vb/Collection.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {

class frmListaBuscar : public QDialog {
    Q_OBJECT
public:
    enum : qint16 { CARGANDO = 1, ESPERANDO = 4, BUSCAR_PRIMERO = 5, CERRAR = 6, BUSCAR_SIGUIENTE = 8 };

    explicit frmListaBuscar(QWidget* parent = nullptr);

    qint16 Estado = 0;
    qint16 intIdioma = 0;
    QString strTextoBusqueda;
    qint16 intIndexCampo = 0;
    qint16 intIndexCoincidir = 0;
    vb::CollectionRef colCampos;

    QLineEdit* txtBuscar() const { return txtBuscar_; }
    QComboBox* cboBuscar(int i) const { return cboBuscar_[i]; }
    QLabel* lblBuscar(int i) const { return lblBuscar_[i]; }
    QPushButton* cmdBuscar(int i) const { return cmdBuscar_[i]; }

    void cmdBuscar_Click(int p_intIndex);
    // Esc asks to close, as the close button.
    void reject() override { Estado = CERRAR; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Form_Load();
    void txtBuscar_Change();
    qint16 intIndiceCampo(const QString& p_strEtiqueta) const;
    QString texto(int n) const;
    // Room for every text once the captions and lists are filled.
    void AjustarAnchos();

    QLineEdit* txtBuscar_;
    QComboBox* cboBuscar_[2];
    QLabel* lblBuscar_[3];
    QPushButton* cmdBuscar_[3];
    bool cargado_ = false;
};

}  // namespace controls
