/*
 * Shows the progress of a long run in a small fixed-size dialog and lets the user ask to cancel
 * it. The constructor builds the widgets; Cargar, run by Mostrar or by the first setter that
 * touches a widget, resets them once and picks the button's language, so Idioma has to come before
 * that. The step texts and the bar skip repeated values and paint at once, because the run may not
 * return to the event loop. Cancelling only sets a flag, which the run has to read through
 * booCancelado, while Cerrar closes without asking.
 */
#include "frmProgreso.h"

#include "B_Controles.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace printsupport {

namespace {
QRect twips(double x, double y, double w, double h) {
    using screens::twipsAPixeles;
    return QRect(twipsAPixeles(qint32(x)), twipsAPixeles(qint32(y)), twipsAPixeles(qint32(w)),
                 twipsAPixeles(qint32(h)));
}
// Without auto-fill a child widget lets its parent show through, and the Window colour set here
// would not be seen.
void fondo(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}
const QColor kGris(224, 224, 224);
const QColor kAzul(0, 0, 255);
}  // namespace

frmProgreso::frmProgreso(QWidget* parent) : QDialog(parent) {
    // Only a title bar is asked for, without a close button; a close that still arrives by another
    // way goes through closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
    setWindowTitle(QStringLiteral("Nombre de la aplicación"));
    setFixedSize(twips(0, 0, 5235, 2190).size());
    frame1_ = new QFrame(this);
    frame1_->setGeometry(twips(0, 0, 5265, 1575));
    fondo(frame1_, kGris);
    lblProceso_ = new QLabel(frame1_);
    lblProceso_->setGeometry(twips(210, 270, 4875, 555));
    lblProceso_->setAlignment(Qt::AlignCenter);
    lblProceso_->setWordWrap(true);
    fraEtiqueta_ = new QFrame(frame1_);
    fraEtiqueta_->setGeometry(twips(150, 930, 4995, 540));
    fraEtiqueta_->setFrameShape(QFrame::Box);
    fondo(fraEtiqueta_, kGris);
    lblProgreso_ = new QLabel(fraEtiqueta_);
    lblProgreso_->setGeometry(twips(60, 160, 150, 315));
    fondo(lblProgreso_, kAzul);
    lblPorcentaje_ = new QLabel(fraEtiqueta_);
    lblPorcentaje_->setGeometry(twips(60, 210, 105, 195));
    lblPorcentaje_->setAlignment(Qt::AlignCenter);
    QFont f = lblPorcentaje_->font();
    f.setBold(true);
    lblPorcentaje_->setFont(f);
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar_->setGeometry(twips(3660, 1680, 1485, 435));
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    lblProcesoGeneral_ = new QLabel(this);
    lblProcesoGeneral_->setGeometry(twips(180, 1800, 3315, 255));
}

void frmProgreso::Cargar() {
    // Runs once: a second pass would wipe the title, texts and bar already set. For the same
    // reason the setters call it before they store their own value.
    if (cargado_) return;
    cargado_ = true;
    // Any language other than "C", an empty one included, gets the second caption.
    cmdCancelar_->setText(strIdioma_.trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("&Cancelar")
                                                                              : QStringLiteral("&Ezeztatu"));
    if (const QScreen* s = QApplication::primaryScreen()) {
        // The available area may start away from 0, so its origin is added: in an area 1920 wide
        // from x 0, a window 400 wide goes to 760.
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    setWindowTitle(QString());
    lblProceso_->clear();
    lblProgreso_->resize(0, lblProgreso_->height());
    lblProgreso_->hide();
    lblPorcentaje_->hide();
    update();
}

void frmProgreso::Mostrar() {
    Cargar();
    show();
    // The run goes on without letting window events run: the window is
    // waited for until the system shows it and drawn once now, so that its
    // texts and bar appear from the start. The user's clicks and keys stay
    // queued for the caller, which lets them run when it asks for them.
    if (QWindow* w = windowHandle()) {
        QElapsedTimer espera;
        espera.start();
        // The wait gives up after about two seconds, so that a window the system does not expose
        // cannot hold the run.
        while (!w->isExposed() && espera.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// A step, bar or text that is already shown is not drawn again: the reading
// of a data file reports the same ones for every record.
void frmProgreso::ProcesoEnCurso(const QString& texto) {
    Cargar();
    if (lblProceso_->text() == texto) return;
    lblProceso_->setText(texto);
    lblProceso_->repaint();
}

void frmProgreso::Icono(const QString& fichero) {
    Cargar();
    const QIcon icono(fichero);
    if (!icono.isNull()) setWindowIcon(icono);
    update();
}

void frmProgreso::Titulo(const QString& titulo) {
    Cargar();
    setWindowTitle(titulo);
    update();
}

void frmProgreso::ProcesoGeneral(const QString& texto) {
    Cargar();
    if (lblProcesoGeneral_->text() == texto) return;
    lblProcesoGeneral_->setText(texto);
    lblProcesoGeneral_->repaint();
}

void frmProgreso::Barra(double anchoTwips, const QString& porcentaje, bool fondoMenu) {
    using screens::twipsAPixeles;
    Cargar();
    const EstadoBarra barra{anchoTwips, porcentaje, fondoMenu};
    // barra_ is empty until the first call, so that one is drawn whatever it holds.
    if (barra_ && *barra_ == barra) return;
    barra_ = barra;
    const int izquierda = lblProgreso_->x();
    if (anchoTwips <= 0) {
        lblProgreso_->hide();
        lblPorcentaje_->hide();
        lblPorcentaje_->move(izquierda, lblPorcentaje_->y());
        lblProgreso_->resize(0, lblProgreso_->height());
    } else {
        const int ancho = twipsAPixeles(qint32(anchoTwips));
        lblProgreso_->resize(ancho, lblProgreso_->height());
        lblProgreso_->show();
        lblPorcentaje_->setText(porcentaje);
        // The label takes the size of its new text first, because the centring below uses its
        // width: a bar of 100 pixels from x 4 and a label 20 wide give 4 + 50 - 10 = 44.
        lblPorcentaje_->adjustSize();
        QPalette p = lblPorcentaje_->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        lblPorcentaje_->setPalette(p);
        fondo(lblPorcentaje_, fondoMenu ? palette().color(QPalette::Button) : kAzul);
        if (fondoMenu) {
            p.setColor(QPalette::WindowText, Qt::black);
            lblPorcentaje_->setPalette(p);
        }
        const int x = fondoMenu ? izquierda : izquierda + ancho / 2 - lblPorcentaje_->width() / 2;
        lblPorcentaje_->move(x, lblPorcentaje_->y());
        lblPorcentaje_->show();
        lblPorcentaje_->raise();
    }
    lblProgreso_->repaint();
    lblPorcentaje_->repaint();
}

bool frmProgreso::booPreguntar() {
    return ui::msgBox(strMensajeCancelacion_, ui::Icon::Question, ui::Buttons::YesNo, windowTitle()) ==
           ui::Answer::Yes;
}

void frmProgreso::cmdCancelar_Click() {
    if (booPreguntar()) booCancelado_ = true;
}

// A close by the program passes at once; a close by the user needs a Yes. QDialog's own handler is
// not called, as it would call reject, which here leads back to close.
void frmProgreso::closeEvent(QCloseEvent* e) {
    if (cerrandoPrograma_) {
        e->accept();
        return;
    }
    if (booPreguntar()) {
        booCancelado_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// Escape is the user's close.
void frmProgreso::reject() { close(); }

void frmProgreso::Cerrar() {
    // Has to be set before close, whose event reads it; otherwise the user would get the cancel
    // question when the program itself ends the window.
    cerrandoPrograma_ = true;
    close();
}

}  // namespace printsupport
