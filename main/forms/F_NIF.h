#pragma once
// The tax-identifier change dialog: the user types the new NIF of a stored
// withholder or payee; the dialog checks it and has every table that holds
// the old one rewritten. Created and shown by model::clsModNifPrivada.
#include "model/clsModNifPrivada.h"
#include "shell/GlobalesPrograma.h"
#include "vb/Collection.h"

#include <QDialog>

class QLineEdit;

namespace forms {

class F_NIF : public QDialog, public model::IFormularioNif {
    Q_OBJECT
public:
    explicit F_NIF(shell::GlobalesPrograma& g, QWidget* parent = nullptr);

    QString strNombre = QStringLiteral("F_NIF");
    QString strNif;
    QString strTabla;
    QString strCampo;
    QString strMensajeDup;
    vb::CollectionRef colNifProhibido = vb::Collection::create();
    vb::CollectionRef colMensajeProhibido = vb::Collection::create();
    QString strMensajeProhibido;
    bool booNifNuevoExistente = false;
    QString strcampoOpcional;
    vb::Variant varValorOpcional;
    QString strCampoMarcaError;
    vb::Variant varValorErrorNif;
    qint16 intAppRevision = 0;
    bool booAdmitirNifIncorrecto = false;
    bool booFormatearNifIncorrecto = true;

    // Forbids a NIF, with the message shown when it is typed (the first
    // message given for a NIF stays).
    bool booAgregarNif(const QString& p_strCampoNif, const QString& p_strMensajeProhibido);

    void MostrarModal() override;
    // Set-up before the dialog shows.
    void Form_Load();

    QLineEdit* Txt() const { return txt_; }
    void Cmd_Click(int p_intIndice);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool booValidarNifNuevo(const QString& p_strNifNuevo, QString& p_strMensaje);
    void Txt_LostFocus();

    shell::GlobalesPrograma& g_;
    QLineEdit* txt_ = nullptr;
    QString strNifAnterior;
};

}  // namespace forms
