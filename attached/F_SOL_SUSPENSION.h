#pragma once
// The appeal's request for suspension: which guarantee is offered (check
// boxes bound by the screen "F_SOL_SUSPENSION" to the appeal's guarantee
// properties). The window loads the stored appeal, lets it check the screen
// and stores its part through the connection "RECURSO_SOLICITUD".
#include "VentanaDA.h"
#include "vb/Collection.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace attached {

class IDocumento;

class F_SOL_SUSPENSION : public VentanaDA {
    Q_OBJECT
public:
    explicit F_SOL_SUSPENSION(QWidget* parent = nullptr);

    void Inicializar(IDocumento& p_objRecurso, const QString& p_strIdioma, bool p_booAlta);

    bool booAceptar = false;

    QCheckBox* chk(int i) const { return chk_[size_t(i)]; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }

protected:
    void Form_Load() override;

private:
    void SolicitudPAN_MEM(vb::Collection& p_colDatos);
    void SolicitudMEM_PAN(vb::Collection& p_colDatos);
    void cmd_Click(int p_intIndice);

    IDocumento* objRecurso_ = nullptr;
    QString strPantalla_, strIdioma_ = QStringLiteral("C");
    bool booAlta_ = false;
    QFrame* fra_ = nullptr;
    std::array<QCheckBox*, 4> chk_{};  // no element 2
    std::array<QLabel*, 4> lbl_{};     // no element 2
    std::array<QPushButton*, 2> cmd_{};
};

}  // namespace attached
