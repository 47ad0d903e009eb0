/*
 * Gives the component's modal dialogs their common behaviour: sizes in twips, factory methods for
 * named controls, one-time loading on first show and, if asked for, Enter acting as Tab. A derived
 * window creates its controls with the factories and does its loading in Form_Load, which
 * showEvent calls once. Key presses pass through eventFilter on the controls and then
 * keyPressEvent on the window. The free functions give the windows checked access to the shared
 * managers of PRINCIPAL.
 */
#include "VentanaDA.h"

#include "B_Controles.h"
#include "B_Utilidades_Comun.h"
#include "IDocumento.h"
#include "PRINCIPAL.h"
#include "clsGestorPantallas.h"
#include "controls/ctlTextBox.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace attached {

namespace {

const QColor kGrisClaro(0xE0, 0xE0, 0xE0);

}  // namespace

// 91 is the Visual Basic run-time error for an object variable that is not set.
vb::Error sinObjeto() { return vb::Error(91, QStringLiteral("Variable de objeto o bloque With no establecido")); }

// Raises a vb::Error instead of dereferencing an empty pointer when no letter is open. The
// reference must not be kept beyond LiberarGestores, which may destroy the object behind it.
objects::clsgestorObjetos& gestorObjetos() {
    if (!PRINCIPAL::objGestorObjetos) throw sinObjeto();
    return *PRINCIPAL::objGestorObjetos;
}

screens::clsGestorPantallas& gestorPantallas() {
    if (!PRINCIPAL::objGestorPantallas) throw sinObjeto();
    return *PRINCIPAL::objGestorPantallas;
}

// Validates one screen with the document's year-and-period flag switched on for the duration of
// the call, then puts back the value it had before.
bool booValidarPantallaSinEjercicio(IDocumento& p_Documento, vb::Collection& p_colObjeto, const QString& p_strIdioma,
                                    QString& p_strCampo, const QString& p_strPantalla) {
    const bool antes = p_Documento.booSinEjercicioyPeriodo();
    p_Documento.booSinEjercicioyPeriodo(true);
    bool valido = false;
    vb::Trap trap;
    // The trap keeps an error inside booValidar from skipping the line that restores the flag. In
    // that case valido is still false, so the screen counts as not valid.
    trap.silent([&] { valido = p_Documento.booValidar(p_colObjeto, p_strIdioma, p_strCampo, p_strPantalla); });
    p_Documento.booSinEjercicioyPeriodo(antes);
    return valido;
}

VentanaDA::VentanaDA(const QString& p_strNombre, bool p_booEnterComoTab, QWidget* parent)
    : QDialog(parent), booEnterComoTab_(p_booEnterComoTab) {
    setObjectName(p_strNombre);
    setModal(true);
    // With CustomizeWindowHint the title bar gets just the parts listed: a title and a close
    // button, without minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// Takes measures in twips, 1440 to the inch, and fixes the size so that the absolute positions set
// by Colocar always fit the window.
void VentanaDA::TamanoTwips(qint32 p_lngAncho, qint32 p_lngAlto) {
    setFixedSize(screens::twipsAPixeles(p_lngAncho), screens::twipsAPixeles(p_lngAlto));
}

void VentanaDA::Colocar(QWidget* w, qint32 izq, qint32 arriba, qint32 ancho, qint32 alto) {
    w->setGeometry(screens::twipsAPixeles(izq), screens::twipsAPixeles(arriba), screens::twipsAPixeles(ancho),
                   screens::twipsAPixeles(alto));
}

QFrame* VentanaDA::nuevoMarco(QWidget* padre, const QString& p_strNombre, int p_intIndice) {
    auto* f = conNombre(new QFrame(padre), p_strNombre, p_intIndice);
    // A child widget does not paint its background by itself; without this the grey set in the
    // palette would not show.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, kGrisClaro);
    f->setPalette(pal);
    return f;
}

QLabel* VentanaDA::nuevaEtiqueta(QWidget* padre, const QString& p_strNombre, int p_intIndice,
                                 const QString& p_strTexto) {
    auto* l = conNombre(new QLabel(p_strTexto, padre), p_strNombre, p_intIndice);
    l->setWordWrap(true);
    return l;
}

QPushButton* VentanaDA::nuevoBoton(QWidget* padre, const QString& p_strNombre, int p_intIndice,
                                   const QString& p_strTexto) {
    auto* b = conNombre(new QPushButton(p_strTexto, padre), p_strNombre, p_intIndice);
    // Push buttons inside a QDialog are auto-default, so Enter would press one of them. Both
    // settings are turned off to leave Enter free for moving between fields.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QCheckBox* VentanaDA::nuevaCasilla(QWidget* padre, const QString& p_strNombre, int p_intIndice,
                                   const QString& p_strTexto) {
    return conNombre(new QCheckBox(p_strTexto, padre), p_strNombre, p_intIndice);
}

QComboBox* VentanaDA::nuevoCombo(QWidget* padre, const QString& p_strNombre, int p_intIndice) {
    auto* c = conNombre(new QComboBox(padre), p_strNombre, p_intIndice);
    c->setEditable(false);
    return c;
}

controls::ctlTextBox* VentanaDA::nuevaCaja(QWidget* padre, const QString& p_strNombre, int p_intIndice) {
    auto* c = conNombre(new controls::ctlTextBox(padre), p_strNombre, p_intIndice);
    // After the box's own handling of the focus it lost; a switch of windows
    // is no leaving of the box.
    connect(c, &controls::ctlTextBox::LostFocus, this, [this, p_intIndice] {
        // Queued, so Txt_LostFocus runs from the event loop once the current focus change has
        // finished. With this as the context object, Qt drops the pending call if the window is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this, p_intIndice] { Txt_LostFocus(p_intIndice); }, Qt::QueuedConnection);
    });
    return c;
}

// Moves the focus to the field a validation reported. An empty name, an unknown screen or a field
// that has no control on that screen leaves the focus where it is, and errors are swallowed
// because the message has already done its job.
void VentanaDA::EnfocarCampo(const QString& p_strObjeto, const QString& p_strCampo, const QString& p_strPantalla) {
    vb::Trap trap;
    trap.silent([&] {
        if (p_strCampo.trimmed().isEmpty()) return;
        auto ip = gestorPantallas().interfaz(p_strPantalla);
        if (!ip || !ip->Controles->Contains(gestorPantallas().strClaveCampoInterfaz(p_strObjeto, p_strCampo))) return;
        gestorPantallas().Enfocar(p_strObjeto, p_strCampo, this, p_strPantalla);
    });
}

// Loading waits for the first show because a virtual call from the base constructor would not
// reach the derived Form_Load. The flag is set before loading, so a show event that arrives
// meanwhile does not load again, and hiding and showing the window keeps its contents.
void VentanaDA::showEvent(QShowEvent* e) {
    if (!cargado_) {
        cargado_ = true;
        // Covers the controls that exist at this point. Those created in Form_Load get no filter,
        // and their Enter is turned into Tab only if they let the key go on to keyPressEvent.
        if (booEnterComoTab_)
            for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
        Form_Load();
    }
    QDialog::showEvent(e);
}

bool VentanaDA::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && booEnterComoTab_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            qint16 tecla = 13;
            B_Utilidades_Comun::EnviarTecla_Tab(tecla);
            // Returning true consumes the key, so the control that has the focus does not act on
            // Enter as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Handles keys that reach the window itself. Without the first test QDialog would look for a
// default button to press on Enter.
void VentanaDA::keyPressEvent(QKeyEvent* e) {
    if (booEnterComoTab_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        qint16 tecla = 13;
        B_Utilidades_Comun::EnviarTecla_Tab(tecla);
        return;
    }
    // Escape closes none of these windows: they have no cancel button as such.
    if (e->key() == Qt::Key_Escape && booEnterComoTab_) return;
    // Escape gets here only in windows built without booEnterComoTab_, where QDialog rejects the
    // dialog.
    QDialog::keyPressEvent(e);
}

}  // namespace attached
