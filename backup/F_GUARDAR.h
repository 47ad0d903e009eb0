#pragma once
// The save chooser: the user picks a drive (a mounted file system) and a
// folder and types the name of the backup file to create; the backup
// extension ".ZNV" is forced onto the name. The caller sets the public
// members, shows the dialog modally and reads booAceptar and
// strArchivoEscogido.
#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace backup {

class F_GUARDAR : public QDialog {
    Q_OBJECT
public:
    explicit F_GUARDAR(QWidget* parent = nullptr);

    // True only after Accept.
    bool booAceptar = false;
    // Folder to open on.
    QString strPathDefecto;
    // File name proposed in the name box.
    QString strArchivoDefecto;
    // "C" Spanish, "E" Basque.
    QString strIdioma = QStringLiteral("C");

    // Full path of the file to create, with the ".ZNV" extension; empty
    // before Accept and after Cancel.
    QString strArchivoEscogido() const;

    QPushButton* cmd(int i) const { return i == 0 ? aceptar_ : cancelar_; }
    QLineEdit* txtArchivo() const { return txtArchivo_; }
    QListWidget* Carpeta() const { return carpeta_; }
    QComboBox* Unidad() const { return unidad_; }
    QString strCarpetaActual() const { return carpetaActual_; }
    // Opens a folder in the folder list, as a click on it does.
    void AbrirCarpeta(const QString& p_strCarpeta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Unidad_Change();
    void txtArchivo_Change();
    void cmd_Click(int index);
    QString NombreFichero(const QString& p_strCarpeta, const QString& p_strFichero) const;

    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QFrame* frame1_;
    QLineEdit* txtArchivo_;
    QListWidget* carpeta_;
    QComboBox* unidad_;

    QString carpetaActual_;
    QString strCarpetaAceptada_;
    QString strArchivoAceptado_;
    bool cargado_ = false;
};

}  // namespace backup
