/*
 * Builds a modal-style notice in code and reports which of two options the user took. The
 * constructor lays out a header, a body and a button row with Spanish texts, tagging each caption
 * with its message code. Form_Load then swaps those texts for the ones in the owner's message
 * table, so objGesMsg has to be set before it is called. Accepting the dialog stores the choice in
 * intOpcion, which the owner reads afterwards.
 */
#include "frmAviso.h"

#include "clsGesMsgDll.h"
#include "support/ControlesVentana.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace general {

using support::etiqueta;
using support::etiquetado;
using support::marco;

frmAviso::frmAviso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAviso"));
    setWindowTitle(QStringLiteral("Gestión de actualizaciones"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QColor grisOscuro(64, 64, 64);
    auto* raiz = new QVBoxLayout(this);
    // Without margins or spacing the coloured header and body bands reach the window's edges; each
    // band sets its own inner margins.
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* cabecera = marco(this, QStringLiteral("fra0"), Qt::white);
    auto* lc = new QHBoxLayout(cabecera);
    auto* image1 = new QLabel(cabecera);
    image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    lbl0 = etiqueta(etiquetado(new QLabel(QStringLiteral("Proceso de actualización de la aplicación"), cabecera),
                               QStringLiteral("lbl0"), 1),
                    11, true, grisOscuro);
    auto* image2 = new QLabel(cabecera);
    image2->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    lc->addWidget(image1);
    lc->addWidget(lbl0, 1);
    lc->addWidget(image2);
    cabecera->setMinimumHeight(78);

    auto* cuerpo = marco(this, QStringLiteral("frmPaso1"), QColor(224, 224, 224));
    auto* lb = new QVBoxLayout(cuerpo);
    lb->setContentsMargins(18, 14, 18, 14);
    // The number passed to etiquetado is the code of the caption in the message table. It must
    // stay paired with its text, or Form_Load would put another message on the control.
    lblEstado[0] = etiqueta(
        etiquetado(new QLabel(QStringLiteral("El proceso de búsqueda de actualización automática no se ha completado "
                                             "correctamente. El fallo ha podido deberse al antivirus o al firewall del "
                                             "equipo. Revise las configuraciones."),
                              cuerpo),
                   QStringLiteral("lblEstado3"), 65),
        9, false, Qt::red);
    lblEstado[1] = etiqueta(etiquetado(new QLabel(QStringLiteral("Elija la opción que desea hacer a continuación"), cuerpo),
                                       QStringLiteral("lblEstado5"), 66),
                            9, true, grisOscuro);
    auto* fra1 = new QFrame(cuerpo);
    auto* lo = new QVBoxLayout(fra1);
    lo->setContentsMargins(24, 4, 4, 4);
    // The index carries the meaning: cmdAceptar_Click tests opt[1], so swapping the two buttons
    // would invert the reported choice.
    opt[0] = etiquetado(new QRadioButton(QStringLiteral("Reintentar la búsqueda."), fra1), QStringLiteral("opt0"), 67);
    opt[1] = etiquetado(new QRadioButton(QStringLiteral("Desactivar la opción de búsqueda automática"), fra1),
                        QStringLiteral("opt1"), 68);
    // Neither choice is set until the user picks one.
    auto* grupo = new QButtonGroup(this);
    // The group makes the two options exclusive; it does not own the buttons, which belong to
    // fra1.
    grupo->addButton(opt[0]);
    grupo->addButton(opt[1]);
    lo->addWidget(opt[0]);
    lo->addWidget(opt[1]);
    lblAviso = etiqueta(
        etiquetado(new QLabel(QStringLiteral("Si desactiva la búsqueda automática deberá buscar posibles actualizaciones "
                                             "de la aplicación pulsando el botón habilitado para ello."),
                              cuerpo),
                   QStringLiteral("lblAviso"), 69),
        9, false, grisOscuro);
    lb->addWidget(lblEstado[0]);
    lb->addSpacing(10);
    lb->addWidget(lblEstado[1]);
    lb->addWidget(fra1);
    lb->addWidget(lblAviso);
    lb->addStretch(1);

    cmdAceptar = etiquetado(new QPushButton(QStringLiteral("&Aceptar"), this), QStringLiteral("cmdAceptar"), 70);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(10, 10, 10, 10);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);

    raiz->addWidget(cabecera);
    raiz->addWidget(cuerpo, 1);
    raiz->addLayout(botones);
    // With the width fixed, the wrapped labels can only grow downwards when a translated text is
    // longer.
    setFixedWidth(620);
}

void frmAviso::Form_Load() {
    // An error on one step is shown and the next step still runs.
    const auto paso = [](const std::function<void()>& f) {
        // Only vb::Error is caught here; any other exception passes through to the caller of
        // Form_Load.
        try {
            f();
        } catch (const vb::Error& e) {
            ui::msgBox(e.description() + QStringLiteral("\nen frmAviso.Form_Load.\n"), ui::Icon::Information,
                       ui::Buttons::Ok, QStringLiteral("Error"));
        }
    };
    // A missing table becomes error 91, Visual Basic's "object variable not set". Both steps below
    // ask for the table, so the user sees two messages and the built-in Spanish texts stay.
    const auto tabla = [this]() -> const clsGesMsgDll& {
        if (!objGesMsg) throw vb::Error(91);
        return *objGesMsg;
    };
    // The window title has no caption tag, so it is fetched by its own number, with the Spanish
    // text passed along as default.
    paso([&] { setWindowTitle(tabla().strMensaje(56, QStringLiteral("Gestión de actualizaciones"))); });
    paso([&] { tabla().CargarMensajesFormulario(this); });
}

void frmAviso::cmdAceptar_Click() {
    // With the first option or none chosen, intOpcion keeps its value, 0 in a new window. Closing
    // the window from its title bar skips this method, so that also reports 0.
    if (opt[1]->isChecked()) intOpcion = 1;
    accept();
}

}  // namespace general
