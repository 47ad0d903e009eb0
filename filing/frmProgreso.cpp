/*
 * Shows the progress of a run that works on the same thread. The run writes public members such as
 * strTitulo and lngTotal; Mostrar and Avanzar compare them with the values last applied and pass
 * differences to the setters. Incrementar then turns the accumulated steps into a bar width, and
 * Refrescar lets events through. Two flags steer this: booCargado_ lets texts and steps reach the
 * widgets, booVentanaCargada_ tells whether Cargar must run first.
 */
#include "frmProgreso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace filing {

namespace {
// 15 twips make one pixel: the window's 5235 by 1860 twips become 349 by 124 pixels.
int px(double twips) { return int(std::lround(twips / 15.0)); }

void fondo(QWidget* w, QColor color) {
    // Without this a child widget shows its parent's background and the palette colour is not
    // painted.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}
}  // namespace

frmProgreso::frmProgreso(QWidget* parent) : QDialog(parent) {
    // The base class starts at 1; with 0, Avanzar changes the text but leaves the bar still until
    // the run sets an increment.
    lngIncremento = 0;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Nombre de la aplicación"));
    setFixedSize(px(5235), px(1860));
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);

    auto* frame1 = new QFrame(this);
    frame1->setGeometry(0, 0, px(5265), px(1245));
    fondo(frame1, QColor(0xE0, 0xE0, 0xE0));
    fraEtiqueta = new QFrame(frame1);
    fraEtiqueta->setFrameShape(QFrame::Box);
    fraEtiqueta->setGeometry(px(150), px(660), px(kAnchoPistaTwips), px(540));
    fondo(fraEtiqueta, QColor(0xE0, 0xE0, 0xE0));
    lblProgreso = new QLabel(fraEtiqueta);
    lblProgreso->setGeometry(px(15), px(165), 1, px(315));
    fondo(lblProgreso, QColor(0x00, 0x00, 0xFF));
    lblProceso = new QLabel(frame1);
    lblProceso->setAlignment(Qt::AlignCenter);
    lblProceso->setGeometry(px(240), px(180), px(4875), px(345));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setGeometry(px(3660), px(1380), px(1485), px(435));
    lblProcesoGeneral = new QLabel(this);
    lblProcesoGeneral->setGeometry(px(180), px(1380), px(3315), px(405));
    // The click only raises a flag, and it arrives while Refrescar processes events; the run has
    // to look at the flag itself.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { booCancelarPulsado = true; });
}

void frmProgreso::Refrescar(bool p_booSiempre) {
    if (!p_booSiempre && refresco_.isValid() && refresco_.elapsed() < kRefrescoMs) return;
    // Handlers run inside this call, closeEvent among them, so the loaded flags may have changed
    // on return. The clock restarts afterwards, so time spent in handlers does not count towards
    // the interval.
    QCoreApplication::processEvents();
    refresco_.start();
}

void frmProgreso::Inicializar() {
    booCargado_ = false;
    strTitulo_.clear();
    strCancelar_.clear();
    strMensaje_.clear();
    lngAcumulado_ = 0;
    booHabilitarCancelar = false;
    booCancelarPulsado = false;
}

void frmProgreso::Clear() {
    Inicializar();
    strTitulo.clear();
    strCancelar.clear();
}

void frmProgreso::Cargar() {
    booCargado_ = true;
    booVentanaCargada_ = true;
    intTotalesVistos_ = lngTotal.intPuestas();
    lblProceso->setText(strMensaje_);
    setWindowTitle(strTitulo_);
    cmdCancelar->setText(strCancelar_);
    // The button's state is taken here only, so booHabilitarCancelar must be set before the window
    // loads.
    cmdCancelar->setEnabled(booHabilitarCancelar);
    repaint();
    Refrescar(true);
    // Centred across, one window height above the middle.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        // On a 1920 by 1080 screen at the origin, the 349 by 124 window goes to x 785, y 354.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - height());
    }
    lblProgreso->move(px(10), lblProgreso->y());
    // The bar stays hidden until the first Incrementar.
    lblProgreso->hide();
}

void frmProgreso::TomarMiembros() {
    // Title and button text go before the total, because a new total may load the window, which
    // draws them. The process text goes last, since setStrProceso ignores it on an unloaded
    // window.
    if (strTitulo != strTitulo_) setStrTitulo(strTitulo);
    if (strCancelar != strCancelar_) setStrCancelar(strCancelar);
    if (lngTotal.intPuestas() != intTotalesVistos_) setLngTotal(lngTotal);
    if (strProceso != strProceso_) setStrProceso(strProceso);
}

void frmProgreso::setLngTotal(qint32 p_lngTotal) {
    // The assignment itself raises the count of settings, so the count is copied after it;
    // otherwise every Avanzar would see a new total and empty the bar.
    lngTotal = p_lngTotal;
    intTotalesVistos_ = lngTotal.intPuestas();
    lngAcumulado_ = 0;
    anchoBarra_ = 0;
    lblProgreso->resize(0, lblProgreso->height());
    if (!booVentanaCargada_) Cargar();
}

void frmProgreso::setStrTitulo(const QString& p_strTitulo) {
    // Setting both copies keeps TomarMiembros from applying the same title again.
    strTitulo = strTitulo_ = p_strTitulo;
    if (!booCargado_) return;
    setWindowTitle(p_strTitulo);
    Refrescar(true);
}

void frmProgreso::setStrCancelar(const QString& p_strCancelar) {
    strCancelar = strCancelar_ = p_strCancelar;
    if (!booCargado_) return;
    cmdCancelar->setText(p_strCancelar);
    Refrescar(true);
}

void frmProgreso::setStrMensaje(const QString& p_strMensaje) {
    strMensaje_ = p_strMensaje;
    if (!booCargado_) return;
    lblProceso->setText(p_strMensaje);
    // Unforced, unlike the title's refresh, because this text can change at every step.
    Refrescar();
}

void frmProgreso::setStrProceso(const QString& p_strProceso) {
    strProceso = p_strProceso;
    if (!booCargado_) return;  // a text given before loading is not kept
    strProceso_ = p_strProceso;
    lblProcesoGeneral->setText(p_strProceso);
    lblProcesoGeneral->repaint();
    Refrescar(true);
}

void frmProgreso::Mostrar() {
    strProceso_ = strProceso;  // what was set before loading stays off the window
    TomarMiembros();
    if (!booVentanaCargada_) Cargar();
    show();
    Refrescar(true);
}

void frmProgreso::Avanzar(const QString& p_strMensaje) {
    TomarMiembros();
    Incrementar(lngIncremento, p_strMensaje);
}

void frmProgreso::Incrementar(qint32 p_lngValor, const QString& p_strMensaje) {
    if (!booCargado_) return;
    if (lblProgreso->isHidden()) lblProgreso->show();
    if (p_strMensaje != kSinCambioTexto) setStrMensaje(p_strMensaje);
    // A negative value changes the text at most and leaves the bar alone.
    if (p_lngValor >= 0) {
        lngAcumulado_ += p_lngValor;
        if (lngTotal <= 0) {
            anchoBarra_ = 0;
        } else {
            // A total of 200 with 50 done gives 4895 / 200 * 50 = 1223.75 twips, or 82 pixels.
            // Reaching the total gives 4895; overshooting beyond 4995 falls back to 4945, inside
            // the track.
            anchoBarra_ = (double(kAnchoPistaTwips) - 100.0) / double(lngTotal) * double(lngAcumulado_);
            if (anchoBarra_ > kAnchoPistaTwips) anchoBarra_ = kAnchoPistaTwips - 50;
        }
        lblProgreso->resize(px(anchoBarra_), lblProgreso->height());
        lblProgreso->update();
    }
    Refrescar();
}

int frmProgreso::intAnchoBarraTwips() const { return int(std::lround(anchoBarra_)); }
bool frmProgreso::booBarraVisible() const { return !lblProgreso->isHidden(); }

void frmProgreso::Descargar() {
    hide();
    // The widgets survive, so a later Mostrar or new total runs Cargar again, which redraws the
    // stored texts.
    booCargado_ = false;
    booVentanaCargada_ = false;
    Refrescar(true);
}

void frmProgreso::closeEvent(QCloseEvent* evento) {
    // After a close, Incrementar ignores further steps until the window is loaded again.
    booCargado_ = false;
    booVentanaCargada_ = false;
    QDialog::closeEvent(evento);
}

}  // namespace filing
