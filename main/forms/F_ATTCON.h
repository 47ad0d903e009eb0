#pragma once
// The help-desk contact page: how to reach the help desk for tax questions
// and for questions about the program (hours, telephones, web form, e-mail)
// and the authority's web pages. Its captions are registered in code in
// Spanish and Basque and put on the page in its language; the web form, the
// e-mail address and the two web addresses open through the desktop's
// browser or mail program when clicked.
//
// The telephone numbers and addresses are settings of the installation:
// section "Contacto" of the program INI, with the defaults below.
#include "shell/Componentes.h"

#include <QDialog>
#include <map>
#include <memory>

class QLabel;
class clsGesMsgSencillo;

namespace forms {

class F_ATTCON : public QDialog, public shell::IPaginaContacto {
    Q_OBJECT
public:
    explicit F_ATTCON(QWidget* parent = nullptr);
    ~F_ATTCON() override;

    QWidget* ventana() override { return this; }

    QLabel* Lbl(int i) const;
    QLabel* LblDat(int i) const;

    void Lbl_Click(int p_intIndex);
    void LblDat_Click(int p_intIndex);

    // The settings the page shows; an absent key gives the default.
    struct DatosContacto {
        QString telefonoFiscal, telefonoTecnico, formularioCas, formularioEus, correo, web, informacionCas,
            informacionEus;
    };
    static DatosContacto LeerDatosContacto(const QString& p_strFicheroIni);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargarMensajesPantalla();
    void LblDat_MouseMove(int p_intIndex);

    std::unique_ptr<clsGesMsgSencillo> objMensajes_;
    std::map<int, QLabel*> Lbl_;
    std::map<int, QLabel*> LblDat_;
    bool booCargado_ = false;
};

}  // namespace forms
