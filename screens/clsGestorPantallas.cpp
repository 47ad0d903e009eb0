/*
 * Loads formats, screen bindings and captions into three keyed collections and then serves windows
 * from them. The three loaders share booCargar, which reads a table and hands its rows one by one
 * to a callback; the callbacks for bindings and captions start a new screen object whenever the
 * screen key changes, so they need rows sorted by screen. Control operations first resolve screen
 * key, object and property to a control through booObtenerReferenciaControl, then act on it with
 * the small helpers below. Loading has to come before the look-ups, which find nothing in empty
 * collections.
 */
#include "clsGestorPantallas.h"

#include "B_Controles.h"
#include "F_INICIO.h"
#include "F_LISTA.h"
#include "ZNG_STR.h"
#include "clsgestorObjetos.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace screens {

namespace {

// Keeps the order given. That order counts, because filaConClaves pairs names with values by
// position when a row has no keys.
vb::CollectionRef lista(std::initializer_list<const char16_t*> nombres) {
    auto c = vb::Collection::create();
    for (const char16_t* n : nombres) c->Add(vb::Variant(QString::fromUtf16(n)));
    return c;
}

QString titulo() { return platform::appTitle(); }

// A row of the storage interface keyed by the column names of the read (the
// values stay reachable by position too).
vb::CollectionRef filaConClaves(const vb::CollectionRef& fila, const vb::Collection& campos) {
    // Each column is looked up by name first, then by position, and becomes an empty string if the
    // row is too short. With 8 column names and an unkeyed row of 5 values, columns 1 to 5 take
    // the values in order and 6 to 8 are empty, so later reads by name find an entry for every
    // column.
    auto r = vb::Collection::create();
    for (int i = 1; i <= campos.Count(); ++i) {
        const QString nombre = campos.Text(i);
        vb::Variant v = fila->Contains(nombre) ? fila->Item(nombre) : (i <= fila->Count() ? fila->Item(i) : vb::Variant(QString()));
        r->Add(v, nombre);
    }
    return r;
}

}  // namespace

// The column lists fix what is read and in which order. PANTALLA must stay first in the lists of
// bindings and captions, since their loaders take the screen key with Text(1), and first in their
// sort lists, since the loaders group neighbouring rows. A column added to a list becomes readable
// by its name in the callbacks.
clsGestorPantallas::clsGestorPantallas()
    : Interfaces_(vb::Collection::create()),
      Interfaces_Campos_(lista({u"PANTALLA", u"OBJETO", u"PROPIEDAD", u"CONTROL", u"INDICE", u"TIPOCONTROL",
                                u"FORMATO", u"ALINEACION"})),
      Interfaces_CamposOrdenacion_(lista({u"PANTALLA", u"CONTROL", u"INDICE"})),
      Interfaces_Tablas_(lista({u"INTERFACES_PAN"})),
      Definiciones_(vb::Collection::create()),
      Definiciones_Campos_(lista({u"PANTALLA", u"CONTROL", u"INDICE", u"DES_CAS", u"DES_EUS", u"TIPOCONTROL"})),
      Definiciones_CamposOrdenacion_(lista({u"PANTALLA", u"CONTROL", u"INDICE"})),
      Definiciones_Tablas_(lista({u"DEFINICIONES_PAN"})),
      Formatos_(vb::Collection::create()),
      Formatos_Campos_(lista({u"FORMATO", u"FORMATO_GENERICO", u"SEPARADORES_MILES", u"SIGNO", u"LONGITUD",
                              u"DECIMALES", u"CEROS_IZQUIERDA", u"CEROS_DERECHA", u"MAYUSCULAS", u"MOSTRAR_CERO",
                              u"PUNTO_COMA", u"CUALQUIER_CARACTER", u"ALFABETICOS", u"DIGITOS", u"ESPACIOS",
                              u"OTROS_CARACTERES", u"PROHIBIDOS"})),
      Formatos_CamposOrdenacion_(lista({u"FORMATO"})),
      Formatos_Tablas_(lista({u"INTERFACES_PAN_FORMATOS"})),
      colOpciones_(vb::Collection::create()) {}

clsGestorPantallas::~clsGestorPantallas() = default;

// Formats go first because booCargarInterfaces checks each binding against them. The first load
// that fails keeps the following ones from running, so their collections stay as they were before
// the call.
bool clsGestorPantallas::booCargarGestorPantallas(storage::RecuperadorDatos& p_InterfazAlmacenamiento) {
    vb::Trap trap(QStringLiteral("Cargar Gestor Pantallas"), titulo());
    bool ok = false;
    trap.step([&] {
        ok = booCargarFormatos(p_InterfazAlmacenamiento);
        if (ok) ok = booCargarInterfaces(p_InterfazAlmacenamiento);
        if (ok) ok = booCargarDefiniciones(p_InterfazAlmacenamiento);
    });
    return ok && trap.ok();
}

bool clsGestorPantallas::booCargar(const QString& p_strTitulo, vb::CollectionRef& p_Destino,
                                   vb::CollectionRef& p_Campos, vb::CollectionRef& p_Tablas,
                                   vb::CollectionRef& p_Orden, storage::RecuperadorDatos& p_Almacen,
                                   const Procesar& p_Procesar) {
    // Common loop of the three loaders. p_Destino is a reference to the member collection that the
    // callback also fills, so both work on the same object even when it is created here.
    vb::Trap trap(p_strTitulo, titulo());
    if (!p_Destino) p_Destino = vb::Collection::create();
    // Emptied before the read: a failed reload does not bring the earlier contents back, and a
    // load that stops halfway leaves the rows handled so far.
    p_Destino->Clear();
    vb::CollectionRef filas = vb::Collection::create();
    bool fallo = !p_Almacen.booRecuperarDatos(p_Campos, p_Tablas, colOpciones_, p_Orden, filas);
    while (!fallo && filas && !filas->isEmpty()) {
        bool seguir = true;
        // The callback runs inside the step, so an error raised while a row is handled ends the
        // load like a returned false does.
        trap.step([&] { seguir = p_Procesar(filaConClaves(filas->Sub(1), *p_Campos)); });
        if (trap.failed() || !seguir) fallo = true;
        // The row in front is dropped after its turn, failed or not, which makes Sub(1) the next
        // row and lets the loop end when none is left.
        filas->Remove(1);
    }
    return !fallo;
}

// Stores one clsFormato per row under its upper-case name. A format is stored even if a column
// could not be read; that field then has the default from the class.
bool clsGestorPantallas::booCargarFormatos(storage::RecuperadorDatos& p_Almacen) {
    return booCargar(QStringLiteral("Cargar Formatos"), Formatos_, Formatos_Campos_, Formatos_Tablas_,
                     Formatos_CamposOrdenacion_, p_Almacen, [&](const vb::CollectionRef& fila) {
                         auto fto = std::make_shared<clsFormato>();
                         fto->booCargar(*fila);
                         Formatos_->Add(vb::Variant(vb::ObjectRef(fto)), fto->strFormato);
                         return true;
                     });
}

bool clsGestorPantallas::booCargarInterfaces(storage::RecuperadorDatos& p_Almacen) {
    return booCargar(
        QStringLiteral("Cargar Interfaces"), Interfaces_, Interfaces_Campos_, Interfaces_Tablas_,
        Interfaces_CamposOrdenacion_, p_Almacen, [&](const vb::CollectionRef& fila) {
            const QString pantalla = fila->Text(1);
            // Only the last stored screen is compared. Rows for screens A, A, B create two
            // objects, the second row joining the first A; the sort by PANTALLA keeps the rows of
            // a screen together.
            if (Interfaces_->isEmpty() ||
                Interfaces_->Item(Interfaces_->Count()).asObjectOf<clsInterfazPantalla>()->strPantalla != pantalla) {
                auto ip = std::make_shared<clsInterfazPantalla>();
                // The screen needs its manager later to copy formats and to build binding keys, so
                // the manager has to outlive the screens it has loaded.
                ip->GestorPantallas = this;
                ip->strPantalla = pantalla;
                // The refusal has shown its own box; the row belongs to no
                // stored screen, so the load stops here.
                if (!booAgregarElemento(*Interfaces_, ip, ip->strKey())) return false;
            }
            const QString formato = fila->Text(QStringLiteral("FORMATO"));
            // An undefined format is reported but does not stop the load; the binding is still
            // added below.
            if (!booExisteFormato(formato)) {
                ui::msgBox(QStringLiteral("Error en el control '") + fila->Text(QStringLiteral("CONTROL")) + u'(' +
                               fila->Text(QStringLiteral("INDICE")) + QStringLiteral(") de la pantalla '") + pantalla +
                               QStringLiteral(": Su formato '") + formato +
                               QStringLiteral("' no está definido en la tabla INTERFACES_PAN_FORMATOS."),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Cargar Interfaces"), titulo());
            }
            auto ultima = Interfaces_->Item(Interfaces_->Count()).asObjectOf<clsInterfazPantalla>();
            // The key lets booObtenerControl find a binding by object and property, while
            // booTransferir walks the same collection by position. The insertion order is
            // therefore the order of grid columns and list entries.
            ultima->Controles->Add(vb::Variant(fila),
                                   strClaveCampoInterfaz(fila->Text(QStringLiteral("OBJETO")),
                                                         fila->Text(QStringLiteral("PROPIEDAD"))));
            return true;
        });
}

// Groups the sorted rows by screen in the same way as booCargarInterfaces. The captions are added
// without a key, so they can be reached by position alone.
bool clsGestorPantallas::booCargarDefiniciones(storage::RecuperadorDatos& p_Almacen) {
    return booCargar(
        QStringLiteral("Cargar Definiciones"), Definiciones_, Definiciones_Campos_, Definiciones_Tablas_,
        Definiciones_CamposOrdenacion_, p_Almacen, [&](const vb::CollectionRef& fila) {
            const QString pantalla = fila->Text(1);
            if (Definiciones_->isEmpty() ||
                Definiciones_->Item(Definiciones_->Count()).asObjectOf<clsDefinicionPantalla>()->strPantalla != pantalla) {
                auto dp = std::make_shared<clsDefinicionPantalla>();
                dp->strPantalla = pantalla;
                if (!booAgregarElemento(*Definiciones_, dp, dp->strKey())) return false;
            }
            Definiciones_->Item(Definiciones_->Count()).asObjectOf<clsDefinicionPantalla>()->Controles->Add(vb::Variant(fila));
            return true;
        });
}

bool clsGestorPantallas::booAgregarElemento(vb::Collection& p_Coleccion, const vb::ObjectRef& p_Elemento,
                                            const QString& p_strKey) {
    // Turns an error from Add into a false result, which the loaders pass on to stop the load.
    vb::Trap trap(QStringLiteral("Agregar elemento"), titulo());
    return trap.step([&] { p_Coleccion.Add(vb::Variant(p_Elemento), p_strKey); });
}

QString clsGestorPantallas::strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad) const {
    // Used both to store a binding and to look it up, so the two sides cannot drift apart. Object
    // "cliente" with property "Nombre" gives "CLIENTE_NOMBRE".
    return ZNG_STR::Trim(p_strObjeto).toUpper() + u'_' + ZNG_STR::Trim(p_strPropiedad).toUpper();
}

bool clsGestorPantallas::booExisteFormato(const QString& p_strFormato) const {
    const QString nombre = ZNG_STR::Trim(p_strFormato);
    // No format is a valid choice for a binding; booTransferir then takes length and decimals
    // straight from the object manager.
    if (nombre.isEmpty()) return true;
    return Formatos_ && Formatos_->Contains(nombre);
}

// Copies the fields so that the caller can adjust lengths and decimals for one binding without
// changing the shared format. lngNumeroMaximoDigitos is left out because booTransferir works it
// out per binding. A new field of clsFormato has to be added here too, or transfers will see its
// default. If the name is not found, p_Fto stays untouched.
void clsGestorPantallas::CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const {
    vb::Trap trap(QString(), titulo());
    trap.step([&] {
        const auto f = Formatos_->Item(p_strFto).asObjectOf<clsFormato>();
        // The entry exists but is not a clsFormato; raising here stops before the null pointer is
        // used.
        if (!f) throw vb::Error(vb::errTypeMismatch);
        p_Fto.strFormato = f->strFormato;
        p_Fto.strFormatoGenerico = f->strFormatoGenerico;
        p_Fto.booSigno = f->booSigno;
        p_Fto.booSeparadoresMiles = f->booSeparadoresMiles;
        p_Fto.lngLongitud = f->lngLongitud;
        p_Fto.booPuntoComa = f->booPuntoComa;
        p_Fto.booCerosIZQ = f->booCerosIZQ;
        p_Fto.booCerosDER = f->booCerosDER;
        p_Fto.booMostrarCero = f->booMostrarCero;
        p_Fto.lngDecimales = f->lngDecimales;
        p_Fto.booMayusculas = f->booMayusculas;
        p_Fto.booCualquierCaracter = f->booCualquierCaracter;
        p_Fto.booAlfabeticos = f->booAlfabeticos;
        p_Fto.booDigitos = f->booDigitos;
        p_Fto.booEspacios = f->booEspacios;
        p_Fto.strOtrosCaracteres = f->strOtrosCaracteres;
        p_Fto.strProhibidos = f->strProhibidos;
    });
}

// An error from the look-up goes through to the caller, which is why the calls in the control
// operations sit inside a trap step.
clsInterfazPantallaRef clsGestorPantallas::interfaz(const QString& p_strPantalla) const {
    return Interfaces_->Item(p_strPantalla).asObjectOf<clsInterfazPantalla>();
}

clsDefinicionPantallaRef clsGestorPantallas::definicion(const QString& p_strPantalla) const {
    return Definiciones_->Item(p_strPantalla).asObjectOf<clsDefinicionPantalla>();
}

// ------------------------------------------------------------------ control operations

bool clsGestorPantallas::booObtenerReferenciaControl(QWidget* p_Form, const QString& p_strInterfaz,
                                                     const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     QObject*& p_Control) {
    // Cleared first, so a caller never keeps an old pointer when the look-up fails.
    p_Control = nullptr;
    vb::Trap trap(QStringLiteral("Obtener Referencia de Control"), titulo());
    clsInterfazPantallaRef ip;
    // Two failures are covered: an error during the look-up and an entry that yields no screen
    // object.
    if (!trap.step([&] { ip = interfaz(p_strInterfaz); }) || !ip) return false;
    return ip->booObtenerControl(p_Form, p_strObjeto, p_strPropiedad, p_Control);
}

namespace {

// Prefers the control's own "Enabled" property and falls back to the plain widget state. An object
// that offers neither is left as it is.
void ponerHabilitado(QObject* ctl, bool valor) {
    vb::Trap t;
    t.silent([&] {
        if (booTienePropiedad(ctl, "Enabled"))
            AsignarPropiedad(ctl, "Enabled", valor);
        else if (auto* w = qobject_cast<QWidget*>(ctl))
            w->setEnabled(valor);
    });
}

void ponerTabStop(QObject* ctl, bool valor) {
    vb::Trap t;
    t.silent([&] {
        // Without a tab stop the control is skipped by the Tab key but can still take the focus by
        // a click, so this alone does not lock it.
        if (booTienePropiedad(ctl, "booTabStop"))
            AsignarPropiedad(ctl, "booTabStop", valor);
        else if (auto* w = qobject_cast<QWidget*>(ctl))
            w->setFocusPolicy(valor ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

// Chooses the way to set the text by the control's class name. Classes not listed are tried
// through a "Text" property, and an error there is not passed to the caller.
void ponerTexto(QObject* ctl, const QString& valor) {
    vb::Trap t;
    t.silent([&] {
        const QString clase = strClaseControl(ctl);
        if (clase == u"CTLTEXTBOX") {
            AsignarPropiedad(ctl, "Text", valor);
        } else if (clase == u"TEXTBOX") {
            qobject_cast<QLineEdit*>(ctl)->setText(valor);
        } else if (clase == u"LABEL") {
            qobject_cast<QLabel*>(ctl)->setText(valor);
        } else {
            AsignarPropiedad(ctl, "Text", valor);
        }
    });
}

}  // namespace

void clsGestorPantallas::Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                                 const QString& p_strInterfaz) {
    QObject* ctl = nullptr;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, ctl)) return;
    // The focus is requested only from an enabled widget that is really on screen. Qt reports a
    // child of a window not yet shown as not visible, so a call made before the window is shown
    // does nothing.
    if (auto* w = qobject_cast<QWidget*>(ctl); w && w->isEnabled() && w->isVisible()) w->setFocus(Qt::OtherFocusReason);
}

void clsGestorPantallas::Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                                   const QString& p_strInterfaz) {
    QObject* ctl = nullptr;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, ctl)) return;
    // Reverses the enabled state and the tab stop set by DesHabilitar; the background colour is
    // not touched here.
    ponerHabilitado(ctl, true);
    ponerTabStop(ctl, true);
}

void clsGestorPantallas::DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                                      const QString& p_strInterfaz, bool p_booEspecial) {
    QObject* ctl = nullptr;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, ctl)) return;
    ponerHabilitado(ctl, false);
    // The colour has its own trap, so a control that does not accept "lngBackColor" still loses
    // its tab stop below.
    vb::Trap t;
    t.silent([&] {
        // The colours are packed blue-green-red: 0xC0FFFF is blue C0, green FF, red FF, a pale
        // yellow, and the special 0xCCFFCC is a pale green.
        AsignarPropiedad(ctl, "lngBackColor", p_booEspecial ? COLOR_DESHABILITADO_ESPECIAL : COLOR_DESHABILITADO);
    });
    ponerTabStop(ctl, false);
}

void clsGestorPantallas::Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, QWidget* p_Form,
                                const QString& p_strInterfaz) {
    QObject* ctl = nullptr;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, ctl)) return;
    ponerTexto(ctl, QString());
}

void clsGestorPantallas::EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const QString& p_strValor, QWidget* p_Form, const QString& p_strInterfaz) {
    QObject* ctl = nullptr;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, ctl)) return;
    // The text goes in exactly as given. No clsFormato is applied on this path, unlike booMEM_PAN,
    // so the caller has to format the value beforehand.
    ponerTexto(ctl, p_strValor);
}

void clsGestorPantallas::InicializarInterfaz(QWidget* p_Form, objects::clsgestorObjetos& p_GestorObjetos,
                                             const QString& p_strInterfaz, const QString& p_strIdioma) {
    if (p_Form) {
        // The search goes through the whole tree below the form but leaves out the form itself. A
        // trap per object keeps one refused assignment from ending the loop, and the language is
        // in place before the bound controls are initialised.
        for (QObject* o : p_Form->findChildren<QObject*>()) {
            vb::Trap t;
            t.silent([&] {
                if (booTienePropiedad(o, "strIdioma")) AsignarPropiedad(o, "strIdioma", p_strIdioma);
            });
        }
    }
    vb::Trap trap(QStringLiteral("Inicializar Interfaz"), titulo());
    clsInterfazPantallaRef ip;
    if (!trap.step([&] { ip = interfaz(p_strInterfaz); }) || !ip) return;
    ip->booPAN_INI(p_Form, p_GestorObjetos, p_strIdioma);
}

void clsGestorPantallas::ObtenerPantallaInicio(std::unique_ptr<F_INICIO>& p_Form) {
    // Assigning the new window destroys the one p_Form may have held.
    p_Form = std::make_unique<F_INICIO>();
}

bool clsGestorPantallas::booDesplegarListaDescripciones(const vb::CollectionRef& p_Lista, const QString& p_strIdioma,
                                                        QString& p_strCodigo, QString& p_strDescripcion,
                                                        const QString& p_strTitulo, qint32 p_lngAncho,
                                                        qint32 p_lngAlto, bool p_booOrdenable,
                                                        const QString& p_strCaptionOption1,
                                                        const QString& p_strCaptionOption2) {
    vb::Trap trap(QStringLiteral("Desplegar Lista Descripciones"), titulo());
    bool aceptado = false;
    F_LISTA lista;
    // The dialog must have its texts, sizes and list before exec, which blocks until the user
    // closes it.
    trap.step([&] {
        lista.strIdioma = p_strIdioma;
        lista.strTitulo = p_strTitulo.isEmpty() ? QStringLiteral("Valdriako Zenvora") : p_strTitulo;
        lista.lngAlto = p_lngAlto;
        lista.lngAncho = p_lngAncho;
        lista.strDescripcionOption1 = p_strCaptionOption1;
        lista.strDescripcionOption2 = p_strCaptionOption2;
        lista.booOrdenable = p_booOrdenable;
        lista.Lista = p_Lista;
    });
    trap.step([&] { lista.exec(); });
    trap.step([&] {
        // The dialog's own flag decides, not the result of exec.
        if (lista.booAceptar) {
            p_strDescripcion = lista.strDescripcion;
            p_strCodigo = lista.strCodigo;
            aceptado = true;
        } else {
            // A cancelled list empties both outputs, so a caller that wants to keep its earlier
            // code has to pass copies or save it first.
            p_strDescripcion.clear();
            p_strCodigo.clear();
        }
    });
    return aceptado;
}

}  // namespace screens
