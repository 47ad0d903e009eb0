/*
 * Edits the two persons of a letter and stores them together with it. The constructor lays out the
 * boxes from tables, Inicializar receives the letter and the names it is stored under, and
 * Form_Load adapts the screen and fills it through MEM_PAN. On accept, cmd_Click gathers the boxes
 * with PAN_MEM, lets the letter validate them and calls booGuardarPersona, which saves within a
 * database transaction. The dialog closes as accepted only if that save succeeds. The person keys
 * are built from a prefix, one for the taxpayer and one for the representative, plus a common
 * ending such as NIF or CPO.
 */
#include "F_PERSONAS.h"

#include "B_Controles.h"
#include "CodigoPostal.h"
#include "IDocumento.h"
#include "PRINCIPAL.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "controls/ctlTextBox.h"
#include "vb/Trap.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLineEdit>
#include <QPushButton>

namespace attached {

namespace {

// One box with its caption: the indexes into txt_ and lbl_, and the position in twips inside the
// frame. The caption is UTF-8 and sits 255 twips above the box.
struct Caja {
    int txt;
    int lbl;
    qint32 izq, arriba, ancho;
    const char* diseno;
};

// The taxpayer's boxes in tab order (frame 1); the representative's are the
// same fields 60 twips lower in frame 2.
const Caja kContribuyente[] = {
    {4, 0, 240, 660, 1575, "NIF_"},          {5, 1, 1920, 660, 6495, "Apellidos y nombre_"},
    {6, 2, 240, 1260, 4095, "Domicilio Fiscal:"}, {7, 3, 4440, 1260, 735, "Nº portal_"},
    {24, 21, 5280, 1260, 615, "Escalera_"},  {8, 4, 6000, 1260, 735, "Piso_"},
    {25, 22, 6840, 1260, 615, "Puerta_"},    {9, 5, 7560, 1260, 855, "Cod.Postal_"},
    {10, 6, 240, 1860, 1575, "Municipio_"},  {11, 7, 1920, 1860, 1575, "Provincia_"},
    {12, 8, 3600, 1860, 1575, "Teléfono_"},  {13, 9, 5280, 1860, 3135, "e-mail_"},
};
// These two tables run parallel to kContribuyente: position 4, the staircase, is box 24 with label
// 21 for the taxpayer and box 26 with label 23 here. Reordering one table means reordering the
// others.
const int kRepresentanteTxt[] = {14, 15, 16, 17, 26, 18, 27, 19, 20, 21, 22, 23};
const int kRepresentanteLbl[] = {19, 18, 17, 16, 23, 15, 24, 14, 13, 12, 11, 10};
// The four bank boxes are txt 0 to 3, placed left to right with 105 twips between them (240 + 735
// + 105 = 1080).
const qint32 kBancoIzq[] = {240, 1080, 1920, 2400};
const qint32 kBancoAncho[] = {735, 735, 375, 1815};
constexpr qint32 kAltoCaja = 285;
// Height taken out when there is no bank account. Frame 1 shrinks from 2775 to 2325 twips, still
// below its last person boxes, which end at 1860 + 285 = 2145.
constexpr qint32 kSinBanco = 450;

// The twelve person keys, in the order the person data are shown.
const char* const kClaves[] = {"NIF", "NOM", "VIA", "NUM", "PISO", "CPO", "MUN", "PRO", "TEL", "EMAIL", "ESC", "PTA"};

}  // namespace

// Fills each slot of txt_ and lbl_, so later loops use them without a null test; fra_[0] stays
// null because the frames are numbered from 1.
F_PERSONAS::F_PERSONAS(QWidget* parent) : VentanaDA(QStringLiteral("F_PERSONAS"), true, parent) {
    TamanoTwips(8655, 5655);
    setWindowTitle(QStringLiteral("Datos identificativos_"));
    fra_[1] = nuevoMarco(this, QStringLiteral("fra"), 1);
    Colocar(fra_[1], 0, 0, 8655, 2775);
    fra_[2] = nuevoMarco(this, QStringLiteral("fra"), 2);
    Colocar(fra_[2], 0, 2790, 8655, 2235);
    lbl_[26] = nuevaEtiqueta(fra_[1], QStringLiteral("lbl"), 26, QStringLiteral("Recurrente_"));
    Colocar(lbl_[26], 120, 60, 4000, 255);
    lbl_[25] = nuevaEtiqueta(fra_[2], QStringLiteral("lbl"), 25, QStringLiteral("Representante_"));
    Colocar(lbl_[25], 120, 60, 4000, 255);
    for (QLabel* l : {lbl_[26], lbl_[25]}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Creates a box and, unless l is negative, the label above it. The bank boxes pass -1 because
    // they share label 20.
    auto caja = [this](QFrame* marco, int t, int l, qint32 izq, qint32 arriba, qint32 ancho, const char* diseno) {
        txt_[size_t(t)] = nuevaCaja(marco, QStringLiteral("txt"), t);
        Colocar(txt_[size_t(t)], izq, arriba, ancho, kAltoCaja);
        if (l >= 0) {
            lbl_[size_t(l)] = nuevaEtiqueta(marco, QStringLiteral("lbl"), l, QString::fromUtf8(diseno));
            lbl_[size_t(l)]->setWordWrap(false);
            Colocar(lbl_[size_t(l)], izq, arriba - 255, ancho, 255);
        }
    };
    for (const Caja& c : kContribuyente) caja(fra_[1], c.txt, c.lbl, c.izq, c.arriba, c.ancho, c.diseno);
    for (int i = 0; i < 4; ++i) caja(fra_[1], i, -1, kBancoIzq[i], 2460, kBancoAncho[i], "");
    lbl_[20] = nuevaEtiqueta(fra_[1], QStringLiteral("lbl"), 20, QStringLiteral("Datos bancarios_"));
    lbl_[20]->setWordWrap(false);
    Colocar(lbl_[20], 240, 2205, 8000, 255);
    for (int i = 0; i < 12; ++i) {
        // Takes position and caption from the taxpayer's entry at the same index, so moving a
        // taxpayer box moves the representative's too.
        const Caja& c = kContribuyente[i];
        caja(fra_[2], kRepresentanteTxt[i], kRepresentanteLbl[i], c.izq, c.arriba + 60, c.ancho, c.diseno);
    }
    for (int i = 0; i < 2; ++i) {
        cmd_[size_t(i)] = nuevoBoton(this, QStringLiteral("cmd"), i, i == 0 ? QStringLiteral("&Aceptar_") : QStringLiteral("&Cancelar_"));
        Colocar(cmd_[size_t(i)], i == 0 ? 6315 : 7470, 5160, 1115, 435);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // Tab order: the taxpayer, the bank account, the representative, the buttons.
    QWidget* anterior = nullptr;
    // Qt orders tabs pair by pair, so each widget is linked to the one before it; the calls must
    // follow the wanted order.
    auto siguiente = [&](QWidget* w) {
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    };
    for (const Caja& c : kContribuyente) siguiente(txt_[size_t(c.txt)]->Txt());
    for (int i = 0; i < 4; ++i) siguiente(txt_[size_t(i)]->Txt());
    for (int t : kRepresentanteTxt) siguiente(txt_[size_t(t)]->Txt());
    siguiente(cmd_[0]);
    siguiente(cmd_[1]);
}

// Must run before the dialog is shown. Only the address of p_objClase is kept, so the letter has
// to outlive the use of the dialog.
void F_PERSONAS::Inicializar(IDocumento& p_objClase, const QString& p_strObjeto, const QString& p_strIdioma,
                             bool p_booAlta, const QString& p_strConPer, const QString& p_strConRep,
                             const QString& p_strConMod, const QString& p_strNombre, const QString& p_strCabPer,
                             const QString& p_strCabRep, bool p_booDatosBancarios,
                             const vb::CollectionRef& p_colRecurrente, const vb::CollectionRef& p_colRepresentante) {
    objClase_ = &p_objClase;
    strObjeto_ = p_strObjeto;
    strIdioma_ = p_strIdioma;
    booAlta_ = p_booAlta;
    strConPer_ = p_strConPer;
    strConRep_ = p_strConRep;
    strConMod_ = p_strConMod;
    strNombre_ = p_strNombre;
    strCabPer_ = p_strCabPer;
    strCabRep_ = p_strCabRep;
    booDatosBancarios_ = p_booDatosBancarios;
    // A null reference becomes an empty collection, so the rest of the code can ask for Count()
    // without testing it.
    colRecurrente_ = p_colRecurrente ? p_colRecurrente : vb::Collection::create();
    colRepresentante_ = p_colRepresentante ? p_colRepresentante : vb::Collection::create();
}

void F_PERSONAS::Form_Load() {
    vb::Trap trap(QStringLiteral("Form Load"));
    trap.step([&] {
        if (auto def = gestorPantallas().definicion(strNombre_)) def->booInicializarPantalla(this, strIdioma_, false);
        gestorPantallas().InicializarInterfaz(this, gestorObjetos(), strNombre_, strIdioma_);
    });
    trap.step([&] {
        if (booDatosBancarios_) return;
        // Converted once and applied to the frames, the buttons and the height alike, so rounding
        // cannot shift them apart.
        const int d = screens::twipsAPixeles(kSinBanco);
        fra_[1]->resize(fra_[1]->width(), fra_[1]->height() - d);
        fra_[2]->move(fra_[2]->x(), fra_[2]->y() - d);
        for (QPushButton* b : cmd_) b->move(b->x(), b->y() - d);
        setFixedHeight(height() - d);
    });
    trap.step([&] {
        lbl_[20]->setVisible(booDatosBancarios_);
        for (int i = 0; i < 4; ++i) txt_[size_t(i)]->setVisible(booDatosBancarios_);
    });
    screens::CentrarVentana(this);
    // Comes last, so the values go into a screen whose interface is already set up.
    MEM_PAN();
}

void F_PERSONAS::MEM_PAN() {
    vb::Trap trap(QStringLiteral("MEM->PAN"));
    trap.step([&] {
        if (!objClase_) throw sinObjeto();
        // The taxpayer handed in by the main program cannot be changed.
        if (colRecurrente_->Count() > 0) txt_[4]->setEnabledTexto(false);
        // The first time, the boxes are filled from the collections given to Inicializar.
        // Afterwards the letter's own data are shown, and the taxpayer's collection only decides
        // whether the NIF box is locked.
        if (objClase_->booPrimeraVez()) {
            if (colRecurrente_->Count() > 0) CargarDatosPersona(false);
            if (colRepresentante_->Count() > 0) CargarDatosPersona(true);
            return;
        }
        vb::Collection datos;
        objClase_->booBAS_MEM(datos);
        if (auto ip = gestorPantallas().interfaz(strNombre_)) ip->booMEM_PAN(this, datos, gestorObjetos(), strIdioma_);
    });
}

// Copies one person's twelve values to the screen. The collections use the bare keys and the
// screen the prefixed ones, so NOM is shown in the field named prefix + NOM.
void F_PERSONAS::CargarDatosPersona(bool p_booRepresentante) {
    vb::Trap trap(QStringLiteral("Cargar datos persona"));
    const vb::Collection& persona = p_booRepresentante ? *colRepresentante_ : *colRecurrente_;
    const QString& prefijo = p_booRepresentante ? strCabRep_ : strCabPer_;
    for (const char* clave : kClaves) {
        trap.step([&] {
            const QString k = QString::fromLatin1(clave);
            // A key missing from the collection is shown as an empty box.
            const QString valor = persona.Contains(k) ? persona.Text(k) : QString();
            PRINCIPAL::MostrarValor(this, prefijo + k, valor, strNombre_, strObjeto_, true, false);
        });
    }
}

// The letter prepares a new object, which enters p_colDatos under strObjeto_ before the interface
// writes the boxes into it. The postal codes are completed last, once their values are there.
void F_PERSONAS::PAN_MEM(vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("PAN->MEM"));
    auto objeto = vb::Collection::create();
    trap.step([&] {
        if (!objClase_) throw sinObjeto();
        objClase_->booNuevo(*objeto);
        p_colDatos.Add(vb::Variant(objeto), strObjeto_);
    });
    trap.step([&] {
        if (auto ip = gestorPantallas().interfaz(strNombre_)) ip->booPAN_MEM(this, p_colDatos, gestorObjetos(), strIdioma_);
    });
    FormatearCodigoPostal(*objeto, strCabPer_ + QStringLiteral("CPO"));
    FormatearCodigoPostal(*objeto, strCabRep_ + QStringLiteral("CPO"));
}

// A postal code that did not pass through its box is completed as the box
// completes it.
void F_PERSONAS::FormatearCodigoPostal(vb::Collection& p_colObjeto, const QString& p_strPropiedad) {
    vb::Trap trap(QStringLiteral("Formatear código postal"));
    trap.step([&] {
        QString valor;
        gestorObjetos().RecuperarValor(strObjeto_, p_strPropiedad, valor, p_colObjeto);
        const QString t = valor.trimmed();
        // A blank code stays blank and one of five or more characters is left as it is: "28" is
        // completed, "28001" is not touched.
        if (t.isEmpty() || t.size() >= 5) return;
        gestorObjetos().AsignarValor(strObjeto_, p_strPropiedad, vb::Variant(validators::strCompletarCodigoPostal(t)),
                                     p_colObjeto);
    });
}

void F_PERSONAS::RecuperarNIFs(const vb::Collection& p_colObjeto, QString& p_strNifPer, QString& p_strNifRep) {
    vb::Trap trap(QStringLiteral("Recuperar NIFs"));
    trap.step([&] {
        gestorObjetos().RecuperarValor(strObjeto_, strCabPer_ + QStringLiteral("NIF"), p_strNifPer, p_colObjeto);
        gestorObjetos().RecuperarValor(strObjeto_, strCabRep_ + QStringLiteral("NIF"), p_strNifRep, p_colObjeto);
    });
}

// Tells booGuardarPersona whether to add the person or change the stored one. A query that does
// not succeed also gives false.
bool F_PERSONAS::booExistePersona(const QString& p_strNif) {
    bool existe = false;
    vb::Trap trap(QStringLiteral("Existe persona"));
    trap.step([&] {
        if (!PRINCIPAL::objBDEscritura) throw sinObjeto();
        vb::Collection filas;
        // The NIF is bound, never pasted into the statement.
        existe = PRINCIPAL::objBDEscritura->booRecuperarDatosSQL(
                     QStringLiteral("SELECT NOMBRE FROM DA_PERSONAS WHERE NIF = ?"), {vb::Variant(p_strNif)}, filas,
                     false) &&
                 filas.Count() > 0;
    });
    return existe;
}

// The taxpayer, the representative and the letter are one save: a failure
// of any of the three undoes the others.
bool F_PERSONAS::booGuardarPersona(vb::Collection& p_colDatos) {
    bool correcto = false;
    vb::Trap trap(QStringLiteral("Guardar persona"));
    // Remembered before saving, because a failed save has to give the letter back the state it
    // had.
    const bool primeraVez = objClase_ ? objClase_->booPrimeraVez() : true;
    bool transaccion = false;
    trap.step([&] {
        if (!objClase_ || !PRINCIPAL::objBDEscritura) throw sinObjeto();
        const vb::CollectionRef objeto = p_colDatos.Sub(strObjeto_);
        QString nifPer, nifRep;
        RecuperarNIFs(*objeto, nifPer, nifRep);
        const bool hayRepresentante = !nifRep.trimmed().isEmpty();
        // The flag is true only while a transaction begun here is still open; when none was begun,
        // neither the commit nor the rollback below is called.
        transaccion = PRINCIPAL::objBDEscritura->booIniciarTransaccion();
        // The fourth argument marks a new record: for a person, when the NIF is not stored yet;
        // for the letter, when booAlta_ says so. A failure skips the saves that remain.
        bool fallo = !objClase_->booMEM_BAS(p_colDatos, strIdioma_, strConPer_, !booExistePersona(nifPer), true);
        if (!fallo && hayRepresentante)
            fallo = !objClase_->booMEM_BAS(p_colDatos, strIdioma_, strConRep_, !booExistePersona(nifRep), true);
        if (!fallo) fallo = !objClase_->booMEM_BAS(p_colDatos, strIdioma_, strConMod_, booAlta_, false);
        if (!fallo && transaccion) {
            // Cleared before the commit, so a commit that fails is not followed by a rollback.
            transaccion = false;
            fallo = !PRINCIPAL::objBDEscritura->booConfirmarTransaccion();
        }
        // Leaves only this step; the code after it then undoes the transaction.
        if (fallo) return;
        correcto = true;
        booAceptar = true;
    });
    // correcto is set at the very end of the step, so a refused save and one cut short by an
    // exception both arrive here.
    if (!correcto) {
        if (transaccion && PRINCIPAL::objBDEscritura) PRINCIPAL::objBDEscritura->booDeshacerTransaccion();
        // Nothing of the persons stayed stored.
        if (objClase_) objClase_->booPrimeraVez(primeraVez);
    }
    return correcto;
}

void F_PERSONAS::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("cmd_Click"));
    // Cancel leaves before anything is read from the boxes, so neither the letter nor the database
    // changes.
    if (p_intIndice == 1) {
        reject();
        return;
    }
    trap.step([&] {
        if (!objClase_) throw sinObjeto();
        vb::Collection datos;
        PAN_MEM(datos);
        QString campo;
        // Starts as false, so a check that breaks off counts as not passed and nothing is saved.
        bool valido = false;
        // The check has its own trap, so the code below can still take the user to the field named
        // in campo.
        vb::Trap validacion(QStringLiteral("cmd_Click"));
        validacion.step([&] {
            valido = booValidarPantallaSinEjercicio(*objClase_, *datos.Sub(strObjeto_), strIdioma_, campo, strNombre_);
        });
        if (!valido) {
            EnfocarCampo(strObjeto_, campo, strNombre_);
            return;
        }
        // When the save fails the dialog stays open with what was typed, and the user can try
        // again.
        if (booGuardarPersona(datos)) accept();
    });
}

// Tidies a box when the user leaves it: 4 and 14 hold the NIF of the taxpayer and the
// representative, 9 and 19 their postal codes. Other boxes stay as typed.
void F_PERSONAS::Txt_LostFocus(int p_intIndice) {
    vb::Trap trap(QStringLiteral("txt lost focus"));
    trap.step([&] {
        controls::ctlTextBox* caja = txt_[size_t(p_intIndice)];
        if (p_intIndice == 4 || p_intIndice == 14) {
            validators::clsValNIF nif;
            // Automatic formatting is switched on before the value is given; the text read back
            // then replaces what was typed, in capitals.
            nif.booAutoFormato(true);
            nif.strValor(caja->Text());
            caja->setText(nif.strValor().trimmed().toUpper());
        } else if (p_intIndice == 9 || p_intIndice == 19) {
            // A code that reads 0 is none; a short one is completed as every
            // form completes a postal code (a province prefix on the right).
            const QString t = caja->Text().trimmed();
            bool numero = false;
            const double v = t.toDouble(&numero);
            // Blank text, letters and zeros such as "00000" empty the box; "28" goes on to be
            // completed. PAN_MEM only completes short codes and does not empty them.
            if (!numero || v == 0) caja->setText(QString());
            else caja->setText(validators::strCompletarCodigoPostal(t));
        }
    });
}

}  // namespace attached
