/*
 * Dialog for choosing a destination folder, with a list of folders, a box of drives and a button
 * that creates a folder. The constructor builds the widgets and connections; Form_Load fills them
 * on the first show, so strArchivoDefecto, strIdioma and GestorMensajes have to be set before
 * that. The state shared by the handlers is rutaCarpeta_: FijarCarpeta checks a folder, stores it
 * there and rebuilds the list, MostrarRuta prints it and FijarUnidad brings the drive box into
 * line. Accepting copies it to strPath.
 */
#include "F_SELECDIRECT.h"

#include "B_Controles.h"
#include "FuncionesBasicas.h"
#include "ZNG_FIC.h"
#include "ui/DefaultCursor.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>

namespace printsupport {

namespace {

QRect twips(int x, int y, int w, int h) {
    using screens::twipsAPixeles;
    return QRect(twipsAPixeles(x), twipsAPixeles(y), twipsAPixeles(w), twipsAPixeles(h));
}

// Brings paths to one form, with forward slashes and no trailing slash or inner "..", because
// debajoDe and strUnidadDe compare them as plain text.
QString limpia(const QString& ruta) { return QDir::cleanPath(QDir::fromNativeSeparators(ruta)); }

// The slash is added to the root so that "/mnt/usb2" is not taken to be below "/mnt/usb". "/"
// needs its own case, since adding a slash would give "//", which no cleaned path starts with.
bool debajoDe(const QString& ruta, const QString& raiz) {
    if (raiz == QLatin1String("/")) return ruta.startsWith(QLatin1Char('/'));
    return ruta == raiz || ruta.startsWith(raiz + QLatin1Char('/'));
}

// Makes the control's font smaller until its caption fits its width, so that
// a longer translation is not cut off.
void Ajustar(QWidget* w, const QString& texto, int margen) {
    QFont f = w->font();
    // Goes down half a point at a time and stops at 6 points, so a very long caption may still not
    // fit. A font sized in pixels reports -1 points and is left as it is.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(texto) + margen > w->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    w->setFont(f);
}

// Shows the runtime error of a step with Retry and Cancel, with the normal
// pointer over any wait of the run, which comes back after it; True for Retry.
bool booReintentar(const QString& texto, const QString& titulo) {
    ui::DefaultCursor normal;
    return ui::msgBox(texto, ui::Icon::Critical, ui::Buttons::RetryCancel, titulo) == ui::Answer::Retry;
}

}  // namespace

F_SELECDIRECT::F_SELECDIRECT(QWidget* parent) : QDialog(parent) {
    // Starting folder unless the caller sets another before the dialog is shown.
    strArchivoDefecto = QDir::homePath();
    setWindowTitle(QStringLiteral("Seleccionar directorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(twips(0, 0, 4380, 4230).size());
    fra_ = new QFrame(this);
    fra_->setGeometry(twips(0, 0, 3075, 4230));
    fra_->setAutoFillBackground(true);
    QPalette p = fra_->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    fra_->setPalette(p);
    lblTitulo_ = new QLabel(QStringLiteral("Unidad o carpeta destino:"), fra_);
    lblTitulo_->setGeometry(twips(60, 210, 2955, 270));
    QFont negrita = lblTitulo_->font();
    negrita.setBold(true);
    lblTitulo_->setFont(negrita);
    lblRuta_ = new QLabel(fra_);
    // Only the position is set here; MostrarRuta sizes the label to its text.
    lblRuta_->move(twips(60, 510, 0, 0).topLeft());
    QFont pequena = lblRuta_->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    lblRuta_->setFont(pequena);
    dir_ = new QListWidget(fra_);
    dir_->setGeometry(twips(60, 705, 2910, 2790));
    lblUnidades_ = new QLabel(QStringLiteral("Unidades:"), fra_);
    lblUnidades_->setGeometry(twips(60, 3600, 2445, 240));
    lblUnidades_->setFont(negrita);
    drive_ = new QComboBox(fra_);
    drive_->setGeometry(twips(75, 3840, 2910, 315));
    cmdAceptar_ = new QPushButton(QStringLiteral("Seleccionar"), this);
    cmdAceptar_->setGeometry(twips(3210, 1230, 1155, 420));
    cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar_->setGeometry(twips(3210, 1740, 1155, 420));
    cmdCrearCarpeta_ = new QPushButton(QStringLiteral("Crear Carpeta"), this);
    cmdCrearCarpeta_->setGeometry(twips(3180, 195, 1155, 420));
    // "Seleccionar" first, then the other buttons and the lists; the window
    // opens with the focus on it, so Enter accepts the folder shown.
    setTabOrder(cmdAceptar_, cmdCancelar_);
    setTabOrder(cmdCancelar_, cmdCrearCarpeta_);
    setTabOrder(cmdCrearCarpeta_, dir_);
    setTabOrder(dir_, drive_);
    cmdAceptar_->setDefault(true);
    cmdAceptar_->setFocus();
    // Enter or Space on a folder of the list is a click on it: it moves the
    // list there and never reaches the default button.
    dir_->installEventFilter(this);

    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(cmdCrearCarpeta_, &QPushButton::clicked, this, [this] { CmdCrearCarpeta_Click(); });
    // The full path travels in Qt::UserRole, because the visible text is only an indented folder
    // name.
    connect(dir_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Dir_Click(item->data(Qt::UserRole).toString()); });
    connect(drive_, &QComboBox::currentTextChanged, this, [this](const QString& u) {
        // Lets through only changes made in the box itself; those made by FijarUnidad are held
        // back by the flag.
        if (!cambiandoUnidad_) Drive_Change(u);
    });
}

F_SELECDIRECT::~F_SELECDIRECT() { GestorMensajes.reset(); }

// The home folder comes first and the mounted volumes that are ready follow, without repeats. The
// items are cleaned paths, as strUnidadDe needs to match folders against them.
QStringList F_SELECDIRECT::ListaUnidades() {
    QStringList unidades{limpia(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString raiz = limpia(v.rootPath());
        static const QStringList sistema{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                         QStringLiteral("/run"), QStringLiteral("/snap"), QStringLiteral("/boot")};
        bool interno = false;
        // "/run" is left out except for "/run/media", where desktops mount removable disks:
        // "/run/media/u/USB" is listed and "/run/user/1000" is not.
        for (const QString& s : sistema)
            if (debajoDe(raiz, s) && !debajoDe(raiz, QStringLiteral("/run/media"))) interno = true;
        if (!interno && !unidades.contains(raiz)) unidades << raiz;
    }
    return unidades;
}

// Volumes can be mounted inside one another, so the longest match wins. With "/" and "/mnt/usb" in
// the box, "/mnt/usb/fotos" is below both and gives "/mnt/usb". The result is empty when no item
// contains the path.
QString F_SELECDIRECT::strUnidadDe(const QString& ruta) const {
    QString mejor;
    for (int i = 0; i < drive_->count(); ++i) {
        const QString u = drive_->itemText(i);
        if (debajoDe(ruta, u) && u.size() > mejor.size()) mejor = u;
    }
    return mejor;
}

QString F_SELECDIRECT::strUnidadActual() const { return drive_->currentText(); }

bool F_SELECDIRECT::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == dir_ && e->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        const int k = tecla->key();
        // Enter on the numeric pad carries KeypadModifier, which must not make it count as a key
        // combination.
        const Qt::KeyboardModifiers otras = tecla->modifiers() & ~Qt::KeypadModifier;
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && otras == Qt::NoModifier) {
            if (const QListWidgetItem* item = dir_->currentItem()) {
                // Copied out of the item first, because Dir_Click rebuilds the list and so deletes
                // the item.
                const QString ruta = item->data(Qt::UserRole).toString();
                Dir_Click(ruta);
            }
            // The key is consumed even with no current item; otherwise Enter would go on to the
            // dialog and press the default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

// Raises errObjectRequired when no message manager has been set, so both callers run it inside a
// try.
QString F_SELECDIRECT::strMensaje(const QString& codigo) const {
    if (!GestorMensajes) throw vb::Error(vb::errObjectRequired);
    return GestorMensajes->strMensaje(codigo, QStringLiteral("MEN"), strIdioma);
}

void F_SELECDIRECT::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Load();
}

void F_SELECDIRECT::Form_Load() {
    // A dialog can be shown more than once, but the load runs only the first time. The flag is set
    // before the work, so a load that failed is not tried again either.
    if (cargado_) return;
    cargado_ = true;
    try {
        // Adding items to an empty box selects the first one and signals the change, which would
        // run Drive_Change before the starting folder is set.
        drive_->blockSignals(true);
        drive_->addItems(ListaUnidades());
        drive_->blockSignals(false);
        setWindowTitle(strMensaje(QStringLiteral("301")));
        cmdAceptar_->setText(strMensaje(QStringLiteral("302")));
        cmdCancelar_->setText(strMensaje(QStringLiteral("303")));
        // These captions are fixed here in the two languages, while the title and the two buttons
        // above take theirs from the message manager.
        lblTitulo_->setText(booEspanol() ? QStringLiteral("Unidad o carpeta destino:")
                                         : QStringLiteral("Destinoko unitatea edo karpeta:"));
        lblUnidades_->setText(booEspanol() ? QStringLiteral("Unidades") : QStringLiteral("Unitateak"));
        cmdCrearCarpeta_->setText(booEspanol() ? QStringLiteral("Crear Carpeta") : QStringLiteral("Sortu Karpeta"));
        Ajustar(lblTitulo_, lblTitulo_->text(), 4);
        // Has to follow the setText calls, since the fit is worked out from the final caption.
        for (QPushButton* b : {cmdAceptar_, cmdCancelar_, cmdCrearCarpeta_}) Ajustar(b, b->text(), 12);
        AsignarRuta(strArchivoDefecto, true);
        MostrarRuta(rutaCarpeta_);
        if (const QScreen* s = QApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            // The origin of the available area is added because panels can move it away from 0, 0.
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Form Load"));
    }
}

// Without the flag, the call from AsignarRuta would make Drive_Change open the drive's own folder
// before the wanted one is set. A text that is not in the box leaves the selection as it was.
void F_SELECDIRECT::FijarUnidad(const QString& unidad) {
    cambiandoUnidad_ = true;
    drive_->setCurrentText(unidad);
    cambiandoUnidad_ = false;
}

// All checks come before the first change, so a folder that raises leaves rutaCarpeta_ and the
// list as they were. Drive_Change relies on this to go back to the former drive.
void F_SELECDIRECT::FijarCarpeta(const QString& rutaDada) {
    const QString ruta = limpia(rutaDada);
    const QFileInfo fi(ruta);
    if (!fi.exists() || !fi.isDir()) throw vb::Error(vb::errPathNotFound);
    const QDir d(ruta);
    // Drive_Change picks its message by error number, so 68 here leads to message 306 and a
    // missing path above to 307.
    if (!fi.isReadable() || !d.isReadable()) throw vb::Error(68, QStringLiteral("Dispositivo no disponible"));
    rutaCarpeta_ = ruta;
    dir_->clear();
    // The levels from the root down to the folder, then its sub-folders.
    QStringList niveles;
    // Climbs from the folder to the root and puts each level in front. "/home/u/docs" gives "/",
    // "/home", "/home/u" and "/home/u/docs", indented by 0, 2, 4 and 6 blanks; its sub-folders
    // then get 8.
    for (QDir n(ruta);; ) {
        niveles.prepend(n.absolutePath());
        if (n.isRoot() || !n.cdUp()) break;
    }
    int sangria = 0;
    QListWidgetItem* actual = nullptr;
    for (const QString& n : niveles) {
        auto* item = new QListWidgetItem(QString(sangria * 2, QLatin1Char(' ')) +
                                         (QDir(n).isRoot() ? n : QFileInfo(n).fileName()));
        item->setData(Qt::UserRole, n);
        dir_->addItem(item);
        actual = item;
        ++sangria;
    }
    for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(sangria * 2, QLatin1Char(' ')) + s);
        item->setData(Qt::UserRole, d.absoluteFilePath(s));
        dir_->addItem(item);
    }
    // The folder the list is at is the highlighted entry, so that Down goes
    // to its first sub-folder and Up to the level above.
    dir_->setCurrentItem(actual);
}

// A blank path means the home folder. Errors are dropped here: a starting folder that cannot be
// opened gives no message, and the drive box has already been set by then.
void F_SELECDIRECT::AsignarRuta(const QString& ruta, bool carpeta) {
    try {
        const QString r = ruta.trimmed().isEmpty() ? QDir::homePath() : limpia(ruta);
        FijarUnidad(strUnidadDe(r));
        if (carpeta) FijarCarpeta(r);
    } catch (const vb::Error&) {
    }
}

// Shortens only the text of the label, never rutaCarpeta_. Leading levels become "../" one by one
// until the label fits: "/home/u/docs/x" turns into "/../u/docs/x" and then "/../../docs/x". The
// last name is always kept, so the text can remain too wide.
void F_SELECDIRECT::MostrarRuta(const QString& ruta) {
    try {
        lblRuta_->setText(ruta);
        lblRuta_->adjustSize();
        const int ancho = fra_->width() - lblRuta_->x();
        if (lblRuta_->width() <= ancho) return;
        const int corte = ruta.indexOf(QLatin1Char('/'));
        QString cabeza = ruta.left(corte + 1);
        QString resto = ruta.mid(corte + 1);
        while (lblRuta_->width() > ancho) {
            const int barra = resto.indexOf(QLatin1Char('/'));
            if (barra < 0) break;
            cabeza += QStringLiteral("../");
            resto = resto.mid(barra + 1);
            lblRuta_->setText(cabeza + resto);
            // The loop tests the label's width, which changes only through this call.
            lblRuta_->adjustSize();
        }
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Lbl_Change"));
    }
}

void F_SELECDIRECT::CmdAceptar_Click() {
    booAceptado = true;
    strPath = rutaCarpeta_;
    accept();
}

void F_SELECDIRECT::CmdCancelar_Click() {
    booAceptado = false;
    reject();
}

void F_SELECDIRECT::Dir_Click(const QString& ruta) {
    try {
        // Goes first: if it raises, the path label and the drive box still match the folder shown.
        FijarCarpeta(ruta);
        MostrarRuta(rutaCarpeta_);
        const QString u = strUnidadDe(rutaCarpeta_);
        // Moving up can leave the drive: with "/" and "/home/u" in the box, a click on "/home"
        // changes the drive to "/".
        if (u != drive_->currentText()) FijarUnidad(u);
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Dir List Box"));
    }
}

void F_SELECDIRECT::Drive_Change(const QString& unidad) {
    const QString titulo = QStringLiteral("Drive Change");
    // If the folder shown is already on the chosen drive it is kept, and only the label is
    // refreshed.
    if (strUnidadDe(rutaCarpeta_) != unidad) {
        // Each Retry goes round again with the same drive; the loop ends when the folder opens, on
        // Cancel, or on an error that has no message to offer.
        for (;;) {
            try {
                FijarCarpeta(unidad);
                break;
            } catch (const vb::Error& e) {
                QString codigo;
                if (e.number() == 61) codigo = QStringLiteral("305");
                else if (e.number() == 68 || e.number() == 71) codigo = QStringLiteral("306");
                else if (e.number() == vb::errPathNotFound) codigo = QStringLiteral("307");
                if (codigo.isEmpty()) {
                    ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, titulo);
                    return;
                }
                QString texto;
                try {
                    texto = strMensaje(codigo);
                } catch (const vb::Error& sinGestor) {
                    ui::msgBox(sinGestor.description(), ui::Icon::Information, ui::Buttons::Ok, titulo);
                    return;
                }
                if (!booReintentar(texto + QStringLiteral(": ") + unidad, titulo)) {
                    // rutaCarpeta_ is still the old folder after the failure, so this puts the box
                    // back to its drive.
                    FijarUnidad(strUnidadDe(rutaCarpeta_));
                    return;
                }
            }
        }
    }
    MostrarRuta(rutaCarpeta_);
}

void F_SELECDIRECT::CmdCrearCarpeta_Click() {
    ui::TextRequest pedido;
    pedido.prompt = booEspanol() ? QStringLiteral("Escriba el nombre de la nueva carpeta")
                                 : QStringLiteral("Idatzi karpeta berriaren izena");
    pedido.title = booEspanol() ? QStringLiteral("Crear Carpeta") : QStringLiteral("Sortu Karpeta");
    const QString nombre = ui::sink().askText(pedido);
    if (FuncionesBasicas::booStrVacio(nombre)) return;
    // The name is one level below the folder shown: a separator or ".." in it
    // would create the folder elsewhere, so the file system's refusal is
    // given for it.
    const QString nueva = QDir(rutaCarpeta_).filePath(nombre);
    try {
        // Thrown inside the try, so a refused name is shown in the same way as a failed creation.
        if (nombre.contains(QLatin1Char('/')) || nombre == QLatin1String("..") || nombre == QLatin1String("."))
            throw vb::Error(vb::errPathNotFound, QStringLiteral("Nombre de carpeta no válido: '") + nombre +
                                                     QLatin1Char('\''));
        ZNG_FIC::CrearCarpeta(nueva);
        // Moves into the new folder and raises if it cannot be found or read. The drive box needs
        // no change, as the folder is one level below the former one.
        FijarCarpeta(nueva);
        MostrarRuta(rutaCarpeta_);
    } catch (const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("CmdCrearCarpeta_Click"));
    }
}

}  // namespace printsupport
