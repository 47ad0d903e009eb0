#pragma once
// The restore chooser: the user picks an existing backup file from a drive
// list (the mounted file systems), a folder tree and a file list filtered by
// the selected extension entry. The caller sets the public members, shows the
// dialog modally and reads booAceptar and strArchivoEscogido.
#include "vb/Collection.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

namespace backup {

class F_ELEGIR : public QDialog {
    Q_OBJECT
public:
    explicit F_ELEGIR(QWidget* parent = nullptr);
    ~F_ELEGIR() override;

    // True only after Accept.
    bool booAceptar = false;
    // Folder to open on; empty keeps the current one.
    QString strPathDefecto;
    // "C" Spanish, "E" Basque.
    QString strIdioma = QStringLiteral("C");

    // Full path of the chosen file; empty before Accept and after Cancel.
    QString strArchivoEscogido() const;
    // Appends an entry to the extension list ({EXT, CAS, EUS}).
    void AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas, const QString& p_StrDes_Eus);

    // The controls, for the tests and the screenshots.
    QComboBox* Unidad() const { return unidad_; }
    QListWidget* Carpeta() const { return carpeta_; }
    QListWidget* Archivo() const { return archivo_; }
    QPushButton* cmd(int i) const { return i == 0 ? aceptar_ : cancelar_; }
    QComboBox* cboExtension() const { return cboExtension_; }
    // The folder the folder list shows.
    QString strCarpetaActual() const { return carpetaActual_; }
    // Opens a folder in the folder list, as a click on it does.
    void AbrirCarpeta(const QString& p_strCarpeta);
    // Selects a file of the file list by name, as a click on it does.
    bool booSeleccionarArchivo(const QString& p_strNombre);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Unidad_Change();
    void Carpeta_Change();
    void Archivo_PathChange();
    void cboExtension_Click();
    void Archivo_Click();
    void Cmd_Click(int index);
    QString NombreFichero(const QString& p_strCarpeta, const QString& p_strFichero) const;
    void Unidad_Cambiar(const QString& p_strUnidad);

    QComboBox* unidad_;
    QListWidget* carpeta_;
    QListWidget* archivo_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QComboBox* cboExtension_;

    vb::CollectionRef colExtensiones_;
    QString carpetaActual_;
    QString unidadActual_;
    QString archivoSeleccionado_;
    QString strCarpetaAceptada_;
    QString strArchivoAceptado_;
    bool cargado_ = false;
    bool cambiandoUnidad_ = false;
};

}  // namespace backup
