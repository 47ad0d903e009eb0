#pragma once
// The header of a letter: what it answers or contests (organ, tax concept,
// which fixes the model, fiscal year, period and a few fields of its own),
// entered in a small modal window whose three combos are chained: concept,
// then model, then the years of that model, then the periods of that year.
// The window loads the stored header, lets the letter check it and stores
// it through the letter's header connection.
//
// F_CAB_REQ (reply to a requirement), F_CAB_REC (rectification request) and
// F_IDENTIFICACION (appeal: identification of the act appealed) differ only
// in their controls and the names below.
#include "VentanaDA.h"
#include "vb/Collection.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace attached {

class IDocumento;

struct DefinicionCabecera {
    QString strObjeto;            // "CONTESTACION"
    QString strPrefijo;           // "CONT_"
    QString strConexion;          // "CABECERA_REQUERIMIENTO"
    QString strTituloInicializar; // error titles
    QString strTituloCbo;
    QString strTituloMEM_PAN;
    bool booIdentificacion = false;  // the appeal's organ rules and act kinds
};

class FormularioCabecera : public VentanaDA {
    Q_OBJECT
public:
    FormularioCabecera(const QString& p_strNombre, DefinicionCabecera p_Def, QWidget* parent = nullptr);

    void Inicializar(IDocumento& p_objDocumento, const QString& p_strIdioma, const QString& p_strModelo,
                     bool p_booAlta);

    bool booAceptar = false;

    QComboBox* cbo(int i) const { return cbo_[size_t(i)]; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }
    controls::ctlTextBox* txt(int i) const { return txt_[size_t(i)]; }
    QCheckBox* chk(int i) const { return chk_[size_t(i)]; }
    const QString& strModelo() const { return strModelo_; }
    const QString& strConcepto() const { return strConcepto_; }
    const QString& strEjercicio() const { return strEjercicio_; }
    const QString& strPeriodo() const { return strPeriodo_; }

protected:
    void Form_Load() override;
    void Txt_LostFocus(int p_intIndice) override;
    // The controls that go with the year and period (hidden with them), and
    // the window's shrinking when they are hidden.
    virtual void OcultarEjercicioYPeriodo() = 0;

    // Controls made by the subclass: frame fra(0), combos cbo(0..2), boxes
    // txt(i), buttons cmd(0) and cmd(1), check boxes chk(0..6).
    QFrame* fra_ = nullptr;
    std::array<QComboBox*, 3> cbo_{};
    std::array<controls::ctlTextBox*, 5> txt_{};
    std::array<QPushButton*, 2> cmd_{};
    std::array<QCheckBox*, 7> chk_{};
    void Conectar();

private:
    void cbo_Click(int p_intIndice);
    void chk_Click(int p_intIndice);
    void cmd_Click(int p_intIndice);
    void PAN_MEM(vb::Collection& p_colDatos);
    void MEM_PAN(vb::Collection& p_colDatos);
    void CargarEjerciciosYPeriodos();
    void CargarPeriodos();
    bool booModeloSinOrgano() const;

    DefinicionCabecera def_;
    IDocumento* objDocumento_ = nullptr;
    QString strPantalla_, strIdioma_ = QStringLiteral("C"), strModelo_, strConcepto_, strEjercicio_, strPeriodo_;
    bool booAlta_ = false;
    bool booCargandoListas_ = false;
};

class F_CAB_REQ : public FormularioCabecera {
    Q_OBJECT
public:
    explicit F_CAB_REQ(QWidget* parent = nullptr);

protected:
    void OcultarEjercicioYPeriodo() override;

private:
    std::array<QLabel*, 5> lblCab_{};
};

class F_CAB_REC : public FormularioCabecera {
    Q_OBJECT
public:
    explicit F_CAB_REC(QWidget* parent = nullptr);

protected:
    void OcultarEjercicioYPeriodo() override;

private:
    std::array<QLabel*, 4> lblCab_{};
};

class F_IDENTIFICACION : public FormularioCabecera {
    Q_OBJECT
public:
    explicit F_IDENTIFICACION(QWidget* parent = nullptr);

protected:
    void OcultarEjercicioYPeriodo() override;

private:
    std::array<QLabel*, 8> lbl_{};
};

}  // namespace attached
