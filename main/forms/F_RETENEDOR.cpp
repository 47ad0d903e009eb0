/*
 * Builds the entry form of one withholder and moves its data between the record in memory and the
 * screen. CargarDatos tells a new withholder from an existing one by whether Datos already has a
 * RETENEDOR entry, adds the presenter's record and runs the calculation that takes both. On
 * accept, PantallaMemoria builds a fresh record from the boxes and options, repeats the
 * calculation and leaves the result for ValidarGrabarYCerrar. The lost-focus handler formats both
 * NIFs and rejects a withholder NIF that is already in the database.
 */
#include "F_RETENEDOR.h"

#include "clsInterfazAlmacDAO36.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

namespace {
const QString kObjeto = QStringLiteral("RETENEDOR");
const QString kPresentador = QStringLiteral("PRESENTADOR");
// The codes are matched to the options by position: N, C and S follow the buttons of
// optDeclaracion_, and P, R and O those of optPersona_. A change in the order of the button texts
// in the constructor needs the same change here.
const char* const kCodDeclaracion[] = {"N", "C", "S"};
const char* const kCodPersona[] = {"P", "R", "O"};

// The code of the first checked option, else the last option's code.
QString strCodigoOpcion(QRadioButton* const* p_Opciones, const char* const* p_Codigos, int p_intNumero) {
    // The loop leaves out the last option because its code is the fallback. With three options it
    // tests 0 and 1, so a return type with nothing checked gives "S".
    for (int i = 0; i < p_intNumero - 1; ++i)
        if (p_Opciones[i]->isChecked()) return QString::fromLatin1(p_Codigos[i]);
    return QString::fromLatin1(p_Codigos[p_intNumero - 1]);
}

// Checks the option of a code; a code of no option leaves the group as it is.
void MarcarOpcion(QRadioButton* const* p_Opciones, const char* const* p_Codigos, int p_intNumero,
                  const QString& p_strCodigo) {
    // The stored code is compared in upper case, so "c" checks the option of "C". An empty code
    // matches none of them.
    for (int i = 0; i < p_intNumero; ++i)
        if (p_strCodigo.toUpper() == QLatin1String(p_Codigos[i])) p_Opciones[i]->setChecked(true);
}
}  // namespace

F_RETENEDOR::F_RETENEDOR(shell::GlobalesPrograma& g, QWidget* parent)
    : FormularioEntrada(g, QStringLiteral("F_RETENEDOR"), parent) {
    // Two boxes hold a NIF: 0 for the withholder and 13 for the representative. Txt_LostFocus
    // treats them differently.
    nifs_[0] = true;
    nifs_[13] = true;
    auto* v = new QVBoxLayout(this);
    v->addWidget(nuevoTitulo(QStringLiteral("Datos del retenedor ")));

    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraGeneral"));
    auto* gv = new QVBoxLayout(fra);
    gv->addLayout(rejilla_);
    rejilla_->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 0, QStringLiteral("Nif")), 0, 0);
    rejilla_->addWidget(nuevaCaja(0, 110), 0, 1, Qt::AlignLeft);
    rejilla_->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 1, QStringLiteral("Apellidos y Nombre o Razón Social")), 1,
                        0);
    rejilla_->addWidget(nuevaCaja(1, 400), 1, 1, Qt::AlignLeft);
    rejilla_->setColumnStretch(1, 1);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de declaración_"), fra);
    tipo->setObjectName(QStringLiteral("Fra"));
    // The three inner group boxes share the object name "Fra" and are told apart by this index, 1
    // to 3.
    tipo->setProperty("index", 1);
    auto* ht = new QHBoxLayout(tipo);
    const char* const textosTipo[] = {"Normal", "Complementaria", "Sustitutiva"};
    // Each set of options has its own button group, so a choice of return type does not uncheck
    // the contact person and the other way round.
    auto* grupoTipo = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optDeclaracion_[i] = nuevaOpcion(QStringLiteral("optDeclaracion"), i, QString::fromUtf8(textosTipo[i]));
        grupoTipo->addButton(optDeclaracion_[i]);
        ht->addWidget(optDeclaracion_[i]);
    }
    ht->addStretch();
    gv->addWidget(tipo);

    auto* persona = new QGroupBox(QStringLiteral("Persona de contacto_"), fra);
    persona->setObjectName(QStringLiteral("Fra"));
    persona->setProperty("index", 2);
    auto* gp = new QGridLayout(persona);
    const char* const textosPersona[] = {"Es la misma que tiene el presentador", "Es el declarante",
                                         "Es otra persona"};
    auto* grupoPersona = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optPersona_[i] = nuevaOpcion(QStringLiteral("optPersona"), i, QString::fromUtf8(textosPersona[i]));
        grupoPersona->addButton(optPersona_[i]);
        gp->addWidget(optPersona_[i], i, 0, 1, 2);
        // Only the contact options react to a click, because they clear boxes. The return type is
        // just read when the form is accepted.
        connect(optPersona_[i], &QRadioButton::clicked, this, [this, i] { optPersona_Click(i); });
    }
    gp->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 11, QStringLiteral("Apellidos y Nombre o Razón Social")), 3, 0);
    gp->addWidget(nuevaCaja(11, 330), 3, 1, Qt::AlignLeft);
    gp->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 12, QStringLiteral("Teléfono")), 4, 0);
    gp->addWidget(nuevaCaja(12, 110), 4, 1, Qt::AlignLeft);
    gp->setColumnStretch(1, 1);
    gv->addWidget(persona);

    auto* repr = new QGroupBox(QStringLiteral("Datos para relacionarse 6RK_"), fra);
    repr->setObjectName(QStringLiteral("Fra"));
    repr->setProperty("index", 3);
    auto* gr = new QGridLayout(repr);
    gr->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 13, QStringLiteral("Nif")), 0, 0);
    gr->addWidget(nuevaCaja(13, 110), 0, 1, Qt::AlignLeft);
    gr->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 14, QStringLiteral("Apellidos y Nombre o Razón Social")), 1, 0);
    gr->addWidget(nuevaCaja(14, 330), 1, 1, Qt::AlignLeft);
    gr->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 15, QStringLiteral("Titulo de la Representación")), 2, 0);
    gr->addWidget(nuevaCaja(15, 250), 2, 1, Qt::AlignLeft);
    gr->setColumnStretch(1, 1);
    gv->addWidget(repr);
    v->addWidget(fra);
    v->addWidget(filaBotones(2));
    setWindowTitle(QStringLiteral("Datos del retenedor_"));
}

// An entry that is already in Datos means an existing withholder, and its NIF box is disabled: the
// NIF is the key, and the list changes it with a command of its own. Without an entry a blank
// record is created and the form is marked as new.
void F_RETENEDOR::CargarDatos(vb::Trap& t) {
    t.step([&] {
        if (!Datos->Contains(kObjeto)) {
            auto nuevo = vb::Collection::create();
            model::clsRetenedor(g_).booNUEVO(*nuevo);
            Datos->Add(vb::Variant(nuevo), kObjeto);
            booRegistroNuevo = true;
        } else {
            DesHabilitar(kObjeto, QStringLiteral("NIF"));
        }
    });
    // The presenter is added even though this form does not edit it, because the calculation needs
    // it here and again in PantallaMemoria. An earlier entry is removed first so that the key is
    // free.
    t.step([&] {
        auto presentador = vb::Collection::create();
        model::clsPresentador(g_).booBAS_MEM(presentador);
        if (Datos->Contains(kPresentador)) Datos->Remove(kPresentador);
        Datos->Add(vb::Variant(presentador), kPresentador);
    });
    t.step([&] { CalcularDatos(*Datos->Sub(kPresentador), *Datos->Sub(kObjeto)); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

// Fills the boxes and then the options. The change flags are cleared last, so that filling the
// screen does not count as an edit.
void F_RETENEDOR::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    booCargandoPantalla = true;
    t.step([&] { booMEM_PAN(p_Datos); });
    t.step([&] {
        const auto& r = *p_Datos.Sub(kObjeto);
        MarcarOpcion(optPersona_, kCodPersona, 3, strValor(kObjeto, QStringLiteral("TIPO_CONTACTO"), r));
        MarcarOpcion(optDeclaracion_, kCodDeclaracion, 3, strValor(kObjeto, QStringLiteral("TIPO"), r));
    });
    booCargandoPantalla = false;
    booCambiosPantalla = false;
    booCambioNif = false;
}

// Builds a fresh record from the screen: a blank one, then what PartirDelRegistro brings, then the
// boxes, the options and the formatted names. The calculation comes last because it has to see the
// final values. The steps after booPAN_MEM work on obj, so obj and the entry in p_Datos must
// remain the same collection.
void F_RETENEDOR::PantallaMemoria(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    auto obj = vb::Collection::create();
    t.step([&] {
        model::clsRetenedor(g_).booNUEVO(*obj);
        if (p_Datos.Contains(kObjeto)) p_Datos.Remove(kObjeto);
        p_Datos.Add(vb::Variant(obj), kObjeto);
    });
    t.step([&] { PartirDelRegistro(kObjeto, obj); });
    t.step([&] { booPAN_MEM(p_Datos); });
    // The options are not left to booPAN_MEM; their codes are written here, after it.
    t.step([&] { Asignar(kObjeto, QStringLiteral("TIPO_CONTACTO"), strCodigoOpcion(optPersona_, kCodPersona, 3), *obj); });
    t.step([&] { Asignar(kObjeto, QStringLiteral("TIPO"), strCodigoOpcion(optDeclaracion_, kCodDeclaracion, 3), *obj); });
    t.step([&] {
        Asignar(kObjeto, QStringLiteral("NOMBRE"),
                model::TDQ73_MAIN::strFormatearNombre(strValor(kObjeto, QStringLiteral("NOMBRE"), *obj),
                                                      strValor(kObjeto, QStringLiteral("NIF"), *obj)),
                *obj);
    });
    t.step([&] {
        // The contact person has no NIF box, so the name is formatted with a fixed NIF.
        Asignar(kObjeto, QStringLiteral("NOM_CONTACTO"),
                model::TDQ73_MAIN::strFormatearNombre(strValor(kObjeto, QStringLiteral("NOM_CONTACTO"), *obj),
                                                      QStringLiteral("00000002W")),
                *obj);
    });
    t.step([&] {
        const QString nifRep = strValor(kObjeto, QStringLiteral("NIFREPRESENT6RK"), *obj);
        // The representative is optional. Without a NIF the name stays as typed, since the
        // formatting takes the NIF as well.
        if (nifRep.trimmed().isEmpty()) return;
        Asignar(kObjeto, QStringLiteral("NOMBREREPRESENT6RK"),
                model::TDQ73_MAIN::strFormatearNombre(strValor(kObjeto, QStringLiteral("NOMBREREPRESENT6RK"), *obj),
                                                      nifRep),
                *obj);
    });
    t.step([&] {
        // The presenter is taken from the member Datos and not from p_Datos: Cmd_Click passes a
        // new collection in which nobody has put a presenter. CargarDatos must have run before, or
        // this step raises an error.
        if (!Datos->Contains(kPresentador)) throw vb::Error(vb::errObjectRequired);
        CalcularDatos(*Datos->Sub(kPresentador), *obj);
    });
}

void F_RETENEDOR::CalcularDatos(const vb::Collection& p_Presentador, vb::Collection& p_Retenedor) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] { model::clsRetenedor(g_).Calcular(p_Presentador, p_Retenedor); });
}

// Index 0 accepts, index 1 closes without saving, and other values do nothing.
void F_RETENEDOR::Cmd_Click(int p_intIndice) {
    if (p_intIndice == 1) {
        close();
        return;
    }
    if (p_intIndice != 0) return;
    platform::doEvents();
    // The list reads booAceptar after the wait to decide whether to reload, so it is lowered
    // before each attempt to save.
    booAceptar = false;
    vb::Trap t(QStringLiteral("Acción"));
    auto grupo = vb::Collection::create();
    if (!t.step([&] { PantallaMemoria(*grupo); })) return;
    model::clsRetenedor cls(g_);
    // The new-record flag from CargarDatos is enough here: an existing withholder cannot get
    // another NIF in this form, as its box is disabled.
    ValidarGrabarYCerrar(cls, kObjeto, grupo, booRegistroNuevo);
}

// Formats the NIF that was edited when the focus leaves its box. The representative's NIF is just
// formatted; the withholder's is also looked up among the withholders already stored.
void F_RETENEDOR::Txt_LostFocus(int p_intIndice) {
    auto* c = Txt(p_intIndice);
    if (!c) return;
    if (p_intIndice == 13 && booCambioNif) {
        FormatearNif(13);
        booCambioNif = false;
    } else if (p_intIndice == 0 && booCambioNif) {
        FormatearNif(0);
        bool duplicado = false;
        // The comparison comes after the formatting, so typing the same NIF in another style does
        // not start a search if it formats to the same text.
        if (c->Text() != c->strValorGotFocus) {
            vb::Collection filas;
            if (g_.goBDEscritura &&
                g_.goBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM RETENEDOR WHERE NIF = ?"),
                                                       {c->Text()}, filas, false) &&
                filas.Count() > 0) {
                // A NIF already in RETENEDOR is reported and erased, and the focus returns to the
                // box. The flag then keeps the person lookup below from running on the emptied
                // text.
                duplicado = true;
                ui::msgBox(strMensaje(QStringLiteral("CLS"), 1), ui::Icon::Information, ui::Buttons::Ok,
                           model::strTituloOrganismo());
                c->setText(QString());
                c->Enfocar();
            }
        }
        // Only a NIF that is not yet a withholder gets here. If the lookup finds the person, the
        // focus goes back to the NIF.
        if (!duplicado && booRecuperarPersonaExistente(c->Text(), kObjeto)) Enfocar(kObjeto, QStringLiteral("NIF"));
        booCambioNif = false;
    }
    if (booCambiosPantalla) Refrescar();
}

// The name and telephone of the previous choice are emptied. The presenter's contact (0) and the
// declarant (1) lead to a refresh, while another person (2) leaves the boxes empty for typing.
void F_RETENEDOR::optPersona_Click(int p_intIndice) {
    if (booCargandoPantalla) return;
    vb::Trap t;
    t.silent([&] {
        Txt(11)->setText(QString());
        Txt(12)->setText(QString());
        if (p_intIndice == 0 || p_intIndice == 1) Refrescar();
    });
}

}  // namespace forms
