/*
 * Builds and runs the entry screen of one payee, for a new record or an existing one. CargarDatos
 * calculates and shows the group in Datos; PantallaMemoria collects the boxes into a new group,
 * which Cmd_Click validates, saves and then makes the current Datos. While the user types,
 * Txt_Change and Txt_LostFocus check codes, complete values and open the pick lists of cmdL_Click,
 * whose choice is written back to the box. The third button saves in the same way as Accept but
 * keeps the form open and goes on to the payee's certificates.
 */
#include "F_PERCEPTOR.h"
#include "EleccionCodigo.h"
#include "ListasSubclave.h"
#include "cert/AccesoCertificados.h"

#include "B_Controles.h"
#include "clsGestorPantallas.h"
#include "clsInterfazPantalla.h"
#include "controls/ctlTextBox.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPerceptor.h"
#include "clsgestorObjetos.h"
#include "clsGesValQ73.h"
#include "shell/Componentes.h"
#include "shell/GlobalesPrograma.h"
#include "shell/ListasCodigos.h"
#include "shell/RutinasPrograma.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// These texts are both the keys of the parts of a data group and the object names given to the
// object manager.
const QString PERCEPTOR = QStringLiteral("PERCEPTOR");
const QString RETENEDOR = QStringLiteral("RETENEDOR");
const QString DEC_Q73 = QStringLiteral("DEC_Q73");
const QString TITULO = QStringLiteral("Valdriako Zenvora");

// Boxes the field checks treat by index.
enum Caja { NIF = 0, NOMBRE = 1, NOMBRE2 = 2, DISCAPACIDAD = 3, PROVINCIA = 4, CLAVE = 5, SUBCLAVE = 6,
            EJERCICIO_DEVENGO = 7, NIF_REP = 17 };

// The number a text begins with, rounded to a whole number; 0 for none.
qint32 lngValorInicial(const QString& p_strTexto) { return screens::lngNumeroInicial(p_strTexto.trimmed()); }

}  // namespace

// Creates the controls, places them and sets the tab order; no record is read here. The texts
// given are replaced at load, apart from those the code sets itself.
F_PERCEPTOR::F_PERCEPTOR(QWidget* parent) : FormularioEntrada(shell::gPrograma(), QStringLiteral("F_PERCEPTOR"), parent) {
    strTituloCarga = QStringLiteral("Form Load");
    nifs_[NIF] = true;
    vb::Trap t;
    t.silent([&] { objPerceptor_ = std::make_unique<model::clsPerceptor>(g_); });

    // The controls; the stored captions are placeholders ending in "_",
    // replaced from the screen definition at load.
    auto* v = new QVBoxLayout(this);
    v->addWidget(nuevoTitulo(QStringLiteral("Datos del perceptor")));
    // Starts empty because CargarDatos writes the withholder's NIF and name in it.
    lblDat0_ = nuevaEtiqueta(QStringLiteral("lblDat"), 0, QString());
    lblDat0_->setText(QString());
    v->addWidget(lblDat0_);
    auto* fra0 = new QGroupBox(this);
    fra0->setObjectName(QStringLiteral("fra"));
    fra0->setProperty("index", 0);
    fra0->setLayout(rejilla_);
    v->addWidget(fra0);

    auto lbl = [&](int i, const char* texto) {
        auto* l = nuevaEtiqueta(QStringLiteral("lbl"), i, QString::fromUtf8(texto));
        return l;
    };
    // The number of a pick button is the case cmdL_Click acts on: 0 province, 1 key, 2 subkey and
    // 3 disability. These differ from the numbers of the boxes beside them.
    auto look = [&](int i) {
        auto* b = nuevoBoton(QStringLiteral("cmdL"), i, QStringLiteral("..."));
        b->setText(QStringLiteral("..."));
        b->setFixedWidth(30);
        cmdL_[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdL_Click(i); });
        return b;
    };
    // A box with what follows it in one cell of the grid.
    auto celda = [&](std::initializer_list<QWidget*> ws) {
        // The stretch at the end takes the spare width, so the box and its companions stay
        // together on the left.
        auto* h = new QHBoxLayout;
        for (auto* w : ws) h->addWidget(w);
        h->addStretch();
        return h;
    };
    auto& r = *rejilla_;
    r.addWidget(lbl(0, "Nif"), 0, 0);
    r.addLayout(celda({nuevaCaja(NIF, 110)}), 0, 1);
    r.addWidget(lbl(1, "Apellidos y Nombre o Razón Social"), 1, 0);
    r.addWidget(nuevaCaja(NOMBRE, 420), 1, 1, 1, 4, Qt::AlignLeft);
    // The second name box sits where box 1 is; it shows only when box 1 does not.
    r.addWidget(nuevaCaja(NOMBRE2, 420), 1, 1, 1, 4, Qt::AlignLeft);
    Txt(NOMBRE2)->setVisible(false);
    r.addWidget(lbl(2, "Nif representante legal"), 2, 0);
    auto* nota = lbl(3, "Indicar solo si el declarado es menor de edad");
    r.addLayout(celda({nuevaCaja(NIF_REP, 110), nota}), 2, 1, 1, 4);
    r.addWidget(lbl(4, "Provincia"), 3, 0);
    chk2_ = nuevaCasilla(QStringLiteral("chk"), 2, QStringLiteral("Ceuta o Melilla"));
    r.addLayout(celda({nuevaCaja(PROVINCIA, 220), look(0), chk2_}), 3, 1, 1, 4);
    r.addWidget(lbl(5, "Clave"), 4, 0);
    r.addLayout(celda({nuevaCaja(CLAVE, 40), look(1)}), 4, 1);
    r.addWidget(lbl(6, "Subclave"), 4, 2);
    r.addLayout(celda({nuevaCaja(SUBCLAVE, 40), look(2)}), 4, 3);
    r.addWidget(lbl(7, "Ejercicio de devengo"), 5, 0);
    r.addLayout(celda({nuevaCaja(EJERCICIO_DEVENGO, 60)}), 5, 1);

    // The amounts, in the inner frame.
    auto* fra1 = new QGroupBox(fra0);
    fra1->setObjectName(QStringLiteral("fra"));
    fra1->setProperty("index", 1);
    // Labels and boxes are numbered apart: labels 8 and 10 belong to box 8, for example, and label
    // 14 to box 12. Check both series when adding an amount.
    auto* gi = new QGridLayout(fra1);
    gi->addWidget(lbl(10, "Retención íntegra"), 0, 1);
    gi->addWidget(lbl(11, "Retención practicada"), 0, 2);
    gi->addWidget(lbl(8, "Dinerarios"), 1, 0);
    gi->addWidget(nuevaCaja(8, 130), 1, 1, Qt::AlignLeft);
    gi->addWidget(nuevaCaja(9, 130), 1, 2, Qt::AlignLeft);
    gi->addWidget(lbl(12, "Valoración"), 2, 1);
    gi->addWidget(lbl(13, "Ingresos a cuenta efectuados"), 2, 2);
    gi->addWidget(lbl(9, "En especie"), 3, 0);
    gi->addWidget(nuevaCaja(10, 130), 3, 1, Qt::AlignLeft);
    gi->addWidget(nuevaCaja(11, 130), 3, 2, Qt::AlignLeft);
    gi->addWidget(lbl(14, "Ingresos a cuenta repercutidos"), 4, 0, 1, 2, Qt::AlignRight);
    gi->addWidget(nuevaCaja(12, 130), 4, 2, Qt::AlignLeft);
    gi->setColumnStretch(3, 1);
    r.addWidget(fra1, 6, 0, 1, 5);

    r.addWidget(lbl(15, "Grado discapacidad"), 7, 0);
    r.addLayout(celda({nuevaCaja(DISCAPACIDAD, 40), look(3)}), 7, 1);
    r.addWidget(lbl(16, "Descendientes"), 7, 2);
    r.addLayout(celda({nuevaCaja(13, 60)}), 7, 3);
    r.addWidget(lbl(17, "Cantidad a no integrar"), 8, 0);
    r.addLayout(celda({nuevaCaja(14, 130)}), 8, 1);
    r.addWidget(lbl(18, "Seguridad Social y asimilados"), 8, 2);
    r.addLayout(celda({nuevaCaja(15, 130)}), 8, 3);
    r.addWidget(lbl(19, "Pensión compensatoria Cónyuge"), 9, 0);
    r.addLayout(celda({nuevaCaja(16, 130)}), 9, 1);
    chk1_ = nuevaCasilla(QStringLiteral("chk"), 1,
                         QStringLiteral("Marque esta casilla en el caso de clave de percepción A/M e importe GASTOS "
                                        "Seg.Social y asimilados sea cero"));
    r.addWidget(chk1_, 10, 0, 1, 5);
    r.setColumnStretch(4, 1);

    // Accept and Cancel on the right, the certificate on the left.
    auto* fila = filaBotones(2);
    // The row supplies buttons 0 and 1, which are kept by their index property; button 2 is made
    // separately below and put in front of them.
    for (auto* b : fila->findChildren<QPushButton*>(QStringLiteral("Cmd"))) Cmd_[b->property("index").toInt()] = b;
    Cmd_[2] = nuevoBoton(QStringLiteral("Cmd"), 2, QStringLiteral("6RK"));
    Cmd_[2]->setText(QStringLiteral("6RK"));
    connect(Cmd_[2], &QPushButton::clicked, this, [this] { Cmd_Click(2); });
    static_cast<QHBoxLayout*>(fila->layout())->insertWidget(0, Cmd_[2]);
    v->addWidget(fila);

    // The year menu of the certificate, hidden.
    mnuEjercicios_ = new QMenu(QStringLiteral("&Ejercicios"), this);
    mnuEjercicios_->setObjectName(QStringLiteral("mnuEjercicios"));

    // Tab order of the form.
    QList<QWidget*> orden{Txt(NIF), Txt(NOMBRE), Txt(NIF_REP), Txt(PROVINCIA), cmdL_[0], chk2_, Txt(CLAVE),
                          cmdL_[1], Txt(SUBCLAVE), cmdL_[2], Txt(EJERCICIO_DEVENGO)};
    // The disability box is number 3 but sits below the amounts, so the order follows the screen
    // and not the numbers: 8 to 12, then 3 with its button, then 13 to 16.
    for (int i = 8; i <= 12; ++i) orden << Txt(i);
    orden << Txt(DISCAPACIDAD) << cmdL_[3];
    for (int i = 13; i <= 16; ++i) orden << Txt(i);
    orden << Cmd_[2] << Cmd_[0] << Cmd_[1] << chk1_ << Txt(NOMBRE2);
    // setTabOrder links two widgets at a time, so the list is walked in neighbouring pairs. All
    // the controls must exist by now.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    setWindowTitle(QStringLiteral("Perceptor_"));
}

// Defined here, where clsPerceptor is a complete type, as the unique_ptr holding it needs for its
// deletion.
F_PERCEPTOR::~F_PERCEPTOR() = default;

// Prepares the form for the record in Datos. The calculation precedes the display so that the
// boxes receive the calculated values.
void F_PERCEPTOR::CargarDatos(vb::Trap& t) {
    booRegistroNuevo = booAlta;
    t.step([&] {
        const auto ret = Datos->Sub(RETENEDOR);
        lblDat0_->setText(strMensaje(QStringLiteral("GRP"), 2) + QStringLiteral("  ") + ret->Text(QStringLiteral("NIF")) +
                          QStringLiteral(" - ") + ret->Text(QStringLiteral("NOMBRE")));
    });
    t.step([&] {
        mnuEjercicios_->menuAction()->setVisible(false);
        // Emptied first, so loading again does not add the years twice.
        mnuEjercicios_->clear();
        // Eleven years going back from EJERCICIO: index 1 is EJERCICIO itself and index 11 is
        // EJERCICIO - 10. The year is also kept as the action's data, so it need not be read from
        // the caption.
        for (int i = 1; i <= 11; ++i) {
            auto* a = mnuEjercicios_->addAction(QString::number(EJERCICIO - (i - 1)));
            a->setObjectName(QStringLiteral("mnuEjer"));
            a->setProperty("index", i);
            a->setData(EJERCICIO - (i - 1));
        }
    });
    // Kept for Txt_LostFocus, which refuses a payee with the withholder's own NIF.
    t.step([&] { strNifRetenedor_ = Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF")); });
    // The NIF of a stored payee cannot be typed over here.
    if (!booAlta) t.step([&] { DeshabilitarCampo(PERCEPTOR, QStringLiteral("NIF"), false); });
    booAceptar = false;
    t.step([&] { CalcularDatos(*Datos); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

void F_PERCEPTOR::Form_Activate() {
    vb::Trap t;
    // Decided on activation because a child widget counts as visible only once its window is
    // shown; in the constructor box 1 would always look hidden.
    t.silent([&] { Txt(NOMBRE2)->setVisible(!Txt(NOMBRE)->isVisible()); });
    // A new payee starts at the NIF; for an existing one that box is locked, so the name comes
    // first.
    t.silent([&] { Enfocar(booAlta ? QStringLiteral("NIF") : QStringLiteral("NOMBRE")); });
}

// Works in both directions despite its name: true enables the field and false disables it. Errors
// are swallowed, so a field that cannot be changed does not stop the caller.
void F_PERCEPTOR::DeshabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar) {
    vb::Trap t;
    t.silent([&] {
        if (p_booHabilitar)
            g_.goGestorPantallas->Habilitar(p_strObjeto, p_strPropiedad, this, strNombre);
        else
            g_.goGestorPantallas->DesHabilitar(p_strObjeto, p_strPropiedad, this, strNombre, false);
    });
}

// ------------------------------------------------------------------ memory and screen

void F_PERCEPTOR::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    // Makes Txt_Change return at once, so filling the boxes neither marks changes nor opens pick
    // lists.
    booCargandoPantalla = true;
    t.step([&] {
        if (auto i = g_.goGestorPantallas->interfaz(strNombre))
            i->booMEM_PAN(this, p_Datos, *g_.goGestorObjetos, strIdioma);
    });
    t.step([&] { MostrarProvincia(PERCEPTOR, *p_Datos.Sub(PERCEPTOR)); });
    // Only S, in either case, ticks the box; an empty or different mark leaves it clear.
    t.step([&] {
        QString marca;
        g_.goGestorObjetos->RecuperarValor(PERCEPTOR, QStringLiteral("MARCAGASTOS"), marca, *p_Datos.Sub(PERCEPTOR));
        chk1_->setChecked(marca.toUpper() == u"S");
    });
    // The Ceuta-or-Melilla mark is kept as 0 or 1 (the value an import
    // brings), which the screen interface's "S"/"N" of a check box is not.
    t.step([&] {
        qint32 ceuta = 0;
        g_.goGestorObjetos->RecuperarValor(PERCEPTOR, QStringLiteral("CEUTAMELILLA"), ceuta, *p_Datos.Sub(PERCEPTOR));
        chk2_->setChecked(ceuta == 1);
    });
    // Reset once everything is shown: what is on screen is the record, with no change pending and
    // no NIF to look up.
    booCargandoPantalla = false;
    booCambiosPantalla = false;
    booCambioNif = false;
}

// Collects the screen into p_Datos, which must arrive without these three keys, since they are
// added without a check. The order matters: starting record, boxes, values derived from them, and
// the calculation last.
void F_PERCEPTOR::PantallaMemoria(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    auto& obj = *g_.goGestorObjetos;
    auto per = vb::Collection::create();
    t.step([&] {
        objPerceptor_->booNUEVO(*per);
        p_Datos.Add(vb::Variant(per), PERCEPTOR);
    });
    // Comes before the boxes are read, so that what the user typed prevails over the stored
    // record.
    if (!booAlta) t.step([&] { PartirDelRegistro(PERCEPTOR, per); });
    t.step([&] {
        // The form does not edit these two parts, but the group must be complete: after a save it
        // becomes Datos, and the next reading takes them from there.
        p_Datos.Add(Datos->Item(RETENEDOR), RETENEDOR);
        p_Datos.Add(Datos->Item(DEC_Q73), DEC_Q73);
    });
    t.step([&] {
        if (auto i = g_.goGestorPantallas->interfaz(strNombre)) i->booPAN_MEM(this, p_Datos, obj, strIdioma);
    });
    // The name is formatted with the NIF in view, so both must already have been read from the
    // boxes.
    t.step([&] {
        QString nombre, nif;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NOMBRE"), nombre, *per);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nif, *per);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("NOMBRE"), vb::Variant(model::TDQ73_MAIN::strFormatearNombre(nombre, nif)),
                         *per);
    });
    t.step([&] { CodificarProvincia(PERCEPTOR, *per); });
    t.step([&] {
        QString nif, rep;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nif, *per);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF_REP"), rep, *per);
        const bool tieneRep = !rep.trimmed().isEmpty();
        // For a new payee the code is 1 only if there is a representative and the payee has no
        // NIF; for an existing one a representative is enough. With both NIFs filled in, a new
        // record gets 0 and an existing one gets 1.
        const bool uno = booAlta ? (nif.trimmed().isEmpty() && tieneRep) : tieneRep;
        obj.AsignarValor(PERCEPTOR, QStringLiteral("COD_REP"), vb::Variant(uno ? QStringLiteral("1") : QStringLiteral("0")),
                         *per);
    });
    // These two values are carried over from the loaded record, so that saving an existing payee
    // keeps them.
    if (!booAlta) t.step([&] {
        const auto anterior = Datos->Sub(PERCEPTOR);
        qint32 codPer = 0;
        QString interno;
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("COD_PER"), codPer, *anterior);
        obj.RecuperarValor(PERCEPTOR, QStringLiteral("NIF_INTERNO"), interno, *anterior);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("COD_PER"), vb::Variant(codPer), *per);
        obj.AsignarValor(PERCEPTOR, QStringLiteral("NIF_INTERNO"), vb::Variant(interno), *per);
    });
    t.step([&] {
        obj.AsignarValor(PERCEPTOR, QStringLiteral("MARCAGASTOS"),
                         vb::Variant(chk1_->isChecked() ? QStringLiteral("S") : QStringLiteral("N")), *per);
    });
    t.step([&] {
        obj.AsignarValor(PERCEPTOR, QStringLiteral("CEUTAMELILLA"), vb::Variant(qint32(chk2_->isChecked() ? 1 : 0)),
                         *per);
    });
    t.step([&] { CalcularDatos(p_Datos); });
}

// Needs both the payee and the withholder in the group, so it can run only after PantallaMemoria
// has added the two.
void F_PERCEPTOR::CalcularDatos(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] { objPerceptor_->Calcular(*p_Datos.Sub(PERCEPTOR), *p_Datos.Sub(RETENEDOR)); });
}

// ------------------------------------------------------------------ commands

void F_PERCEPTOR::Cmd_Click(int p_intIndex) {
    QCoreApplication::processEvents();
    if (p_intIndex == 1) {
        close();
        return;
    }
    if (p_intIndex != 0 && p_intIndex != 2) return;
    vb::Trap t(QStringLiteral("cmd click"));
    bool fallo = false;
    // Runs a step only while none has failed. A step that meets a refusal and not an error sets
    // fallo itself, with the same effect on those after it.
    auto paso = [&](auto&& f) {
        if (!fallo && !t.step(f)) fallo = true;
    };
    auto col = vb::Collection::create();
    paso([&] { PantallaMemoria(*col); });
    qint32 ejercicio = 0;
    QString nifPer;
    paso([&] {
        g_.goGestorObjetos->RecuperarValor(DEC_Q73, QStringLiteral("EJERCICIO"), ejercicio, *Datos->Sub(DEC_Q73));
        g_.goGestorObjetos->RecuperarValor(PERCEPTOR, QStringLiteral("NIF"), nifPer, *col->Sub(PERCEPTOR));
    });
    // Certificates are not offered for a summary of a year before EJERCICIO; the command stops
    // here, before validating or saving.
    if (p_intIndex == 2 && ejercicio < EJERCICIO) {
        ui::msgBox(strMensaje(QStringLiteral("PAN"), 38), ui::Icon::Information, ui::Buttons::Ok, windowTitle());
        return;
    }
    paso([&] {
        QString prop;
        if (objPerceptor_->booValidar(*col, prop, strIdioma)) return;
        fallo = true;
        // Trimmed and put in capitals so that the comparisons below do not depend on how the
        // validation writes the name.
        prop = prop.trimmed().toUpper();
        if (prop.isEmpty()) return;
        // The two marks are check boxes and take the focus directly; the other properties are
        // found through Enfocar. A disabled check box is passed over.
        if (prop == u"CEUTAMELILLA") {
            if (chk2_->isEnabled()) chk2_->setFocus();
        } else if (prop == u"MARCAGASTOS") {
            if (chk1_->isEnabled()) chk1_->setFocus();
        } else {
            Enfocar(prop);
        }
    });
    // The mark is blanked after the validation and before the save, so the payee is stored without
    // it.
    paso([&] { g_.goGestorObjetos->AsignarValor(PERCEPTOR, QStringLiteral("MARCA"), vb::Variant(QStringLiteral(" ")), *col->Sub(PERCEPTOR)); });
    paso([&] {
        if (!objPerceptor_->booMEM_BAS(*col, booAlta, strIdioma, false, false)) fallo = true;
    });
    // The saved group replaces the loaded one, so a further save from this open form starts from
    // what is now stored.
    paso([&] {
        DatosGrabados = col;
        Datos = col;
    });
    if (fallo) return;
    // The record exists from here on. If the form stays open, the next save must update it and not
    // add it again.
    booAlta = false;
    booAceptar = true;
    if (p_intIndex == 0) {
        close();
    } else {
        // The saved payee is now an existing record: its NIF stays.
        DeshabilitarCampo(PERCEPTOR, QStringLiteral("NIF"), false);
        // Its certificates: the years, then the certificate form.
        if (!acceso6RK_) acceso6RK_ = new cert::AccesoCertificados(g_, this);
        acceso6RK_->strIdioma = strIdioma;
        acceso6RK_->Retenedor = Datos->Sub(RETENEDOR);
        acceso6RK_->Perceptor = Datos->Sub(PERCEPTOR);
        acceso6RK_->strNifCaja = Txt(NIF)->Text();
        acceso6RK_->booAbrir(Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF")), nifPer);
    }
}

// ------------------------------------------------------------------ field checks

void F_PERCEPTOR::Txt_Change(int p_intIndex) {
    if (booCargandoPantalla) return;
    booCambiosPantalla = true;
    vb::Trap t;
    auto& val = *g_.goGestorValidaciones;
    auto lista = [&](const QString& n) { return g_.colListas->Sub(n); };
    // Tells Txt_LostFocus that the NIF needs formatting and looking up; passing through the box
    // without typing does neither.
    if (p_intIndex == NIF) booCambioNif = true;
    const QString texto = Txt(p_intIndex)->Text().trimmed();
    if (texto.isEmpty()) return;
    if (p_intIndex == DISCAPACIDAD) {
        const QString clave = Txt(CLAVE)->Text().toUpper();
        // The disability code is checked only under the keys A, B, C and M; with another key
        // whatever is typed stays.
        if (clave == u"A" || clave == u"C" || clave == u"B" || clave == u"M") {
            bool correcta = false, ok = false;
            t.silent([&] { ok = val.booValidarCodDiscapacidad(*lista(QStringLiteral("DISCAPACIDAD")), texto, correcta); });
            if (!ok || !correcta) cmdL_Click(3);
        }
    } else if (p_intIndex == CLAVE) {
        bool correcta = false, ok = false;
        t.silent([&] { ok = val.booValidarCodClavePercepcion(*lista(QStringLiteral("CLAVEPERCEPCION")), texto, correcta); });
        // If the check itself fails, the list of keys stays closed, whereas the disability and
        // subkey boxes open theirs in that case too.
        if (ok && !correcta) cmdL_Click(1);
    } else if (p_intIndex == SUBCLAVE) {
        // The list of valid subkeys depends on the key in the other box. A key without an entry
        // gives null and the subkey is not checked.
        const ListaSubclave* s = subclave(Txt(CLAVE)->Text());
        if (!s) return;
        bool correcta = false, ok = false;
        t.silent([&] { ok = val.booValidarCodSubclave(*lista(QString::fromLatin1(s->lista)), texto, correcta); });
        if (!ok || !correcta) cmdL_Click(2);
    }
}

// Finishes a box when the user leaves it: completes or corrects its text, may move the focus, and
// then refreshes the screen if something changed.
void F_PERCEPTOR::Txt_LostFocus(int p_intIndex) {
    vb::Trap t;
    auto* caja = Txt(p_intIndex);
    if (!caja) return;
    if (p_intIndex == NIF && booCambioNif) {
        // Formatted before the comparisons, so that they work on the NIF in its final form.
        t.silent([&] { FormatearNif(p_intIndex); });
        if (caja->Text() == strNifRetenedor_) {
            // A withholder cannot be its own payee: the box is emptied and keeps the focus.
            t.silent([&] {
                ui::msgBox(strMensaje(QStringLiteral("CLS"), 5), ui::Icon::Information, ui::Buttons::Ok, TITULO);
                caja->Enfocar();
                caja->setText(QString());
            });
        } else if (caja->Text() != caja->strValorGotFocus) {
            t.silent([&] {
                if (booRecuperarPersonaExistente(caja->Text(), PERCEPTOR)) {
                    qint16 indice = -1;
                    if (shell::TDQ73_MAIN::booPrimerCampoVacio(this, indice) && Txt(indice))
                        Txt(indice)->Enfocar();
                    else
                        Enfocar(QStringLiteral("CLAVE_PER"));
                } else {
                    Enfocar(QStringLiteral("NOMBRE"));
                }
            });
        }
        // Cleared at the end, so that changes made to the box by the lines above do not count as
        // typing.
        booCambioNif = false;
    } else if (p_intIndex == DISCAPACIDAD) {
        t.silent([&] {
            // An empty disability box becomes 0.
            if (caja->Text().trimmed().isEmpty()) caja->setText(QStringLiteral("0"));
        });
    } else if (p_intIndex == PROVINCIA) {
        t.silent([&] {
            // Two lookups: the typed text is first resolved to a province code, then the code to
            // its name, so a partial entry ends as the full name.
            QString busqueda = caja->Text();
            qint32 codigo = 0;
            shell::TDQ73_MAIN::CompletarProvincia(g_, busqueda, strIdioma, codigo);
            QString resultado;
            shell::TDQ73_MAIN::BuscarCampo(g_, resultado, QStringLiteral("PROVINCIAS"), strIdioma, codigo, true);
            caja->setText(resultado);
        });
    } else if (p_intIndex == CLAVE) {
        bool correcta = false, ok = false;
        const QString texto = caja->Text();
        t.silent([&] {
            ok = g_.goGestorValidaciones->booValidarCodClavePercepcion(
                *g_.colListas->Sub(QStringLiteral("CLAVEPERCEPCION")), texto, correcta);
        });
        // A wrong key is emptied before the list opens, and the method returns without the refresh
        // below. If the check could not be made, the box is emptied and no list opens.
        if (ok && !correcta && !texto.trimmed().isEmpty()) {
            caja->setText(QString());
            cmdL_Click(1);
            return;
        }
        if (!ok) caja->setText(QString());
    } else if (p_intIndex == EJERCICIO_DEVENGO) {
        t.silent([&] {
            const QString texto = caja->Text();
            // Empty texts and those of five or more characters are left as they are.
            if (texto.isEmpty() || texto.size() >= 5) return;
            const qint32 valor = lngValorInicial(texto);
            // Only years of one or two digits are completed. 7 gives 2007 and 50 gives 2050, while
            // 51 gives 1951; 1998 is over 99 and stays.
            if (valor < 0 || valor > 99) return;
            caja->setText((valor <= 50 ? QStringLiteral("20") : QStringLiteral("19")) +
                          QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')));
        });
    } else if (p_intIndex == NIF_REP) {
        t.silent([&] { FormatearNif(p_intIndex); });
    }
    // Reached by most boxes, including those without a check of their own, such as the amounts, so
    // their results are recalculated on leaving them.
    if (booCambiosPantalla) t.silent([&] { Refrescar(); });
}

// Opens the pick list of one button and writes the choice in its box. The switch describes the
// list, the property it fills and the window title; the rest is common to the four buttons.
void F_PERCEPTOR::cmdL_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("CMDL_click"));
    EleccionCodigo e;
    bool fin = false;
    t.step([&] {
        switch (p_intIndex) {
        case 0: e = {QStringLiteral("PROVINCIAS"), QStringLiteral("PROVINCIA"), strMensaje(QStringLiteral("PAN"), 29)}; break;
        case 1:
            e = {QStringLiteral("CLAVEPERCEPCION"), QStringLiteral("CLAVE_PER"), strMensaje(QStringLiteral("PAN"), 31), 8250};
            break;
        case 3:
            e = {QStringLiteral("DISCAPACIDAD"), QStringLiteral("DISCAPACIDAD"), strMensaje(QStringLiteral("PAN"), 52), 7250};
            break;
        case 2:
            e.propiedad = QStringLiteral("SUBCLAVE");
            // The subkeys on offer depend on the key. When there is no choice to make, the user is
            // sent to the key box and no list opens.
            if (!booEleccionSubclave(g_, strIdioma, Txt(CLAVE)->Text(), true, TITULO, e)) {
                Enfocar(QStringLiteral("CLAVE_PER"));
                fin = true;
            }
            break;
        default:
            fin = true;
        }
    });
    // Also stops when a failure above left the list name empty.
    if (fin || e.lista.trimmed().isEmpty()) return;
    QString codigo, descripcion;
    bool elegido = false;
    t.step([&] { elegido = booElegirCodigo(g_, strIdioma, e, codigo, descripcion); });
    // The form takes the focus back from the pick list.
    activateWindow();
    if (!elegido) {
        // Leaving the list without choosing keeps the box as it was and returns the focus to it.
        t.step([&] { Enfocar(e.propiedad); });
        return;
    }
    t.step([&] {
        // The box is found through the property the list fills, because button and box numbers do
        // not match.
        auto* caja = cajaDePropiedad(g_, this, strNombre, PERCEPTOR, e.propiedad);
        if (!caja) return;
        // The province is shown by its name and the other three by their code. The code is stored
        // in the box in every case, so the province keeps it behind the name.
        caja->setText(p_intIndex == 0 ? descripcion : codigo);
        caja->setStrCodigo(codigo);
        caja->Enfocar();
    });
}

}  // namespace forms
