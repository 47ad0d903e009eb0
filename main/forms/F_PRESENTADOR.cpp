/*
 * Builds the entry form of the presenter and moves its data between the record in memory and the
 * screen, with an opener class that creates the form on demand. CargarDatos makes sure a
 * PRESENTADOR record exists, runs the model's calculation on it and passes it to MemoriaPantalla,
 * which fills the boxes. Accept goes the other way: PantallaMemoria builds a new record from the
 * boxes and ValidarGrabarYCerrar receives it. The flags booCargandoPantalla, booCambiosPantalla
 * and booCambioNif connect the loading code with the click and lost-focus handlers.
 */
#include "F_PRESENTADOR.h"

#include "model/TDQ73_MAIN.h"
#include "model/clsPresentador.h"
#include "platform/Program.h"
#include "CodigoPostal.h"
#include "clsGestorPantallas.h"
#include "shell/ListasCodigos.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

namespace {
const QString kObjeto = QStringLiteral("PRESENTADOR");
}

F_PRESENTADOR::F_PRESENTADOR(shell::GlobalesPrograma& g, QWidget* parent)
    : FormularioEntrada(g, QStringLiteral("F_PRESENTADOR"), parent) {
    // Box 0 holds the NIF; Txt_LostFocus relies on the same index.
    nifs_[0] = true;
    auto* v = new QVBoxLayout(this);
    v->addWidget(nuevoTitulo(QStringLiteral("Datos del presentador")));

    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("FraGeneral"));
    fra->setLayout(rejilla_);
    v->addWidget(fra);
    // The position in the table gives the grid row, while caja is the index the rest of the class
    // uses. The two differ: box 12 (Letra) lands in row 5 and box 10 (Provincia) in row 9, above
    // box 8 (Municipio) in row 10. Moving an entry changes the layout only; changing caja also
    // means changing Txt_LostFocus.
    struct Fila {
        int caja, lbl;
        const char* texto;
        int ancho;
    };
    // In tab order.
    const Fila filas[] = {{0, 0, "Nif", 110},          {1, 1, "Apellidos y Nombre o Razón Social", 380},
                          {2, 2, "Siglas", 40},        {3, 3, "Vía Pública", 380},
                          {4, 4, "Número", 60},        {12, 12, "Letra", 40},
                          {5, 5, "Escalera", 40},      {6, 6, "Piso", 40},
                          {7, 7, "Mano", 40},          {10, 10, "Provincia", 200},
                          {8, 8, "Municipio", 300},    {11, 11, "Código Postal", 70}};
    int fila = 0;
    for (const auto& d : filas) {
        rejilla_->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), d.lbl, QString::fromUtf8(d.texto)), fila, 0);
        auto* c = nuevaCaja(d.caja, d.ancho);
        auto* celda = new QHBoxLayout;
        celda->addWidget(c);
        // Siglas (2) and Provincia (10) get a button that opens a list. The buttons are numbered 0
        // and 1, the values cmdL_Click tells apart.
        if (d.caja == 2 || d.caja == 10) {
            const int i = d.caja == 2 ? 0 : 1;
            auto* b = nuevoBoton(QStringLiteral("cmdL"), i, QStringLiteral("..."));
            b->setText(QStringLiteral("..."));
            b->setFixedWidth(30);
            // Without a focus policy the button stays out of the tab order, and a click on it
            // leaves the keyboard focus in the box.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, i] { cmdL_Click(i); });
            celda->addWidget(b);
        }
        celda->addStretch();
        rejilla_->addLayout(celda, fila, 1);
        ++fila;
    }
    rejilla_->setColumnStretch(1, 1);

    auto* contacto = new QGroupBox(this);
    contacto->setObjectName(QStringLiteral("Fra"));
    contacto->setProperty("index", 0);
    contacto->setTitle(QStringLiteral("Persona de Contacto_"));
    auto* gc = new QGridLayout(contacto);
    opt_[0] = nuevaOpcion(QStringLiteral("opt"), 0, QStringLiteral("Es el presentador"));
    opt_[1] = nuevaOpcion(QStringLiteral("opt"), 1, QStringLiteral("Es otra persona"));
    gc->addWidget(opt_[0], 0, 0, 1, 2);
    gc->addWidget(opt_[1], 1, 0, 1, 2);
    // The clicked signal comes from the user and not from setChecked, so MemoriaPantalla can set
    // the options without clearing the contact boxes.
    for (int i = 0; i < 2; ++i)
        connect(opt_[i], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    gc->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 13, QStringLiteral("Apellidos y Nombre")), 2, 0);
    gc->addWidget(nuevaCaja(13, 380), 2, 1, Qt::AlignLeft);
    gc->addWidget(nuevaEtiqueta(QStringLiteral("lbl"), 14, QStringLiteral("Teléfono")), 3, 0);
    gc->addWidget(nuevaCaja(14, 110), 3, 1, Qt::AlignLeft);
    gc->setColumnStretch(1, 1);
    v->addWidget(contacto);
    v->addWidget(filaBotones(2));
    setWindowTitle(QStringLiteral("Datos del presentador_"));
}

// Whether the presenter is new depends on its NIF and not on the record being there: a record with
// a blank NIF also counts as new. Otherwise the NIF is remembered so that Cmd_Click can tell
// whether the user replaced it.
void F_PRESENTADOR::CargarDatos(vb::Trap& t) {
    t.step([&] {
        if (!Datos->Contains(kObjeto)) {
            auto nuevo = vb::Collection::create();
            model::clsPresentador(g_).booNUEVO(*nuevo);
            Datos->Add(vb::Variant(nuevo), kObjeto);
        }
        const QString nif = strValor(kObjeto, QStringLiteral("NIF"), *Datos->Sub(kObjeto));
        if (nif.trimmed().isEmpty())
            booRegistroNuevo = true;
        else
            strNifInicial = nif;
    });
    // The calculation precedes the display, so the boxes show the record as the calculation left
    // it.
    t.step([&] { CalcularDatos(*Datos->Sub(kObjeto)); });
    t.step([&] { MemoriaPantalla(*Datos); });
}

// Fills the screen from the record. The change flags are cleared at the end, after the boxes are
// written, so that filling them does not count as an edit by the user.
void F_PRESENTADOR::MemoriaPantalla(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    booCargandoPantalla = true;
    t.step([&] { booMEM_PAN(p_Datos); });
    t.step([&] { MostrarProvincia(kObjeto, *p_Datos.Sub(kObjeto)); });
    t.step([&] {
        const QString tipo = strValor(kObjeto, QStringLiteral("TIPO_CONTACTO"), *p_Datos.Sub(kObjeto)).toUpper();
        // A code of no option selects none.
        for (auto* o : opt_) o->setAutoExclusive(false);
        // With auto-exclusivity off both options can end up unchecked; an exclusive group would
        // refuse to uncheck its checked button. "P" checks the first, "O" the second, and an empty
        // type neither.
        opt_[0]->setChecked(tipo == QStringLiteral("P"));
        opt_[1]->setChecked(tipo == QStringLiteral("O"));
        for (auto* o : opt_) o->setAutoExclusive(true);
    });
    booCargandoPantalla = false;
    booCambiosPantalla = false;
    booCambioNif = false;
}

// Builds a fresh record from the screen and puts it in p_Datos in place of an earlier one. The
// order matters: first the blank record, then what PartirDelRegistro brings, then the boxes, and
// last the values derived from them. The later steps work through obj, so obj and the entry in
// p_Datos must remain the same collection.
void F_PRESENTADOR::PantallaMemoria(vb::Collection& p_Datos) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    auto obj = vb::Collection::create();
    t.step([&] {
        model::clsPresentador(g_).booNUEVO(*obj);
        if (p_Datos.Contains(kObjeto)) p_Datos.Remove(kObjeto);
        p_Datos.Add(vb::Variant(obj), kObjeto);
    });
    t.step([&] { PartirDelRegistro(kObjeto, obj); });
    t.step([&] { booPAN_MEM(p_Datos); });
    t.step([&] {
        // The second code is the default: with neither option checked the record gets "O".
        Asignar(kObjeto, QStringLiteral("TIPO_CONTACTO"), opt_[0]->isChecked() ? QStringLiteral("P") : QStringLiteral("O"),
                *obj);
    });
    // The code is a constant and not a value of the screen, so each save uses the same one.
    t.step([&] { Asignar(kObjeto, QStringLiteral("COD_PRESENTADOR"), QStringLiteral("PRESENTADOR"), *obj); });
    t.step([&] {
        const QString nif = strValor(kObjeto, QStringLiteral("NIF"), *obj);
        // The NIF goes with the name because the formatting takes both, so this step has to follow
        // booPAN_MEM, which brings them from the boxes.
        Asignar(kObjeto, QStringLiteral("NOMBRE"),
                model::TDQ73_MAIN::strFormatearNombre(strValor(kObjeto, QStringLiteral("NOMBRE"), *obj), nif), *obj);
    });
    t.step([&] {
        // The contact person has no NIF box, so the name is formatted with a fixed NIF.
        Asignar(kObjeto, QStringLiteral("NOM_CONTACTO"),
                model::TDQ73_MAIN::strFormatearNombre(strValor(kObjeto, QStringLiteral("NOM_CONTACTO"), *obj),
                                                      QStringLiteral("00000002W")),
                *obj);
    });
    t.step([&] { CodificarProvincia(kObjeto, *obj); });
    t.step([&] {
        const QString cp = validators::strCompletarCodigoPostal(strValor(kObjeto, QStringLiteral("CP"), *obj));
        // An empty postal code leaves the postal code and the municipality code as they were.
        if (cp.isEmpty()) return;
        // A longer code is kept as typed; its municipality still comes from its last three characters.
        const qint32 municipio = cp.right(3).toInt();
        Asignar(kObjeto, QStringLiteral("CP"), cp, *obj);
        // The municipality code is kept where the presenter's object has it.
        if (obj->Contains(QStringLiteral("MUNICIPIO_COD")))
            Asignar(kObjeto, QStringLiteral("MUNICIPIO_COD"), municipio, *obj);
        // The error is raised after both values are stored. With "280130" the municipality is 130
        // and the code stays in the record, and then the step fails; "28013" gives municipality 13
        // and passes.
        if (cp.size() > 5) throw vb::Error(vb::errInvalidCall);
    });
    t.step([&] { CalcularDatos(*obj); });
}

void F_PRESENTADOR::CalcularDatos(vb::Collection& p_Presentador) {
    vb::Trap t(QStringLiteral("Calcular"));
    t.step([&] { model::clsPresentador(g_).Calcular(p_Presentador); });
}

// Index 0 accepts, index 1 closes without saving, and other values do nothing.
void F_PRESENTADOR::Cmd_Click(int p_intIndice) {
    if (p_intIndice == 1) {
        close();
        return;
    }
    if (p_intIndice != 0) return;
    // Queued events run first, so whatever they do to the boxes is done before PantallaMemoria
    // reads them.
    platform::doEvents();
    vb::Trap t(QStringLiteral("Acción"));
    // The screen is read into a collection of its own, and that collection goes on to validation
    // and saving.
    auto grupo = vb::Collection::create();
    if (!t.step([&] { PantallaMemoria(*grupo); })) return;
    t.step([&] {
        // A NIF that differs from the loaded one turns the save into that of a new record. For a
        // presenter that was already new the flag is set and stays so.
        if (strValor(kObjeto, QStringLiteral("NIF"), *grupo->Sub(kObjeto)) != strNifInicial) booRegistroNuevo = true;
    });
    if (t.failed()) return;
    model::clsPresentador cls(g_);
    ValidarGrabarYCerrar(cls, kObjeto, grupo, booRegistroNuevo);
}

// Completes or corrects a box when the focus leaves it. Province, postal code and NIF have rules
// of their own; the remaining boxes just go through the refresh at the end.
void F_PRESENTADOR::Txt_LostFocus(int p_intIndice) {
    auto* c = Txt(p_intIndice);
    if (!c) return;
    if (p_intIndice == 10) {
        QString texto = c->Text();
        qint32 codigo = 0;
        if (!texto.trimmed().isEmpty()) shell::TDQ73_MAIN::CompletarProvincia(g_, texto, strIdioma, codigo);
        // The box is written only if the completion changed the text, so an unchanged province is
        // not set again.
        if (texto != c->Text()) c->setText(texto);
    } else if (p_intIndice == 11) {
        // Text that does not convert to a number other than zero is cleared: "abc" and "00000"
        // both give 0, while "28013" stays.
        if (c->Text().trimmed().toInt() == 0 && !c->Text().isEmpty()) c->setText(QString());
    } else if (p_intIndice == 0 && booCambioNif) {
        // The NIF is formatted before it is compared, so the comparison with the value at focus
        // time uses the formatted text. The person lookup runs only if the two differ.
        FormatearNif(0);
        if (c->Text() != c->strValorGotFocus &&
            booRecuperarPersonaExistente(c->Text(), kObjeto))
            Enfocar(kObjeto, QStringLiteral("NIF"));
        // Lowering the flag keeps a later pass through the box, without a new edit, from repeating
        // the lookup.
        booCambioNif = false;
    }
    if (booCambiosPantalla) Refrescar();
}

// Opens the list of street abbreviations (0) or of provinces (1) and writes the choice into its
// box. The list name and the property name are separate because they differ for the province:
// PROVINCIAS and PROVINCIA.
void F_PRESENTADOR::cmdL_Click(int p_intIndice) {
    vb::Trap t{QString()};
    t.step([&] {
        if (p_intIndice != 0 && p_intIndice != 1) return;
        const QString lista = p_intIndice == 0 ? QStringLiteral("SIGLAS") : QStringLiteral("PROVINCIAS");
        const QString prop = p_intIndice == 0 ? QStringLiteral("SIGLAS") : QStringLiteral("PROVINCIA");
        QString codigo, descripcion;
        if (!g_.goGestorPantallas->booDesplegarListaDescripciones(g_.colListas->Sub(lista), strIdioma, codigo,
                                                                  descripcion, model::strTituloOrganismo(), 0, 0,
                                                                  true, QString(), QString())) {
            // The form is activated again on both paths, whether or not something was chosen.
            activateWindow();
            return;
        }
        activateWindow();
        QObject* control = nullptr;
        if (!g_.goGestorPantallas->booObtenerReferenciaControl(this, strNombre, kObjeto, prop, control)) return;
        auto* caja = qobject_cast<controls::ctlTextBox*>(control);
        if (!caja) return;
        // The abbreviation box shows the code itself, the province box the description. In both
        // cases the code is also kept in the control.
        caja->setText(p_intIndice == 0 ? codigo : descripcion);
        caja->setStrCodigo(codigo);
        caja->Enfocar();
    });
}

// A change of contact type empties the name and telephone, which belonged to the previous choice.
// If the contact is the presenter the form is refreshed; for another person the boxes stay empty
// for typing.
void F_PRESENTADOR::opt_Click(int p_intIndice) {
    if (booCargandoPantalla) return;
    vb::Trap t;
    t.silent([&] {
        Txt(13)->setText(QString());
        Txt(14)->setText(QString());
        if (p_intIndice == 0) Refrescar();
    });
}

// ------------------------------------------------------------------ opener

FormularioPresentador::FormularioPresentador(shell::GlobalesPrograma& g) : g_(g) {}
// The form is created without a parent, so the opener owns it and has to delete it.
FormularioPresentador::~FormularioPresentador() { delete form_; }

// The first call creates and loads the form, and later calls return that same window. Language and
// data are handed over before Form_Load and on that first call only, so the caller must set them
// on the opener beforehand.
QWidget* FormularioPresentador::ventana() {
    if (!form_) {
        form_ = new F_PRESENTADOR(g_);
        form_->strIdioma = strIdioma;
        form_->Datos = Datos;
        form_->Form_Load();
    }
    return form_;
}

}  // namespace forms
