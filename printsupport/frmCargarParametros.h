#pragma once
// The dialog in which the print module's parameters are typed by hand: one
// row per parameter template (caption, text box or printer list, and a file
// button for "SFC" rows), pre-filled from ~FicPar.ini in the program folder;
// OK writes every row back there.
#include "vb/Collection.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace printsupport {

class frmCargarParametros : public QDialog {
    Q_OBJECT
public:
    explicit frmCargarParametros(QWidget* parent = nullptr);
    ~frmCargarParametros() override;

    vb::CollectionRef colPlantillaForm;
    bool booValdef = false;
    bool booAceptar = false;
    QString strFicheroINI;

    // Builds the rows; False (after the box "booCrearControles") when a row
    // could not be built.
    bool booCrearControles();

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // p_intIndex: the number of the row's button (rows from 1).
    void cmdEscogerFichero_Click(int p_intIndex);

    // The row widgets, numbered from 1 (0 are the hidden patterns).
    QLabel* lblEntradaTexto(int i) const { return etiquetas_.at(i); }
    QWidget* ctlEntrada(int i) const { return controles_.at(i); }
    QPushButton* cmdEscogerFichero(int i) const { return botones_.at(i); }
    QPushButton* cmdAceptar() const { return cmdAceptar_; }
    QPushButton* cmdCancelar() const { return cmdCancelar_; }
    int intFilas() const { return int(etiquetas_.size()) - 1; }

private:
    // The name the PDF file question proposes: the form the run prints, in
    // the run's language (the IDIOMA row), never the dialog's caption.
    QString strDocumentoPDF() const;

    std::vector<QLabel*> etiquetas_;
    std::vector<QWidget*> controles_;
    std::vector<QPushButton*> botones_;
    QLineEdit* txtPatron_ = nullptr;
    QComboBox* cboPatron_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QLabel* imagen_ = nullptr;
};

}  // namespace printsupport
