#pragma once
// The modal window in which the user picks the folder an output file goes to,
// and may create a new folder there. There are no drive letters here: the
// drive list holds the home folder and the mounted volumes, and a "drive" is
// the list entry a path lies under. Captions 301-303 come from the print
// module's message table; the rest are built in (Spanish for "C", else Basque).
#include "clsGestorMensajes.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace printsupport {

class F_SELECDIRECT : public QDialog {
    Q_OBJECT
public:
    explicit F_SELECDIRECT(QWidget* parent = nullptr);
    ~F_SELECDIRECT() override;

    bool booAceptado = false;
    QString strPath;
    // Where the lists start; the home folder unless the caller says otherwise.
    QString strArchivoDefecto;
    QString strIdioma = QStringLiteral("C");
    std::shared_ptr<clsGestorMensajes> GestorMensajes;

    // The home folder and the mounted volumes, as the drive list shows them.
    static QStringList ListaUnidades();

    // Runs once, when the window is first shown (tests may call it).
    void Form_Load();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdCrearCarpeta_Click();
    // A click on an entry of the folder list (its full path); Enter or Space
    // on the highlighted entry is the same click.
    void Dir_Click(const QString& ruta);
    // The drive list moved to another entry.
    void Drive_Change(const QString& unidad);

    QString strCarpetaActual() const { return rutaCarpeta_; }
    QString strUnidadActual() const;
    QLabel* lblRuta() const { return lblRuta_; }
    QListWidget* lstCarpetas() const { return dir_; }
    QComboBox* cboUnidades() const { return drive_; }
    QPushButton* cmdAceptar() const { return cmdAceptar_; }
    QPushButton* cmdCancelar() const { return cmdCancelar_; }
    QPushButton* cmdCrearCarpeta() const { return cmdCrearCarpeta_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // The entry of the drive list that a path lies under ("" when none).
    QString strUnidadDe(const QString& ruta) const;
    // Points the folder list at a folder; raises vb::Error 76 / 68.
    void FijarCarpeta(const QString& ruta);
    void AsignarRuta(const QString& ruta, bool carpeta);
    void FijarUnidad(const QString& unidad);
    void MostrarRuta(const QString& ruta);
    QString strMensaje(const QString& codigo) const;
    bool booEspanol() const { return strIdioma.trimmed().toUpper() == QLatin1String("C"); }

    bool cargado_ = false;
    bool cambiandoUnidad_ = false;
    QString rutaCarpeta_;
    QFrame* fra_ = nullptr;
    QLabel* lblTitulo_ = nullptr;
    QLabel* lblRuta_ = nullptr;
    QLabel* lblUnidades_ = nullptr;
    QListWidget* dir_ = nullptr;
    QComboBox* drive_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* cmdCrearCarpeta_ = nullptr;
};

}  // namespace printsupport
