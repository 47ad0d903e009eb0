/*
 * Runs the header window shared by several letters and keeps its concept, year and period combos
 * consistent with one another. The current choice lives in strConcepto_, strModelo_, strEjercicio_
 * and strPeriodo_, which the combo handler updates and which saving reads in place of the combos.
 * Conectar needs the controls that a subclass creates, and Inicializar must supply the document
 * before loading. While code fills the lists, booCargandoListas_ mutes the combo signals, and the
 * handler is called by hand afterwards.
 */
#include "FormularioCabecera.h"

#include "B_Controles.h"
#include "IDocumento.h"
#include "PRINCIPAL.h"
#include "ZNG_FOR.h"
#include "clsGestorPantallas.h"
#include "clsGestorPeriodos.h"
#include "clsgestorObjetos.h"
#include "controls/ctlTextBox.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace attached {

FormularioCabecera::FormularioCabecera(const QString& p_strNombre, DefinicionCabecera p_Def, QWidget* parent)
    : VentanaDA(p_strNombre, true, parent), def_(std::move(p_Def)) {}

// Needs the combos and buttons to exist already, so it belongs after their creation. Check boxes
// are optional: a null entry of chk_ is skipped.
void FormularioCabecera::Conectar() {
    for (int i = 0; i < 3; ++i)
        connect(cbo_[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] {
            if (!booCargandoListas_) cbo_Click(i);
        });
    for (int i = 0; i < 2; ++i) connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    for (int i = 0; i < 7; ++i)
        if (chk_[size_t(i)]) connect(chk_[size_t(i)], &QCheckBox::stateChanged, this, [this, i] { chk_Click(i); });
}

void FormularioCabecera::Inicializar(IDocumento& p_objDocumento, const QString& p_strIdioma,
                                     const QString& p_strModelo, bool p_booAlta) {
    vb::Trap trap(def_.strTituloInicializar);
    trap.step([&] {
        objDocumento_ = &p_objDocumento;
        strIdioma_ = p_strIdioma;
        booAlta_ = p_booAlta;
        strModelo_ = p_strModelo;
    });
}

// For these two models the identification window does not fill in the organ on loading; chk_Click
// does it when box 0 is ticked.
bool FormularioCabecera::booModeloSinOrgano() const {
    return strModelo_ == u"T61" || strModelo_ == u"T67";
}

void FormularioCabecera::Form_Load() {
    vb::Trap trap(QStringLiteral("Form load"));
    if (!trap.step([&] {
            if (!objDocumento_ || !objDocumento_->objPeriodo()) throw sinObjeto();
        }))
        return;
    clsGestorPeriodos& periodos = *objDocumento_->objPeriodo();
    const QString organo = def_.strPrefijo + QStringLiteral("ORGANO");
    strPantalla_ = objectName();
    trap.step([&] {
        if (auto def = gestorPantallas().definicion(strPantalla_)) def->booInicializarPantalla(this, strIdioma_, false);
    });
    trap.step([&] { gestorPantallas().InicializarInterfaz(this, gestorObjetos(), strPantalla_, strIdioma_); });
    trap.step([&] {
        vb::Collection datos;
        if (!objDocumento_->booBAS_MEM(datos)) return;
        QString modelo;
        gestorObjetos().RecuperarValor(def_.strObjeto, def_.strPrefijo + QStringLiteral("MODELO"), modelo,
                                       *datos.Sub(def_.strObjeto));
        // A stored model replaces the one given to Inicializar, and must do so before MEM_PAN,
        // which passes strModelo_ on to set the combos. An empty one leaves the given model in
        // force.
        if (!modelo.isEmpty()) strModelo_ = modelo;
        MEM_PAN(datos);
    });
    trap.step([&] {
        if (def_.booIdentificacion && booModeloSinOrgano()) return;
        const QString descripcion = periodos.strDescripcionOrgano(strIdioma_);
        PRINCIPAL::MostrarValor(this, organo, descripcion, strPantalla_, def_.strObjeto, false, false);
        // Outside the identification window the organ box is locked whatever the description. In
        // the identification window a blank description leaves it open for the user to type in.
        if (!def_.booIdentificacion || !descripcion.trimmed().isEmpty())
            gestorPantallas().DesHabilitar(def_.strObjeto, organo, this, strPantalla_, false);
    });
    trap.step([&] {
        booCargandoListas_ = true;
        periodos.CargarListaConceptos(objDocumento_, *this, QString(strModelo_), strIdioma_);
        booCargandoListas_ = false;
    });
    // Cleared again outside the step: if CargarListaConceptos throws, the line inside is skipped
    // and the combos would stay mute.
    booCargandoListas_ = false;
    // If the concept shown is the one MEM_PAN restored, this returns at once and keeps the stored
    // model; otherwise it takes the model of the selected entry and loads the dependent lists.
    cbo_Click(0);
    trap.step([&] {
        if (!objDocumento_->booSinEjercicioyPeriodo()) {
            CargarEjerciciosYPeriodos();
            return;
        }
        OcultarEjercicioYPeriodo();
    });
    screens::CentrarVentana(this);
}

// The year list of the model, then its periods; the list routines' own
// selections count as picks, as the user's would.
void FormularioCabecera::CargarEjerciciosYPeriodos() {
    clsGestorPeriodos& periodos = *objDocumento_->objPeriodo();
    booCargandoListas_ = true;
    periodos.CargarListaEjercicios(objDocumento_, *this, QString(strEjercicio_), QString(strConcepto_), QString(strModelo_));
    booCargandoListas_ = false;
    cbo_Click(1);
    // cbo_Click(1) loads the periods only if the year text changed. Another model may show the
    // same year, for example 2005 before and after, and still have other periods, so they are
    // loaded here in any case.
    CargarPeriodos();
}

void FormularioCabecera::CargarPeriodos() {
    booCargandoListas_ = true;
    objDocumento_->objPeriodo()->CargarListaPeriodos(objDocumento_, *this, QString(strPeriodo_), QString(strConcepto_),
                                                     QString(strModelo_), QString(strEjercicio_));
    booCargandoListas_ = false;
    cbo_Click(2);
}

// Compares concept and year with the remembered text before acting, so picking the same entry
// again reloads nothing. A new concept brings a new model, then years, then periods; a new year
// brings only periods; a period ends the chain.
void FormularioCabecera::cbo_Click(int p_intIndice) {
    vb::Trap trap(def_.strTituloCbo);
    trap.step([&] {
        if (!objDocumento_ || !objDocumento_->objPeriodo()) throw sinObjeto();
        QComboBox* c = cbo_[size_t(p_intIndice)];
        switch (p_intIndice) {
        case 0:
            if (c->currentText() == strConcepto_) return;
            strConcepto_ = c->currentText();
            strModelo_ = objDocumento_->objPeriodo()->strObtenerModeloporIndice(c->currentIndex());
            if (!objDocumento_->booSinEjercicioyPeriodo()) CargarEjerciciosYPeriodos();
            break;
        case 1:
            if (c->currentText() == strEjercicio_) return;
            strEjercicio_ = c->currentText();
            CargarPeriodos();
            break;
        default:
            // The period is kept as the number in the entry's data, not as its caption: data 3
            // gives "3". With nothing selected it becomes empty.
            strPeriodo_ = c->currentIndex() >= 0 ? QString::number(c->currentData().toInt()) : QString();
            break;
        }
    });
}

// Acts only on box 0 of the identification window, for the models of booModeloSinOrgano. Ticking
// writes the organ's description and locks the organ box unless the description is blank;
// unticking unlocks it.
void FormularioCabecera::chk_Click(int p_intIndice) {
    if (!def_.booIdentificacion || p_intIndice != 0 || !booModeloSinOrgano()) return;
    vb::Trap trap(QStringLiteral("chk_click"));
    trap.step([&] {
        if (!objDocumento_ || !objDocumento_->objPeriodo()) throw sinObjeto();
        const QString organo = def_.strPrefijo + QStringLiteral("ORGANO");
        if (chk_[0]->isChecked()) {
            const QString descripcion = objDocumento_->objPeriodo()->strDescripcionOrgano(strIdioma_);
            PRINCIPAL::MostrarValor(this, organo, descripcion, strPantalla_, def_.strObjeto, false, true);
            if (!descripcion.trimmed().isEmpty())
                gestorPantallas().DesHabilitar(def_.strObjeto, organo, this, strPantalla_, false);
        } else {
            gestorPantallas().Habilitar(def_.strObjeto, organo, this, strPantalla_);
        }
    });
}

void FormularioCabecera::PAN_MEM(vb::Collection& p_colDatos) {
    vb::Trap trap(QStringLiteral("PAN->MEM"));
    auto objeto = vb::Collection::create();
    trap.step([&] {
        if (!objDocumento_) throw sinObjeto();
        objDocumento_->booNuevo(*objeto);
        p_colDatos.Add(vb::Variant(objeto), def_.strObjeto);
    });
    trap.step([&] {
        if (auto ip = gestorPantallas().interfaz(strPantalla_)) ip->booPAN_MEM(this, p_colDatos, gestorObjetos(), strIdioma_);
    });
    const QString& p = def_.strPrefijo;
    // The chained values are written after booPAN_MEM and from the members, not from the combos.
    // Each is a step of its own, so one that fails does not keep the next from being assigned.
    auto asignar = [&](const char* propiedad, const vb::Variant& valor) {
        trap.step([&] { gestorObjetos().AsignarValor(def_.strObjeto, p + QString::fromLatin1(propiedad), valor, *objeto); });
    };
    asignar("CONC_IMP", vb::Variant(strConcepto_));
    asignar("MODELO", vb::Variant(strModelo_));
    asignar("EJERCICIO", vb::Variant(ZNG_FOR::lngBAS_VAL(strEjercicio_)));
    asignar("PERIODO", vb::Variant(strPeriodo_));
    asignar("PER_DES", vb::Variant(PRINCIPAL::strDescripcionPeriodo(strPeriodo_, strIdioma_)));
}

// Fills the bound controls first, then the remembered choice, and the combos last, because
// MostrarValoresCombo is given the year and period just read.
void FormularioCabecera::MEM_PAN(vb::Collection& p_colDatos) {
    vb::Trap trap(def_.strTituloMEM_PAN);
    trap.step([&] {
        if (auto ip = gestorPantallas().interfaz(strPantalla_)) ip->booMEM_PAN(this, p_colDatos, gestorObjetos(), strIdioma_);
    });
    trap.step([&] {
        const vb::Collection& objeto = *p_colDatos.Sub(def_.strObjeto);
        const QString& p = def_.strPrefijo;
        QString concepto, periodo;
        qint32 ejercicio = 0;
        gestorObjetos().RecuperarValor(def_.strObjeto, p + QStringLiteral("CONC_IMP"), concepto, objeto);
        gestorObjetos().RecuperarValor(def_.strObjeto, p + QStringLiteral("EJERCICIO"), ejercicio, objeto);
        gestorObjetos().RecuperarValor(def_.strObjeto, p + QStringLiteral("PERIODO"), periodo, objeto);
        strConcepto_ = concepto;
        strEjercicio_ = QString::number(ejercicio);
        strPeriodo_ = periodo;
    });
    trap.step([&] {
        if (!objDocumento_ || !objDocumento_->objPeriodo()) throw sinObjeto();
        booCargandoListas_ = true;
        objDocumento_->objPeriodo()->MostrarValoresCombo(objDocumento_, *this, QString(strModelo_), QString(strEjercicio_),
                                                         QString(strPeriodo_), objDocumento_->booSinEjercicioyPeriodo());
        booCargandoListas_ = false;
    });
    booCargandoListas_ = false;
}

// Validation sees the collection that PAN_MEM filled, and campo brings back the field to focus
// when it fails. booAceptar is set only after booMEM_BAS succeeded, so the caller can read it as
// "the header was stored".
void FormularioCabecera::cmd_Click(int p_intIndice) {
    vb::Trap trap(QStringLiteral("cmd_click"));
    if (p_intIndice == 1) {
        reject();
        return;
    }
    trap.step([&] {
        if (!objDocumento_) throw sinObjeto();
        vb::Collection datos;
        PAN_MEM(datos);
        QString campo;
        if (!objDocumento_->booValidar(*datos.Sub(def_.strObjeto), strIdioma_, campo, strPantalla_)) {
            EnfocarCampo(def_.strObjeto, campo, strPantalla_);
            return;
        }
        if (!objDocumento_->booMEM_BAS(datos, strIdioma_, def_.strConexion, booAlta_, false)) return;
        booAceptar = true;
        accept();
    });
}

// Moving the values to the object and back shows every bound box in its
// screen format; nothing is stored.
void FormularioCabecera::Txt_LostFocus(int) {
    vb::Trap trap;
    trap.silent([&] {
        // A box can lose the focus while the window is hidden or closing; the round trip is then
        // skipped.
        if (!isVisible()) return;
        vb::Collection datos;
        PAN_MEM(datos);
        MEM_PAN(datos);
    });
}

}  // namespace attached
