/*
 * Builds a small frameless window with four labels and keeps start-up progress visible in it. The
 * constructor lays the labels out with fixed texts. The first showEvent centres the window and
 * replaces those texts with the public fields, so a caller sets the fields before showing it. From
 * then on strMensaje rewrites the bottom line and runs pending events, so the new text can be
 * drawn while the caller is still busy.
 */
#include "F_INICIO.h"

#include "B_Controles.h"
#include "clsDefinicionPantalla.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

#include <QCoreApplication>
#include <QLabel>

namespace screens {

namespace {

// Positions and sizes come in twips. The parent passed to QLabel owns the label, so no code here
// deletes it.
QLabel* etiqueta(QWidget* padre, const char16_t* nombre, int left, int top, int width, int height,
                 Qt::Alignment alineacion, const QFont& fuente, const char16_t* texto) {
    auto* l = new QLabel(QString::fromUtf16(texto), padre);
    l->setObjectName(QString::fromUtf16(nombre));
    l->setGeometry(twipsAPixeles(left), twipsAPixeles(top), twipsAPixeles(width), twipsAPixeles(height));
    l->setAlignment(alineacion | Qt::AlignVCenter);
    l->setFont(fuente);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setWordWrap(true);
    return l;
}

}  // namespace

F_INICIO::F_INICIO(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_INICIO"));
    setFixedSize(twipsAPixeles(4320), twipsAPixeles(5565));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(pal);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSize(18);
    sans = ui::fuente(sans);
    const QFont arial = ui::fuente(QStringLiteral("Arial"), 14.25);
    lblCaption_ = etiqueta(this, u"lblCaption", 90, 0, 4035, 345, Qt::AlignHCenter, sans, u"Valdriako Zenvora");
    lblAplicacion_ = etiqueta(this, u"lblAplicacion", 105, 480, 4035, 1830, Qt::AlignHCenter, arial, u"APLICACION");
    lblEjercicio_ = etiqueta(this, u"lblEjercicio", 90, 2310, 4035, 330, Qt::AlignHCenter, arial, u"Ejercicio");
    lblMensaje_ = etiqueta(this, u"lblMensaje", 15, 5265, 4245, 195, Qt::AlignLeft, font(), u"Mensaje ...");
}

void F_INICIO::showEvent(QShowEvent* e) {
    // A later show skips this block, so fields changed after the first show no longer reach the
    // labels.
    if (!cargado_) {
        cargado_ = true;
        vb::Trap t;
        t.silent([&] { CentrarVentana(this); });
        lblCaption_->setText(strCaption);
        lblAplicacion_->setText(strAplicacion);
        lblEjercicio_->setText(strEjercicio);
        strMensaje(QStringLiteral("Iniciando Aplicación"));
    }
    QWidget::showEvent(e);
}

void F_INICIO::strMensaje(const QString& p_strMensaje) {
    lblMensaje_->setText(p_strMensaje + QStringLiteral(" ..."));
    // Lets the window repaint; the user's input waits until the start-up ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void F_INICIO::Descargar() { close(); }

}  // namespace screens
