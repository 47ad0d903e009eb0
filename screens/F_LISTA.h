#pragma once
// The modal pick list of a code list: a two-column grid of code and
// description, sorted by code or by description with two option buttons,
// accept (Enter) and cancel (Esc). The caller sets the public fields, shows
// it (exec) and reads booAceptar, strCodigo and strDescripcion afterwards.
// Geometry is designed in twips.
#include "FlexGrid.h"
#include "clsManejadorControles.h"
#include "vb/Collection.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace screens {

class F_LISTA : public QDialog {
    Q_OBJECT
public:
    explicit F_LISTA(QWidget* parent = nullptr);
    ~F_LISTA() override;

    qint32 lngAlto = 0;
    qint32 lngAncho = 0;
    QString strTitulo = QStringLiteral("Valdriako Zenvora");
    QString strDescripcionOption1;
    QString strDescripcionOption2;
    QString strIdioma = QStringLiteral("C");
    vb::CollectionRef Lista;
    bool booAceptar = false;
    QString strCodigo;
    QString strDescripcion;
    bool booOrdenable = true;

    FlexGrid* grdLista() const { return grdLista_; }
    QRadioButton* opt(int i) const { return opt_[i]; }
    QPushButton* cmd(int i) const { return cmd_[i]; }

    void cmd_Click(int p_intIndex);
    void opt_Click(int p_intIndex);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void grdLista_SelChange();

    FlexGrid* grdLista_;
    QRadioButton* opt_[2];
    QPushButton* cmd_[2];
    QString strCampoDescripcion_ = QStringLiteral("DES_CAS");
    clsManejadorControles objManejadorControles_;
    bool cargado_ = false;
};

}  // namespace screens
