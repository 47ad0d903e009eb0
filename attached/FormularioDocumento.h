#pragma once
// The main window of a letter: a small panel of steps, one "..." button per
// part of the letter (header or identification of the act appealed, persons,
// allegations, documentation and, for the appeal, the suspension request),
// each opening a modal dialog that stores its part when accepted; a button
// that picks a stored letter of the same kind, a print button and an exit
// button. Later steps are enabled once the earlier ones are stored; nothing
// stays pending in the window, so it closes without a question.
//
// F_REQUER (reply to a requirement), F_RECTIF (rectification request) and
// F_RECURSO (appeal) differ only in the names of DefinicionFormulario and in
// the order of their steps.
#include "VentanaDA.h"
#include "clsImpresion.h"
#include "vb/Collection.h"

#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace attached {

class IDocumento;

struct DefinicionFormulario {
    QString strObjeto;             // "CONTESTACION"
    QString strPropFirma;          // "CONT_FIRMA_FEC"
    QString strConAlegacion, strPropAlegacion;
    QString strConDocumentacion, strPropDocumentacion;
    QString strConPersona, strConRepresentante, strConDocumento;
    QString strPantallaPersonas;
    QString strPrefijoPersona, strPrefijoRepresentante;
    bool booRecurso = false;       // the appeal: persons first, identification, suspension
    QString strTituloInicializar;
};

class FormularioDocumento : public VentanaDA {
    Q_OBJECT
    Q_PROPERTY(qint32 lngSecuencia MEMBER lngSecuencia)
public:
    FormularioDocumento(const QString& p_strNombre, const QString& p_strCaption, DefinicionFormulario p_Def,
                        QWidget* parent = nullptr);

    void Inicializar(IDocumento& p_objDocumento, const vb::CollectionRef& p_colContribuyente,
                     const vb::CollectionRef& p_colRepresentante, const QString& p_strIdioma,
                     const QString& p_strModelo);

    qint32 lngSecuencia = 0;

    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }
    // The buttons by role.
    QPushButton* cmdImprimir() const { return cmd_[size_t(nPasos())]; }
    QPushButton* cmdSalir() const { return cmd_[size_t(nPasos() + 1)]; }
    QPushButton* cmdRecuperar() const { return cmd_[size_t(nPasos() + 2)]; }
    bool booAlta() const { return booAlta_; }

    void cmd_Click(int p_intIndice);

protected:
    void Form_Load() override;

private:
    int nPasos() const { return def_.booRecurso ? 5 : 4; }
    void Habilitar(int p_intDesde, int p_intHasta);
    void MostrarCabecera();
    void MostrarDatosIdentificativos();
    void MostrarIdentificacion();
    void MostrarTexto(bool p_booAlegacion, const QString& p_strPropiedad, const QString& p_strConexion);
    void MostrarSuspension();
    void RecuperarDocumentoGrabado();
    void ImprimirDocumento();

    DefinicionFormulario def_;
    IDocumento* objDocumento_ = nullptr;
    vb::CollectionRef colContribuyente_ = vb::Collection::create();
    vb::CollectionRef colRepresentante_ = vb::Collection::create();
    clsImpresion objImpresion_;
    QString strIdioma_, strModelo_, strPantalla_;
    bool booAlta_ = true;
    QFrame* fra_ = nullptr;
    std::vector<QPushButton*> cmd_;
    std::vector<QLabel*> lbl_;
};

class F_REQUER : public FormularioDocumento {
    Q_OBJECT
public:
    explicit F_REQUER(QWidget* parent = nullptr);
};

class F_RECTIF : public FormularioDocumento {
    Q_OBJECT
public:
    explicit F_RECTIF(QWidget* parent = nullptr);
};

class F_RECURSO : public FormularioDocumento {
    Q_OBJECT
public:
    explicit F_RECURSO(QWidget* parent = nullptr);
};

}  // namespace attached
