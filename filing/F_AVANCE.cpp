/*
 * Shows a small progress window that a long task drives step by step. Texts and settings wait in
 * fields until Form_Load hands them to the controls; booCargado marks that state, and the text
 * setters and steps test it before touching a control. Avanzar and the timer both end in
 * Incrementar, which moves the bar and then runs pending events. Descargar unloads the window but
 * keeps its settings, so Mostrar can load it again. AvancePresentacion instead builds a new window
 * at each showing and destroys it on unloading.
 */
#include "F_AVANCE.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace filing {

namespace {
// At 96 dpi a pixel is 15 twips; the integer division drops the remainder, so 1545 gives 103.
int px(int twips) { return twips / 15; }
}  // namespace

F_AVANCE::F_AVANCE(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Valdriako Zenvora"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(px(4740), px(1545));
    setCursor(Qt::BusyCursor);
    lblTitulo = new QLabel(this);
    lblTitulo->setGeometry(px(90), px(150), px(4485), px(255));
    QFont negrita = lblTitulo->font();
    negrita.setBold(true);
    lblTitulo->setFont(negrita);
    lblMensaje = new QLabel(this);
    lblMensaje->setGeometry(px(180), px(600), px(3015), px(375));
    cmdCancelar = new QPushButton(this);
    cmdCancelar->setGeometry(px(3360), px(570), px(1125), px(435));
    cmdCancelar->setCursor(Qt::ArrowCursor);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { booCancelarPulsado = true; });
    Pgb = new QProgressBar(this);
    Pgb->setTextVisible(false);
    // Placed from width() and height(), so the fixed size has to be set earlier: 103 - 25 puts the
    // bar at y 78, across all 316 pixels.
    Pgb->setGeometry(0, height() - px(375), width(), px(375));
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    // The flag is tested at each tick as well as on loading, so clearing it halts the steps while
    // the timer still runs.
    connect(Timer, &QTimer::timeout, this, [this] {
        if (booAutoIncremento) Avanzar(kSinMensaje);
    });
}

F_AVANCE::~F_AVANCE() = default;

// Repeats the initial values of the header, so a changed default has to be changed in both places.
// Loading again does not lower booCancelarPulsado; within this class that happens here.
void F_AVANCE::Reiniciar() {
    booCargado = false;
    strTitulo_.clear();
    strMensaje_.clear();
    strCancelar_.clear();
    lngMinimo = 1;
    lngMaximo = 100;
    lngIncremento = 1;
    booHabilitarCancelar = false;
    booVisibleCancelar = true;
    booAutoReverse = false;
    booAutoIncremento = false;
    dblSegundos = 0.3;
    booCancelarPulsado = false;
}

void F_AVANCE::Clear() { Reiniciar(); }

// Until the window is loaded the text is just stored. Afterwards processEvents runs slots inside
// this call, so a Cancel press may already be recorded when it returns.
void F_AVANCE::setStrTitulo(const QString& v) {
    strTitulo_ = v;
    if (!booCargado) return;
    lblTitulo->setText(v);
    QCoreApplication::processEvents();
}

void F_AVANCE::setStrCancelar(const QString& v) {
    strCancelar_ = v;
    if (!booCargado) return;
    cmdCancelar->setText(v);
    QCoreApplication::processEvents();
}

void F_AVANCE::setStrMensaje(const QString& v) {
    strMensaje_ = v;
    if (!booCargado) return;
    lblMensaje->setText(v);
    QCoreApplication::processEvents();
}

void F_AVANCE::Mostrar() {
    if (!booCargado) Form_Load();
    show();
}

// Covers a plain show() too. After Mostrar the window is already loaded, and a second load would
// send the bar back to its minimum.
void F_AVANCE::showEvent(QShowEvent* evento) {
    if (!booCargado) Form_Load();
    QDialog::showEvent(evento);
}

void F_AVANCE::Form_Load() {
    // Raised first, because the two setters below return before reaching their labels while it is
    // false.
    booCargado = true;
    setStrMensaje(strMensaje_);
    setStrTitulo(strTitulo_);
    cmdCancelar->setText(strCancelar_);
    cmdCancelar->setEnabled(booHabilitarCancelar);
    cmdCancelar->setVisible(booVisibleCancelar);
    // A range the bar cannot hold leaves it as it was.
    if (lngMinimo <= lngMaximo) {
        Pgb->setRange(lngMinimo, lngMaximo);
        Pgb->setValue(lngMinimo);
    }
    if (booAutoIncremento) {
        // 0.3 seconds becomes 300 ms. A later change of dblSegundos waits for the next load.
        Timer->setInterval(int(dblSegundos * 1000));
        Timer->start();
    }
    // One window height above the centre of the screen.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - height());
    }
    repaint();
    QCoreApplication::processEvents();
}

void F_AVANCE::Avanzar(const QString& p_strMensaje) { Incrementar(lngIncremento, p_strMensaje); }

void F_AVANCE::Incrementar(qint32 p_lngValor, const QString& p_strMensaje) {
    if (!booCargado) return;
    if (p_strMensaje != kSinMensaje) setStrMensaje(p_strMensaje);
    // A full bar wraps and still takes its step in the same call: with range 1 to 100 and step 1
    // it goes from 100 to 2. Without booAutoReverse it stays full.
    if (Pgb->value() >= Pgb->maximum() && booAutoReverse) Pgb->setValue(Pgb->minimum());
    if (Pgb->value() < Pgb->maximum()) {
        // Added in 64 bits so that a large step cannot overflow, then capped: 95 plus 10 gives
        // 100. QProgressBar ignores values outside its range, so without the cap the bar would
        // stay at 95.
        const qint64 nuevo = qint64(Pgb->value()) + p_lngValor;
        Pgb->setValue(int(std::min<qint64>(nuevo, Pgb->maximum())));
    }
    QCoreApplication::processEvents();
}

void F_AVANCE::Descargar(bool p_booAvanceRapido) {
    if (p_booAvanceRapido) {
        // With both flags off, a timer tick served during the fill neither moves nor wraps the
        // bar. The loop also ends if an event unloads the window meanwhile.
        cmdCancelar->setEnabled(false);
        booAutoReverse = false;
        booAutoIncremento = false;
        // The fill needs a positive step to end.
        if (lngIncremento <= 0) lngIncremento = 1;
        while (booCargado && Pgb->value() < Pgb->maximum()) Avanzar(kSinMensaje);
    }
    Form_Unload();
}

void F_AVANCE::Form_Unload() {
    Timer->stop();
    booCargado = false;
    hide();
}

// QDialog::reject is not called, so Esc leaves the window open; the caller ends it through
// Descargar.
void F_AVANCE::reject() {
    if (cmdCancelar->isEnabled() && cmdCancelar->isVisible()) cmdCancelar->click();
}

// The settings go in before the window's own Mostrar, since loading reads them. A total of zero or
// less keeps the default maximum of 100, and an empty Cancel caption leaves the button disabled.
void AvancePresentacion::Mostrar() {
    ventana_ = std::make_unique<F_AVANCE>();
    ventana_->lngIncremento = lngIncremento;
    if (lngTotal > 0) ventana_->lngMaximo = lngTotal;
    ventana_->booHabilitarCancelar = !strCancelar.isEmpty();
    ventana_->setStrTitulo(strTitulo);
    ventana_->setStrCancelar(strCancelar);
    ventana_->setStrMensaje(strProceso);
    ventana_->Mostrar();
}

void AvancePresentacion::Avanzar(const QString& p_strTexto) {
    if (ventana_) ventana_->Avanzar(p_strTexto);
}

void AvancePresentacion::Descargar() {
    if (ventana_) ventana_->Descargar(false);
    ventana_.reset();
}

}  // namespace filing
