/*
 * Builds the update window in code and keeps it in line with a clsPasosActualizacion object, which
 * does the actual work. Clicks travel from the window to that object, and results come back
 * through the IVentanaActualizacion methods, which switch pages, fill the detail list, show status
 * text and lock or free the buttons. The opener sets the public references, calls Form_Load and
 * then shows the window. Status updates process pending events, so a handler can start before a
 * running one has returned. One shared test decides whether the exit button, Escape or the title
 * bar may close the window.
 */
#include "F_ZNV_FTP.h"

#include "B_API.h"
#include "ZNG_FIC.h"
#include "clsActualizacion.h"
#include "clsGesMsgDll.h"
#include "clsListView.h"
#include "platform/Program.h"
#include "support/ControlesVentana.h"
#include "FCC.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace general {

namespace {

const QColor kRojoOscuro(128, 0, 0);
const QColor kAzulOscuro(0, 0, 128);
const QColor kGrisOscuro(64, 64, 64);

using support::etiquetado;

QFrame* banda(QWidget* parent, const QString& nombre) { return support::marco(parent, nombre, Qt::white); }

QLabel* etiqueta(QLabel* l, double puntos, bool negrita, const QColor& color = kGrisOscuro) {
    return support::etiqueta(l, puntos, negrita, color);
}

QLabel* imagen(QWidget* parent, const QString& nombre, QStyle::StandardPixmap cual, int lado) {
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    l->setPixmap(parent->style()->standardIcon(cual).pixmap(lado, lado));
    // QIcon may deliver a smaller pixmap than the one asked for; the fixed square keeps the
    // neighbouring text at the same distance anyway.
    l->setFixedSize(lado, lado);
    return l;
}

// A bullet picture beside its label, on one row.
QHBoxLayout* conVineta(QWidget* parent, const QString& nombre, QLabel* texto) {
    // The row is created without a parent, so the caller has to add it to another layout, which
    // then takes ownership of it.
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    auto* v = imagen(parent, nombre, QStyle::SP_ArrowRight, 14);
    fila->addWidget(v, 0, Qt::AlignTop);
    fila->addWidget(texto, 1);
    return fila;
}

// "###,###,###,##0" with the system's thousands point ("206.102").
QString strMiles(qint64 valor) { return FCC::strPonerSeparadoresMiles(QString::number(valor)); }

}  // namespace

// The public members are references into the steps object, so a value that the opener assigns here
// is at once the value the steps work with. They bind in declaration order, which is why pasos_
// has to be built before them. The steps object receives this window before a single control
// exists, so its constructor must not call back into it.
F_ZNV_FTP::F_ZNV_FTP(QWidget* parent)
    : QDialog(parent),
      pasos_(std::make_unique<clsPasosActualizacion>(this)),
      strArchivoINI(pasos_->strArchivoINI),
      strArchivoActualizaciones(pasos_->strArchivoActualizaciones),
      strCarpetaTrabajo(pasos_->strCarpetaTrabajo),
      booLogActivado(pasos_->booLogActivado),
      lngAppMajor(pasos_->lngAppMajor),
      lngAppMinor(pasos_->lngAppMinor),
      lngAppRevision(pasos_->lngAppRevision),
      objGesMsg(pasos_->objGesMsg),
      booPruebas(pasos_->booPruebas),
      objGesActualiz(pasos_->objGesActualiz) {
    setObjectName(QStringLiteral("F_ZNV_FTP"));
    setWindowTitle(QStringLiteral("Gestión de actualizaciones"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top band: title, subtitle, step counter and pictures.
    fra = banda(this, QStringLiteral("fra"));
    auto* lc = new QHBoxLayout(fra);
    lc->setContentsMargins(12, 8, 12, 8);
    lc->addWidget(imagen(fra, QStringLiteral("Image1"), QStyle::SP_BrowserReload, 48));
    auto* titulos = new QVBoxLayout;
    lbl0 = etiqueta(etiquetado(new QLabel(QStringLiteral("Proceso de actualización de la aplicación"), fra),
                               QStringLiteral("lbl0"), 1),
                    11.25, true);
    lblEstado[3] = etiqueta(
        etiquetado(new QLabel(QStringLiteral("Este proceso le permite tener actualizada su aplicación con la última "
                                             "versión disponible, de manera automática."),
                              fra),
                   QStringLiteral("lblEstado3"), 2),
        9, false);
    titulos->addWidget(lbl0);
    titulos->addWidget(lblEstado[3]);
    lc->addLayout(titulos, 1);
    lblPaso = new QLabel(QStringLiteral("1/3"), fra);
    lblPaso->setObjectName(QStringLiteral("lblPaso"));
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(13.5);
        f.setBold(true);
        lblPaso->setFont(ui::fuente(f));
    }
    lblPaso->setAlignment(Qt::AlignCenter);
    lblPaso->setMinimumWidth(56);
    lc->addWidget(lblPaso);
    lc->addWidget(imagen(fra, QStringLiteral("Image2"), QStyle::SP_DriveNetIcon, 48));
    timEjecucion = new QTimer(this);
    timEjecucion->setObjectName(QStringLiteral("timEjecucion"));
    // Only configured here; MostrarEstado starts and stops it. A tick every 500 ms flips the
    // picture, so one full blink takes a second.
    timEjecucion->setInterval(500);
    connect(timEjecucion, &QTimer::timeout, this, [this] { timEjecucion_Timer(); });
    raiz->addWidget(fra);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(24, 14, 24, 8);
    // Index 0 stays null so that the array index equals the step number. The three frames share
    // one layout, and since hidden widgets take no room in it, the visible page gets the whole
    // area.
    for (int i = 1; i <= 3; ++i) {
        frmPaso[i] = new QFrame(this);
        frmPaso[i]->setObjectName(QStringLiteral("frmPaso%1").arg(i));
        cuerpo->addWidget(frmPaso[i], 1);
    }

    // Step 1: the backup advice and what the process is.
    {
        QFrame* p = frmPaso[1];
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        auto* copia = new QHBoxLayout;
        lblEstado[14] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Realice una copia de seguridad de los datos de la aplicación antes de "
                                                 "actualizarla, para evitar pérdidas de información importante en caso "
                                                 "de interrupción o fallo del proceso."),
                                  p),
                       QStringLiteral("lblEstado14"), 3),
            9.75, true, kRojoOscuro);
        // This button belongs to the first page and not to the bottom row, so it disappears with
        // that page. The 57 is the same message code with which Form_Load fetches its caption.
        cmd[2] = etiquetado(new QPushButton(QStringLiteral("Hacer copia de seguridad . . ."), p), QStringLiteral("cmd2"), 57);
        cmd[2]->setMinimumSize(194, 34);
        copia->addWidget(lblEstado[14], 1);
        copia->addWidget(cmd[2], 0, Qt::AlignVCenter);
        l->addLayout(copia);
        lblEstado[15] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Para volver al proceso de actualización, acceda al menú Ayuda / Buscar "
                                                 "actualizaciones"),
                                  p),
                       QStringLiteral("lblEstado15"), 4),
            9, false);
        l->addWidget(lblEstado[15]);
        l->addSpacing(6);
        lblEstado[5] = etiqueta(etiquetado(new QLabel(QStringLiteral("El proceso de actualización consta de 3 pasos"), p),
                                           QStringLiteral("lblEstado5"), 5),
                                9, true);
        l->addWidget(lblEstado[5]);
        const char16_t* pasosTexto[] = {u"1.- Búsqueda de actualizaciones", u"2.- Descarga de actualizaciones",
                                        u"3.- Instalación de actualizaciones"};
        // The index gives both the object name and the number passed along: i = 0 makes
        // "lblEstado0" with 6, i = 2 makes "lblEstado2" with 8.
        for (int i = 0; i < 3; ++i) {
            lblEstado[i] = etiqueta(etiquetado(new QLabel(QString::fromUtf16(pasosTexto[i]), p),
                                               QStringLiteral("lblEstado%1").arg(i), 6 + i),
                                    9.75, false);
            auto* fila = new QHBoxLayout;
            fila->setContentsMargins(24, 0, 0, 0);
            fila->addWidget(lblEstado[i]);
            l->addLayout(fila);
        }
        l->addSpacing(6);
        lblEstado[4] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Para realizar este proceso es necesario disponer de conexión a Internet"), p),
                       QStringLiteral("lblEstado4"), 9),
            9, true);
        l->addLayout(conVineta(p, QStringLiteral("Image3_5"), lblEstado[4]));
        lblEstado[6] = etiqueta(etiquetado(new QLabel(QStringLiteral("En el caso de instalaciones en red"), p),
                                           QStringLiteral("lblEstado6"), 10),
                                9, true);
        l->addLayout(conVineta(p, QStringLiteral("Image3_6"), lblEstado[6]));
        lblEstado[7] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Los equipos deberán actualizarse uno por uno, estando el resto de los "
                                                 "equipos fuera de la aplicación."),
                                  p),
                       QStringLiteral("lblEstado7"), 11),
            9, false);
        lblEstado[8] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("El primer equipo que vaya a actualizar deberá disponer de conexión a "
                                                 "Internet obligatoriamente, el resto de equipos, no es necesario que "
                                                 "dispongan de ella."),
                                  p),
                       QStringLiteral("lblEstado8"), 12),
            9, false);
        // The two notes on network installations are indented by 24 pixels to read as details of
        // the heading above them.
        for (auto [lbl, nombre] : {std::pair{lblEstado[7], QStringLiteral("Image3_7")},
                                   std::pair{lblEstado[8], QStringLiteral("Image3_8")}}) {
            auto* fila = conVineta(p, nombre, lbl);
            fila->setContentsMargins(24, 0, 0, 0);
            l->addLayout(fila);
        }
        l->addStretch(1);
    }

    // Step 2: the release report of the newer version.
    {
        QFrame* p = frmPaso[2];
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        lblEstado[13] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Tiene disponible una nueva versión de la aplicación con las "
                                                 "modificaciones incluidas en el informe. Pulse SIGUIENTE para obtenerla."),
                                  p),
                       QStringLiteral("lblEstado13"), 13),
            9, true);
        l->addWidget(lblEstado[13]);
        txtVersion = new QPlainTextEdit(p);
        txtVersion->setObjectName(QStringLiteral("txtVersion"));
        txtVersion->setReadOnly(true);
        txtVersion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(9);
        txtVersion->setFont(ui::fuente(f));
        l->addWidget(txtVersion, 1);
    }

    // Step 3: the details of the kept update file.
    {
        QFrame* p = frmPaso[3];
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        lblEstado[9] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Ya tiene disponible el archivo de actualización."), p),
                       QStringLiteral("lblEstado9"), 14),
            9, true);
        l->addLayout(conVineta(p, QStringLiteral("Image3_0"), lblEstado[9]));
        lvDetalles = new QTreeWidget(p);
        lvDetalles->setObjectName(QStringLiteral("lvDetalles"));
        lvDetalles->setMinimumHeight(124);
        // The clicked item is not passed on; the handler asks the list helper for the selected row
        // instead.
        connect(lvDetalles, &QTreeWidget::itemDoubleClicked, this, [this] { lvDetalles_DblClick(); });
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(22, 0, 0, 0);
        fila->addWidget(lvDetalles);
        l->addLayout(fila);
        lblEstado[10] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Si trabaja en Red, asegúrese de que ningún otro usuario esté "
                                                 "utilizando la aplicación."),
                                  p),
                       QStringLiteral("lblEstado10"), 15),
            9, true);
        l->addLayout(conVineta(p, QStringLiteral("Image3_1"), lblEstado[10]));
        lblEstado[11] = etiqueta(
            etiquetado(new QLabel(QStringLiteral("Pulse el botón ACTUALIZAR para iniciar el proceso de actualización."), p),
                       QStringLiteral("lblEstado11"), 16),
            9, true);
        l->addLayout(conVineta(p, QStringLiteral("Image3_2"), lblEstado[11]));
        l->addStretch(1);
    }
    raiz->addLayout(cuerpo, 1);

    // The buttons along the bottom edge.
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(24, 6, 24, 10);
    botones->addStretch(1);
    cmd[0] = new QPushButton(QStringLiteral("&Anterior"), this);
    cmd[1] = new QPushButton(QStringLiteral("Si&guiente"), this);
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmd[0]->setObjectName(QStringLiteral("cmd0"));
    cmd[1]->setObjectName(QStringLiteral("cmd1"));
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Switching that off, for cmd[2] below as well, keeps a stray Enter from moving
    // on or starting an installation.
    for (QPushButton* b : {cmd[0], cmd[1], cmdSalir}) {
        b->setMinimumSize(95, 34);
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    cmd[2]->setAutoDefault(false);
    // The index is captured by value because the lambda outlives the loop; a reference to i would
    // dangle at the first click.
    for (int i = 0; i < 3; ++i) connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    raiz->addLayout(botones);

    // The status band.
    fraStatus = banda(this, QStringLiteral("fraStatus"));
    fraStatus->setMinimumHeight(30);
    auto* ls = new QHBoxLayout(fraStatus);
    ls->setContentsMargins(12, 4, 12, 4);
    imgNet = imagen(fraStatus, QStringLiteral("imgNet"), QStyle::SP_DriveNetIcon, 20);
    imgNet->setVisible(false);
    lblStatus = etiqueta(new QLabel(fraStatus), 8.25, false, kAzulOscuro);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(false);
    lblStatus->setVisible(false);
    ls->addWidget(imgNet);
    ls->addWidget(lblStatus, 1);
    raiz->addWidget(fraStatus);

    // Page 1 is left showing, which matches the step number that Form_Load sets.
    frmPaso[2]->setVisible(false);
    frmPaso[3]->setVisible(false);
    setFixedSize(700, 540);
}

// The body runs before the members are destroyed, so pasos_ is still alive for this last work. The
// calls are wrapped because an exception that leaves a destructor ends the program.
F_ZNV_FTP::~F_ZNV_FTP() {
    vb::Trap t;
    t.silent([&] { pasos_->CerrarLog(); });
    t.silent([&] { pasos_->BorrarTemporales(); });
}

QString F_ZNV_FTP::strCarpetaDescargas() const { return pasos_->strCarpetaDescargas(); }
QString F_ZNV_FTP::strFicheroMemorizado() const { return pasos_->strFicheroMemorizado(); }
bool F_ZNV_FTP::booTerminarAplicacion() const { return pasos_->booTerminarAplicacion(); }
QString F_ZNV_FTP::strIdioma() const { return pasos_->strIdioma(); }
qint32 F_ZNV_FTP::lngPaso() const { return pasos_->lngPaso(); }
qint32 F_ZNV_FTP::lngOperacion() const { return pasos_->lngOperacion(); }

void F_ZNV_FTP::ControlProceso(vb::CollectionRef p_colParametros) { pasos_->ControlProceso(std::move(p_colParametros)); }

void F_ZNV_FTP::ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje) {
    pasos_->ProcesoBusqueda(p_booModoSilecioso, p_booHayNuevaVersion, p_strMensaje);
}

void F_ZNV_FTP::ProcesoBusquedaSinEsperar(std::function<void(bool, const QString&)> p_alTerminar) {
    pasos_->ProcesoBusquedaSinEsperar(std::move(p_alTerminar));
}

QString F_ZNV_FTP::strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const {
    return pasos_->strTextoMensaje(p_lngCodigo, p_strDefecto);
}

// Prepares the window in separate trapped steps, so an error abandons the rest of its own block
// only. The step number has to be set before EstablecerEstado, which shows whatever step is
// current. The list helper does not exist yet at that moment; step 1 does not need it, and the
// methods that use it test for null.
void F_ZNV_FTP::Form_Load() {
    vb::Trap t(QStringLiteral("Form_Load"));
    t.step([&] {
        pasos_->setLngPaso(1);
        EstablecerEstado();
    });
    t.step([&] { pasos_->EscribirCabeceraLog(); });
    t.step([&] {
        objListView_ = std::make_unique<printengine::clsListView>();
        objListView_->setStrNombre(QStringLiteral("DetallesFTP"));
        objListView_->Conectar(lvDetalles, true, false, true);
        // Widths in twips: the third column takes what the list leaves.
        const qint32 ancho = qint32(qint64(lvDetalles->width()) * 1440 / qMax(1, lvDetalles->logicalDpiX()));
        objListView_->booAgregarColumna(QStringLiteral("C1"), 500);
        objListView_->booAgregarColumna(QStringLiteral("C2"), 1500);
        // With 9000 twips the third column gets 9000 - 500 - 2300 = 6200. The first two take 2000,
        // so 800 twips stay free. A list narrower than 2800 twips gives 0 and not a negative
        // width.
        objListView_->booAgregarColumna(QStringLiteral("C3"), qMax(0, ancho - 500 - 2300));
        lvDetalles->setHeaderHidden(true);
    });
    t.step([&] {
        setWindowTitle(strTextoMensaje(56, QStringLiteral("Gestión de actualizaciones")));
        // Error 91 is Visual Basic's "object variable not set". Throwing it hands a missing
        // message object to the trap, where using the null pointer would crash.
        if (!objGesMsg) throw vb::Error(91);
        objGesMsg->CargarMensajesFormulario(this);
        // Set after the form-wide loading, so this is the caption that stays on the button.
        cmd[2]->setText(strTextoMensaje(57, QStringLiteral("Hacer copia de seguridad . . .")));
    });
}

void F_ZNV_FTP::EstablecerEstado() {
    vb::Trap t(QStringLiteral("EstablecerEstado"));
    // Step 1 drops the temporary files and the loaded update information first.
    t.step([&] { pasos_->EstablecerEstado(); });
}

// Brings the counter, the pages and the buttons to the current step. The number is read once, so
// that all of them agree even if it changes meanwhile. It also undoes what MostrarEstado did
// during an operation: disabled buttons and an exit button that reads as cancel.
void F_ZNV_FTP::MostrarPaso() {
    vb::Trap t(QStringLiteral("EstablecerEstado"));
    const qint32 paso = pasos_->lngPaso();
    t.step([&] { lblPaso->setText(QString::number(paso) + QStringLiteral("/3")); });
    t.step([&] {
        // With step 2, frame 2 is shown and frames 1 and 3 are hidden. A number outside 1 to 3
        // would hide them all, and none of the branches below would run.
        for (int i = 1; i <= 3; ++i) frmPaso[i]->setVisible(i == paso);
    });
    t.step([&] {
        cmdSalir->setEnabled(true);
        cmdSalir->setText(strTextoMensaje(53, QStringLiteral("&Salir")));
    });
    if (paso == 1) {
        t.step([&] {
            cmd[0]->setText(strTextoMensaje(31, QStringLiteral("&Anterior")));
            // There is nothing to go back to from the first step. The other two buttons are
            // enabled explicitly because a status text disables all three.
            cmd[0]->setEnabled(false);
            cmd[1]->setText(strTextoMensaje(32, QStringLiteral("Si&guiente")));
            cmd[1]->setEnabled(true);
            cmd[2]->setEnabled(true);
        });
        // Clearing hides the status line and stops the blinking without touching the enabled
        // state, so the buttons set just above keep theirs.
        t.step([&] { MostrarEstado(QString(), false, true); });
    } else if (paso == 2) {
        // cmd[2] is left alone here and in step 3: its page is hidden, and step 1 enables it again
        // on return.
        t.step([&] {
            cmd[0]->setText(strTextoMensaje(31, QStringLiteral("&Anterior")));
            cmd[0]->setEnabled(true);
            cmd[1]->setText(strTextoMensaje(32, QStringLiteral("Si&guiente")));
            cmd[1]->setEnabled(true);
        });
        t.step([&] { MostrarEstado(QString(), false, true); });
    } else if (paso == 3) {
        t.step([&] {
            // Emptied before the information is checked, so that a failure leaves a blank list and
            // not the details of an earlier file. The buttons are set in a step of their own,
            // apart from this one.
            if (objListView_) objListView_->Clear();
            const clsActualizacion* info = pasos_->objActualizacion();
            if (!info) throw vb::Error(91);
            const QString fichero = strFicheroMemorizado();
            // Major 3 and minor 7 read as "3.7"; the revision is not part of this text.
            AgregarDetalle(strTextoMensaje(34, QStringLiteral("Versión")),
                           QString::number(info->lngAppMajor) + u'.' + QString::number(info->lngAppMinor), false,
                           QString());
            AgregarDetalle(strTextoMensaje(35, QStringLiteral("Fecha")), info->strDate, false, QString());
            AgregarDetalle(strTextoMensaje(36, QStringLiteral("Archivo")), ZNG_FIC::strExtraerNombreFichero(fichero),
                           true, QString());
            const QString carpeta = ZNG_FIC::strExtraerRuta(fichero);
            // The folder is passed twice, as the text to show and as the row's tag. The other rows
            // have an empty tag, and that is how lvDetalles_DblClick knows which row can be
            // opened.
            AgregarDetalle(strTextoMensaje(37, QStringLiteral("Carpeta")), carpeta, false, carpeta);
            AgregarDetalle(strTextoMensaje(38, QStringLiteral("Tamaño")), strMiles(info->lngSize) + QStringLiteral(" Bytes"),
                           false, QString());
            AgregarDetalle(strTextoMensaje(39, QStringLiteral("Control")), info->strControl, false, QString());
        });
        t.step([&] {
            cmd[0]->setText(strTextoMensaje(31, QStringLiteral("&Anterior")));
            cmd[0]->setEnabled(true);
            cmd[1]->setText(strTextoMensaje(33, QStringLiteral("Actuali&zar")));
            cmd[1]->setEnabled(true);
        });
        t.step([&] { MostrarEstado(QString(), false, true); });
    }
}

void F_ZNV_FTP::AgregarDetalle(const QString& p_strEtiqueta, const QString& p_strValor, bool p_booNegrita,
                               const QString& p_strTag) {
    vb::Trap t;
    t.silent([&] {
        // The helper exists only from Form_Load on; before that a detail is dropped quietly.
        if (!objListView_) return;
        auto fila = vb::Collection::create();
        // The three values follow the order of the columns: the narrow first one stays blank, then
        // come the label and the value.
        fila->Add(QString());
        fila->Add(p_strEtiqueta);
        fila->Add(p_strValor);
        objListView_->booAgregarFila(fila, QString(), QString(), p_booNegrita, p_strTag, false, -1);
    });
}

// Works in three ways: clearing hides the line and stops the blinking, a text without animation
// stands still, and a text with animation also blinks the picture and turns the exit button into
// cancel. Clearing wins when both flags are set.
void F_ZNV_FTP::MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booLimpiar) {
    vb::Trap t;
    t.silent([&] {
        if (p_booLimpiar) {
            lblStatus->clear();
            lblStatus->setVisible(false);
        } else {
            lblStatus->setText(p_strTexto);
            lblStatus->setVisible(true);
            // They stay disabled until the next EstablecerEstado.
            for (QPushButton* b : cmd) b->setEnabled(false);
        }
        if (p_booLimpiar || !p_booAnimar) {
            timEjecucion->stop();
            imgNet->setVisible(false);
        } else {
            // cmdSalir is not in the cmd array, so the loop above leaves it enabled and the user
            // can still interrupt the operation.
            cmdSalir->setText(strTextoMensaje(40, QStringLiteral("&Cancelar")));
            // Starting a running QTimer begins its interval anew. Progress texts that arrive more
            // often than every 500 ms would then put off each tick, and the picture would never
            // blink.
            if (!timEjecucion->isActive()) {
                imgNet->setVisible(true);
                timEjecucion->start();
            }
        }
        // The label is painted at once, and pending events are handled so that clicks and timer
        // ticks get through while a step is still working. Handlers can therefore run inside this
        // call, which is why the buttons are disabled before it.
        lblStatus->repaint();
        platform::doEvents();
    });
}

void F_ZNV_FTP::timEjecucion_Timer() {
    vb::Trap t;
    t.silent([&] {
        // Flips the current state, so the picture needs no separate flag; MostrarEstado hides it
        // when the blinking stops.
        imgNet->setVisible(!imgNet->isVisible());
        imgNet->repaint();
        platform::doEvents();
    });
}

// This does more than grey the button: booPuedeCerrar reads the same enabled state, so disabling
// it also blocks Escape and the title bar.
void F_ZNV_FTP::HabilitarSalir(bool p_booHabilitado) { cmdSalir->setEnabled(p_booHabilitado); }

void F_ZNV_FTP::MostrarInforme(const QString& p_strTexto) { txtVersion->setPlainText(p_strTexto); }

void F_ZNV_FTP::cmd_Click(int p_intIndice) {
    vb::Trap t(QStringLiteral("cmd_Click"));
    switch (p_intIndice) {
    case 0:
        t.step([&] {
            // From step 3 this leads to 2, and from 2 to 1, where the temporary files are dropped.
            // At step 1 it does nothing, so the number cannot fall to 0.
            if (pasos_->lngPaso() > 1) {
                pasos_->setLngPaso(pasos_->lngPaso() - 1);
                EstablecerEstado();
            }
        });
        break;
    case 1:
        // The step's own work traps its errors under this same title; a
        // started update closes the window.
        pasos_->cmdSiguiente_Click();
        break;
    case 2:
        t.step([&] {
            // Only records the wish; no backup is made here. The flag stays readable through
            // booLanzarCopiaSeguridad() after the window has closed, for as long as the object
            // exists.
            booLanzarCopiaSeguridad_ = true;
            ui::msgBox(strTextoMensaje(60, QStringLiteral("Recuerde que una vez haya realizado la copia de seguridad, "
                                                          "deberá acceder a la opción Ayuda / Buscar actualizaciones")),
                       ui::Icon::Information, ui::Buttons::Ok, clsPasosActualizacion::kTitulo);
            Cerrar();
        });
        break;
    default:
        break;
    }
}

void F_ZNV_FTP::cmdSalir_Click() {
    vb::Trap t;
    t.silent([&] {
        // During a transfer or an integrity check the button asks it to stop.
        if (!pasos_->booCancelarOperacion()) Cerrar();
    });
}

void F_ZNV_FTP::lvDetalles_DblClick() {
    vb::Trap t;
    t.silent([&] {
        if (!objListView_) return;
        const QString carpeta = objListView_->strTagElementoSeleccionado();
        // Rows without a folder have an empty tag and are ignored. The folder is looked up again
        // because it may have been removed since the list was filled.
        if (!carpeta.isEmpty() && ZNG_FIC::booExisteCarpeta(carpeta)) B_API::ExplorarCarpeta(this, carpeta);
    });
}

// Both conditions must hold: the steps object agrees, and the exit button is enabled.
bool F_ZNV_FTP::booPuedeCerrar() const { return pasos_->booPuedeCerrar() && cmdSalir->isEnabled(); }

void F_ZNV_FTP::Cerrar() {
    if (!booPuedeCerrar()) return;
    // The member is a reference, so this clears the pointer inside the steps object too. The
    // object it pointed to is not deleted.
    objGesActualiz = nullptr;
    // The base version is named on purpose: a plain reject() would reach this class's override,
    // which calls Cerrar again without end.
    QDialog::reject();
}

void F_ZNV_FTP::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open; without this the title bar could close it in the
    // middle of an operation.
    if (!booPuedeCerrar()) {
        e->ignore();
        return;
    }
    objGesActualiz = nullptr;
    // For a visible dialog QDialog::closeEvent calls the virtual reject(), so the path runs
    // through Cerrar and repeats the test. Clearing the pointer a second time does no harm.
    QDialog::closeEvent(e);
}

void F_ZNV_FTP::reject() {
    // Escape is a closing request like the title bar's.
    Cerrar();
}

}  // namespace general
