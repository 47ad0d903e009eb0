#pragma once
// The print-options dialog of a filing run: place and date of signature, copy
// counts and printer (print mode), or the internet file's name and the printer
// of its information sheet (internet-file mode). Place, copies and printer are
// remembered in ZNV.INI of the Windows folder, section "OPCIONES IMPRESION".
// The printer list always ends with the "PDF file" entry; choosing it asks for
// the file and gives "PDF:<path>" as the printer.
#include "clsOpcionesImpresion.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace filing {

class F_IMPRESORA : public QDialog, public clsOpcionesImpresion {
public:
    explicit F_IMPRESORA(QWidget* parent = nullptr);

    bool booHabilImpHojasInternas = false;
    bool booHabilCompleSustit = false;
    // The three validation messages of the current language (filled at load).
    QStringList colMensajes;

    // Values of the twelve keys; an unknown key gives "" after a box.
    QString strValorParametro(const QString& p_strParametro) const override;
    // Replaces an existing key's value; an unknown key stores nothing.
    void setStrValorParametro(const QString& p_strParametro, const QString& p_strValor) override;
    // Loads the controls and shows the dialog modally (through mostrarModal).
    void Mostrar() override;
    // How the loaded dialog is shown (exec by default); tests replace it.
    std::function<void(QDialog&)> mostrarModal;

    // The load steps that run at every showing.
    void Cargar();
    // The accept and cancel buttons.
    void Aceptar();
    void Cancelar();

    // Controls, by their names, for the run and for tests.
    std::array<QLineEdit*, 4> Txt{};
    std::array<QLabel*, 6> Lbl{};
    std::array<QCheckBox*, 5> Chk{};
    std::array<QFrame*, 7> Fra{};
    std::array<QPushButton*, 2> Cmd{};
    QCheckBox* ChkPreVi = nullptr;
    QLineEdit* txtFichero = nullptr;
    QLabel* LblInternet = nullptr;
    QComboBox* cboImpresoras = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    bool booEuskera() const { return strIdioma != QStringLiteral("C"); }
    QString strTexto(const char* castellano, const char* euskera) const;
    void PonerTitulos();
    void LeerOpcionesIni();
    void GuardarOpcionesIni();
    void MostrarParametros();
    void RecogerParametros();
    bool booDatoObligatorio(const QString& p_strParametro, QWidget* p_Control);
    bool booValidarOpciones();
    QString strMensajeValidacion(int p_intIndice) const;
    void ClickGrupo(int indice);
    void Colocar(QWidget* w, int izq, int arriba, int ancho, int alto);

    QMap<QString, QString> colParametros_;
    int altoBase_ = 0;
};

}  // namespace filing
