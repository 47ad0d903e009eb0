#pragma once
// The database file chooser: a path box, a browse button, Accept and Cancel.
// It accepts only an existing file bearing the expected name (the name of
// strBDE, or for a ".DB" file in the general mode that of strBDE_LIBRES);
// the folder is free. Two modes: the previous-year mode (fixed Spanish
// texts) and the general mode (texts given by the opener, Basque buttons
// for language "E"). The opener sets the members, calls exec() and reads
// booAceptado and strBDE.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace importacion {

class F_BUSCAR_BD : public QDialog {
    Q_OBJECT
public:
    explicit F_BUSCAR_BD(QWidget* parent = nullptr);

    QString strBDE;
    QString strBDE_LIBRES;
    bool booAceptado = false;
    QString strAplicacion;
    bool booRecuperarAñoAnterior = true;
    QString strTitulo;
    QString strMensaje;
    QString strFiltro = QStringLiteral("Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb");
    QString strErrorNombreFichero = QStringLiteral("Nombre de Fichero incorrecto.");
    QString strErrorFicheroInexistente = QStringLiteral("No existe el fichero.");
    QString strIdioma = QStringLiteral("C");

    // Texts of the mode; run by exec()/show(), callable by tests before.
    void Form_Load();
    void Cmd_Click(int p_intIndice);

    QLineEdit* Txt() const { return txt_; }

    // "desc|pat|desc|pat" as a file-dialog filter, with the pair of the
    // given 1-based index first (the one the dialog preselects).
    static QString strFiltroDialogo(const QString& p_strFiltro, int p_intIndice);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Avisar(const QString& p_strTexto);

    QLineEdit* txt_ = nullptr;
    QPushButton* cmd_[3] = {};
    QLabel* lbl_[2] = {};
    bool booCargado_ = false;
};

}  // namespace importacion
