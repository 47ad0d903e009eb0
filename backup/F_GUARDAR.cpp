/*
 * Builds the save dialog and turns a chosen folder and a typed name into one path. Clicks in the
 * folder list and changes of drive both end in AbrirCarpeta, which moves carpetaActual_ and
 * refills the lists through the helpers of ListasCarpetas. Form_Load reads the public defaults at
 * the first show, so they must be set before it. Accept copies the name and the folder into fields
 * of their own, and strArchivoEscogido composes its path from those copies, not from the live
 * controls.
 */
#include "F_GUARDAR.h"

#include "Comun.h"
#include "ListasCarpetas.h"
#include "vb/Trap.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace backup {

namespace {
// 15 twips to a pixel in integer division: 5565 gives 371, and a remainder is dropped.
constexpr int px(int twips) { return twips / 15; }
}  // namespace

F_GUARDAR::F_GUARDAR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("F_GUARDAR"));
    setFixedSize(px(5565), px(3720));
    aceptar_ = new QPushButton(QStringLiteral("cmd"), this);
    aceptar_->setGeometry(px(4080), px(150), px(1335), px(435));
    cancelar_ = new QPushButton(QStringLiteral("cmd"), this);
    cancelar_->setGeometry(px(4080), px(630), px(1335), px(435));
    frame1_ = new QFrame(this);
    frame1_->setGeometry(0, 0, px(3855), px(3705));
    txtArchivo_ = new QLineEdit(frame1_);
    txtArchivo_->setGeometry(px(90), px(3300), px(3675), px(285));
    carpeta_ = new QListWidget(frame1_);
    carpeta_->setGeometry(px(90), px(600), px(3645), px(2565));
    unidad_ = new QComboBox(frame1_);
    unidad_->setGeometry(px(120), px(150), px(3645), px(315));
    setTabOrder(aceptar_, cancelar_);
    setTabOrder(cancelar_, txtArchivo_);
    setTabOrder(txtArchivo_, carpeta_);
    setTabOrder(carpeta_, unidad_);
    // With autoDefault off on both buttons, Enter in the name box presses neither of them.
    aceptar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);

    connect(unidad_, &QComboBox::currentIndexChanged, this, [this] { Unidad_Change(); });
    // The path is copied out of the item before the call, because AbrirCarpeta refills the list
    // and that deletes the clicked item.
    connect(carpeta_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { AbrirCarpeta(i->data(Qt::UserRole).toString()); });
    connect(txtArchivo_, &QLineEdit::textChanged, this, [this] { txtArchivo_Change(); });
    connect(aceptar_, &QPushButton::clicked, this, [this] { cmd_Click(0); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { cmd_Click(1); });
    carpetaActual_ = QDir::currentPath();
}

QString F_GUARDAR::NombreFichero(const QString& p_strCarpeta, const QString& p_strFichero) const {
    QString carpeta = p_strCarpeta;
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/')) carpeta += u'/';
    QString nombre = p_strFichero;
    if (!nombre.isEmpty()) {
        // The cut is at the first point, not the last: "datos.v2.bak" in "/home/ana" gives
        // "/home/ana/datos.ZNV". An empty name gets no extension.
        const qsizetype punto = nombre.indexOf(u'.');
        nombre = (punto < 0 ? nombre : nombre.left(punto)) + QStringLiteral(".ZNV");
    }
    return carpeta + nombre;
}

QString F_GUARDAR::strArchivoEscogido() const { return NombreFichero(strCarpetaAceptada_, strArchivoAceptado_); }

void F_GUARDAR::showEvent(QShowEvent* e) {
    // Only the first show loads and centres the dialog; a later one keeps the folder and the name
    // it had.
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
        if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    }
    QDialog::showEvent(e);
}

void F_GUARDAR::Form_Load() {
    vb::Trap trap(QStringLiteral("Form Load"), strTituloLibreria());
    QString inicio = carpetaActual_;
    if (!strPathDefecto.isEmpty()) {
        trap.step([&] {
            if (!QFileInfo(strPathDefecto).isDir())
                throw vb::Error(vb::errPathNotFound, vb::Error::standardDescription(vb::errPathNotFound));
            inicio = strPathDefecto;
        });
        // A default path that is no folder is replaced by the root of the drive it lies on.
        if (trap.failed()) inicio = strUnidadDe(strPathDefecto);
    }
    // The drive is selected first, so AbrirCarpeta finds it already right and does not fill the
    // drive list again.
    LlenarUnidades(unidad_, inicio);
    AbrirCarpeta(inicio);
    if (!strArchivoDefecto.isEmpty()) {
        const QSignalBlocker bloqueo(txtArchivo_);
        txtArchivo_->setText(strArchivoDefecto);
    }
    const bool eus = strIdioma == QStringLiteral("E");
    setWindowTitle(eus ? QStringLiteral("Adierazi segurtasun kopia gordeko den fitxategiaren izena")
                       : QStringLiteral("Indicar el nombre del fichero donde crear la copia de seguridad"));
    aceptar_->setText(eus ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
    cancelar_->setText(eus ? QStringLiteral("&Ezeztatu") : QStringLiteral("&Cancelar"));
}

void F_GUARDAR::AbrirCarpeta(const QString& p_strCarpeta) {
    // Failures keep the folder list where it was.
    if (!QFileInfo(p_strCarpeta).isDir()) return;
    carpetaActual_ = QDir::cleanPath(p_strCarpeta);
    LlenarCarpetas(carpeta_, carpetaActual_);
    // LlenarUnidades blocks the combo's signals, so this refill does not come back through
    // Unidad_Change.
    if (strUnidadDe(carpetaActual_) != unidad_->currentText()) LlenarUnidades(unidad_, carpetaActual_);
}

void F_GUARDAR::Unidad_Change() {
    const QString unidad = unidad_->currentText();
    // A drive that already holds the open folder is ignored; otherwise the folder would jump back
    // to the drive's root.
    if (unidad.isEmpty() || unidad == strUnidadDe(carpetaActual_)) return;
    AbrirCarpeta(unidad);
}

void F_GUARDAR::txtArchivo_Change() { aceptar_->setEnabled(!txtArchivo_->text().trimmed().isEmpty()); }

void F_GUARDAR::cmd_Click(int index) {
    if (index == 0) {
        // The results are stored before accept(), which ends the modal loop and lets the caller
        // read them.
        strArchivoAceptado_ = txtArchivo_->text().trimmed();
        strCarpetaAceptada_ = carpetaActual_;
        booAceptar = true;
        accept();
    } else {
        strArchivoAceptado_.clear();
        strCarpetaAceptada_.clear();
        booAceptar = false;
        reject();
    }
}

}  // namespace backup
