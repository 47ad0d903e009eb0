#pragma once
// The options of draft printing: printer, number of copies and pages (the
// current page, all pages, or pages and ranges typed as "1, 5, 4-8" or ticked
// in the page list). The dialog prints nothing: it gives back the printer,
// the copies and the page numbers in the order chosen, repeats kept.
//
// Printers are those of the system followed by the "PDF file" entry; a
// proposed "PDF:<path>" name selects that entry and keeps its path.
#include "vb/Collection.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace printengine {

class clsGesMSG;

class F_OPCIMP : public QDialog {
    Q_OBJECT
public:
    explicit F_OPCIMP(QWidget* parent = nullptr);
    ~F_OPCIMP() override;

    qint32 lngPaginaMax = 0;
    qint32 lngPaginaMin = 0;
    qint32 lngPaginaActual = 0;
    vb::CollectionRef colPaginasDocumento;
    std::shared_ptr<clsGesMSG> objGestorMensajes;
    QString strImpresora;
    // What is printed: the name proposed for the file of the "PDF file"
    // printer (empty: the name of a proposed PDF file, else the title).
    QString strDocumento;
    vb::CollectionRef colPaginas;
    qint32 lngCopias = 0;
    bool booAceptar = false;

    // The range text's pages into colPaginas; false at the first invalid item.
    bool booAgregarIntervalo(const QString& p_strIntervalo);

    // The controls, for the program's own tests.
    QLineEdit* txtCopias() const { return txtCopias_; }
    QLineEdit* txtRango() const { return txtRango_; }
    QComboBox* cboImpresoras() const { return cboImpresoras_; }
    QRadioButton* optOpciones(int i) const { return optOpciones_[i]; }
    QToolButton* cmdRango() const { return cmdRango_; }
    QPushButton* cmd(int i) const { return cmd_[i]; }
    void cmd_Click(int index);
    void cmdRango_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void CargarImpresoras();
    void optOpciones_Click();
    bool booValidarPagina(const QString& texto, qint32& pagina) const;
    void AgregarPaginas(qint32 desde, qint32 hasta);
    QString strIdioma() const;

    QLabel* lbl_[2];
    QLineEdit* txtCopias_;
    QComboBox* cboImpresoras_;
    QRadioButton* optOpciones_[3];
    QLabel* lblRango_;
    QToolButton* cmdRango_;
    QLineEdit* txtRango_;
    QPushButton* cmd_[2];
    bool booImpresorasCargadas_ = false;
    bool booLimitesValidos_ = false;
    bool booCargado_ = false;
    QString strRutaPDF_;  // the path of a proposed "PDF:<path>" printer, never written without asking
};

}  // namespace printengine
