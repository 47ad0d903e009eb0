/*
 * Builds the main window with its menu bar and document area, and runs its life cycle, language
 * switch and child lists. The first show applies the screen definition, and the first activation
 * shows the welcome shield and then any pending question about an update. Menu items are found
 * again by object name plus an index property, which the language ticks and the box titles rely
 * on. Closing first looks for other visible windows and then for a running command, signalled by
 * booProcesoEnCurso_, before the global objects are released.
 */
#include "Mdi.h"

#include "B_Utilidades_Comun.h"
#include "Componentes.h"
#include "F_ESCUDO.h"
#include "GlobalesPrograma.h"
#include "GuardiaVentanas.h"
#include "clsGestorPantallas.h"
#include "model/TDQ73_MAIN.h"
#include "network/clsGestorRed.h"
#include "platform/Program.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace shell {

namespace {
// Dynamic property that tells apart items sharing one name: elemento writes it and accion compares
// it. The two "MnuRet" commands, for instance, differ only by 1 and 3.
const char* kIndice = "index";
}  // namespace

// The window deletes itself once a close is accepted, so it must be created on the heap, and the
// globals it refers to must outlive it.
Mdi::Mdi(GlobalesPrograma& g, QWidget* parent) : QMainWindow(parent), g_(g) {
    setObjectName(QStringLiteral("Mdi"));
    setAttribute(Qt::WA_DeleteOnClose);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    CrearMenus();
    resize(900, 650);
    new GuardiaVentanas(this);
}

// Defined here because the header only forward-declares IGesActualiz, and destroying the
// unique_ptr to it needs the complete type.
Mdi::~Mdi() = default;

// Reads the language back after setting it, so the member holds the normalised value. Captions and
// ticks do not change here; Form_Load applies them, so this belongs before the first show.
void Mdi::strIdioma(const QString& p_strValor) {
    ui::setIdioma(p_strValor);
    strIdioma_ = ui::idioma();
}

// ------------------------------------------------------------------ menus

QAction* Mdi::elemento(QWidget* padre, const QString& nombre, int indice, const QString& texto,
                       void (Mdi::*handler)(int)) {
    QAction* a = nullptr;
    // The parent must be a QMenu or the menu bar, because whatever is not a QMenu is cast to
    // QMenuBar unchecked. The text "-" becomes a separator only inside a menu.
    if (auto* m = qobject_cast<QMenu*>(padre))
        a = texto == u"-" ? m->addSeparator() : m->addAction(texto);
    else
        a = static_cast<QMenuBar*>(padre)->addAction(texto);
    a->setObjectName(nombre);
    // A negative index stores no property at all, so "mnuSeparador", created with -1, is found by
    // accion only when a negative index is asked for.
    if (indice >= 0) a->setProperty(kIndice, indice);
    // The index is captured by value, so one handler can serve several items. With the window as
    // context object, the connection ends when the window is destroyed.
    if (handler) connect(a, &QAction::triggered, this, [this, handler, indice] { (this->*handler)(indice); });
    return a;
}

// A null parent puts the menu on the menu bar. The object name set here is what menu() searches
// for.
QMenu* Mdi::submenu(QMenu* padre, const QString& nombre, const QString& titulo) {
    QMenu* m = padre ? padre->addMenu(titulo) : menuBar()->addMenu(titulo);
    m->setObjectName(nombre);
    m->setProperty(kIndice, 0);
    return m;
}

// Menus and items appear in the order they are created here. The object names are the keys for
// later lookups, so renaming one means changing its accion and strTituloComando callers too.
void Mdi::CrearMenus() {
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* ret = submenu(nullptr, QStringLiteral("MnuRetenedor"), QStringLiteral("&Declarante_"));
    // These indices start at 1 and reach MnuRet_Click unchanged; 2 belongs to the separator, which
    // has no handler.
    elemento(ret, QStringLiteral("MnuRet"), 1, QStringLiteral("&Abrir_"), &Mdi::MnuRet_Click);
    elemento(ret, QStringLiteral("MnuRet"), 2, QStringLiteral("-"), nullptr);
    elemento(ret, QStringLiteral("MnuRet"), 3, QStringLiteral("&Salir_"), &Mdi::MnuRet_Click);

    elemento(menuBar(), QStringLiteral("mnuConsultas"), 0, QStringLiteral("&Consultas"), &Mdi::mnuConsultas_Click);

    QMenu* util = submenu(nullptr, QStringLiteral("mnuUtil"), QStringLiteral("&Utilidades_"));
    elemento(util, QStringLiteral("MnuHacerCopia"), 0, QStringLiteral("Hacer Copias de Seguridad_"),
             &Mdi::MnuHacerCopia_Click);
    elemento(util, QStringLiteral("MnuRecuperarCopia"), 0, QStringLiteral("Recuperar Copia de Seguridad_"),
             &Mdi::MnuRecuperarCopia_Click);
    elemento(util, QStringLiteral("MnuImportacion"), 0, QStringLiteral("Importar Datos_"), &Mdi::MnuImportacion_Click);
    QMenu* idioma = submenu(util, QStringLiteral("mnuIdioma"), QStringLiteral("Idioma_"));
    elemento(idioma, QStringLiteral("mnuIdCas"), 0, QStringLiteral("Castellano_"), &Mdi::mnuIdCas_Click)
        ->setCheckable(true);
    elemento(idioma, QStringLiteral("mnuIdEus"), 0, QStringLiteral("Euskera_"), &Mdi::mnuIdEus_Click)
        ->setCheckable(true);
    // Matches the initial value "C" of strIdioma_. The item must already exist, since accion
    // returns null for an unknown name and the result is used directly.
    accion(QStringLiteral("mnuIdCas"))->setChecked(true);
    elemento(util, QStringLiteral("mnuGuion"), 0, QStringLiteral("-"), nullptr);
    elemento(util, QStringLiteral("MnuVisor"), 0,
             QStringLiteral("Examinar el contenido del fichero de Internet ó disquete para presentar_"),
             &Mdi::MnuVisor_Click);

    elemento(menuBar(), QStringLiteral("mnuImpresion"), 0, QStringLiteral("D&isquetes-Impresos/Internet_"),
             &Mdi::mnuImpresion_Click);
    elemento(menuBar(), QStringLiteral("MnuPresentador"), 0, QStringLiteral("&Presentador_"),
             &Mdi::MnuPresentador_Click);

    QMenu* otras = submenu(nullptr, QStringLiteral("mnuOtrasOpciones"), QStringLiteral("&Otras Opciones_"));
    elemento(otras, QStringLiteral("mnuEscrito"), 0, QStringLiteral("&Escrito Rectificacion_"), &Mdi::mnuEscrito_Click)
        ->setVisible(false);
    elemento(otras, QStringLiteral("mnuContestacion"), 0, QStringLiteral("&Contestación a Requerimineto_"),
             &Mdi::mnuContestacion_Click);
    elemento(otras, QStringLiteral("mnuRecurso"), 0, QStringLiteral("&Recurso de Reposición_"), &Mdi::mnuRecurso_Click);

    QMenu* ayuda = submenu(nullptr, QStringLiteral("mnuAyuda"), QStringLiteral("&Ayuda_"));
    elemento(ayuda, QStringLiteral("mnuAyInd"), 0, QStringLiteral("Instrucciones_"), &Mdi::mnuAyInd_Click);
    elemento(ayuda, QStringLiteral("mnuAyCons"), 0, QStringLiteral("Atención a consultas_"), &Mdi::mnuAyCons_Click);
    elemento(ayuda, QStringLiteral("mnuSeparador"), -1, QStringLiteral("-"), nullptr);
    elemento(ayuda, QStringLiteral("mnuAyActu"), 0, QStringLiteral("Buscar Actualizaciones_"), &Mdi::mnuAyActu_Click);
    elemento(ayuda, QStringLiteral("mnuParams"), 0, QStringLiteral("Configuracion_"), &Mdi::mnuParams_Click);
}

// Searches all descendants, ignoring case, and gives null when nothing matches. A negative index
// selects an item without the property; otherwise the property must exist and be equal. So
// accion("MnuRet", 3) finds the exit item, while accion("MnuRet") looks for index 0 and finds
// none.
QAction* Mdi::accion(const QString& p_strNombre, int p_intIndice) const {
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName().compare(p_strNombre, Qt::CaseInsensitive) != 0) continue;
        const QVariant i = a->property(kIndice);
        if (p_intIndice < 0 ? !i.isValid() : (i.isValid() && i.toInt() == p_intIndice)) return a;
    }
    return nullptr;
}

QMenu* Mdi::menu(const QString& p_strNombre) const {
    for (QMenu* m : findChildren<QMenu*>())
        if (m->objectName().compare(p_strNombre, Qt::CaseInsensitive) == 0) return m;
    return nullptr;
}

// Tries an item, then a submenu, then falls back to the window title. "mnuConsultas" is an item,
// so its initial "&Consultas" gives "Consultas"; "MnuRetenedor" is a submenu and is found by the
// second test. The mnemonic mark is removed from a copy, so the menu itself keeps it.
QString Mdi::strTituloComando(const QString& p_strNombre, int p_intIndice) const {
    if (const QAction* a = accion(p_strNombre, p_intIndice)) return a->text().remove(u'&');
    if (const QMenu* m = menu(p_strNombre)) return m->title().remove(u'&');
    return strTitulo();
}

// The text follows the current language at the time of the call, so a language change needs no
// refresh here.
QString Mdi::strMensaje(qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), p_lngNumero, strIdioma_);
}

// ------------------------------------------------------------------ life cycle

void Mdi::AplicarDefinicion() {
    // Raises when the screen manager or its "MDI" definition is missing, so callers run it inside
    // a trap step.
    if (!g_.goGestorPantallas) throw vb::Error(vb::errObjectRequired);
    const auto def = g_.goGestorPantallas->definicion(QStringLiteral("MDI"));
    if (!def) throw vb::Error(5);
    def->booInicializarPantalla(this, strIdioma_, false);
}

void Mdi::Form_Load() {
    vb::Trap t(QStringLiteral("MDI:Load"));
    booActivado_ = false;
    t.step([&] { AplicarDefinicion(); });
    // Comes after the definition, which sets the window's captions; CambiarIdioma repeats the two
    // in the same order.
    t.step([&] { B_Utilidades_Comun::AgregarVersionTitulo(*this); });
    t.step([&] {
        // One tick is derived from the other, so exactly one language is marked: with "E" the
        // first is cleared and the second set.
        accion(QStringLiteral("mnuIdCas"))->setChecked(strIdioma_ == u"C");
        accion(QStringLiteral("mnuIdEus"))->setChecked(!accion(QStringLiteral("mnuIdCas"))->isChecked());
    });
}

void Mdi::Form_Activate() {
    if (booActivado_) return;
    // Set before the shield opens, because the modal dialog takes the activation away and closing
    // it activates this window again, which would show a second shield.
    booActivado_ = true;
    vb::Trap t;
    t.silent([&] {
        F_ESCUDO escudo(this);
        escudo.strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad") +
                            QStringLiteral(" de facilitarle la confección de su declaración de ") +
                            QStringLiteral("Retenciones e ingresos a Cuenta");
        escudo.strMsgEus1 = QStringLiteral("Programa hau, atxikipenen eta konturako sarreren") +
                            QStringLiteral(" aitorpena egiten laguntzeko prestatu dugu.");
        escudo.strTituloCas = QStringLiteral("RETENCIONES E INGRESOS A CUENTA");
        escudo.strTituloEus = QStringLiteral("ATXIKIPENAK ETA KONTURAKO SARRERAK");
        MostrarModal(&escudo);
        platform::doEvents();
    });
    // Outside the silent step, so the update question is still released when showing the shield
    // fails. A notice that arrived meanwhile was only stored, and the call below picks it up.
    booEscudoVisto_ = true;
    PreguntarActualizacion();
}

// Works in either order with the shield. A notice that comes earlier waits in the members until
// Form_Activate asks; a later one asks at once. A false value also withdraws a question still
// pending.
void Mdi::AvisoActualizacion(bool p_booNueva, const QString& p_strMensaje) {
    booNuevaActualizacion_ = p_booNueva;
    strMensajeActualizacion_ = p_strMensaje;
    if (booEscudoVisto_) PreguntarActualizacion();
}

// Takes ownership; a component held from an earlier call is destroyed by the assignment.
void Mdi::ConservarBusqueda(std::unique_ptr<IGesActualiz> p_objBusqueda) {
    objBusqueda_ = std::move(p_objBusqueda);
}

void Mdi::PreguntarActualizacion() {
    if (!booNuevaActualizacion_) return;
    // Tries again every second until the user is free. The isEnabled test also covers restore and
    // filing, which disable the window without setting booProcesoEnCurso_. The timer is tied to
    // the window, so it cannot fire after the window is gone.
    if (QApplication::activeModalWidget() || booProcesoEnCurso_ || !isEnabled()) {
        QTimer::singleShot(1000, this, [this] { PreguntarActualizacion(); });
        return;
    }
    // Cleared before events are processed and the box opens, since another retry or notice can run
    // meanwhile; it then returns at the first test instead of asking twice.
    booNuevaActualizacion_ = false;
    vb::Trap t;
    t.silent([&] {
        platform::doEvents();
        if (ui::msgBox(strMensajeActualizacion_, ui::Icon::Question, ui::Buttons::YesNo, strTitulo()) == ui::Answer::Yes)
            mnuAyActu_Click(0);
    });
}

bool Mdi::Form_QueryUnload() {
    // Starts as a refusal, so if the scan below fails before giving a result, the window stays
    // open.
    bool cancelar = true;
    vb::Trap t;
    // A child window open in the document area is the active child; so is
    // a window of its own that a command opened (the filing selection
    // screen, the payee query): the command still waits for it.
    t.silent([&] {
        const auto hijas = mdiArea_->subWindowList();
        cancelar = std::any_of(hijas.begin(), hijas.end(), [](QMdiSubWindow* w) { return w->isVisible(); });
        const auto ventanas = QApplication::topLevelWidgets();
        cancelar = cancelar || std::any_of(ventanas.begin(), ventanas.end(), [this](QWidget* w) {
                       // The window types limit the scan to real windows and dialogs. An open menu
                       // (Qt::Popup) or a tooltip is also a visible top-level widget but must not
                       // block the close.
                       const Qt::WindowType tipo = w->windowType();
                       return w != this && w->isVisible() &&
                              (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet || tipo == Qt::Tool);
                   });
    });
    return cancelar;
}

// Has a side effect: when it returns true the global objects are already released. It must
// therefore run last, once nothing else can refuse the close.
bool Mdi::Form_Unload() {
    if (booProcesoEnCurso_) return false;
    LiberarObjetosGlobales(g_);
    return true;
}

void Mdi::showEvent(QShowEvent* e) {
    // A show event also arrives when the window is restored from minimised, so the flag limits
    // loading to the first one. Loading comes before the base handler, with the flag already set.
    if (!booCargado_) {
        booCargado_ = true;
        Form_Load();
    }
    QMainWindow::showEvent(e);
}

void Mdi::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The event reports both gaining and losing activation, and isActiveWindow keeps the gains.
    // Each gain queues a call, and Form_Activate drops all but the first.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        // After the event: the welcome dialog must not run inside it.
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void Mdi::closeEvent(QCloseEvent* e) {
    // The order matters: the short circuit keeps Form_Unload from releasing the globals when a
    // visible window already refuses the close.
    if (Form_QueryUnload() || !Form_Unload()) {
        e->ignore();
        return;
    }
    e->accept();
}

// ------------------------------------------------------------------ language

void Mdi::CambiarIdioma(const QString& p_strIdioma) {
    vb::Trap t;
    const bool cas = p_strIdioma == u"C";
    t.silent([&] {
        // Done even when the language stays the same, because clicking a checkable item toggles
        // it: choosing "C" again would otherwise leave it unticked. setChecked does not emit
        // triggered, so the menu handlers are not called again.
        accion(QStringLiteral("mnuIdCas"))->setChecked(cas);
        accion(QStringLiteral("mnuIdEus"))->setChecked(!cas);
    });
    // The captions are rebuilt only on a real change, with the shared ui language set first. The
    // INI entry further down is written either way.
    if (strIdioma_ != p_strIdioma) {
        strIdioma_ = p_strIdioma;
        ui::setIdioma(strIdioma_);
        t.silent([&] { AplicarDefinicion(); });
        t.silent([&] { B_Utilidades_Comun::AgregarVersionTitulo(*this); });
    }
    t.silent([&] {
        B_Utilidades_Comun::GrabarIni(strCarpetaPrograma(), Programa::FicheroIni, QStringLiteral("Opciones"),
                                      QStringLiteral("Idioma"), strIdioma_);
    });
}

void Mdi::mnuIdCas_Click(int) { CambiarIdioma(QStringLiteral("C")); }
void Mdi::mnuIdEus_Click(int) { CambiarIdioma(QStringLiteral("E")); }

// ------------------------------------------------------------------ child lists

void Mdi::ListaRetenedores(const vb::CollectionRef& p_Retenedor, bool p_booSeleccionar) {
    vb::Trap t(QStringLiteral("Lista Retenedores"));
    t.step([&] {
        // Comes before the list is created, so this user's old withholder locks do not outlast the
        // return to the list.
        if (g_.goGestorRed) g_.goGestorRed->Desbloquear(QStringLiteral("RETENEDOR"), QString());
    });
    std::unique_ptr<IListaRetenedores> lista;
    t.step([&] {
        // A null result means there is no list window to open; the box names the command, and the
        // function leaves before touching the list.
        lista = RegistroVentanas::instancia().crear<std::unique_ptr<IListaRetenedores>>(Ventana::ListaRetenedores);
        if (!lista) MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("MnuRetenedor")));
    });
    if (!lista) return;
    t.step([&] { lista->Datos->Add(vb::Variant(p_Retenedor), QStringLiteral("RETENEDOR")); });
    t.step([&] {
        lista->strIdioma = strIdioma_;
        // A null collection is accepted and gives an empty NIF.
        lista->strNif = p_Retenedor ? p_Retenedor->Text(QStringLiteral("NIF")) : QString();
        lista->booSeleccionar = p_booSeleccionar;
    });
    // Ownership is given up only after the window has been shown. If there is no window, or
    // showing it raises, the unique_ptr still destroys the list.
    t.step([&] {
        QWidget* w = lista->ventana();
        if (!w) throw vb::Error(vb::errObjectRequired);
        w->setAttribute(Qt::WA_DeleteOnClose);
        MostrarHija(w);
        // The window lives on in the document area; the opener object goes.
        lista.release();
    });
}

void Mdi::MostrarHija(QWidget* p_Ventana) {
    // Read before the window is embedded, because the subwindow's layout may resize it.
    const QSize tamano = p_Ventana->size();
    QMdiSubWindow* s = mdiArea_->addSubWindow(p_Ventana);
    s->show();
    // At the size the window was laid out for, as far as the document area
    // has room, and whole inside it.
    const QSize area = mdiArea_->viewport()->size();
    // The frame is what the subwindow adds around its content. Content laid out at 800x600 with a
    // 10x30 frame asks for 810x630; in an 890x600 area it gets 810x600.
    const QSize marco = s->size() - p_Ventana->size();
    s->resize((tamano + marco).boundedTo(area));
    // Pulls the window back inside the area. With an area 890 wide and a window 810 wide, x = 200
    // becomes 80. The outer max keeps the top left corner visible when a minimum size makes the
    // window larger than the area.
    s->move(std::max(0, std::min(s->x(), area.width() - s->width())),
            std::max(0, std::min(s->y(), area.height() - s->height())));
}

void Mdi::ListaPerceptores(const vb::CollectionRef& p_Retenedor, const vb::CollectionRef& p_Perceptor,
                           const vb::CollectionRef& p_Declaracion) {
    // Follows the same path as ListaRetenedores but releases no locks, so the withholder may stay
    // locked while its payees are listed.
    vb::Trap t(QStringLiteral("Lista Perceptores"));
    std::unique_ptr<IListaPerceptores> lista;
    t.step([&] {
        lista = RegistroVentanas::instancia().crear<std::unique_ptr<IListaPerceptores>>(Ventana::ListaPerceptores);
        if (!lista) MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("MnuRetenedor")));
    });
    if (!lista) return;
    t.step([&] {
        // The keys are how the list tells the three collections apart, so they must match what the
        // list looks up.
        lista->Datos->Add(vb::Variant(p_Retenedor), QStringLiteral("RETENEDOR"));
        lista->Datos->Add(vb::Variant(p_Perceptor), QStringLiteral("PERCEPTOR"));
        lista->Datos->Add(vb::Variant(p_Declaracion), QStringLiteral("DEC_Q73"));
    });
    t.step([&] {
        lista->strIdioma = strIdioma_;
        QWidget* w = lista->ventana();
        if (!w) throw vb::Error(vb::errObjectRequired);
        w->setAttribute(Qt::WA_DeleteOnClose);
        MostrarHija(w);
        // Last on purpose: until this point an error leaves the unique_ptr in charge of the list.
        lista.release();
    });
}

// ------------------------------------------------------------------ helpers of the commands

void Mdi::Deshabilitar() { setEnabled(false); }

void Mdi::Habilitar(bool p_booEnfocar, bool p_booMaximizar) {
    // Enabling comes first because a disabled window cannot take the keyboard focus.
    setEnabled(true);
    if (p_booEnfocar) {
        activateWindow();
        setFocus();
    }
    if (p_booMaximizar) showMaximized();
}

}  // namespace shell
