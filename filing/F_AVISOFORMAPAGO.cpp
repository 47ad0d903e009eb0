/*
 * Tells the user how the return will be paid and gathers the answer. The caller fills the public
 * fields; each showing runs Cargar, which sets the captions and lets MEM_PAN draw the payment
 * form. Cmd_Click handles the three buttons: accepting may store the bank data, changing opens the
 * editor on copies of the fields, and cancelling goes through reject. After closing, the caller
 * reads booAceptar and the possibly changed payment fields.
 */
#include "F_AVISOFORMAPAGO.h"

#include "F_CAMBIARFP.h"
#include "clsGesPresentacion.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace filing {

namespace {

int px(int twips) { return twips / 15; }

}  // namespace

// Gives mostrarEditor its modal default, so the change button works without the caller setting
// anything.
F_AVISOFORMAPAGO::F_AVISOFORMAPAGO(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      mostrarEditor([](F_CAMBIARFP& f) { f.exec(); }) {
    setObjectName(u"F_AVISOFORMAPAGO"_qs);
    setFixedSize(px(5820), px(2550));
    auto* fra = new QFrame(this);
    fra->setGeometry(0, 0, width(), height());
    fra->setAutoFillBackground(true);
    QPalette gris = fra->palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    fra->setPalette(gris);
    // Twips relative to the frame, passed through px: the third label's 2685, 840, 2925, 330
    // becomes 179, 56, 195, 22 pixels.
    struct Sitio {
        int izq, arriba, ancho, alto;
    };
    // The first line and the middle button are wider than designed: the
    // captions do not fit this font otherwise.
    const std::array<Sitio, 4> sitios{{{210, 150, 5400, 450}, {810, 840, 1815, 330}, {2685, 840, 2925, 330},
                                       {810, 1260, 4230, 390}}};
    for (int i = 0; i < 4; ++i) {
        Lbl[i] = new QLabel(fra);
        Lbl[i]->setGeometry(px(sitios[i].izq), px(sitios[i].arriba), px(sitios[i].ancho), px(sitios[i].alto));
        Lbl[i]->setWordWrap(true);
    }
    QFont negrita = Lbl[1]->font();
    negrita.setBold(true);
    Lbl[1]->setFont(negrita);
    Lbl[2]->setFont(negrita);
    QFont pequena = Lbl[3]->font();
    pequena.setPointSizeF(7);
    Lbl[3]->setFont(pequena);
    Image1 = new QLabel(fra);
    Image1->setGeometry(px(150), px(855), px(480), px(480));
    Image1->setScaledContents(true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    const std::array<Sitio, 3> botones{{{300, 1995, 1350, 450}, {1740, 1995, 2400, 450}, {4230, 1995, 1350, 450}}};
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(fra);
        Cmd[i]->setGeometry(px(botones[i].izq), px(botones[i].arriba), px(botones[i].ancho), px(botones[i].alto));
        // The index is captured by value, because the loop variable is gone when the click
        // arrives; it is also the action code that Cmd_Click expects.
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
}

// Without a manager the texts are Spanish. With one, a language other than "C", even an empty one,
// counts as Basque.
QString F_AVISOFORMAPAGO::strIdioma() const {
    return objGesPresentacion && objGesPresentacion->strIdioma != u"C" ? u"E"_qs : u"C"_qs;
}

// The texts are set before the base class handles the event, so fields filled after construction
// still appear.
void F_AVISOFORMAPAGO::showEvent(QShowEvent* evento) {
    Cargar();
    QDialog::showEvent(evento);
}

void F_AVISOFORMAPAGO::Cargar() {
    const bool c = strIdioma() == u"C";
    setWindowTitle(c ? u"Forma de Pago"_qs : u"Ordainketa Mota"_qs);
    Cmd[0]->setText(c ? u"&Aceptar"_qs : u"&Onartu"_qs);
    Cmd[1]->setText(c ? u"Cambiar &Forma de Pago"_qs : u"&Aldatu Ordainketa Mota"_qs);
    Cmd[2]->setText(c ? u"&Cancelar"_qs : u"&Ezeztatu"_qs);
    Lbl[0]->setText(c ? u"La Declaración será tramitada con la siguiente forma de pago"_qs
                      : u"Aitorpena ordainbide honen bidez bideratuko dute"_qs);
    if (booNoCambiarFP) Cmd[1]->setEnabled(false);
    MEM_PAN();
}

// Runs on loading and again after an accepted edit. The account label and the note are
// alternatives, so each branch shows one and hides the other; otherwise a change of form would
// leave the old one on screen.
void F_AVISOFORMAPAGO::MEM_PAN() {
    const bool c = strIdioma() == u"C";
    if (booDomiciliacion) {
        Lbl[1]->setText(c ? u"Domiciliación"_qs : u"Banku Helbideraketa"_qs);
        // Each part is trimmed before joining, so "1234 ", "5678", "90" and "0123456789" read
        // 1234-5678-90-0123456789.
        Lbl[2]->setText(strEntidad.trimmed() + u'-' + strSucursal.trimmed() + u'-' + strDC.trimmed() + u'-' +
                        strCuenta.trimmed());
        Lbl[2]->setVisible(true);
        Lbl[3]->setVisible(false);
    } else {
        Lbl[1]->setText(c ? u"Carta de Pago"_qs : u"Ordain gutuna"_qs);
        Lbl[3]->setText(
            c ? u"NOTA: Las declaraciones con carta de pago no podrán ser anuladas una vez transmitidas"_qs
              : u"OHARRA: Ordainketa-gutuna duten aitorpenak ezin izango dituzte ezereztu igorri ostean"_qs);
        Lbl[3]->setVisible(true);
        Lbl[2]->setVisible(false);
    }
}

// Cancel, Escape and the close request all pass here, so an acceptance from an earlier showing
// cannot survive.
void F_AVISOFORMAPAGO::reject() {
    booAceptar = false;
    QDialog::reject();
}

void F_AVISOFORMAPAGO::Cmd_Click(int p_intIndice) {
    // Lowered before the button is looked at; index 0 alone raises it again, so opening the editor
    // never counts as accepting the notice.
    booAceptar = false;
    if (p_intIndice == 0) {
        booAceptar = true;
        // A direct debit that was changed has been stored by the editor.
        if (booDomiciliacion && !booModificado)
            booGrabarDatosBanco(objGesPresentacion, u"cmd_Click"_qs, strNif, strCuenta, strDC, strEntidad,
                                strSucursal, strIdioma(), lngEjercicio, strPeriodo, lngContador, strModelo);
        accept();
    } else if (p_intIndice == 1) {
        // The editor works on copies, so cancelling it leaves this window's values alone. It needs
        // the identifying fields and the manager as well, because it stores the data itself.
        F_CAMBIARFP editor(this);
        editor.booDomiciliacion = booDomiciliacion;
        editor.strCuenta = strCuenta;
        editor.strEntidad = strEntidad;
        editor.strDC = strDC;
        editor.strSucursal = strSucursal;
        editor.strNif = strNif;
        editor.lngEjercicio = lngEjercicio;
        editor.strPeriodo = strPeriodo;
        editor.lngContador = lngContador;
        editor.strModelo = strModelo;
        editor.objGesPresentacion = objGesPresentacion;
        // The result is read right after this call, so a replacement has to return only when the
        // editor has been answered.
        mostrarEditor(editor);
        if (editor.booAceptar) {
            // From here on Accept skips its own store. The flag is not lowered again in this
            // class, so it lasts for later showings of the same window.
            booModificado = true;
            // Just the payment form and the account parts come back; the identifying fields are
            // input to the editor.
            strCuenta = editor.strCuenta;
            strEntidad = editor.strEntidad;
            strSucursal = editor.strSucursal;
            strDC = editor.strDC;
            booDomiciliacion = editor.booDomiciliacion;
            MEM_PAN();
        }
    } else {
        reject();
    }
}

}  // namespace filing
