/*
 * Shows a print file one page at a time in a modeless window and prints chosen pages as drafts.
 * The first show runs Form_Load for the captions, then a queued Form_Activate reads the page index
 * and asks for page 1. Page buttons, keys, the page box and the page list all end in CargarPagina,
 * which reads the page, draws it and keeps it in colPaginaCargada_. Panning and dragging only move
 * the label that holds the picture. The caller sets strFichero, objPI and the mode before showing,
 * and closing drops the index and clears objPI.
 */
#include "F_PREVIEW.h"

#include "clsGesMSG.h"
#include "engine/ClsProcesadorImpresion.h"
#include "platform/Program.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/B_PRINTER.h"
#include "printfile/Impresoras.h"
#include "printfile/Internos.h"
#include "printfile/PictureBox.h"
#include "jet/Dialect.h"
#include "ui/Idioma.h"
#include "vb/Error.h"
#include "ventanas/F_LISTA_PAGINAS.h"
#include "ventanas/F_OPCIMP.h"
#include "ventanas/Paginacion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace printengine {

namespace {
// Sizes here are in twips, at 15 to the pixel (1440 per inch at 96 dpi): a width of 11565 gives
// 771 pixels.
int px(int twips) { return qRound(twips / 15.0); }
const QColor kGris(0xE0, 0xE0, 0xE0);

// Without autoFillBackground a plain child widget lets its parent show through, and the palette
// colour would not be seen.
void fondo(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Heights of the top strip and of the bottom strip below the ground (pixels).
constexpr int kArriba = 42, kAbajo = 39;
}  // namespace

// Builds the controls once, with provisional captions that Form_Load replaces according to the
// mode. Whatever depends on the window's size is placed by colocar, called at the end and again on
// each resize.
F_PREVIEW::F_PREVIEW(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Previsualización _"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(px(11565), px(8460));
    // The object has to outlive its closing, because the caller still reads booImprimir
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    picArriba_ = new QFrame(this);
    fondo(picArriba_, kGris);
    lblNumHoja_ = new QLabel(QStringLiteral("0"), picArriba_);
    lblNumHoja_->setGeometry(px(60), px(120), px(1245), px(315));
    lblNumHoja_->setAlignment(Qt::AlignCenter);
    fondo(lblNumHoja_, Qt::white);
    QFont negrita = lblNumHoja_->font();
    negrita.setBold(true);
    lblNumHoja_->setFont(negrita);
    lblDescripcionHoja_ = new QLabel(picArriba_);
    lblDescripcionHoja_->setGeometry(px(1410), px(150), px(7005), px(315));
    const char16_t* textos[2] = {u"OBTENER DECLARACION _", u"CERRAR _"};
    for (int i = 0; i < 2; ++i) {
        cmd_[i] = new QPushButton(QString::fromUtf16(textos[i]), picArriba_);
        cmd_[i]->setAutoDefault(false);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }

    picFondo_ = new QWidget(this);
    fondo(picFondo_, kGris);
    picPagina_ = new QLabel(picFondo_);
    picPagina_->move(px(2550), px(1440));
    picPagina_->setCursor(Qt::OpenHandCursor);
    picPagina_->installEventFilter(this);
    // Hidden until CargarPagina has run for the first time.
    picPagina_->hide();

    fraBotones_ = new QFrame(this);
    fraBotones_->resize(px(4695), px(495));
    struct Boton {
        int indice, izquierda;
        QStyle::StandardPixmap icono;
        const char16_t* tooltip;
    };
    // The first number is both the position in cmdPaginacion_ and the index cmdPaginacion_Click
    // receives. Number 5 is not used, so that entry stays null and loops over the array must test
    // for it. The gap between 885 (450 + 435) and 2850 is where the page box goes.
    const Boton botones[] = {{0, 30, QStyle::SP_MediaSkipBackward, u"TTT:PRIMERA_PAGINA"},
                             {1, 450, QStyle::SP_MediaSeekBackward, u"TTT:PAGINA_ANTERIOR"},
                             {2, 2850, QStyle::SP_MediaSeekForward, u"TTT:PAGINA_SIGUIENTE"},
                             {3, 3270, QStyle::SP_MediaSkipForward, u"TTT:ULTIMA_PAGINA"},
                             {6, 3780, QStyle::SP_FileDialogContentsView, u"TTT:BUSCAR_PAGINA"},
                             {4, 4230, QStyle::SP_FileDialogDetailedView, u"TTT:IMPRESION_BORRADOR"}};
    for (const Boton& b : botones) {
        auto* t = new QToolButton(fraBotones_);
        t->setIcon(style()->standardIcon(b.icono));
        t->setToolTip(QString::fromUtf16(b.tooltip));
        t->setGeometry(px(b.izquierda), px(30), px(435), px(435));
        const int i = b.indice;
        connect(t, &QToolButton::clicked, this, [this, i] { cmdPaginacion_Click(i); });
        cmdPaginacion_[b.indice] = t;
    }
    cmdPaginacion_[4]->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    txtPagina_ = new QLineEdit(fraBotones_);
    txtPagina_->setAlignment(Qt::AlignCenter);
    txtPagina_->setGeometry(px(930), px(45), px(1875), px(390));
    txtPagina_->installEventFilter(this);

    picMover_ = new QFrame(this);
    fondo(picMover_, kGris);
    picMover_->resize(px(915), px(915));
    struct Flecha {
        Qt::ArrowType tipo;
        int x, y;
        const char16_t* tag;
        const char16_t* tooltip;
    };
    // The four arrows form a cross around the centring button. The tag, not the position in the
    // array, tells imgMover_Click which way to go.
    const Flecha flechas[5] = {{Qt::LeftArrow, 45, 300, u"IZ", u"TTT:MOVER"},
                               {Qt::UpArrow, 300, 45, u"AR", u"TTT:MOVER"},
                               {Qt::RightArrow, 560, 300, u"DE", u"TTT:MOVER"},
                               {Qt::DownArrow, 300, 560, u"AB", u"TTT:MOVER"},
                               {Qt::NoArrow, 300, 300, u"CE", u"TTT:CENTRAR"}};
    for (int i = 0; i < 5; ++i) {
        imgMover_[i] = new QToolButton(picMover_);
        imgMover_[i]->setArrowType(flechas[i].tipo);
        imgMover_[i]->setAutoRaise(true);  // highlighted while the pointer is over it
        if (flechas[i].tipo == Qt::NoArrow) imgMover_[i]->setText(QStringLiteral("·"));
        imgMover_[i]->setGeometry(px(flechas[i].x), px(flechas[i].y), px(270), px(270));
        imgMover_[i]->setProperty("tag", QString::fromUtf16(flechas[i].tag));
        imgMover_[i]->setToolTip(QString::fromUtf16(flechas[i].tooltip));
        connect(imgMover_[i], &QToolButton::clicked, this, [this, i] { imgMover_Click(i); });
    }
    // The window sees the keys before its controls.
    installEventFilter(this);
    // This comes after all the controls are made, since findChildren returns only those that
    // already exist. The page label and the page box are left out because they got their filter
    // when they were created.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != picPagina_ && w != txtPagina_) w->installEventFilter(this);
    colocar();
}

F_PREVIEW::~F_PREVIEW() = default;

// Places what hangs on the window's size, but not the page label, whose position belongs to the
// user once it is moved. At 771 x 564 the ground gets 564 - 42 - 39 = 483 pixels of height, and
// the button bar, 313 wide, starts at x = 229.
void F_PREVIEW::colocar() {
    const int w = width(), h = height();
    picArriba_->setGeometry(0, 0, w, kArriba);
    // The 3200 twips are kept free for the two buttons on the right, which take 1335 + 30 + 1545 +
    // 120 = 3030.
    lblDescripcionHoja_->resize(qMax(0, w - px(1410) - px(3200)), lblDescripcionHoja_->height());
    cmd_[1]->setGeometry(w - px(120) - px(1335), px(60), px(1335), px(435));
    cmd_[0]->setGeometry(cmd_[1]->x() - px(1545) - px(30), px(60), px(1545), px(435));
    picFondo_->setGeometry(0, kArriba, w, qMax(0, h - kArriba - kAbajo));
    fraBotones_->move(qMax(0, qRound((w - fraBotones_->width()) / 2.0)), h - fraBotones_->height() - 3);
    // The pan arrows sit over the lower right corner of the ground, above the bottom strip. They
    // are visible there because picMover_ was created after picFondo_ and so is stacked on top of
    // it.
    picMover_->move(w - picMover_->width() - px(60), h - picMover_->height() - px(60) - kAbajo);
}

// A page wider than the ground starts at 0, so its left edge stays in view. With a ground of 771
// pixels, a page of 600 goes to 86 and one of 900 to 0.
qint32 F_PREVIEW::lngLeftCentrado() const {
    return qMax(0, qRound((picFondo_->width() - picPagina_->width()) / 2.0));
}

void F_PREVIEW::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // colocar goes first, since lngLeftCentrado reads the new width of the ground. Only the
    // horizontal position is computed again; the vertical one is kept.
    colocar();
    if (booCentradaSinMover_) picPagina_->move(lngLeftCentrado(), picPagina_->y());
}

// Runs its body once per object, whether the caller or the first show gets here first. booActivo
// turns true here, and that is what the caller waits on.
void F_PREVIEW::Form_Load() {
    if (booCargado_) return;
    booCargado_ = true;
    booActivo = true;
    booImprimir = false;
    lngPaginaActual_ = 0;
    try {
        // Thrown to the catch below, so a missing processor is told in a message box and the
        // window still opens with its provisional captions.
        if (!objPI || !objPI->objGesMensajes()) throw vb::Error(vb::errObjectRequired);
        auto& msg = *objPI->objGesMensajes();
        // Mode 1 leaves closing as the only choice in the top strip, and mode 2 takes away the
        // draft button. Any other value sets no captions here.
        switch (lngTipoPreview) {
            case 0:
                cmd_[0]->setText(msg.strMensaje(QStringLiteral("IMPRIMIR")));
                cmd_[1]->setText(msg.strMensaje(QStringLiteral("CERRAR")));
                break;
            case 1:
                cmd_[0]->hide();
                cmd_[1]->setText(msg.strMensaje(QStringLiteral("CERRAR")));
                break;
            case 2:
                cmd_[0]->setText(msg.strMensaje(QStringLiteral("OBTENER_DECLARACION")));
                cmd_[1]->setText(msg.strMensaje(QStringLiteral("CANCELAR")));
                cmdPaginacion_[4]->hide();
                break;
            default:
                break;
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("Form_Load"));
    }
    // Set even after an error above, so that Form_Activate still runs and leaves the window in a
    // state that can be closed.
    booPrimeraVez_ = true;
}

void F_PREVIEW::showEvent(QShowEvent* e) {
    Form_Load();
    QWidget::showEvent(e);
    // Queued, so that the page is loaded from the event loop once this show event is over. The
    // caller must therefore let events run while it waits.
    if (booPrimeraVez_) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void F_PREVIEW::Form_Activate() {
    if (!booPrimeraVez_) return;
    // Cleared before any work, so a second queued call, left by another show before the timer
    // fired, returns at once.
    booPrimeraVez_ = false;
    try {
        if (!objPI || !objPI->objGesMensajes()) throw vb::Error(vb::errObjectRequired);
        objPI->objGesMensajes()->CargarMensajes(this, QStringLiteral("PREVISUALIZACION"), true);
        // colDOC_ goes in together with the file name and is assigned nowhere else; without it
        // CargarPagina cannot draw.
        colIndicePaginas_ = B_FUN_IMAGEN::colCargarIndicePaginas(strFichero, colDOC_);
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("Form_Activate"));
    }
    // Called even when the index could not be read. CargarPagina then loads nothing, but it turns
    // the two top buttons on again, so the user can close the window.
    CargarPagina(1, true);
}

void F_PREVIEW::MostrarNumeroPagina() {
    txtPagina_->setText(QString::number(lngPaginaActual_) + QStringLiteral(" / ") + QString::number(lngNumPaginas()));
}

// Shows a page, counted from 1. The controls are off while it reads the page through its index
// entry and draws it into a PictureBox, whose picture is then copied to the label.
// colPaginaCargada_ is set only when all of that worked; after a failure it is null, and
// ImprimirBorradores then does nothing.
void F_PREVIEW::CargarPagina(qint32 pagina, bool centrar) {
    // A call made during a load is dropped. closeEvent reads the same flag and refuses to close,
    // because closing would release the index in use here.
    if (booCargando_) return;
    booCargando_ = true;
    bool error = false;
    for (QToolButton* b : cmdPaginacion_)
        if (b) b->setEnabled(false);
    cmdPaginacion_[6]->setEnabled(true);
    colPaginaCargada_.reset();
    cmd_[0]->setEnabled(false);
    cmd_[1]->setEnabled(false);
    txtPagina_->setEnabled(false);
    if (colIndicePaginas_) {
        if (pagina < 1 || pagina > colIndicePaginas_->Count()) {
            internos::caja(QStringLiteral("No se puede cargar la página ") + QString::number(pagina) + u'.');
        } else {
            try {
                // The number changes before the page is read, so the page box and the paging
                // buttons follow the page asked for even if it fails, and the user can go on from
                // there.
                lngPaginaActual_ = pagina;
                MostrarNumeroPagina();
                auto entrada = colIndicePaginas_->Sub(pagina);
                vb::CollectionRef cargada = B_FUN_IMAGEN::colCargarPagina_PorIndice(strFichero, *entrada);
                if (!cargada) {
                    error = true;
                } else {
                    const QString imagen = B_FUN_IMAGEN::strPropiedadPagina(*cargada, QStringLiteral("PREIMPRESO_WMF"));
                    lblNumHoja_->setText(B_FUN_IMAGEN::strPropiedadPagina(*cargada, QStringLiteral("NUM_HOJA")));
                    lblDescripcionHoja_->setText(B_FUN_IMAGEN::strPropiedadPagina(*cargada, QStringLiteral("DESCRIPCION")));
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    PictureBox pic;
                    // colDOC_ is tested first because the call dereferences it; without it the
                    // page counts as not drawn.
                    const bool dibujada = colDOC_ && B_FUN_IMAGEN::booCargarImpresoEnPictureBox(
                                                         pic, *colDOC_, imagen, cargada.get(), QString(), QString(), false);
                    QApplication::restoreOverrideCursor();
                    if (dibujada) {
                        picPagina_->setPixmap(QPixmap::fromImage(pic.picture()));
                        // No layout manages the label, so it must be given the picture's size by
                        // hand. lngLeftCentrado depends on this width.
                        picPagina_->resize(pic.picture().size());
                        colPaginaCargada_ = cargada;
                    } else {
                        error = true;
                    }
                }
            } catch (const vb::Error& e) {
                internos::caja(e.description(), QStringLiteral("CargarPagina"));
                error = true;
                colPaginaCargada_.reset();
            }
            const qint32 n = lngNumPaginas();
            // With a single page Habilitar touches nothing, so the four buttons stay off, as the
            // loop at the start of this method left them.
            Paginacion::Habilitar(cmdPaginacion_[0], cmdPaginacion_[1], cmdPaginacion_[2], cmdPaginacion_[3],
                                  lngPaginaActual_, n);
            cmdPaginacion_[4]->setEnabled(true);
        }
        txtPagina_->setEnabled(true);
    }
    if (error) colPaginaCargada_.reset();
    // Done after the label has its new size, which the centring needs. Only the first display asks
    // for it; later pages appear wherever the user has left the previous one.
    if (centrar) {
        picPagina_->move(lngLeftCentrado(), px(300));
        booCentradaSinMover_ = true;
    }
    picPagina_->show();
    // Turned on whatever the result, so a page that fails to load does not keep the user from
    // closing.
    cmd_[0]->setEnabled(true);
    cmd_[1]->setEnabled(true);
    booCargando_ = false;
}

void F_PREVIEW::cmdPaginacion_Click(int index) {
    try {
        if (index >= 0 && index <= 3) {
            if (!colIndicePaginas_) return;
            const qint32 n = colIndicePaginas_->Count();
            qint32 destino = index == 0 ? 1 : index == 1 ? lngPaginaActual_ - 1 : index == 2 ? lngPaginaActual_ + 1 : n;
            // Keeps the target within the document: "previous" on page 1 gives 0 and becomes 1,
            // "next" on page 5 of 5 gives 6 and becomes 5. With an empty index the target is 1,
            // and CargarPagina reports that it cannot be loaded.
            destino = qBound(1, destino, qMax(1, n));
            CargarPagina(destino, false);
        } else if (index == 6) {
            if (!colIndicePaginas_) return;
            F_LISTA_PAGINAS lista(this);
            lista.objGesMensajes = objPI ? objPI->objGesMensajes() : nullptr;
            lista.lngPaginaSeleccionada = lngPaginaActual_;
            lista.colPaginas = colIndicePaginas_;
            lista.exec();
            if (lista.booAceptar) CargarPagina(lista.lngPaginaSeleccionada, false);
        } else if (index == 4) {
            ImprimirBorradores();
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QString());
    }
}

// Puts the draft word in the fields whose value is the document reference, changing the collection
// it is given. The field's value is trimmed and upper-cased for the comparison but strReferencia
// is not, so it must arrive trimmed and in capitals.
void F_PREVIEW::MarcarBorrador(vb::Collection& pagina) const {
    // An empty reference has to stop here, because it would equal every blank field and fill them
    // all with the draft word.
    if (strReferencia.isEmpty() || !objPI || !objPI->objGesMensajes()) return;
    const QString borrador = objPI->objGesMensajes()->strMensaje(QStringLiteral("BORRADOR"));
    for (const auto& e : pagina.Sub(QStringLiteral("CAMPOS"))->entries()) {
        auto campo = e.value.asCollection();
        if (B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("VALOR")).trimmed().toUpper() == strReferencia)
            B_FUN_IMAGEN::strPropiedadObjeto(*campo, QStringLiteral("VALOR"), borrador);
    }
}

// Asks for printer, copies and pages, then reads each page from the file again and prints it with
// the reference replaced, so the page on display is not the one altered. It needs a page correctly
// shown, since colPaginaCargada_ is null otherwise.
void F_PREVIEW::ImprimirBorradores() {
    if (!colIndicePaginas_ || !colPaginaCargada_ || colIndicePaginas_->Count() == 0) return;
    F_OPCIMP opciones(this);
    opciones.objGestorMensajes = objPI ? objPI->objGesMensajes() : nullptr;
    opciones.lngPaginaMin = 1;
    opciones.lngPaginaMax = colIndicePaginas_->Count();
    opciones.lngPaginaActual = lngPaginaActual_;
    opciones.strImpresora = strImpresora;
    opciones.colPaginasDocumento = colIndicePaginas_;
    opciones.exec();
    if (!opciones.booAceptar) return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QPair<QWidget*, bool>> estados;
    // The states are all read before any control is turned off: disabling a parent makes its
    // children report disabled too, and a single loop would record them wrongly. They are kept
    // because some buttons, such as "previous" on page 1, must stay off afterwards.
    for (QWidget* w : findChildren<QWidget*>()) estados.append({w, w->isEnabled()});
    for (const auto& [w, activo] : estados) w->setEnabled(false);
    // Pictures named in the print file are found beside it.
    B_PRINTER::setCarpetaBase(QFileInfo(strFichero).absolutePath());
    B_HISTORIAL::TrabajoPaginas trabajo(objPI, opciones.strImpresora, booMostrarEjemplarNoValido, QString());
    bool ok = true;
    try {
        // Copies come out collated: two copies of pages 3 and 5 print as 3, 5, 3, 5. The loop
        // tests ok because a break below leaves only the inner loop.
        for (qint32 copia = 1; ok && copia <= opciones.lngCopias; ++copia) {
            for (const auto& e : opciones.colPaginas->entries()) {
                const qint32 numero = e.value.toLong();
                vb::CollectionRef pagina =
                    B_FUN_IMAGEN::colCargarPagina_PorIndice(strFichero, *colIndicePaginas_->Sub(numero));
                if (!pagina) {
                    ok = false;
                    break;
                }
                MarcarBorrador(*pagina);
                ok = trabajo.booImprimir(*colDOC_, *pagina);
                if (!ok) break;
            }
        }
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QString());
        ok = false;
    }
    // booTerminar stands before the && so that the job is ended after a failure too, and it is
    // told how the printing went. The notice below needs both to have succeeded.
    const bool impreso = trabajo.booTerminar(ok) && ok;
    B_PRINTER::setCarpetaBase(QString());
    for (const auto& [w, activo] : estados) w->setEnabled(activo);
    QApplication::restoreOverrideCursor();
    if (impreso) Impresoras::AvisarSalida(opciones.strImpresora, ui::idioma());
}

// The arrows move the view, so the page goes the opposite way: the left arrow adds 100 pixels
// (1500 twips) to its x. Any of these buttons, centring included, ends the automatic centring on
// resize.
void F_PREVIEW::imgMover_Click(int index) {
    booCentradaSinMover_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::doEvents();
    const QString tag = imgMover_[index]->property("tag").toString().trimmed().toUpper();
    int left = picPagina_->x(), top = picPagina_->y();
    if (tag == QStringLiteral("IZ")) left += px(1500);
    else if (tag == QStringLiteral("DE")) left -= px(1500);
    else if (tag == QStringLiteral("AR")) top += px(1500);
    else if (tag == QStringLiteral("AB")) top -= px(1500);
    else if (tag == QStringLiteral("CE")) {
        top = px(10);
        left = lngLeftCentrado();
    }
    // The move is made in two steps, sideways and then vertically, with the pending events handled
    // after each so that both are painted.
    picPagina_->move(left, picPagina_->y());
    platform::doEvents();
    picPagina_->move(left, top);
    platform::doEvents();
    QApplication::restoreOverrideCursor();
}

void F_PREVIEW::txtPagina_Intro() {
    if (!colIndicePaginas_) return;
    // A typed fraction is rounded, halves going to the even number in the default rounding mode:
    // 2.5 gives page 2 and 3.5 gives page 4.
    const double v = std::nearbyint(jet::jetVal(txtPagina_->text()));
    // The finite test is needed because NaN passes both comparisons, and converting it to qint32
    // would be undefined. A number out of range is ignored without a message.
    if (!std::isfinite(v) || v < 1 || v > colIndicePaginas_->Count()) return;
    CargarPagina(qint32(v), false);
}

// Takes Page Up and Page Down without modifiers, and goes through the button so that a disabled
// one blocks the key as well. True tells eventFilter to stop the key there.
bool F_PREVIEW::teclaPagina(int tecla, Qt::KeyboardModifiers modificadores) {
    if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    if (tecla != Qt::Key_PageUp && tecla != Qt::Key_PageDown) return false;
    const int boton = tecla == Qt::Key_PageUp ? 1 : 2;
    if (cmdPaginacion_[boton]->isEnabled()) cmdPaginacion_Click(boton);
    return true;  // consumed in any case
}

// Sees the events of the window and its controls before they do; returning true keeps an event
// from its control. It handles the paging keys, Enter and the focus in the page box, and the
// dragging of the page.
bool F_PREVIEW::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (teclaPagina(k->key(), k->modifiers())) return true;
        if (o == txtPagina_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            txtPagina_Intro();
            return true;
        }
    } else if (o == txtPagina_ && e->type() == QEvent::FocusIn) {
        // Put off until the current event is over, because the line edit's own handling of the
        // focus and of the mouse click comes after this filter and could undo the selection.
        QTimer::singleShot(0, txtPagina_, &QLineEdit::selectAll);
    } else if (o == txtPagina_ && e->type() == QEvent::FocusOut) {
        // Puts back the number of the page on display, over anything typed and not accepted with
        // Enter.
        MostrarNumeroPagina();
    } else if (o == picPagina_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
                                   e->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress) {
            if (m->button() != Qt::LeftButton) {
                booArrastrando_ = false;
            } else if (!booArrastrando_) {
                booArrastrando_ = true;
                // From here on a resize must not centre the page again, even if the drag ends
                // where it began.
                booCentradaSinMover_ = false;
                inicio_ = m->position().toPoint();
                posControl_ = picPagina_->pos();
                QApplication::setOverrideCursor(Qt::ClosedHandCursor);
            }
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            if (!(m->buttons() & Qt::LeftButton) || !booArrastrando_) {
                booArrastrando_ = false;
            } else if (!booMoviendo_) {
                booMoviendo_ = true;
                // The pointer's position is relative to the label, which itself moves. Pressed at
                // (50, 40) with the label at (100, 20), a pointer now at (60, 45) sends the label
                // to (110, 25). The pointer is then at (50, 40) of the label again, so posControl_
                // must take the new position while inicio_ stays.
                const QPoint nuevo = m->position().toPoint() - inicio_ + posControl_;
                if (nuevo != picPagina_->pos()) picPagina_->move(nuevo);
                posControl_ = picPagina_->pos();
                booMoviendo_ = false;
            }
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            // Override cursors are stacked, so one is removed only if a drag put it there;
            // otherwise a cursor set elsewhere would be lost.
            if (booArrastrando_) QApplication::restoreOverrideCursor();
            booArrastrando_ = false;
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// booImprimir is set before closing, since the caller reads it as soon as booActivo turns false.
// While a page is loading closeEvent refuses, close() returns false and the controls are turned on
// again.
void F_PREVIEW::cmd_Click(int index) {
    booImprimir = index == 0;
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(false);
    if (!close()) {
        for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(true);
    }
}

// Every way of closing ends here, including the title bar, which does not pass through cmd_Click.
// The index and the page are released and objPI is forgotten before booActivo lets the caller go
// on.
void F_PREVIEW::closeEvent(QCloseEvent* e) {
    if (booCargando_) {
        e->ignore();
        return;
    }
    colPaginaCargada_.reset();
    colIndicePaginas_.reset();
    objPI = nullptr;
    booActivo = false;
    e->accept();
}

}  // namespace printengine
