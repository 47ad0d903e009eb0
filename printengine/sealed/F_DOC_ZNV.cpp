/*
 * Shows one document of a print file at a time, page by page, and lets the user open, save, print,
 * pan and close it. booAbrirDocumento loads a file through the manager and keeps the documents and
 * the chosen index; objDocZNV picks the current one from them, and CargarPagina draws a page into
 * picPagina_. The host gives the manager with setObjGesDoc before the window is shown, since the
 * first show loads the texts and page 1. Long actions save, disable and restore the controls, and
 * booCargando_ keeps page loads from nesting.
 */
#include "F_DOC_ZNV.h"

#include "clsDocZNV.h"
#include "clsGesDocZNV.h"
#include "clsGesMSG.h"
#include "engine/ClsProcesadorImpresion.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/Impresoras.h"
#include "printfile/Internos.h"
#include "printfile/PictureBox.h"
#include "ventanas/Paginacion.h"
#include "zng/ZNG_FIC.h"

#include <ZNG_FINI.h>
#include "platform/Folders.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace printengine {

namespace {
constexpr double kTwip = 15.0;  // twips per pixel
// Sizes in the layout are given in twips and turned into pixels here: px(1500) is 100, and px(10)
// rounds 0.67 up to 1.
int px(double twips) { return qRound(twips / kTwip); }
// The order must match the icons and captions in the constructor, which are read by the same
// index. Each key also forms the message codes in setObjGesDoc and is what EjecutarComando
// compares with.
const QStringList kClaves{QStringLiteral("ABRIR"), QStringLiteral("GUARDAR"), QStringLiteral("BUSCAR"),
                          QStringLiteral("IMPRIMIR"), QStringLiteral("SALIR")};
// Same order as the turns in imagenMover and the places in the constructor: index 1 is the arrow
// turned by 90 degrees, set at the top of the cross, and its tag "AR" is what Mover receives.
const QStringList kEtiquetasMover{QStringLiteral("IZ"), QStringLiteral("AR"), QStringLiteral("DE"),
                                  QStringLiteral("AB"), QStringLiteral("CE")};
const QString kSeccion = QStringLiteral("Opciones");

// A small arrow (or a dot for "centre") for the pan panel.
QPixmap imagenMover(int i, bool resaltada) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(resaltada ? QColor(0, 90, 200) : QColor(80, 80, 80));
    g.setPen(Qt::NoPen);
    QPolygonF flecha{{2, 8}, {9, 2}, {9, 14}};  // pointing left
    // Turns the arrow about the centre of the 16 by 16 image. The mapping applies the last call
    // first: the tip (2, 8) becomes (-6, 0), a turn of 90 degrees gives (0, -6), and the shift
    // back gives (8, 2), so index 1 points up.
    QTransform t;
    t.translate(8, 8);
    t.rotate(QList<int>{0, 90, 180, 270}.value(i, 0));
    t.translate(-8, -8);
    if (i == 4)
        g.drawEllipse(QPointF(8, 8), 4, 4);
    else
        g.drawPolygon(t.map(flecha));
    return p;
}

// The root folder, for a remembered folder that no longer exists.
QString strCarpetaRaiz() { return platform::Folders::config(); }
// The chooser's list of file kinds, in the window's language: the documents'
// kind ("Impresos" to open, "Archivos de impresos" to save), then all files.
QString strFiltroImpresos(const std::shared_ptr<ClsProcesadorImpresion>& pi, bool guardar) {
    // The processor's language decides; the language of the user interface is used just when there
    // is no processor.
    const bool euskera = (pi ? pi->strIdioma() : ui::idioma()).trimmed().toUpper() == u"E";
    const QString impresos = euskera ? (guardar ? QStringLiteral("Inprimaki-fitxategiak") : QStringLiteral("Inprimakiak"))
                                     : (guardar ? QStringLiteral("Archivos de impresos") : QStringLiteral("Impresos"));
    // The kinds are separated by ";;" and each pattern stands in brackets, the filter form of Qt's
    // file dialogs.
    return impresos + QStringLiteral(" (*.znv);;") +
           (euskera ? QStringLiteral("Artxibo Guztiak (*)") : QStringLiteral("Todos los archivos (*)"));
}

}  // namespace

F_DOC_ZNV::F_DOC_ZNV(QWidget* parent) : QWidget(parent) {
    // Load of the window.
    booActivo_ = true;
    // Pages count from 1, so 0 means that no page has been loaded yet.
    lngPagina_ = 0;
    setObjectName(QStringLiteral("F_DOC_ZNV"));
    setWindowTitle(QStringLiteral("Visor de Documento ZNV"));
    resize(px(11655), px(8535));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    Toolbar1_ = new QToolBar(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1_->setIconSize(QSize(16, 16));
    const QList<QStyle::StandardPixmap> iconos{QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
                                               QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogDetailedView,
                                               QStyle::SP_DialogCloseButton};
    const QStringList titulos{QStringLiteral("&Abrir"), QStringLiteral("&Guardar"), QStringLiteral("&Buscar"),
                              QStringLiteral("&Imprimir"), QStringLiteral("&Salir")};
    for (int i = 0; i < kClaves.size(); ++i) {
        QAction* a = Toolbar1_->addAction(style()->standardIcon(iconos[i]), titulos[i]);
        a->setData(kClaves[i]);
        // The index is captured by value, because the loop variable is gone by the time the button
        // is pressed.
        connect(a, &QAction::triggered, this, [this, i] {
            vb::Trap trap(QStringLiteral("Toolbar1_ButtonClick"));
            trap.step([&] { EjecutarComando(kClaves[i]); });
        });
        acciones_ << a;
    }
    principal->addWidget(Toolbar1_);

    picArriba_ = new QWidget(this);
    picArriba_->setObjectName(QStringLiteral("picArriba"));
    picArriba_->setFixedHeight(px(615));
    auto* arriba = new QHBoxLayout(picArriba_);
    arriba->setContentsMargins(px(60), 0, px(60), 0);
    lblNumHoja_ = new QLabel(QStringLiteral("0"), picArriba_);
    lblNumHoja_->setObjectName(QStringLiteral("lblNumHoja"));
    lblNumHoja_->setFixedWidth(px(1245));
    lblDescripcionHoja_ = new QLabel(QStringLiteral("Descripción de la hoja _"), picArriba_);
    lblDescripcionHoja_->setObjectName(QStringLiteral("lblDescripcionHoja"));
    lblDescripcionHoja_->setMinimumWidth(px(3000));
    cmd0_ = new QPushButton(QStringLiteral("GUARDAR _"), picArriba_);
    cmd0_->setObjectName(QStringLiteral("cmd_0"));
    cmd0_->setMinimumSize(px(1545), px(435));
    cmd1_ = new QPushButton(QStringLiteral("CERRAR _"), picArriba_);
    cmd1_->setObjectName(QStringLiteral("cmd_1"));
    cmd1_->setMinimumSize(px(1335), px(435));
    arriba->addWidget(lblNumHoja_);
    arriba->addWidget(lblDescripcionHoja_, 1);
    arriba->addWidget(cmd0_);
    arriba->addWidget(cmd1_);
    connect(cmd0_, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(cmd1_, &QPushButton::clicked, this, [this] { Cerrar(); });
    principal->addWidget(picArriba_);

    picFondo_ = new QWidget(this);
    picFondo_->setObjectName(QStringLiteral("picFondo"));
    picFondo_->setAutoFillBackground(true);
    QPalette pal = picFondo_->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    picFondo_->setPalette(pal);
    picFondo_->setMinimumSize(px(3000), px(2000));
    // The filter tells of each resize of the background, on which the pan panel goes back to its
    // corner and an unmoved page is centred again.
    picFondo_->installEventFilter(this);
    picPagina_ = new QLabel(picFondo_);
    picPagina_->setObjectName(QStringLiteral("picPagina"));
    picPagina_->setAutoFillBackground(true);
    picPagina_->setPalette(pal);  // the back colour of picFondo
    picPagina_->installEventFilter(this);
    picPagina_->hide();
    // The panel is a child of the background and a sibling of the page, so the page can slide
    // beneath it; ColocarPanelMover raises it.
    picMover_ = new QWidget(picFondo_);
    picMover_->setObjectName(QStringLiteral("picMover"));
    picMover_->setFixedSize(px(915), px(915));
    picMover_->setAutoFillBackground(true);
    picMover_->setPalette(pal);
    // Left, up, right, down and centre, as a cross.
    const QList<QPoint> lugares{{2, 22}, {22, 2}, {42, 22}, {22, 42}, {22, 22}};
    // Each direction has two labels in the same place: the grey one, and a highlighted one that
    // stays hidden until the pointer is over the grey one. Equal indexes in imgMover_ and imgAzul_
    // belong together, and eventFilter relies on that.
    for (int i = 0; i < 5; ++i) {
        auto* m = new QLabel(picMover_);
        m->setObjectName(QStringLiteral("imgMover_%1").arg(i));
        m->setPixmap(imagenMover(i, false));
        m->setGeometry(QRect(lugares[i], QSize(16, 16)));
        m->setProperty("etiqueta", kEtiquetasMover[i]);
        m->setToolTip(i == 4 ? QStringLiteral("TTT:CENTRAR") : QStringLiteral("TTT:MOVER"));
        // Without tracking, Qt sends move events just while a button is held, and the highlight
        // would not appear on hovering.
        m->setMouseTracking(true);
        m->installEventFilter(this);
        auto* a = new QLabel(picMover_);
        a->setObjectName(QStringLiteral("imgAzul_%1").arg(i));
        a->setPixmap(imagenMover(i, true));
        a->setGeometry(m->geometry());
        a->setProperty("etiqueta", kEtiquetasMover[i]);
        a->setToolTip(m->toolTip());
        // Once shown, the highlighted label lies on top and gets the click itself, so its release
        // must reach eventFilter too.
        a->installEventFilter(this);
        a->hide();
        imgMover_ << m;
        imgAzul_ << a;
    }
    principal->addWidget(picFondo_, 1);

    auto* pie = new QWidget(this);
    auto* pieLayout = new QHBoxLayout(pie);
    pieLayout->setContentsMargins(0, px(30), 0, px(30));
    fraBotones_ = new QWidget(pie);
    fraBotones_->setObjectName(QStringLiteral("fraBotones"));
    auto* botones = new QHBoxLayout(fraBotones_);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(px(30));
    const QList<QStyle::StandardPixmap> flechas{QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                                QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward,
                                                QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogDetailedView,
                                                QStyle::SP_FileDialogContentsView};
    const QStringList tooltips{QStringLiteral("TTT:PRIMERA_PAGINA"), QStringLiteral("TTT:PAGINA_ANTERIOR"),
                               QStringLiteral("TTT:PAGINA_SIGUIENTE"), QStringLiteral("TTT:ULTIMA_PAGINA"),
                               QStringLiteral("TTT:IMPRESION_BORRADOR"), QString(),
                               QStringLiteral("TTT:BUSCAR_PAGINA")};
    for (int i = 0; i <= 6; ++i) {
        auto* b = new QPushButton(fraBotones_);
        b->setObjectName(QStringLiteral("cmdPaginacion_%1").arg(i));
        b->setIcon(style()->standardIcon(flechas[i]));
        b->setFixedSize(px(435), px(435));
        b->setToolTip(tooltips[i]);
        cmdPaginacion_ << b;
    }
    txtPagina_ = new QLineEdit(fraBotones_);
    txtPagina_->setObjectName(QStringLiteral("txtPagina"));
    txtPagina_->setAlignment(Qt::AlignCenter);
    txtPagina_->setFixedSize(px(1875), px(360));
    txtPagina_->installEventFilter(this);
    // A number outside the document is ignored here, so the message box of CargarPagina does not
    // appear. The typed text stays until the field loses focus, when the "page / total" text is
    // put back.
    connect(txtPagina_, &QLineEdit::returnPressed, this, [this] {
        const qint32 n = internos::lngNumero(txtPagina_->text());
        if (n >= 1 && n <= lngNumeroPaginas()) CargarPagina(n, false);
    });
    botones->addWidget(cmdPaginacion_[0]);
    botones->addWidget(cmdPaginacion_[1]);
    botones->addWidget(txtPagina_);
    botones->addWidget(cmdPaginacion_[2]);
    botones->addWidget(cmdPaginacion_[3]);
    // The page-list and print buttons lie beyond the frame and are not shown;
    // their commands come from the toolbar.
    cmdPaginacion_[6]->hide();
    cmdPaginacion_[4]->hide();
    cmdPaginacion_[5]->hide();
    // The button's index is the argument of Paginar: 0 first, 1 previous, 2 next, 3 last.
    for (int i : {0, 1, 2, 3})
        connect(cmdPaginacion_[i], &QPushButton::clicked, this, [this, i] {
            vb::Trap trap;
            trap.step([&] { Paginar(i); });
        });
    connect(cmdPaginacion_[6], &QPushButton::clicked, this, [this] { ListaPaginas(); });
    connect(cmdPaginacion_[4], &QPushButton::clicked, this, [this] { Imprimir(); });
    pieLayout->addStretch(1);
    pieLayout->addWidget(fraBotones_);
    pieLayout->addStretch(1);
    principal->addWidget(pie);

    // Tells showEvent that the texts and the first page are still to be loaded; it has to be set
    // before the window is shown.
    booPrimeraActivacion_ = true;
}

F_DOC_ZNV::~F_DOC_ZNV() {
    // Override cursors form a stack for the whole application. A window destroyed in the middle of
    // a drag must take its closed hand off, or the other windows would keep it.
    if (booArrastrando_) QApplication::restoreOverrideCursor();
}

// Keeps a plain pointer to the manager, which must stay alive until the window is closed;
// closeEvent drops it. The manager needs its processor and messages by now, because the captions
// are read here through msg.
void F_DOC_ZNV::setObjGesDoc(clsGesDocZNV* g) {
    objGesDoc_ = g;
    vb::Trap trap(QStringLiteral("Form_Load"));
    trap.step([&] {
        cmd0_->setText(msg(QStringLiteral("GUARDAR")));
        cmd1_->setText(msg(QStringLiteral("CERRAR")));
    });
    trap.step([&] {
        for (QAction* a : acciones_) {
            const QString clave = a->data().toString();
            if (clave.isEmpty()) continue;
            // The key "ABRIR" gives the code "TLB_ABRIR" for the tooltip and "TLB_CAP_ABRIR" for
            // the caption.
            a->setToolTip(msg(QStringLiteral("TLB_") + clave));
            a->setText(msg(QStringLiteral("TLB_CAP_") + clave));
        }
    });
}

// Throws when there is no manager, processor or message object, so callers run it inside a trap
// step or catch vb::Error.
QString F_DOC_ZNV::msg(const QString& codigo) const {
    std::shared_ptr<ClsProcesadorImpresion> pi = objPI();
    if (!pi || !pi->objGesMensajes()) throw vb::Error(vb::errObjectRequired);
    return pi->objGesMensajes()->strMensaje(codigo);
}

// Like the accessors below, gives an empty result when there is no manager, which is also the
// state after closing.
std::shared_ptr<ClsProcesadorImpresion> F_DOC_ZNV::objPI() const {
    return objGesDoc_ ? objGesDoc_->objPI() : nullptr;
}
std::shared_ptr<IDescargaFTP> F_DOC_ZNV::objFTP() const { return objGesDoc_ ? objGesDoc_->objFTP() : nullptr; }
std::shared_ptr<jet::Database> F_DOC_ZNV::objDTB() const { return objGesDoc_ ? objGesDoc_->objDTB() : nullptr; }
QString F_DOC_ZNV::strArchivoINI() const { return objGesDoc_ ? objGesDoc_->strArchivoINI() : QString(); }
QString F_DOC_ZNV::strBiblioteca() const { return objGesDoc_ ? objGesDoc_->strBiblioteca() : QString(); }
QWidget* F_DOC_ZNV::picPagina() const { return picPagina_; }

// The index counts from 1. Null stands for nothing loaded, an index out of range, or a window
// already closed, so callers test the result.
std::shared_ptr<clsDocZNV> F_DOC_ZNV::objDocZNV() const {
    if (!colDocumentos_ || lngDocumento_ < 1 || lngDocumento_ > colDocumentos_->Count()) return nullptr;
    return colDocumentos_->Item(lngDocumento_).asObjectOf<clsDocZNV>();
}

// An error while reading the pages counts as a document with no pages, so that labels and range
// checks can use the result without a trap.
qint32 F_DOC_ZNV::lngNumeroPaginas() const {
    try {
        std::shared_ptr<clsDocZNV> doc = objDocZNV();
        return doc ? doc->colPaginas()->Count() : 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

// Builds the list for the page chooser and the print options. A page without properties still adds
// an empty collection: leaving it out would shift the later entries, and the position in the list
// would no longer be the page number.
vb::CollectionRef F_DOC_ZNV::colPropiedadesPaginas() const {
    auto r = vb::Collection::create();
    if (std::shared_ptr<clsDocZNV> doc = objDocZNV())
        for (const auto& e : doc->colPaginas()->entries()) {
            vb::CollectionRef pagina = e.value.asCollection();
            r->Add(pagina->Contains(QStringLiteral("PROPIEDADES")) ? pagina->Sub(QStringLiteral("PROPIEDADES"))
                                                                   : vb::Collection::create());
        }
    return r;
}

// A remembered folder that has since been deleted, or was never stored, gives way to the root
// folder.
QString F_DOC_ZNV::strCarpetaGuardar() const {
    const QString v = ZNG_FINI::strLeerValorIni(strArchivoINI(), kSeccion, QStringLiteral("CarpetaGuardar"), QString());
    return ZNG_FIC::booExisteCarpeta(v) ? v : strCarpetaRaiz();
}
void F_DOC_ZNV::setStrCarpetaGuardar(const QString& v) {
    // A missing folder is not stored, so the last good one stays in the settings; without a
    // settings file nothing is written.
    if (ZNG_FIC::booExisteCarpeta(v) && !strArchivoINI().isEmpty())
        ZNG_FINI::GrabarValorIni(strArchivoINI(), kSeccion, QStringLiteral("CarpetaGuardar"), v);
}
QString F_DOC_ZNV::strCarpetaAbrir() const {
    const QString v = ZNG_FINI::strLeerValorIni(strArchivoINI(), kSeccion, QStringLiteral("CarpetaAbrir"), QString());
    return ZNG_FIC::booExisteCarpeta(v) ? v : strCarpetaRaiz();
}
void F_DOC_ZNV::setStrCarpetaAbrir(const QString& v) {
    if (ZNG_FIC::booExisteCarpeta(v) && !strArchivoINI().isEmpty())
        ZNG_FINI::GrabarValorIni(strArchivoINI(), kSeccion, QStringLiteral("CarpetaAbrir"), v);
}

// Must run before DeshabilitarControles, and be paired with one RecuperarEstadoControles. There is
// a single snapshot: a second call while the controls are disabled would record them all as
// disabled, and the restore would leave them so.
void F_DOC_ZNV::GuardarEstadoControles() {
    estados_.clear();
    // The guarded pointer turns null if the widget is destroyed before the restore, which then
    // skips it.
    for (QWidget* w : findChildren<QWidget*>()) estados_.append({QPointer<QWidget>(w), w->isEnabled()});
    // Actions are not widgets and findChildren<QWidget*> does not return them, so their state is
    // kept in a property of each action.
    for (QAction* a : acciones_) a->setProperty("habilitada", a->isEnabled());
}
void F_DOC_ZNV::RecuperarEstadoControles() {
    for (const auto& [w, habilitado] : estados_)
        if (w) w->setEnabled(habilitado);
    for (QAction* a : acciones_)
        if (a->property("habilitada").isValid()) a->setEnabled(a->property("habilitada").toBool());
}
void F_DOC_ZNV::DeshabilitarControles() {
    // Disables the descendants but not the window itself.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(false);
    for (QAction* a : acciones_) a->setEnabled(false);
}

// Asks for a file when the name is empty, loads it, and picks one of its documents. With
// p_booMostrar false the document is loaded without drawing a page. A cancel or a failure returns
// false and leaves the document shown so far in place.
bool F_DOC_ZNV::booAbrirDocumento(const QString& p_strArchivo, bool p_booMostrar) {
    bool fallo = false;
    QString archivo = p_strArchivo;
    if (archivo.isEmpty()) {
        ui::FileRequest pedido;
        pedido.kind = ui::FileRequest::Kind::Open;
        pedido.folder = strCarpetaAbrir();
        pedido.filter = strFiltroImpresos(objPI(), false);
        archivo = ui::sink().askFile(pedido);
        if (archivo.isEmpty()) return false;
    }
    // The folder is remembered before loading, so it is kept even when the file turns out to be
    // unreadable.
    setStrCarpetaAbrir(ZNG_FIC::strExtraerRuta(archivo, true));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (p_booMostrar) {
        GuardarEstadoControles();
        DeshabilitarControles();
    }
    // Loads into a local list; colDocumentos_ is replaced after the last check has passed.
    vb::CollectionRef documentos;
    if (!objGesDoc_ || !objGesDoc_->booCargar(archivo, documentos)) fallo = true;
    if (fallo) {
        QString texto;
        // If the message text cannot be had, the box still appears with the file name alone.
        try {
            texto = msg(QStringLiteral("ERROR_CARGA"));
        } catch (const vb::Error&) {
        }
        internos::caja(texto + QStringLiteral("\r\n") + archivo);
    }
    // The controls come back on success and on failure alike, before the user is asked for a
    // document number.
    if (p_booMostrar) RecuperarEstadoControles();
    QApplication::restoreOverrideCursor();
    qint32 elegido = 0;
    if (!fallo) {
        // A load that succeeds but leaves no list counts as zero documents and is reported as
        // such.
        const qint32 c = documentos ? documentos->Count() : 0;
        if (c == 0) {
            internos::caja(QStringLiteral("No se pudo cargar ningún documento del archivo."));
            fallo = true;
        } else if (c == 1) {
            elegido = 1;
        } else {
            ui::TextRequest pedido;
            pedido.title = QStringLiteral("Abrir Documento");
            pedido.prompt = QStringLiteral("El archivo contiene ") + QString::number(c) +
                            QStringLiteral(" documentos.\r\nIndique el número del documento que desea visualizar (1-") +
                            QString::number(c) + u')';
            elegido = internos::lngNumero(ui::sink().askText(pedido));
            // With 3 documents the answers 1 to 3 are taken; 0 or 4 ends the call with false and
            // no further message.
            if (elegido < 1 || elegido > c) fallo = true;
        }
    }
    if (fallo) return false;
    colDocumentos_ = documentos;
    lngDocumento_ = elegido;
    // The name set here becomes the window title in CargarPagina, and the print options take the
    // document's name from that title.
    if (std::shared_ptr<clsDocZNV> doc = objDocZNV()) doc->setStrArchivo(archivo);
    if (p_booMostrar) CargarPagina(1, true);
    return true;
}

void F_DOC_ZNV::ActualizarNumeroPagina() {
    txtPagina_->setText(QString::number(lngPagina_) + QStringLiteral(" / ") + QString::number(lngNumeroPaginas()));
}

// Left position that centres the page: a background of 900 and a page of 794 pixels give 53. A
// page wider than the background would give a negative number and starts at 0 instead, so its left
// edge stays visible.
qint32 F_DOC_ZNV::lngCentrado() const {
    const qint32 l = qRound((picFondo_->width() - picPagina_->width()) / 2.0);  // halves to even
    return l < 0 ? 0 : l;
}

// Draws page p, counted from 1, and updates labels, title and buttons. booReposicionar puts the
// page back in its starting place; paging passes false, so that the user keeps looking at the same
// part of the next page.
void F_DOC_ZNV::CargarPagina(qint32 p, bool booReposicionar) {
    // A call that arrives while a page is loading is dropped. The flag also makes closeEvent
    // refuse to close, so the document cannot be released while it is being drawn.
    if (booCargando_) return;
    booCargando_ = true;
    vb::Trap trap(QStringLiteral("CargarPagina"));
    std::shared_ptr<clsDocZNV> doc = objDocZNV();
    trap.step([&] {
        if (!doc) throw vb::Error(91, vb::Error::standardDescription(vb::errObjectRequired));
        setWindowTitle(doc->strArchivo());
    });
    for (QPushButton* b : cmdPaginacion_) b->setEnabled(false);
    cmdPaginacion_[6]->setEnabled(true);
    cmd0_->setEnabled(false);
    cmd1_->setEnabled(false);
    txtPagina_->setEnabled(false);
    const qint32 n = lngNumeroPaginas();
    // Out of range, which covers a window with no document: lngPagina_ and the picture stay as
    // they were, and the paging buttons stay disabled.
    if (p < 1 || p > n) {
        internos::caja(QStringLiteral("No se puede cargar la página ") + QString::number(p) + u'.');
    } else {
        lngPagina_ = p;
        ActualizarNumeroPagina();
        vb::CollectionRef pagina;
        trap.step([&] {
            pagina = doc->colPaginas()->Sub(p);
            vb::CollectionRef props = pagina->Sub(QStringLiteral("PROPIEDADES"));
            lblNumHoja_->setText(B_FUN_IMAGEN::strPropiedadObjeto(*props, QStringLiteral("NUM_HOJA")));
            lblDescripcionHoja_->setText(B_FUN_IMAGEN::strPropiedadObjeto(*props, QStringLiteral("DESCRIPCION")));
        });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        trap.step([&] {
            // pagina is null when the step above could not fetch it; there is nothing to draw
            // then.
            if (!pagina) return;
            // Stands in for the document's properties when it has none, since the drawing call
            // takes a reference.
            const vb::Collection sinCabecera;
            PictureBox pic;
            B_FUN_IMAGEN::booCargarImpresoEnPictureBox(pic, doc->colPropiedades() ? *doc->colPropiedades()
                                                                                  : sinCabecera,
                                                      QString(), pagina.get(), strBiblioteca(), QString(), true);
            picPagina_->setPixmap(QPixmap::fromImage(pic.picture()));
            // The label takes the size of the picture, because lngCentrado measures the label.
            // Without a picture it gets 794 by 1123 pixels, so there is still a page area to
            // centre and drag.
            picPagina_->resize(pic.picture().isNull() ? QSize(px(11910), px(16840)) : pic.picture().size());
        });
        QApplication::restoreOverrideCursor();
        Paginacion::Habilitar(cmdPaginacion_[0], cmdPaginacion_[1], cmdPaginacion_[2], cmdPaginacion_[3], p, n);
        cmdPaginacion_[4]->setEnabled(true);
    }
    txtPagina_->setEnabled(true);
    if (booReposicionar) {
        // Centred across and 20 pixels from the top. The flag then lets later resizes centre the
        // page again until the user moves it.
        picPagina_->move(lngCentrado(), px(300));
        booCentradaSinMover_ = true;
    }
    picPagina_->setVisible(true);
    cmd0_->setEnabled(true);
    cmd1_->setEnabled(true);
    booCargando_ = false;
}

// Works out the target page and holds it between 1 and the last: on page 5 of 5, button 2 gives 6,
// which becomes 5, and the same page is loaded again.
void F_DOC_ZNV::Paginar(int boton) {
    const qint32 n = lngNumeroPaginas();
    qint32 t = boton == 0 ? 1 : boton == 1 ? lngPagina_ - 1 : boton == 2 ? lngPagina_ + 1 : n;
    if (t < 1)
        t = 1;
    else if (t > n)
        t = n;
    CargarPagina(t, false);
}

// Moves the page 100 pixels for each click. The page goes against the arrow: "IZ" adds to the left
// position, which brings the left part of the page into view. A tag that is not listed leaves it
// where it is.
void F_DOC_ZNV::Mover(const QString& etiqueta) {
    // From here on a resize leaves the page where the user put it.
    booCentradaSinMover_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    qint32 l = picPagina_->x(), t = picPagina_->y();
    const QString e = etiqueta.trimmed().toUpper();
    if (e == u"IZ") l += px(1500);
    else if (e == u"DE") l -= px(1500);
    else if (e == u"AR") t += px(1500);
    else if (e == u"AB") t -= px(1500);
    else if (e == u"CE") {
        // Centring also brings the page to the top, 1 pixel below the edge.
        t = px(10);
        l = lngCentrado();
    }
    // Moves across first and then down, handling pending events after each move so that the change
    // is painted while the wait cursor is on.
    picPagina_->move(l, picPagina_->y());
    QApplication::processEvents();
    picPagina_->move(picPagina_->x(), t);
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

// Keys are compared exactly, capitals included; a key that is not listed does nothing.
void F_DOC_ZNV::EjecutarComando(const QString& clave) {
    if (clave == u"ABRIR") booAbrirDocumento(QString(), true);
    else if (clave == u"GUARDAR") Guardar();
    else if (clave == u"SALIR") Cerrar();
    else if (clave == u"BUSCAR") ListaPaginas();
    else if (clave == u"IMPRIMIR") Imprimir();
}

void F_DOC_ZNV::ListaPaginas() {
    vb::Trap trap;
    trap.step([&] {
        if (!objGesDoc_ || !objGesDoc_->objDialogos) throw vb::Error(vb::errObjectRequired);
        // The dialog opens on the current page and overwrites this copy when the user accepts.
        qint32 seleccion = lngPagina_;
        if (objGesDoc_->objDialogos->booElegirPagina(msg(QStringLiteral("SELECCIONAR_PAG")), colPropiedadesPaginas(),
                                                     seleccion))
            CargarPagina(seleccion, false);
    });
}

void F_DOC_ZNV::Imprimir() {
    vb::Trap trap;
    trap.step([&] {
        if (!objGesDoc_ || !objGesDoc_->objDialogos) throw vb::Error(vb::errObjectRequired);
        // A copy of the default printer: choosing another one in the dialog holds for this job and
        // does not change strImpresora.
        QString impresora = strImpresora;
        QList<qint32> paginas;
        qint32 copias = 0;
        bool impreso = false;
        if (!objGesDoc_->objDialogos->booOpcionesImpresion(1, lngNumeroPaginas(), lngPagina_,
                                                           colPropiedadesPaginas(), impresora, paginas, copias))
            return;
        // The wait cursor and the disabled controls begin after the dialog has been answered, so a
        // cancel has nothing to undo.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GuardarEstadoControles();
        DeshabilitarControles();
        // Printing is a step of its own, apart from the lines below that give back the controls
        // and the cursor.
        trap.step([&] {
            std::shared_ptr<clsDocZNV> doc = objDocZNV();
            if (!doc || !doc->colPropiedades()) throw vb::Error(vb::errObjectRequired);
            // Collated: every chosen page, then all again.
            B_HISTORIAL::TrabajoPaginas trabajo(objPI().get(), impresora, false, strBiblioteca());
            bool ok = true;
            // Pages 2 and 5 with 2 copies print as 2, 5, 2, 5. The first page that fails leaves
            // the inner loop, and ok then stops the outer one.
            for (qint32 c = 1; ok && c <= copias; ++c)
                for (qint32 p : paginas)
                    if (!(ok = trabajo.booImprimir(*doc->colPropiedades(), *doc->colPaginas()->Sub(p)))) break;
            // booTerminar must stand first: with ok on the left, a failed page would cut the
            // expression short and the job would not be ended.
            impreso = trabajo.booTerminar(ok) && ok;
        });
        RecuperarEstadoControles();
        QApplication::restoreOverrideCursor();
        if (impreso) Impresoras::AvisarSalida(impresora, ui::idioma());
    });
}

void F_DOC_ZNV::Guardar() {
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Kind::Save;
    pedido.folder = strCarpetaGuardar();
    pedido.filter = strFiltroImpresos(objPI(), true);
    const QString fichero = ui::sink().askFile(pedido);
    if (fichero.isEmpty()) return;
    // An existing file is replaced only after the user says yes. If the question's text cannot be
    // had, the save is given up and the file stays as it is.
    if (ZNG_FIC::booExisteFichero(fichero)) {
        QString pregunta;
        try {
            pregunta = msg(QStringLiteral("ARCHIVO_EXISTENTE"));
        } catch (const vb::Error&) {
            return;
        }
        if (ui::msgBox(pregunta, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
    }
    setStrCarpetaGuardar(ZNG_FIC::strExtraerRuta(fichero, true));
    std::shared_ptr<clsDocZNV> doc = objDocZNV();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GuardarEstadoControles();
    DeshabilitarControles();
    // False without a document or a manager; nothing is written then.
    const bool guardado = doc && objGesDoc_ && doc->booGuardar(fichero, *objGesDoc_);
    RecuperarEstadoControles();
    QApplication::restoreOverrideCursor();
    // Opens the saved file in place of the current document, so that title, page count and later
    // commands refer to it. The view goes back to page 1.
    if (guardado) booAbrirDocumento(fichero, true);
}

void F_DOC_ZNV::Cerrar() {
    DeshabilitarControles();
    // close() runs closeEvent before it returns, so booActivo_ already tells whether the window
    // agreed to close.
    close();
    // A refused close (a page is loading) gives the controls back.
    if (booActivo_) RecuperarEstadoControles();
}

// Places the pan panel at each show, as the sizes are known by then; the texts and page 1 are
// loaded the first time alone.
void F_DOC_ZNV::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ColocarPanelMover();
    if (!booPrimeraActivacion_) return;
    // Cleared before the loading starts, so that another show event in the meantime does not start
    // it again.
    booPrimeraActivacion_ = false;
    vb::Trap trap(QStringLiteral("Form_Activate"));
    trap.step([&] {
        std::shared_ptr<ClsProcesadorImpresion> pi = objPI();
        if (!pi || !pi->objGesMensajes()) throw vb::Error(vb::errObjectRequired);
        pi->objGesMensajes()->CargarMensajes(this, QStringLiteral("VISOR_IMPRESOS"), true);
    });
    CargarPagina(1, true);
}

void F_DOC_ZNV::closeEvent(QCloseEvent* e) {
    if (booCargando_) {
        e->ignore();
        return;
    }
    // Document and manager are released before cerrado is emitted: a slot connected to it finds a
    // window with no pages, whose accessors give empty results.
    colDocumentos_.reset();
    objGesDoc_ = nullptr;
    booActivo_ = false;
    e->accept();
    emit cerrado();
}

void F_DOC_ZNV::keyPressEvent(QKeyEvent* e) {
    // Page Up and Page Down press the previous and next buttons, and so follow their enabled
    // state: on the first page Page Up is accepted but does nothing. With a modifier the key goes
    // on to the base class.
    if ((e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) && e->modifiers() == Qt::NoModifier) {
        QPushButton* b = cmdPaginacion_[e->key() == Qt::Key_PageUp ? 1 : 2];
        if (b->isEnabled()) b->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void F_DOC_ZNV::mouseReleaseEvent(QMouseEvent* e) {
    booArrastrando_ = false;
    QWidget::mouseReleaseEvent(e);
}

void F_DOC_ZNV::ColocarPanelMover() {
    // Bottom right corner of the background; it has to be set again whenever the background
    // changes size.
    picMover_->move(picFondo_->width() - picMover_->width(), picFondo_->height() - picMover_->height());
    picMover_->raise();
}

// Starts a drag on a press of the left button and records the press point, in the page's own
// coordinates, with the page's position.
void F_DOC_ZNV::IniciarArrastre(QWidget* control, Qt::MouseButtons botones, QPointF pos) {
    if (!(botones & Qt::LeftButton)) {
        booArrastrando_ = false;
        return;
    }
    // A further press during a drag must not push a second cursor, because FinalizarArrastre takes
    // off just one.
    if (booArrastrando_) return;
    booArrastrando_ = true;
    booCentradaSinMover_ = false;
    inicial_ = pos.toPoint();
    posicionInicial_ = control->pos();
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void F_DOC_ZNV::Arrastrar(QWidget* control, Qt::MouseButtons botones, QPointF pos) {
    if (!(botones & Qt::LeftButton) || !booArrastrando_) {
        booArrastrando_ = false;
        return;
    }
    if (booMoviendo_) return;
    // The pointer is measured from the page, which moves along with it, so the base position has
    // to advance after each move. Pressed at x 10 with the page at 100, a pointer at 15 gives 105.
    // The page is now under the pointer, which reads 10 again, and 105 + 0 holds still; with the
    // old base it would jump back to 100.
    const QPoint nueva = posicionInicial_ + (pos.toPoint() - inicial_);
    // Keeps a move event that arrives during the move from being worked out against half updated
    // positions.
    booMoviendo_ = true;
    if (control->x() != nueva.x()) {
        control->move(nueva.x(), control->y());
        posicionInicial_.setX(nueva.x());
    }
    if (control->y() != nueva.y()) {
        control->move(control->x(), nueva.y());
        posicionInicial_.setY(nueva.y());
    }
    booMoviendo_ = false;
}

void F_DOC_ZNV::FinalizarArrastre(QWidget*) {
    // Takes the cursor off only when a drag is on, so that a release without one does not remove a
    // wait cursor set elsewhere.
    if (booArrastrando_) QApplication::restoreOverrideCursor();
    booArrastrando_ = false;
}

// Sees the events of the background, the page, the page number field and the pan labels before
// they do. It ends in the base class, so the widgets still get their events.
bool F_DOC_ZNV::eventFilter(QObject* o, QEvent* e) {
    if (o == picFondo_ && e->type() == QEvent::Resize) {
        ColocarPanelMover();
        // Adjusts the left position alone, and only while the user has not moved the page.
        if (booCentradaSinMover_) picPagina_->move(lngCentrado(), picPagina_->y());
    }
    if (o == picPagina_) {
        // Only mouse events are QMouseEvents.
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            IniciarArrastre(picPagina_, m->buttons(), m->position());
        } else if (e->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            Arrastrar(picPagina_, m->buttons(), m->position());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            FinalizarArrastre(picPagina_);
        }
    }
    if (o == txtPagina_) {
        // The selection is queued because the mouse press that gives the focus also sets the text
        // cursor, which would undo a selection made at once. On leaving, text typed but not
        // confirmed is replaced by the current page.
        if (e->type() == QEvent::FocusIn) QMetaObject::invokeMethod(txtPagina_, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (e->type() == QEvent::FocusOut) ActualizarNumeroPagina();
    }
    // The cast gives null for objects that are not labels, and the page label is in neither list;
    // both cases yield -1 and skip the pan code below.
    const int mover = imgMover_.indexOf(qobject_cast<QLabel*>(o));
    const int azul = imgAzul_.indexOf(qobject_cast<QLabel*>(o));
    if (mover >= 0 && e->type() == QEvent::MouseMove) {
        // Shows the highlighted label of the arrow under the pointer and hides the other four.
        for (int i = 0; i < imgAzul_.size(); ++i) imgAzul_[i]->setVisible(i == mover);
        imgAzul_[mover]->raise();
    }
    if (mover >= 0 && e->type() == QEvent::MouseButtonPress) {
        imgAzul_[mover]->move(imgMover_[mover]->pos());
        imgAzul_[mover]->hide();
    }
    // The release may come from either label of a pair. The tag is read from the grey one, whose
    // index is the same.
    if ((mover >= 0 || azul >= 0) && e->type() == QEvent::MouseButtonRelease)
        Mover(imgMover_[mover >= 0 ? mover : azul]->property("etiqueta").toString());
    return QWidget::eventFilter(o, e);
}

}  // namespace printengine
