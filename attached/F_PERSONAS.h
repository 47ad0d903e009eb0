#pragma once
// The identification data of a letter's two persons: the taxpayer (the
// appellant of an appeal) and, optionally, the representative; for the
// appeal also the appellant's bank account. On accept the letter checks its
// persons screen, and the taxpayer, the representative (when one is given)
// and the letter are stored together: all three or none.
#include "VentanaDA.h"
#include "vb/Collection.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace attached {

class IDocumento;

class F_PERSONAS : public VentanaDA {
    Q_OBJECT
public:
    explicit F_PERSONAS(QWidget* parent = nullptr);

    void Inicializar(IDocumento& p_objClase, const QString& p_strObjeto, const QString& p_strIdioma, bool p_booAlta,
                     const QString& p_strConPer, const QString& p_strConRep, const QString& p_strConMod,
                     const QString& p_strNombre, const QString& p_strCabPer, const QString& p_strCabRep,
                     bool p_booDatosBancarios, const vb::CollectionRef& p_colRecurrente,
                     const vb::CollectionRef& p_colRepresentante);

    bool booAceptar = false;

    controls::ctlTextBox* txt(int i) const { return txt_[size_t(i)]; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }
    QFrame* fra(int i) const { return fra_[size_t(i)]; }

protected:
    void Form_Load() override;
    void Txt_LostFocus(int p_intIndice) override;

private:
    void MEM_PAN();
    void PAN_MEM(vb::Collection& p_colDatos);
    void CargarDatosPersona(bool p_booRepresentante);
    void RecuperarNIFs(const vb::Collection& p_colObjeto, QString& p_strNifPer, QString& p_strNifRep);
    bool booGuardarPersona(vb::Collection& p_colDatos);
    bool booExistePersona(const QString& p_strNif);
    void FormatearCodigoPostal(vb::Collection& p_colObjeto, const QString& p_strPropiedad);
    void cmd_Click(int p_intIndice);

    IDocumento* objClase_ = nullptr;
    QString strObjeto_, strIdioma_ = QStringLiteral("C"), strConPer_, strConRep_, strConMod_, strNombre_, strCabPer_,
                        strCabRep_;
    bool booAlta_ = false;
    bool booDatosBancarios_ = false;
    vb::CollectionRef colRecurrente_ = vb::Collection::create();
    vb::CollectionRef colRepresentante_ = vb::Collection::create();

    std::array<controls::ctlTextBox*, 28> txt_{};
    std::array<QLabel*, 27> lbl_{};
    std::array<QFrame*, 3> fra_{};
    std::array<QPushButton*, 2> cmd_{};
};

}  // namespace attached
