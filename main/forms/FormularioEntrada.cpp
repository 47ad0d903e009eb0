/*
 * Carries an entry form from set-up to closing and leaves the fields and rules of each form to
 * virtual methods. Form_Load prepares the screen, then hands over to CargarDatos. From there
 * values travel between controls and collections of business objects through the managers in g_,
 * with strNombre as the key of the screen. Edits come back through the boxes' signals and the
 * event filter, which call the Txt_ handlers with the box index. Datos holds the record being
 * edited, and several helpers merge it with what the screen shows. Form_Load calls virtual
 * methods, so it must run after construction.
 */
#include "FormularioEntrada.h"

#include "B_Utilidades_Comun.h"
#include "model/ClsPersona.h"
#include "model/TDQ73_MAIN.h"
#include "clsgestorObjetos.h"
#include "platform/Program.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsGesValQ73.h"
#include "clsInterfazPantalla.h"
#include "shell/ListasCodigos.h"
#include "ui/MessageSink.h"
#include "clsValNIF.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

namespace {
// Controls that share an object name are told apart by the dynamic property "index". A negative
// index, as nuevoTitulo passes, leaves that property unset.
template <class W>
W* conNombre(W* w, const QString& p_strControl, int p_intIndice) {
    w->setObjectName(p_strControl);
    if (p_intIndice >= 0) w->setProperty("index", p_intIndice);
    return w;
}
}  // namespace

FormularioEntrada::FormularioEntrada(shell::GlobalesPrograma& g, const QString& p_strNombre, QWidget* parent)
    : QDialog(parent), strNombre(p_strNombre), g_(g) {
    setObjectName(p_strNombre);
    rejilla_ = new QGridLayout;
}

// A form that lays its fields out on its own never installs the grid.
FormularioEntrada::~FormularioEntrada() {
    // An installed grid has a parent that deletes it, and the QPointer turns null if that has
    // already happened. Deleting without both tests could free the grid twice.
    if (rejilla_ && !rejilla_->parent()) delete rejilla_;
}

// Gives null for an index that nuevaCaja never registered, so callers must test the result.
controls::ctlTextBox* FormularioEntrada::Txt(int p_intIndice) const {
    const auto it = cajas_.find(p_intIndice);
    return it == cajas_.end() ? nullptr : it->second;
}

controls::ctlTextBox* FormularioEntrada::nuevaCaja(int p_intIndice, int p_intAncho) {
    auto* c = conNombre(new controls::ctlTextBox(this), QStringLiteral("Txt"), p_intIndice);
    if (p_intAncho > 0) c->setMinimumWidth(p_intAncho);
    // The index is the key for Txt() and for the handlers, so it must be unique in the form: a
    // second box with the same index would take over the map entry.
    cajas_[p_intIndice] = c;
    connect(c, &controls::ctlTextBox::Change, this, [this, p_intIndice] { Txt_Change(p_intIndice); });
    // Leaving the box, once the box has cut its number: the form's checks and
    // its refresh of the fields see the text the box keeps (a popup or another
    // window taking the focus is no leaving: the box does not report it).
    connect(c, &controls::ctlTextBox::LostFocus, this, [this, p_intIndice] {
        vb::Trap t;
        t.silent([&] { Txt_LostFocus(p_intIndice); });
    });
    // Installed after the box's own filter, so it sees Enter first.
    if (auto* l = c->findChild<QLineEdit*>()) {
        // Marks the inner editor with its box index. eventFilter recognises the editor by this
        // property and reads from it which box the event belongs to.
        l->setProperty("tdqCaja", p_intIndice);
        l->installEventFilter(this);
    }
    return c;
}

QLabel* FormularioEntrada::nuevaEtiqueta(const QString& p_strControl, int p_intIndice, const QString& p_strTexto) {
    auto* l = conNombre(new QLabel(p_strTexto + QStringLiteral("_"), this), p_strControl, p_intIndice);
    return l;
}

QPushButton* FormularioEntrada::nuevoBoton(const QString& p_strControl, int p_intIndice, const QString& p_strTexto) {
    auto* b = conNombre(new QPushButton(p_strTexto + QStringLiteral("_"), this), p_strControl, p_intIndice);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one. Here Enter has to move the focus like Tab.
    b->setAutoDefault(false);
    return b;
}

QRadioButton* FormularioEntrada::nuevaOpcion(const QString& p_strControl, int p_intIndice, const QString& p_strTexto) {
    return conNombre(new QRadioButton(p_strTexto + QStringLiteral("_"), this), p_strControl, p_intIndice);
}

QCheckBox* FormularioEntrada::nuevaCasilla(const QString& p_strControl, int p_intIndice, const QString& p_strTexto) {
    return conNombre(new QCheckBox(p_strTexto + QStringLiteral("_"), this), p_strControl, p_intIndice);
}

// The position in the row is also the number given to Cmd_Click: 2 builds Accept (0) and Cancel
// (1), 3 adds Import (2), and a larger count still builds three.
QWidget* FormularioEntrada::filaBotones(int p_intBotones) {
    auto* fila = new QWidget(this);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    static const char* const textos[] = {"&Aceptar", "&Cancelar", "&Importar"};
    for (int i = 0; i < p_intBotones && i < 3; ++i) {
        auto* b = nuevoBoton(QStringLiteral("Cmd"), i, QString::fromUtf8(textos[i]));
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        h->addWidget(b);
    }
    return fila;
}

void FormularioEntrada::Form_Load() {
    if (booCargado_) return;
    // Set before the work starts, so a nested call, or the showEvent after an opener's own call,
    // does not load twice. A failed load is not repeated either.
    booCargado_ = true;
    vb::Trap t(strTituloCarga);
    InicializarPantalla(t);
    // Already true when CargarDatos runs, so the form's own steps see an active form.
    booActivo = true;
    CargarDatos(t);
}

void FormularioEntrada::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
    // Qt sends a show event each time the form is shown, but the initial focus is placed only the
    // first time.
    if (booYaActivado) return;
    booYaActivado = true;
    vb::Trap t;
    t.silent([&] { Form_Activate(); });
}

void FormularioEntrada::Form_Activate() {
    Enfocar(objeto(), booRegistroNuevo ? QStringLiteral("NIF") : QStringLiteral("NOMBRE"));
}

QLabel* FormularioEntrada::nuevoTitulo(const QString& p_strTexto) {
    auto* titulo = nuevaEtiqueta(QStringLiteral("lblTitulo"), -1, p_strTexto);
    QFont f = titulo->font();
    f.setBold(true);
    // A 10 point font, for example, becomes 13 points.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    return titulo;
}

void FormularioEntrada::InicializarPantalla(vb::Trap& t) {
    t.step([&] {
        if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
        auto def = g_.goGestorPantallas->Definiciones()->Item(strNombre).asObjectOf<screens::clsDefinicionPantalla>();
        if (!def) throw vb::Error(vb::errObjectRequired);
        def->booInicializarPantalla(this, strIdioma, false);
    });
    t.step([&] {
        if (!g_.goGestorPantallas || !g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
        g_.goGestorPantallas->InicializarInterfaz(this, *g_.goGestorObjetos, strNombre, strIdioma);
    });
}

// Without a screen manager this does nothing, as in DesHabilitar, whereas the transfers below
// throw.
void FormularioEntrada::Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad) {
    if (g_.goGestorPantallas) g_.goGestorPantallas->Enfocar(p_strObjeto, p_strPropiedad, this, strNombre);
}

void FormularioEntrada::DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad) {
    if (g_.goGestorPantallas) g_.goGestorPantallas->DesHabilitar(p_strObjeto, p_strPropiedad, this, strNombre, false);
}

// Both transfers look up the interface by strNombre and throw errObjectRequired when a manager or
// the interface is absent. The Boolean result therefore speaks only of the transfer itself, and
// the caller has to expect the error as well.
bool FormularioEntrada::booMEM_PAN(vb::Collection& p_Valores) {
    if (!g_.goGestorPantallas || !g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    auto i = g_.goGestorPantallas->Interfaces()->Item(strNombre).asObjectOf<screens::clsInterfazPantalla>();
    if (!i) throw vb::Error(vb::errObjectRequired);
    return i->booMEM_PAN(this, p_Valores, *g_.goGestorObjetos, strIdioma);
}

bool FormularioEntrada::booPAN_MEM(vb::Collection& p_Valores) {
    if (!g_.goGestorPantallas || !g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    auto i = g_.goGestorPantallas->Interfaces()->Item(strNombre).asObjectOf<screens::clsInterfazPantalla>();
    if (!i) throw vb::Error(vb::errObjectRequired);
    return i->booPAN_MEM(this, p_Valores, *g_.goGestorObjetos, strIdioma);
}

QString FormularioEntrada::strValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                    const vb::Collection& p_Objeto) const {
    if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    // Texts through the object manager; other kinds as the text of their value.
    if (g_.goGestorObjetos->strTipoMemoria(p_strObjeto, p_strPropiedad) == QStringLiteral("STR")) {
        QString s;
        g_.goGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, s, p_Objeto);
        return s;
    }
    // A property the object does not hold reads as an empty text, not as an error.
    return p_Objeto.Contains(p_strPropiedad) ? p_Objeto.Text(p_strPropiedad) : QString();
}

void FormularioEntrada::Asignar(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Variant& p_Valor,
                                vb::Collection& p_Objeto) {
    if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    g_.goGestorObjetos->AsignarValor(p_strObjeto, p_strPropiedad, p_Valor, p_Objeto);
}

void FormularioEntrada::FormatearNif(int p_intIndice) {
    auto* c = Txt(p_intIndice);
    if (!c) return;
    validators::clsValNIF v;
    v.booAutoFormato(true);
    v.strValor(c->Text());
    c->setText(v.strValor());
}

// Works on a fresh collection instead of Datos, so the round trip shows values derived by
// PantallaMemoria without handing the record over to be overwritten.
void FormularioEntrada::Refrescar() {
    auto nueva = vb::Collection::create();
    PantallaMemoria(*nueva);
    MemoriaPantalla(*nueva);
}

void FormularioEntrada::PartirDelRegistro(const QString& p_strObjeto, const vb::CollectionRef& p_Objeto) {
    if (!Datos->Contains(p_strObjeto)) return;
    const vb::CollectionRef registro = Datos->Sub(p_strObjeto);
    // When p_Objeto is the record itself it already has the values, so there is nothing to copy.
    if (!registro || registro == p_Objeto) return;
    if (!g_.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    // The copy reports its own failures.
    g_.goGestorObjetos->booCopiarObjeto(p_strObjeto, registro, p_Objeto);
}

void FormularioEntrada::MostrarProvincia(const QString& p_strObjeto, const vb::Collection& p_Objeto) {
    const QString nombre = shell::TDQ73_MAIN::strNombreProvincia(
        g_, strValor(p_strObjeto, QStringLiteral("PROVINCIA_COD"), p_Objeto), strIdioma);
    // No name for the code: the box keeps the text it has. Call this after the stored name has
    // been put on the screen, or that transfer would replace the name written here.
    if (nombre.isEmpty()) return;
    if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
    QObject* control = nullptr;
    if (!g_.goGestorPantallas->booObtenerReferenciaControl(this, strNombre, p_strObjeto, QStringLiteral("PROVINCIA"),
                                                           control))
        return;
    if (auto* caja = qobject_cast<controls::ctlTextBox*>(control)) caja->setText(nombre);
}

void FormularioEntrada::CodificarProvincia(const QString& p_strObjeto, vb::Collection& p_Objeto) {
    if (!g_.goGestorValidaciones || !g_.colListas) throw vb::Error(vb::errObjectRequired);
    const vb::CollectionRef lista = g_.colListas->Sub(QStringLiteral("PROVINCIAS"));
    if (!lista) throw vb::Error(vb::errObjectRequired);
    // Looks a name up through the validation manager and gives 0 unless the name is found correct.
    // It works on a copy, so the caller's text stays as it was.
    const auto codigoDe = [&](const QString& p_strNombre) {
        QString nombre = p_strNombre;
        bool correcta = false;
        qint32 codigo = 0;
        g_.goGestorValidaciones->booValidarProvincia(*lista, nombre, correcta, strIdioma, codigo, false);
        return correcta ? codigo : 0;
    };
    const QString provincia = strValor(p_strObjeto, QStringLiteral("PROVINCIA"), p_Objeto);
    const qint32 codigo = codigoDe(provincia);
    // Code 8 is stored as "08" and 28 as "28"; 0 clears the property, so no earlier code survives
    // beside an unknown name.
    Asignar(p_strObjeto, QStringLiteral("PROVINCIA_COD"),
            codigo != 0 ? QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')) : QString(), p_Objeto);
    if (codigo == 0 || !Datos->Contains(p_strObjeto)) return;
    const vb::CollectionRef registro = Datos->Sub(p_strObjeto);
    if (!registro || registro.get() == &p_Objeto) return;
    const QString guardada = strValor(p_strObjeto, QStringLiteral("PROVINCIA"), *registro);
    // If the record's text and the box's text differ but both give 17, the record's text is put
    // back. The code cannot be 0 here, so a stored name that is not listed never replaces what the
    // box says.
    if (guardada != provincia && codigoDe(guardada) == codigo)
        Asignar(p_strObjeto, QStringLiteral("PROVINCIA"), guardada, p_Objeto);
}

// The returns inside the step leave only the lambda. The result turns true as the last action, so
// a blank NIF, a person not found or without a name, a refusal or an error on the way all give
// false.
bool FormularioEntrada::booRecuperarPersonaExistente(const QString& p_strNif, const QString& p_strObjeto) {
    bool resultado = false;
    vb::Trap t(QStringLiteral("Recuperar datos persona existente"));
    t.step([&] {
        if (p_strNif.trimmed().isEmpty()) return;
        auto persona = vb::Collection::create();
        model::ClsPersona cls(g_);
        if (!cls.booBAS_MEM(persona, p_strNif)) return;
        if (strValor(QStringLiteral("PERSONA"), QStringLiteral("NOMBRE"), *persona).trimmed().isEmpty()) return;
        if (ui::msgBox(strMensaje(QStringLiteral("CLS"), 4), ui::Icon::Information, ui::Buttons::YesNo,
                       windowTitle()) != ui::Answer::Yes)
            return;
        // The screen is read first and the person's data goes over it, so fields that the person
        // does not supply keep what the user has typed.
        auto pantalla = vb::Collection::create();
        PantallaMemoria(*pantalla);
        cls.TraspasarDatosPersonales(*persona, *pantalla, p_strObjeto);
        // The record takes the person's data that the screen does not show.
        if (Datos->Contains(p_strObjeto)) cls.TraspasarDatosPersonales(*persona, *Datos, p_strObjeto);
        MemoriaPantalla(*pantalla);
        resultado = true;
    });
    return resultado;
}

QString FormularioEntrada::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

void FormularioEntrada::Txt_Change(int p_intIndice) {
    // Filling the screen must not count as an edit. The flag starts true and this class never
    // clears it, so changes are recorded only once a derived form sets it to false.
    if (booCargandoPantalla) return;
    booCambiosPantalla = true;
    // The test is for the presence of the index in nifs_; the value stored with it plays no part.
    if (nifs_.count(p_intIndice)) booCambioNif = true;
}

// Enter is a Tab key press to the focused control: the focus moves on and
// shows where it went, as after Tab.
void FormularioEntrada::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        qint16 tecla = 13;
        // Returning here keeps Enter from QDialog, which would click a default button. Other keys,
        // Escape among them, still get the dialog's handling.
        B_Utilidades_Comun::EnviarTecla_Tab(tecla);
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormularioEntrada::closeEvent(QCloseEvent* e) {
    // An accepted form also closes through here, so booActivo says only that the form is no longer
    // open; booAceptar tells whether it was accepted.
    booActivo = false;
    QDialog::closeEvent(e);
}

bool FormularioEntrada::eventFilter(QObject* o, QEvent* e) {
    // Objects without the mark give an invalid QVariant and go straight to the base class.
    const QVariant indice = o->property("tdqCaja");
    if (indice.isValid()) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                qint16 tecla = 13;
                B_Utilidades_Comun::EnviarTecla_Tab(tecla);
                // Consumes the key. Passed on, an Enter the editor leaves unhandled would reach
                // keyPressEvent and send a second Tab, skipping a field.
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // The form is only notified: the event goes on to the editor, which needs it to take
            // the focus.
            Txt_GotFocus(indice.toInt());
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace forms
