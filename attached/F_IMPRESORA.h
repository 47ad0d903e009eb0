#pragma once
// The print options of a letter: place and date of the signature, printer
// and copies for the interested party (and, when asked, for the
// administration). Place, copies and printer are remembered in ZNV.INI of
// the Windows folder, section "OPCIONES IMPRESION", which the filing
// manager's print options share; the date is always proposed as today's.
// The printer list ends with the "PDF file" entry; choosing it asks for the
// file and gives "PDF:<path>" as the printer.
#include <QDialog>
#include <QMap>
#include <QStringList>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace attached {

class F_IMPRESORA : public QDialog {
    Q_OBJECT
public:
    explicit F_IMPRESORA(QWidget* parent = nullptr);

    bool booAceptarPulsado = false;
    QString strIdioma = QStringLiteral("C");
    bool booAdministracion = true;
    // What is printed: the name proposed for the file of the "PDF file"
    // printer (empty: the dialog's title).
    QString strDocumento;

    // The option values "LOC", "FEC", "IMP", "INT", "ADM"; any other key is
    // refused with a box.
    QString strValorParametro(const QString& p_strParametro) const;
    void strValorParametro(const QString& p_strParametro, const QString& p_strValor);

    QLineEdit* txt(int i) const { return txt_[size_t(i)]; }
    QLabel* lbl(int i) const { return lbl_[size_t(i)]; }
    QPushButton* cmd(int i) const { return cmd_[size_t(i)]; }
    QComboBox* cboImpresoras() const { return cboImpresoras_; }

    // Cancel, Escape and the close box: nothing is written.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void CargarOpcionesIni();
    void GuardarOpcionesIni();
    void MostrarValores();
    void RecogerValores();
    bool booDatoObligatorio(const QString& p_strParametro, QLineEdit* p_Control);
    bool booValidar();
    void Avisar(const QString& p_strTexto, QLineEdit* p_Foco);
    void cmd_Click(int p_intIndice);
    void TextoEditado(int p_intIndice, const QString& p_strTexto);
    QString strMensaje(qint32 p_lngCodigo) const;

    QMap<QString, QString> colParametros_;
    QStringList colValidaciones_;
    std::array<QLineEdit*, 4> txt_{};
    std::array<QLabel*, 5> lbl_{};
    std::array<QPushButton*, 2> cmd_{};
    QFrame* fra_ = nullptr;
    QComboBox* cboImpresoras_ = nullptr;
    bool cargado_ = false;
    int longitudFecha_ = 0;
};

}  // namespace attached
