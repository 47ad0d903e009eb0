/*
 * Runs a file chooser whose lists refresh from the top down. Choosing a drive checks that it is
 * usable and opens it as a folder; opening a folder refills the folder list, drops the chosen file
 * and reloads the file list through the selected pattern. carpetaActual_ is the shared state
 * behind all of this. Accept copies folder and file into separate fields, so browsing alone does
 * not alter the result. Language, default folder and extensions must be set before the first show,
 * when the lists are loaded.
 */
#include "F_ELEGIR.h"

#include "Comun.h"
#include "ListasCarpetas.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace backup {

namespace {
// Converts twips to pixels at 96 dpi, where 1440 twips per inch make 15 per pixel. The width 6705
// gives 447; a remainder is cut off.
constexpr int px(int twips) { return twips / 15; }
}  // namespace

F_ELEGIR::F_ELEGIR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      colExtensiones_(vb::Collection::create()) {
    setObjectName(QStringLiteral("F_ELEGIR"));
    setFixedSize(px(6705), px(3795));
    unidad_ = new QComboBox(this);
    unidad_->setGeometry(px(240), px(150), px(3000), px(315));
    carpeta_ = new QListWidget(this);
    carpeta_->setGeometry(px(210), px(600), px(3000), px(2565));
    archivo_ = new QListWidget(this);
    archivo_->setGeometry(px(3480), px(150), px(3000), px(3015));
    aceptar_ = new QPushButton(QStringLiteral("cmd"), this);
    aceptar_->setGeometry(px(3540), px(3270), px(1335), px(435));
    cancelar_ = new QPushButton(QStringLiteral("cmd"), this);
    cancelar_->setGeometry(px(5130), px(3270), px(1335), px(435));
    cboExtension_ = new QComboBox(this);
    cboExtension_->setGeometry(px(210), px(3270), px(3015), px(315));
    setTabOrder(unidad_, carpeta_);
    setTabOrder(carpeta_, archivo_);
    setTabOrder(archivo_, aceptar_);
    setTabOrder(aceptar_, cancelar_);
    setTabOrder(cancelar_, cboExtension_);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    aceptar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);

    connect(unidad_, &QComboBox::currentIndexChanged, this, [this] { Unidad_Change(); });
    // The path to open comes from the item's user data, not from its visible text.
    connect(carpeta_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { AbrirCarpeta(i->data(Qt::UserRole).toString()); });
    connect(archivo_, &QListWidget::itemClicked, this, [this] { Archivo_Click(); });
    connect(cboExtension_, &QComboBox::currentIndexChanged, this, [this] { cboExtension_Click(); });
    connect(aceptar_, &QPushButton::clicked, this, [this] { Cmd_Click(0); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { Cmd_Click(1); });
    carpetaActual_ = QDir::currentPath();
}

F_ELEGIR::~F_ELEGIR() = default;

// Only Form_Load copies these entries into the combo box, so one added after the first show does
// not appear there. Order matters: the first entry added is the one selected at the start.
void F_ELEGIR::AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas, const QString& p_StrDes_Eus) {
    vb::Trap trap(QStringLiteral("AddExtension"), strTituloLibreria());
    trap.step([&] {
        auto e = vb::Collection::create();
        e->Add(p_strWildCard, QStringLiteral("EXT"));
        e->Add(p_strDes_Cas, QStringLiteral("CAS"));
        e->Add(p_StrDes_Eus, QStringLiteral("EUS"));
        colExtensiones_->Add(e);
    });
}

// Adds a slash only where one is lacking: /copias and a.bak give /copias/a.bak, while the root /
// gets no second one. With both parts empty the result is empty, which is how strArchivoEscogido
// shows that nothing was accepted.
QString F_ELEGIR::NombreFichero(const QString& p_strCarpeta, const QString& p_strFichero) const {
    QString carpeta = p_strCarpeta.trimmed();
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/')) carpeta += u'/';
    return (carpeta + p_strFichero.trimmed()).trimmed();
}

QString F_ELEGIR::strArchivoEscogido() const { return NombreFichero(strCarpetaAceptada_, strArchivoAceptado_); }

void F_ELEGIR::showEvent(QShowEvent* e) {
    // Loading waits for the first show because the caller fills the public members after
    // construction. The flag keeps a second show from adding the extensions again.
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
        if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    }
    QDialog::showEvent(e);
}

void F_ELEGIR::Form_Load() {
    vb::Trap trap(QStringLiteral("Form Load"), strTituloLibreria());
    // Added after the caller's entries, so it comes last and is the initial choice only when the
    // caller gave none.
    AddExtension(QStringLiteral("*.*"), QStringLiteral("Todos los archivos"), QStringLiteral("Artxibo Guztiak"));
    const bool eus = strIdioma == QStringLiteral("E");
    {
        // The first item added to an empty combo box becomes current and would signal a change,
        // loading files before the starting folder is known.
        const QSignalBlocker bloqueo(cboExtension_);
        for (const auto& e : colExtensiones_->entries()) {
            const auto c = e.value.asCollection();
            cboExtension_->addItem(c->Text(eus ? QStringLiteral("EUS") : QStringLiteral("CAS")) + QStringLiteral(" (") +
                                   c->Text(QStringLiteral("EXT")) + QStringLiteral(")"));
        }
    }
    QString inicio = carpetaActual_;
    if (!strPathDefecto.isEmpty()) {
        const QString unidad = strUnidadDe(strPathDefecto);
        // A default folder that does not exist raises the error inside the step, and the dialog
        // then starts at that path's drive instead.
        trap.step([&] {
            if (!QFileInfo(strPathDefecto).isDir())
                throw vb::Error(vb::errPathNotFound, vb::Error::standardDescription(vb::errPathNotFound));
            inicio = strPathDefecto;
        });
        if (trap.failed()) inicio = unidad;
    }
    unidadActual_ = strUnidadDe(inicio);
    LlenarUnidades(unidad_, inicio);
    AbrirCarpeta(inicio);
    if (cboExtension_->count() > 0) {
        const QSignalBlocker bloqueo(cboExtension_);
        cboExtension_->setCurrentIndex(0);
    }
    // Called directly because the selection above is made with signals blocked. It also fills the
    // file list when opening the starting folder failed.
    cboExtension_Click();
    aceptar_->setEnabled(false);
    setWindowTitle(eus ? QStringLiteral("Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia")
                       : QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar"));
    aceptar_->setText(eus ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
    cancelar_->setText(eus ? QStringLiteral("&Ezeztatu") : QStringLiteral("&Cancelar"));
}

void F_ELEGIR::Unidad_Change() {
    const QString unidad = unidad_->currentText();
    // Stops changes that merely reflect the folder already open. AbrirCarpeta stores the new
    // folder before it refills the drive list, so a signal from that refill finds the same drive
    // and goes no further.
    if (unidad.isEmpty() || unidad == strUnidadDe(carpetaActual_)) return;
    Unidad_Cambiar(unidad);
}

// Repeats until the drive opens or the user gives up. The storage information is read anew on each
// pass, so Retry sees a drive that has become ready in the meantime.
void F_ELEGIR::Unidad_Cambiar(const QString& p_strUnidad) {
    const bool cas = booIdioma(strIdioma, QStringLiteral("C"));
    for (;;) {
        // A drive that is gone or not ready asks Retry / Cancel.
        const QStorageInfo info(p_strUnidad);
        QString mensaje;
        if (!QFileInfo(p_strUnidad).isDir())
            mensaje = cas ? QStringLiteral("No se ha encontrado la Ruta") : QStringLiteral("Ez da aurkitu bidea.");
        else if (!info.isValid() || !info.isReady() || !QFileInfo(p_strUnidad).isReadable())
            mensaje = cas ? QStringLiteral("Unidad no preparada") : QStringLiteral("Unitatea ez dago prest.");
        if (mensaje.isEmpty()) {
            AbrirCarpeta(p_strUnidad);
            return;
        }
        // Takes off one level of override cursor, such as a wait cursor, so that it does not cover
        // the question box.
        if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        const ui::Answer r = ui::msgBox(mensaje + QStringLiteral(": ") + p_strUnidad, ui::Icon::Critical,
                                        ui::Buttons::RetryCancel, QStringLiteral("Unidad Change"), strTituloLibreria());
        if (r != ui::Answer::Retry) {
            // carpetaActual_ has not changed yet, so refilling from it puts the drive list back on
            // the drive that is still open.
            LlenarUnidades(unidad_, carpetaActual_);
            return;
        }
    }
}

void F_ELEGIR::AbrirCarpeta(const QString& p_strCarpeta) {
    vb::Trap trap(QStringLiteral("Dir List Box"), strTituloLibreria());
    trap.step([&] {
        // Tested before anything is changed: a missing folder leaves the current folder, the lists
        // and the chosen file as they were.
        if (!QFileInfo(p_strCarpeta).isDir())
            throw vb::Error(vb::errPathNotFound, vb::Error::standardDescription(vb::errPathNotFound));
        carpetaActual_ = QDir::cleanPath(p_strCarpeta);
        LlenarCarpetas(carpeta_, carpetaActual_);
        // Needed when a folder on another drive is opened directly, without going through the
        // drive list.
        if (strUnidadDe(carpetaActual_) != unidad_->currentText()) LlenarUnidades(unidad_, carpetaActual_);
        Carpeta_Change();
    });
}

void F_ELEGIR::Carpeta_Change() {
    // A file chosen in another folder is no longer chosen: Accept waits for a
    // file of this one.
    archivoSeleccionado_.clear();
    aceptar_->setEnabled(false);
    Archivo_PathChange();
}

void F_ELEGIR::Archivo_PathChange() { cboExtension_Click(); }

void F_ELEGIR::cboExtension_Click() {
    const int i = cboExtension_->currentIndex();
    // The combo box counts from 0 and the collection from 1, so entry 0 reads item 1. With nothing
    // selected the index is -1 and all files are listed.
    const QString patron = i >= 0 && i < colExtensiones_->Count()
                               ? colExtensiones_->Sub(i + 1)->Text(QStringLiteral("EXT"))
                               : QStringLiteral("*.*");
    LlenarArchivos(archivo_, carpetaActual_, patron);
}

void F_ELEGIR::Archivo_Click() {
    if (!archivo_->currentItem()) return;
    archivoSeleccionado_ = archivo_->currentItem()->text();
    aceptar_->setEnabled(true);
}

// Looks only among the files listed now, so a name hidden by the current pattern answers False and
// the selection stays. Setting the current item does not emit itemClicked, hence the direct call
// to Archivo_Click.
bool F_ELEGIR::booSeleccionarArchivo(const QString& p_strNombre) {
    const auto items = archivo_->findItems(p_strNombre, Qt::MatchExactly);
    if (items.isEmpty()) return false;
    archivo_->setCurrentItem(items.first());
    Archivo_Click();
    return true;
}

// Index 0 is Accept, any other value Cancel. Cancel clears the stored result so that one accepted
// in an earlier showing does not survive.
void F_ELEGIR::Cmd_Click(int index) {
    if (index == 0) {
        strCarpetaAceptada_ = carpetaActual_;
        strArchivoAceptado_ = archivoSeleccionado_;
        booAceptar = true;
        accept();
    } else {
        strCarpetaAceptada_.clear();
        strArchivoAceptado_.clear();
        booAceptar = false;
        reject();
    }
}

}  // namespace backup
