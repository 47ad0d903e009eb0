/*
 * Runs a settings dialog of four pages (update checks, installation type, automatic backup,
 * configuration file) whose values are kept in the INI file named by strIni. The constructor only
 * builds and connects the widgets; Form_Load then sets the texts and calls LeerIni, so strIni and
 * the other public values it uses must be in place before it. eventFilter turns mouse events on
 * the option labels and icons into page changes and underlining. Edits stay in the widgets until
 * cmd_Click accepts them and GrabarIni writes them; cancelling writes nothing. Deleting the backup
 * file is the exception, as it takes effect at once.
 */
#include "F_APP_PARAM.h"

#include "B_API.h"
#include "F_ESC_CARPETA.h"
#include "FCC.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "clsGesMsgDll.h"
#include "platform/Folders.h"
#include "support/ControlesVentana.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace general {

namespace {

// INI section names used for both reading and writing; changing one makes the settings already
// stored under it go unnoticed.
const QString kActualizacion = QStringLiteral("Actualizacion");
const QString kInstalacion = QStringLiteral("Instalacion");
const QString kCSA = QStringLiteral("CSA");

}  // namespace

using support::etiquetado;
using support::marco;
using support::textoEn;

// Leaves the dialog without descriptions or stored values, which Form_Load supplies. The order
// inside matters where a signal is connected: its handler may use widgets of another page.
F_APP_PARAM::F_APP_PARAM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_APP_PARAM"));
    setWindowTitle(QStringLiteral("Configuración de la aplicación"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QColor gris(224, 224, 224);

    auto* raiz = new QGridLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->setSpacing(0);

    fra1 = marco(this, QStringLiteral("fra1"), QColor(96, 96, 96));
    auto* l1 = new QHBoxLayout(fra1);
    auto* image2 = new QLabel(fra1);
    image2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    lblAplicacion = new QLabel(fra1);
    lblAplicacion->setObjectName(QStringLiteral("lblAplicacion"));
    textoEn(lblAplicacion, Qt::white);
    l1->addWidget(image2);
    l1->addWidget(lblAplicacion, 1);
    fra1->setMinimumWidth(230);

    auto* fra0 = marco(this, QStringLiteral("fra0"), Qt::white);
    auto* l0 = new QHBoxLayout(fra0);
    lblDescripcion = new QLabel(fra0);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setWordWrap(true);
    QFont negrita = lblDescripcion->font();
    negrita.setBold(true);
    lblDescripcion->setFont(negrita);
    textoEn(lblDescripcion, QColor(0, 0, 160));
    // The description, the options panel and the pages are watched so that moving the mouse onto
    // them from an option clears its underline.
    lblDescripcion->installEventFilter(this);
    l0->addWidget(lblDescripcion);
    fra0->setMinimumHeight(70);

    auto* frame1 = marco(this, QStringLiteral("Frame1"), Qt::white);
    frame1->installEventFilter(this);
    auto* lc = new QGridLayout(frame1);
    const std::array<QStyle::StandardPixmap, 4> iconos = {QStyle::SP_BrowserReload, QStyle::SP_DriveNetIcon,
                                                          QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon};
    const std::array<QString, 4> opciones = {
        QStringLiteral("Actualizaciones automáticas"), QStringLiteral("Tipo de instalación de la aplicación"),
        QStringLiteral("Copia de seguridad automática"), QStringLiteral("Archivo de configuración")};
    // The index i ties together icon, label, page in the stack and entry in descripciones_.
    // Reordering the options means reordering all of them, and also the page numbers that
    // cmd_Click and Form_Load use.
    for (int i = 0; i < 4; ++i) {
        imgOpc[i] = new QLabel(frame1);
        imgOpc[i]->setObjectName(QStringLiteral("imgOpc%1").arg(i));
        imgOpc[i]->setPixmap(style()->standardIcon(iconos[i]).pixmap(24, 24));
        lblOpcion[i] = etiquetado(new QLabel(opciones[i], frame1), QStringLiteral("lblOpcion%1").arg(i), 2 + i);
        lblOpcion[i]->setFont(ui::fuente(QStringLiteral("Arial"), 9));
        lblOpcion[i]->setWordWrap(true);
        for (QLabel* w : {imgOpc[i], lblOpcion[i]}) {
            w->setCursor(Qt::PointingHandCursor);
            // Without tracking, a label receives mouse moves only while a button is held down, and
            // the underline would depend on the enter event alone.
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        lc->addWidget(imgOpc[i], i, 0);
        lc->addWidget(lblOpcion[i], i, 1);
    }
    lc->setRowStretch(4, 1);
    lc->setColumnStretch(1, 1);

    paginas = new QStackedWidget(this);
    // Pages are added in index order, so fraOpciones[i] is also page i of the stack, as
    // MostrarPagina assumes.
    for (int i = 0; i < 4; ++i) {
        fraOpciones[i] = marco(paginas, QStringLiteral("fraOpciones%1").arg(i), gris);
        fraOpciones[i]->installEventFilter(this);
        paginas->addWidget(fraOpciones[i]);
    }
    // Page 0: automatic update search.
    {
        auto* l = new QGridLayout(fraOpciones[0]);
        const std::array<QString, 3> t = {QStringLiteral("Comprobar siempre"),
                                          QStringLiteral("Comprobar cada cierto número de días"),
                                          QStringLiteral("No comprobar nunca")};
        // The three buttons share one parent, so Qt unchecks the others when one is checked. A
        // change emits toggled from both the old and the new button; ActualizarHabilitados may run
        // twice because it only derives states from what is checked.
        for (int i = 0; i < 3; ++i) {
            optComprobar[i] =
                etiquetado(new QRadioButton(t[i], fraOpciones[0]), QStringLiteral("optComprobar%1").arg(i), 10 + i);
            l->addWidget(optComprobar[i], i, 0);
            connect(optComprobar[i], &QRadioButton::toggled, this, [this] { ActualizarHabilitados(); });
        }
        txtIntervalo = new QLineEdit(fraOpciones[0]);
        txtIntervalo->setObjectName(QStringLiteral("txtIntervalo"));
        // Three characters keep the interval at 999 days or fewer.
        txtIntervalo->setMaxLength(3);
        txtIntervalo->setAlignment(Qt::AlignRight);
        txtIntervalo->setFixedWidth(50);
        // Leaving the field is noticed through eventFilter, which then calls
        // txtIntervalo_LostFocus.
        txtIntervalo->installEventFilter(this);
        l->addWidget(txtIntervalo, 1, 1);
        l->setRowStretch(3, 1);
        l->setColumnStretch(2, 1);
    }
    // Page 1: installation type.
    {
        auto* l = new QGridLayout(fraOpciones[1]);
        optTipoInstalacion[0] = etiquetado(new QRadioButton(QStringLiteral("Instalación local"), fraOpciones[1]),
                                           QStringLiteral("optTipoInstalacion0"), 6);
        optTipoInstalacion[1] = etiquetado(new QRadioButton(QStringLiteral("Instalación en red"), fraOpciones[1]),
                                           QStringLiteral("optTipoInstalacion1"), 7);
        // Checked before toggled is connected below: ActualizarHabilitados uses txtCarpetaRed and
        // cmdCarpetaRed, which are not created yet at this point.
        optTipoInstalacion[0]->setChecked(true);
        txtCarpetaRed = new QLineEdit(fraOpciones[1]);
        txtCarpetaRed->setObjectName(QStringLiteral("txtCarpetaRed"));
        cmdCarpetaRed = new QPushButton(QStringLiteral("..."), fraOpciones[1]);
        cmdCarpetaRed->setObjectName(QStringLiteral("cmdCarpetaRed"));
        cmdCarpetaRed->setFixedWidth(30);
        cmdCarpetaRed->setEnabled(false);
        l->addWidget(optTipoInstalacion[0], 0, 0, 1, 2);
        l->addWidget(optTipoInstalacion[1], 1, 0, 1, 2);
        l->addWidget(txtCarpetaRed, 2, 0);
        l->addWidget(cmdCarpetaRed, 2, 1);
        l->setRowStretch(3, 1);
        for (auto* o : optTipoInstalacion)
            connect(o, &QRadioButton::toggled, this, [this] { ActualizarHabilitados(); });
        connect(cmdCarpetaRed, &QPushButton::clicked, this, [this] { cmdCarpetaRed_Click(); });
    }
    // Page 2: automatic backup.
    {
        auto* l = new QGridLayout(fraOpciones[2]);
        chkCSA = etiquetado(new QCheckBox(QStringLiteral("Activar copia de seguridad automática"), fraOpciones[2]),
                            QStringLiteral("chkCSA"), 13);
        cmdCSA = new QPushButton(fraOpciones[2]);
        cmdCSA->setObjectName(QStringLiteral("cmdCSA"));
        cmdCSA->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        lblCSA = etiquetado(
            new QLabel(QStringLiteral("Eliminar el archivo donde se almacenan las copias de seguridad automáticas"),
                       fraOpciones[2]),
            QStringLiteral("Label1_2"), 14);
        lblCSA->setWordWrap(true);
        l->addWidget(chkCSA, 0, 0, 1, 2);
        l->addWidget(cmdCSA, 1, 0);
        l->addWidget(lblCSA, 1, 1);
        l->setColumnStretch(1, 1);
        l->setRowStretch(2, 1);
        connect(cmdCSA, &QPushButton::clicked, this, [this] { cmdCSA_Click(); });
    }
    // Page 3: the configuration file.
    {
        auto* l = new QGridLayout(fraOpciones[3]);
        cmdArchivoConfiguracion = new QPushButton(fraOpciones[3]);
        cmdArchivoConfiguracion->setObjectName(QStringLiteral("cmdArchivoConfiguracion"));
        cmdArchivoConfiguracion->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        lblArchivoConfiguracion = new QLabel(fraOpciones[3]);
        lblArchivoConfiguracion->setObjectName(QStringLiteral("lblArchivoConfiguracion"));
        lblArchivoConfiguracion->setWordWrap(true);
        l->addWidget(cmdArchivoConfiguracion, 0, 0);
        l->addWidget(lblArchivoConfiguracion, 0, 1);
        l->setColumnStretch(1, 1);
        l->setRowStretch(1, 1);
        connect(cmdArchivoConfiguracion, &QPushButton::clicked, this, [this] { cmdArchivoConfiguracion_Click(); });
    }

    cmd[0] = etiquetado(new QPushButton(QStringLiteral("&Aceptar"), this), QStringLiteral("cmd0"), 8);
    cmd[1] = etiquetado(new QPushButton(QStringLiteral("&Cancelar"), this), QStringLiteral("cmd1"), 9);
    connect(cmd[0], &QPushButton::clicked, this, [this] { cmd_Click(0); });
    connect(cmd[1], &QPushButton::clicked, this, [this] { cmd_Click(1); });
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(8, 8, 8, 0);
    botones->addStretch(1);
    botones->addWidget(cmd[0]);
    botones->addWidget(cmd[1]);

    raiz->addWidget(fra1, 0, 0);
    raiz->addWidget(fra0, 0, 1);
    raiz->addWidget(frame1, 1, 0);
    raiz->addWidget(paginas, 1, 1);
    raiz->addLayout(botones, 2, 0, 1, 2);
    raiz->setColumnStretch(1, 1);
    paginas->setMinimumSize(420, 220);
    setMouseTracking(true);
}

// Gives the message for a code, handing the default text along to objGesMsg. Without objGesMsg the
// default comes back with a dollar sign in front, so code 16 gives "$Permite modificar el tipo de
// instalación del programa".
QString F_APP_PARAM::texto(qint32 codigo, const QString& defecto) const {
    return objGesMsg ? objGesMsg->strMensaje(codigo, defecto) : u'$' + defecto;
}

int F_APP_PARAM::intPagina() const { return paginas->currentIndex(); }

// Prepares the dialog for showing. The descriptions are filled before MostrarPagina(0), which
// takes its text from them. LeerIni is called outside the step because it has a trap of its own.
void F_APP_PARAM::Form_Load() {
    vb::Trap trap(QStringLiteral("Form_Load"));
    trap.step([&] {
        descripciones_ = {
            texto(15, QStringLiteral("Permite configurar el programa para que busque actualizaciones de manera "
                                     "automática siempre que inicie la aplicación o cada cierto número de días")),
            texto(16, QStringLiteral("Permite modificar el tipo de instalación del programa")),
            texto(17, QStringLiteral("Permite configurar la copia de seguridad que el programa hace de forma automática")),
            texto(18, QStringLiteral("Archivo de configuración de la aplicación"))};
        setWindowTitle(texto(1, QStringLiteral("Configuración de la aplicación")));
        if (objGesMsg) objGesMsg->CargarMensajesFormulario(this);
        DescribirPrograma();
        // Disabling the label is what closes the backup page to the user, since lblOpcion_Click
        // tests the label even when the icon was clicked; the icon is disabled to match.
        lblOpcion[2]->setEnabled(booHabilitarCSA);
        imgOpc[2]->setEnabled(booHabilitarCSA);
        MostrarPagina(0);
    });
    LeerIni();
}

// Shows the program's file name on one line, then its modification date and version on the next.
// The label is cleared first, so an empty path or a file that does not exist leaves it blank.
// Version 3.2 with revision 0 reads "v3.2", and with revision 5 "v3.2.5".
void F_APP_PARAM::DescribirPrograma() {
    lblAplicacion->clear();
    if (strArchivoExe.isEmpty() || !ZNG_FIC::booExisteFichero(strArchivoExe)) return;
    const QFileInfo fi(platform::nativePath(strArchivoExe));
    QString version = u'v' + QString::number(lngAppMajor) + u'.' + QString::number(lngAppMinor);
    if (lngAppRevision > 0) version += u'.' + QString::number(lngAppRevision);
    lblAplicacion->setText(ZNG_FIC::strExtraerNombreFichero(strArchivoExe) + u'\n' +
                           fi.lastModified().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("     ") +
                           version);
}

// Shows page n with its description and puts only its option in bold. Numbers outside 0 to 3 are
// ignored. It does not look at whether the option is enabled; that test belongs to
// lblOpcion_Click, the way in for the user's clicks.
void F_APP_PARAM::MostrarPagina(int n) {
    if (n < 0 || n > 3) return;
    lblDescripcion->setText(descripciones_.value(n));
    paginas->setCurrentIndex(n);
    for (int i = 0; i < 4; ++i) {
        QFont f = lblOpcion[i]->font();
        f.setBold(i == n);
        lblOpcion[i]->setFont(f);
    }
}

// The enabled test is needed here because eventFilter calls this for any release on a label or
// icon without checking their state.
void F_APP_PARAM::lblOpcion_Click(int index) {
    if (index < 0 || index > 3 || !lblOpcion[index]->isEnabled()) return;
    MostrarPagina(index);
}

// Underlines option n and clears the others; -1 matches none and so clears them all. Starting from
// each label's current font keeps the bold that MostrarPagina set.
void F_APP_PARAM::Subrayar(int n) {
    for (int i = 0; i < 4; ++i) {
        QFont f = lblOpcion[i]->font();
        f.setUnderline(i == n);
        lblOpcion[i]->setFont(f);
    }
}

// Only observes: whatever it does with an event, the base class decides whether it goes on to the
// widget, so labels and edit fields keep their normal behaviour.
bool F_APP_PARAM::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 4; ++i) {
        // An icon and its label act as one target, so either selects and underlines the same
        // option.
        if (o != lblOpcion[i] && o != imgOpc[i]) continue;
        if (e->type() == QEvent::MouseButtonRelease) lblOpcion_Click(i);
        else if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) Subrayar(i);
        return QDialog::eventFilter(o, e);
    }
    // Reached only for the watched widgets that are not options, so a mouse event here means that
    // the pointer is off them.
    if (o == txtIntervalo && e->type() == QEvent::FocusOut) txtIntervalo_LostFocus();
    else if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) Subrayar(-1);
    return QDialog::eventFilter(o, e);
}

// Derives the enabled states from the radio buttons: the interval counts only for checking every
// so many days, the folder and its button only for a network installation. It changes no values,
// so a disabled field keeps its text.
void F_APP_PARAM::ActualizarHabilitados() {
    txtIntervalo->setEnabled(optComprobar[1]->isChecked());
    const bool red = optTipoInstalacion[1]->isChecked();
    txtCarpetaRed->setEnabled(red);
    cmdCarpetaRed->setEnabled(red);
}

// Writes back the number that lngPAN_MEM gets from the text, the same conversion cmd_Click and
// GrabarIni use, so the user sees what will be checked and stored. Zero empties the field.
void F_APP_PARAM::txtIntervalo_LostFocus() {
    const qint32 n = FCC::lngPAN_MEM(txtIntervalo->text());
    txtIntervalo->setText(n == 0 ? QString() : QString::number(n));
}

// Two INI keys make up three choices: Automatica "S" with Periodo 7 selects the interval option
// with 7, "S" with 0 selects checking always, and anything but "S" selects never, whatever the
// period. Letter case does not matter.
void F_APP_PARAM::LeerIni() {
    vb::Trap trap(QStringLiteral("Cargar"));
    const vb::Variant ini(strIni);
    // These are the values that remain when a read below fails: no automatic check and no period.
    bool automatica = false;
    qint32 periodo = 0;
    trap.step([&] {
        automatica =
            ZNG_FINI::strLeerValorIni(ini, kActualizacion, QStringLiteral("Automatica"), QStringLiteral("N")).toUpper() ==
            QStringLiteral("S");
    });
    // A period beyond the long range is reported under this title and
    // counts as none; the rest is read all the same.
    if (automatica)
        trap.step([&] {
            periodo = FCC::lngValorNumerico(
                ZNG_FINI::strLeerValorIni(ini, kActualizacion, QStringLiteral("Periodo"), QStringLiteral("0")));
        });
    trap.step([&] {
        txtIntervalo->clear();
        if (automatica && periodo != 0) {
            optComprobar[1]->setChecked(true);
            txtIntervalo->setText(QString::number(periodo));
        } else {
            optComprobar[automatica ? 0 : 2]->setChecked(true);
        }
        // Only "RED", in any letter case, means a network installation; a missing or different
        // value counts as local.
        const bool red = ZNG_FINI::strLeerValorIni(ini, kInstalacion, QStringLiteral("TipoInstalacion"), QString())
                             .toUpper() == QStringLiteral("RED");
        txtCarpetaRed->setText(ZNG_FINI::strLeerValorIni(ini, kInstalacion, QStringLiteral("CarpetaRed"), QString()));
        optTipoInstalacion[red ? 1 : 0]->setChecked(true);
        chkCSA->setChecked(ZNG_FINI::strLeerValorIni(ini, kCSA, QStringLiteral("Activa"), QStringLiteral("N")).toUpper() ==
                           QStringLiteral("S"));
        lblArchivoConfiguracion->setText(strIni);
        // Needed although toggled is connected: setChecked on a button already checked, such as
        // the local installation the constructor chose, emits nothing.
        ActualizarHabilitados();
    });
}

// Writes the widgets back under the keys LeerIni reads. It checks nothing itself, so cmd_Click
// must have validated the values before. Checking every 7 days gives "S" and 7; checking always
// gives "S" and an empty period; never gives "N" and an empty period.
void F_APP_PARAM::GrabarIni() {
    vb::Trap trap(QStringLiteral("Cargar"));
    trap.step([&] {
        const vb::Variant ini(strIni);
        ZNG_FINI::GrabarValorIni(ini, kActualizacion, QStringLiteral("Automatica"),
                                 optComprobar[2]->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
        const qint32 dias = FCC::lngPAN_MEM(txtIntervalo->text());
        ZNG_FINI::GrabarValorIni(ini, kActualizacion, QStringLiteral("Periodo"),
                                 optComprobar[1]->isChecked() && dias > 0 ? QString::number(dias) : QString());
        ZNG_FINI::GrabarValorIni(ini, kInstalacion, QStringLiteral("TipoInstalacion"),
                                 optTipoInstalacion[1]->isChecked() ? QStringLiteral("RED") : QStringLiteral("LOCAL"));
        // Written for a local installation too, so the folder is still there if the user goes back
        // to the network type.
        ZNG_FINI::GrabarValorIni(ini, kInstalacion, QStringLiteral("CarpetaRed"), txtCarpetaRed->text());
        ZNG_FINI::GrabarValorIni(ini, kCSA, QStringLiteral("Activa"),
                                 chkCSA->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

// Button 0 accepts and any other cancels. Accepting validates first and stops at the first error:
// the dialog stays open on the page concerned and nothing is written.
void F_APP_PARAM::cmd_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    vb::Trap trap(QStringLiteral("cmd_Click"));
    trap.step([&] {
        QString error;
        int pagina = 0;
        // The interval matters only when its option is checked. Being first in the chain, this
        // error hides any problem with the network folder until it is corrected.
        if (optComprobar[1]->isChecked() && FCC::lngPAN_MEM(txtIntervalo->text()) <= 0) {
            error = texto(31, QStringLiteral("Debe introducir un número de días superior a Cero"));
        } else if (optTipoInstalacion[1]->isChecked()) {
            pagina = 1;
            const QString carpeta = txtCarpetaRed->text().trimmed();
            if (carpeta.isEmpty()) {
                error = texto(19, QStringLiteral("Debe indicar la carpeta de Red de Instalación de la aplicación"));
            } else if (!ZNG_FIC::booExisteCarpeta(carpeta)) {
                error = texto(20, QStringLiteral("No se encuentra la carpeta de Red"));
            } else {
                // Only the file names of the two databases are used, joined to the folder typed.
                // For a path ending in datos.mdb the file looked for is datos.mdb directly inside
                // that folder.
                const QString red =
                    ZNG_FIC::strComponerRuta(carpeta, ZNG_FIC::strExtraerNombreFichero(strBaseDatosRed));
                const QString usuario =
                    ZNG_FIC::strComponerRuta(carpeta, ZNG_FIC::strExtraerNombreFichero(strBaseDatosEscritura));
                // Both files must be there. The message lists both full paths even when just one
                // is absent, so the user can compare them with the folder.
                if (!ZNG_FIC::booExisteFichero(red) || !ZNG_FIC::booExisteFichero(usuario))
                    error = texto(21, QStringLiteral("La carpeta de Red seleccionada no contiene una instalación en Red")) +
                            QStringLiteral("\n\n") +
                            texto(22, QStringLiteral("No se han encontrado los archivos necesarios")) +
                            QStringLiteral("\n\n") + red + u'\n' + usuario;
            }
        }
        if (!error.isEmpty()) {
            // The page changes before the box opens, so the user sees the setting the message is
            // about behind it.
            MostrarPagina(pagina);
            ui::msgBox(error, ui::Icon::Information, ui::Buttons::Ok, windowTitle());
            // Leaves only the step's function; with accept not reached, the dialog remains open
            // for correction.
            return;
        }
        GrabarIni();
        // The dialog changes the INI file and not the running program, hence the notice to
        // restart.
        ui::msgBox(texto(25, QStringLiteral("Para que tengan efecto los cambios, debe reiniciar la aplicación")),
                   ui::Icon::Warning, ui::Buttons::Ok, windowTitle());
        accept();
    });
}

// strCarpeta goes in as the starting folder and comes out as the choice. With the field empty the
// search starts in the folder of the INI file. The field changes only when the user accepted;
// otherwise its text is kept.
void F_APP_PARAM::cmdCarpetaRed_Click() {
    F_ESC_CARPETA escoger;
    escoger.strIdioma = objGesMsg ? objGesMsg->strIdioma : QStringLiteral("C");
    escoger.strCarpeta = txtCarpetaRed->text().isEmpty() ? ZNG_FIC::strExtraerRuta(strIni) : txtCarpetaRed->text();
    escoger.Mostrar();
    if (escoger.booAceptar) txtCarpetaRed->setText(escoger.strCarpeta);
}

void F_APP_PARAM::cmdCSA_Click() {
    vb::Trap trap{QString()};
    trap.step([&] {
        // A successful deletion goes round again: the INI entry is read anew, the file is no
        // longer found, and the message that it is already deleted serves as confirmation. If the
        // file still exists, the user is asked again. The other outcomes leave the loop.
        for (;;) {
            const QString fichero =
                ZNG_FINI::strLeerValorIni(vb::Variant(strIni), kCSA, QStringLiteral("ArchivoCSA"), QString());
            // Without a backup file recorded in the INI there is nothing to delete, and the button
            // does nothing visible.
            if (fichero.isEmpty()) return;
            if (!ZNG_FIC::booExisteFichero(fichero)) {
                ui::msgBox(texto(27, QStringLiteral("El archivo ya está eliminado")), ui::Icon::Information,
                           ui::Buttons::Ok, windowTitle());
                return;
            }
            // Deletion happens right after a Yes, without waiting for the accept button, so
            // cancelling the dialog later does not bring the file back.
            if (ui::msgBox(texto(28, QStringLiteral("¿Desea eliminar el archivo de copia de seguridad automática?")),
                           ui::Icon::Question, ui::Buttons::YesNo, windowTitle()) != ui::Answer::Yes)
                return;
            if (!ZNG_FIC::booBorrarFichero(fichero)) {
                ui::msgBox(texto(29, QStringLiteral("No se pudo eliminar el archivo")), ui::Icon::Information,
                           ui::Buttons::Ok, windowTitle());
                return;
            }
        }
    });
}

void F_APP_PARAM::cmdArchivoConfiguracion_Click() {
    // The call takes these two by reference, so it needs variables even though there are no
    // parameters or working folder to give. Its result can be ignored because it shows the user
    // its own message on failure.
    QString parametros, carpeta;
    B_API::booAbrirConProgramaAsociado(this, strIni, parametros, carpeta);
}

}  // namespace general
