/*
 * Builds a search window over payees and drives it. Construir creates the controls; the first show
 * runs Form_Load, which ties them to the screen definitions and starts the engine in
 * objConsultas_. A changed box goes to Txt_Change, which checks codes, opens a pick list through
 * cmdL_Click for a bad one and marks the listed rows as stale. A box that is left goes through
 * FocoCambiado to Txt_LostFocus, which passes the values through PAN_MEM and MEM_PAN. While
 * booCargando_ is true, Txt_Change skips its checks, so code that writes to the boxes itself
 * raises it first.
 */
#include "F_CONSULTA_PER.h"
#include "forms/EleccionCodigo.h"
#include "forms/ListasSubclave.h"

#include "B_Controles.h"
#include "B_Utilidades_Comun.h"
#include "clsDefinicionPantalla.h"
#include "clsGesValQ73.h"
#include "clsGestorPantallas.h"
#include "clsInterfazPantalla.h"
#include "clsgestorObjetos.h"
#include "controls/ctlTextBox.h"
#include "model/TDQ73_MAIN.h"
#include "query/clsConsultas.h"
#include "shell/GlobalesPrograma.h"
#include "shell/ListasCodigos.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace query {

namespace {

const QString CONSULTA_PER = QStringLiteral("CONSULTA_PER");
// Serves both as the window's object name and as the name under which the screen manager is asked
// for the definition and the interface, so the two uses must stay equal.
const QString PANTALLA = QStringLiteral("F_CONSULTA_PER");
const QString TITULO_ORGANISMO = QStringLiteral("Valdriako Zenvora");

// Indexes of the Txt boxes, which are also their "index" properties. The numbers left free, 8 to
// 11 and 13 to 24, belong to the amount ranges built in Construir.
enum Caja { NIF_RET = 0, PROVINCIA = 1, NOMBRE = 2, REPRESENTANTE = 3, CLAVE = 4, SUBCLAVE = 5, CEUTA = 6,
            EJERCICIO = 7, DISCAPACIDAD = 12 };

using forms::ListaSubclave;
using forms::subclave;

// Gives a control the object name and "index" property by which query::control finds it. A control
// without a valid index is skipped by those searches, so each new one has to pass through here.
// The name is read as Latin-1 and should stay plain ASCII.
template <class T>
T* conIndice(T* w, const char* nombre, int indice) {
    w->setObjectName(QString::fromLatin1(nombre));
    w->setProperty("index", indice);
    return w;
}

// Base is the palette role that item views paint behind their rows, so only the list's background
// changes; the other colours are kept from its present palette.
void fondoLista(QTreeWidget* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, c);
    l->setPalette(pal);
}

// Background of a list whose rows no longer answer to the fields above it, or that has just been
// emptied; a search turns it back to white.
const QColor kAmarilloPalido(255, 255, 192);

// A payee without NIF is listed with none, as the payee's screens show it.
struct ControlPerceptores : IControlConsultas {
    // Rewrites the NIF inside the row itself, through the reference that Item returns. A null row
    // or one without NIF_PER is left as it is, so a query that does not select that column still
    // works.
    void ElementoListado(vb::CollectionRef& p_colFila) override {
        const QString campo = QStringLiteral("NIF_PER");
        if (!p_colFila || !p_colFila->Contains(campo)) return;
        vb::Variant& nif = p_colFila->Item(campo);
        nif = vb::Variant(model::TDQ73_MAIN::strNifMostrado(nif.toStr()));
    }
};

}  // namespace

F_CONSULTA_PER::F_CONSULTA_PER(shell::GlobalesPrograma& g, QWidget* parent) : QWidget(parent), g_(g) {
    setObjectName(PANTALLA);
    // Closing only hides the window; the object stays valid for its owner, who can still read
    // booActivo() afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    control_ = std::make_unique<ControlPerceptores>();
    objConsultas_ = std::make_unique<clsConsultas>(g_);
    // The engine holds a plain pointer to the hook. control_ is declared before objConsultas_ in
    // the class, so it is destroyed after it and the pointer stays good for the engine's whole
    // life; keep that order.
    objConsultas_->objControlConsultas = control_.get();
    Construir();
    // The signal comes from the application and reports the focus changes of its other windows
    // too; FocoCambiado sorts out those of this one. The connection is kept for the destructor to
    // cut.
    focoCambiado_ = connect(qApp, &QApplication::focusChanged, this, &F_CONSULTA_PER::FocoCambiado);
}

// The application outlives the window: its focus changes must stop reaching
// the slot before ~QWidget moves the focus away from the boxes.
F_CONSULTA_PER::~F_CONSULTA_PER() { disconnect(focoCambiado_); }

// Returns null for an index that has no box, for example 25, instead of adding an empty entry to
// the map as operator[] would.
controls::ctlTextBox* F_CONSULTA_PER::Txt(int i) const {
    const auto it = Txt_.find(i);
    return it == Txt_.end() ? nullptr : it->second;
}

// The text comes in the language that strIdioma holds at the time of the call, so strIdioma has to
// be set before the window is first shown, when Form_Load reads the titles.
QString F_CONSULTA_PER::strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, p_strSeccion, p_lngNumero, strIdioma);
}

// The controls at their design places (pixels); captions ending in "_" are
// replaced from the screen definition at load.
void F_CONSULTA_PER::Construir() {
    setWindowTitle(QStringLiteral("Consulta-Listado de Declarados_"));
    resize(1010, 700);
    auto lbl = [&](QWidget* padre, int i, const char* texto, int x, int y, int w, int h = 24) {
        auto* l = conIndice(new QLabel(QString::fromUtf8(texto), padre), "lbl", i);
        l->setGeometry(x, y, w, h);
        l->setWordWrap(true);
        return l;
    };
    auto txt = [&](QWidget* padre, int i, int x, int y, int w) {
        auto* c = conIndice(new controls::ctlTextBox(padre), "Txt", i);
        c->setGeometry(x, y, w, 24);
        // Registered before the signal is connected, because Txt_Change finds its box again
        // through this map. The lambda below copies i, since the parameter is gone by the time the
        // signal fires.
        Txt_[i] = c;
        connect(c, &controls::ctlTextBox::Change, this, [this, i] { Txt_Change(i); });
        return c;
    };
    auto look = [&](QWidget* padre, int i, int x, int y) {
        auto* b = conIndice(new QPushButton(QStringLiteral("..."), padre), "cmdL", i);
        b->setGeometry(x, y, 26, 24);
        b->setAutoDefault(false);
        cmdL_[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdL_Click(i); });
    };

    auto* cabecera = lbl(this, 21, "Datos de la consulta_", 10, 6, 500, 22);
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    cabecera->setFont(negrita);

    auto* fra0 = conIndice(new QGroupBox(this), "fra", 0);
    fra0->setGeometry(8, 30, 860, 362);

    // Withholder, name, province, key, subkey, disability, accrual year.
    lbl(fra0, 0, "Retenedor_", 10, 20, 150);
    Cbo0_ = conIndice(new QComboBox(fra0), "Cbo", 0);
    Cbo0_->setGeometry(165, 20, 380, 24);
    connect(Cbo0_, &QComboBox::currentIndexChanged, this, [this] { Cbo_Click(); });
    txt(fra0, NIF_RET, 555, 20, 100);
    lbl(fra0, 2, "Apellidos y Nombre o Razón Social_", 10, 52, 150, 34);
    txt(fra0, NOMBRE, 165, 56, 380);
    lbl(fra0, 1, "Provincia_", 10, 94, 150);
    txt(fra0, PROVINCIA, 165, 94, 44);
    look(fra0, 0, 211, 94);
    TxtD0_ = conIndice(new controls::ctlTextBox(fra0), "TxtD", 0);
    TxtD0_->setGeometry(241, 94, 304, 24);
    lbl(fra0, 4, "Clave_", 10, 126, 150);
    txt(fra0, CLAVE, 165, 126, 44);
    look(fra0, 1, 211, 126);
    lbl(fra0, 5, "Subclave_", 250, 126, 100);
    txt(fra0, SUBCLAVE, 355, 126, 44);
    look(fra0, 2, 401, 126);
    lbl(fra0, 16, "Discapacidad_", 440, 126, 110);
    txt(fra0, DISCAPACIDAD, 555, 126, 44);
    look(fra0, 3, 601, 126);
    lbl(fra0, 7, "Ejercicio Devengo_", 10, 158, 150);
    txt(fra0, EJERCICIO, 165, 158, 60);

    // Representative and Ceuta-or-Melilla: yes / no / all, each with its hidden value box.
    auto grupo = [&](int f, int etiqueta, const char* titulo, const char* nombre, QRadioButton** opciones, int caja,
                     int y) {
        // Each group gets a frame of its own because Qt makes radio buttons exclude each other
        // among those with the same parent; in a shared frame, choosing one group's option would
        // clear the other's.
        auto* fra = conIndice(new QGroupBox(fra0), "fra", f);
        fra->setGeometry(665, y, 185, 70);
        lbl(fra, etiqueta, titulo, 8, 6, 170, 22);
        const char* textos[3] = {"Si_", "No_", "Todos_"};
        for (int i = 0; i < 3; ++i) {
            opciones[i] = conIndice(new QRadioButton(QString::fromUtf8(textos[i]), fra), nombre, i);
            opciones[i]->setGeometry(8 + 58 * i, 36, 58, 24);
        }
        // Outside the frame's visible area, on its left: the frame only ever
        // widens to the right as the window grows, so the box that carries
        // the group's value is never shown; nor does the Tab or Enter key
        // move into it, where typing would filter by what cannot be seen.
        txt(fra, caja, -100, 36, 40)->setBooTabStop(false);
    };
    grupo(1, 3, "Representante_", "Opt0", Opt0_, REPRESENTANTE, 14);
    grupo(2, 6, "Ceuta o Melilla_", "Opt1", Opt1_, CEUTA, 90);
    for (int i = 0; i < 3; ++i) {
        connect(Opt0_[i], &QRadioButton::toggled, this, [this, i] { Opt0_Click(i); });
        connect(Opt1_[i], &QRadioButton::toggled, this, [this, i] { Opt1_Click(i); });
    }

    // The eight amount ranges, in two columns of four.
    auto* fra4 = conIndice(new QGroupBox(fra0), "fra", 4);
    fra4->setGeometry(8, 190, 844, 162);
    // One amount range: the index of its label and of its lower box. The upper box is always desde
    // + 1, so 10 goes with 11. The second range ends at 11 and the third starts at 13, since 12 is
    // the disability box.
    struct Rango {
        int etiqueta, desde;
        const char* texto;
    };
    const Rango rangos[8] = {{8, 8, "Percepcion dineraria_"},       {9, 10, "Retención practicada_"},
                             {10, 13, "Valoración_"},               {11, 15, "Ingreso a cta. efectuado_"},
                             {12, 17, "Ingr a cta. repercutido_"},  {13, 19, "Cantidad a no integrar_"},
                             {14, 21, "Pensión compensatoria_"},    {15, 23, "Seguridad social y _"}};
    for (int c = 0; c < 2; ++c) {
        const int x = 8 + 420 * c;
        lbl(fra4, 17 + 2 * c, "Desde_", x + 180, 6, 110);
        lbl(fra4, 18 + 2 * c, "Hasta_", x + 296, 6, 110);
        for (int r = 0; r < 4; ++r) {
            // The table is read column by column: c = 1 and r = 2 give entry 6, that is label 14
            // with boxes 21 and 22 in the third row of the right-hand column.
            const Rango& g = rangos[4 * c + r];
            const int y = 30 + 32 * r;
            lbl(fra4, g.etiqueta, g.texto, x, y - 4, 175, 32);
            txt(fra4, g.desde, x + 180, y, 110);
            txt(fra4, g.desde + 1, x + 296, y, 110);
        }
    }

    const char* botones[4] = {"Buscar Ahora_", "Imprimir_", "Salir_", "Vaciar Campos_"};
    for (int i = 0; i < 4; ++i) {
        Cmd_[i] = conIndice(new QPushButton(QString::fromUtf8(botones[i]), this), "Cmd", i);
        Cmd_[i]->setGeometry(878, 38 + 40 * i, 124, 32);
        Cmd_[i]->setAutoDefault(false);
        connect(Cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }

    Lis0_ = conIndice(new QTreeWidget(this), "Lis", 0);
    Lis0_->setGeometry(8, 400, 994, 240);
    // Qt counts the header sections from 0, while Lis_ColumnClick takes columns from 1: a click on
    // the first header arrives as 1.
    connect(Lis0_->header(), &QHeaderView::sectionClicked, this, [this](int c) { Lis_ColumnClick(c + 1); });

    auto* pic = conIndice(new QFrame(this), "pic", 1);
    pic->setGeometry(0, 648, 1010, 52);
    pic->setFrameShape(QFrame::StyledPanel);
    lblEstado0_ = conIndice(new QLabel(pic), "lblEstado", 0);
    lblEstado0_->setGeometry(8, 3, 994, 46);
    lblEstado0_->setWordWrap(true);

    // Tab order of the form.
    QList<QWidget*> orden{Cbo0_, Txt(NOMBRE), Txt(PROVINCIA), cmdL_[0], Txt(CLAVE), cmdL_[1], Txt(SUBCLAVE),
                          cmdL_[2], Txt(DISCAPACIDAD), cmdL_[3], Txt(EJERCICIO), Opt0_[0], Opt1_[0]};
    for (const auto& r : rangos) orden << Txt(r.desde) << Txt(r.desde + 1);
    for (auto* b : Cmd_) orden << b;
    orden << Lis0_;
    // setTabOrder links just two widgets at a time, so the list is chained pair by pair, from the
    // withholder combo to the result list.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    installEventFilter(this);
    // Runs last because findChildren returns only the widgets that exist by now; a control created
    // after this loop would not get the Enter handling of eventFilter.
    for (auto* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// ------------------------------------------------------------------ loading and closing

void F_CONSULTA_PER::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!booCargado_) {
        // Set before the load, so that a show event arriving while Form_Load is still running, for
        // instance under its message box, does not start a second load.
        booCargado_ = true;
        Form_Load();
    }
}

// Order matters here: the interface and the combo are filled while booCargando_ still holds, then
// the engine receives its language, titles and both databases, and only then is it initialised.
void F_CONSULTA_PER::Form_Load() {
    vb::Trap t;
    booActivo_ = true;
    booConsultaRealizada_ = false;
    auto* pantallas = g_.goGestorPantallas.get();
    t.silent([&] {
        if (auto d = pantallas->definicion(PANTALLA)) d->booInicializarPantalla(this, strIdioma, false);
    });
    t.silent([&] { pantallas->InicializarInterfaz(this, *g_.goGestorObjetos, PANTALLA, strIdioma); });
    t.silent([&] { CargarCombos(); });
    // From here on a changed box is checked and counts as a modification. Earlier changes, such as
    // the NIF written when the withholder combo is filled, do neither.
    booCargando_ = false;
    t.silent([&] { TxtD0_->setEnabledTexto(false); });
    auto& c = *objConsultas_;
    t.silent([&] {
        c.strIdioma = strIdioma;
        c.booApaisado = true;
        // Language "C" selects the CAS query; any other value, an empty one included, selects the
        // EUS query.
        c.strConsultaDatos = strIdioma == u"C" ? QStringLiteral("CONSULTA_PER_CAS") : QStringLiteral("CONSULTA_PER_EUS");
        c.StrFicheroINI = shell::Programa::FicheroIni;
        c.strTituloImpreso = strMensaje(QStringLiteral("LIS"), 1);
        c.strTituloNumRegs = strMensaje(QStringLiteral("LIS"), 2);
        c.strTituloModelo = strMensaje(QStringLiteral("LIS"), 3);
    });
    t.silent([&] { c.DtbEscritura = jet::Database::open(strBDEscritura, false, true); });
    t.silent([&] { c.DtbLectura = jet::Database::open(strBDLectura, false, true); });
    bool ok = false;
    t.silent([&] { ok = c.booInicializar(this, Lis0_); });
    // Without the engine the load stops here: booInicializado_ stays false, so resizeEvent does
    // not call the engine, and the two radio groups are left without a choice.
    if (!ok) {
        ui::msgBox(QStringLiteral("Error en la inicialización de la pantalla de consultas"), ui::Icon::Critical,
                   ui::Buttons::Ok, windowTitle());
        return;
    }
    booInicializado_ = true;
    // Checking the third option fires Opt0_Click(2), which empties the hidden box, so the search
    // starts without this filter. The same goes for the next group.
    t.silent([&] { Opt0_[2]->setChecked(true); });
    t.silent([&] { Opt1_[2]->setChecked(true); });
    t.silent([&] { Cmd_[1]->setEnabled(false); });
}

void F_CONSULTA_PER::closeEvent(QCloseEvent* e) {
    // Ends the wait of the caller that watches booActivo(); it also stops FocoCambiado from
    // handling the focus change that closing itself causes.
    booActivo_ = false;
    e->accept();
}

void F_CONSULTA_PER::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Qt can deliver a resize before the engine knows the controls, since the first size is set in
    // Construir; until then there is nothing for it to lay out.
    if (booInicializado_) objConsultas_->Resize(this);
}

// Enter moves to the next field, as Tab does.
bool F_CONSULTA_PER::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Push buttons are left out, so Enter on a focused button is not turned into a Tab. For
        // the other widgets the key is swallowed by returning true, and they never see the Enter
        // itself.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(o)) {
            qint16 tecla = 13;
            B_Utilidades_Comun::EnviarTecla_Tab(tecla);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Turns the application's focus signal into a lost-focus event for one box. p_Nuevo is null when
// the focus goes to another program, and then nothing happens, so switching programs does not open
// a pick list.
void F_CONSULTA_PER::FocoCambiado(QWidget* p_Anterior, QWidget* p_Nuevo) {
    // A box is left for another control of this window, not for a pick list or another window.
    if (!p_Anterior || !booActivo_ || !p_Nuevo || p_Nuevo->window() != window()) return;
    // The focus may sit on a widget inside the text box instead of on the box itself, hence the
    // ancestor test beside the plain comparison.
    for (const auto& [i, caja] : Txt_)
        if (caja == p_Anterior || caja->isAncestorOf(p_Anterior)) {
            Txt_LostFocus(i);
            return;
        }
}

void F_CONSULTA_PER::CargarCombos() {
    vb::Trap t(QStringLiteral("Cargar Combos"));
    t.step([&] {
        // The names go to the combo and the NIFs to colNifRetenedores_ from the same rows, which
        // lets Cbo_Click pair them by position. Sorting the combo or adding an entry to it alone
        // would break the pairing.
        objConsultas_->booCargarCombo(Cbo0_, QStringLiteral("SELECT C020_NOMBRE, C010_NIF FROM LST01"),
                                      colNifRetenedores_);
    });
}

// ------------------------------------------------------------------ events

void F_CONSULTA_PER::Cbo_Click() {
    vb::Trap t;
    t.silent([&] {
        const int i = Cbo0_->currentIndex();
        // currentIndex() is -1 when nothing is selected, and the signal can fire while the NIFs
        // are not yet loaded. The collection counts from 1, so combo entry 0 reads Text(1).
        if (i < 0 || i >= colNifRetenedores_->Count()) return;
        const QString nif = colNifRetenedores_->Text(i + 1);
        if (Txt(NIF_RET)->Text() == nif) return;
        Txt(NIF_RET)->setText(nif);
        // The printed title is made from the withholder selected now, so printing is blocked as
        // long as the listed rows may belong to the previous one.
        Cmd_[1]->setEnabled(false);
    });
}

void F_CONSULTA_PER::Cmd_Click(int p_intIndex) {
    vb::Trap t;
    auto& c = *objConsultas_;
    switch (p_intIndex) {
    case 0:
        booConsultaRealizada_ = true;
        // Printing replaces this title with its own text, so every search has to put the on-screen
        // one back.
        t.silent([&] { c.strTituloNumRegs = strMensaje(QStringLiteral("LIS"), 2); });
        t.silent([&] { c.booCargarListView(this, Lis0_, -1, false); });
        t.silent([&] { fondoLista(Lis0_, Qt::white); });
        break;
    case 1:
        t.silent([&] {
            // Message, NIF and withholder's name joined by single spaces. Both come from the
            // fields as they stand at the click, not from the time of the search.
            c.strTituloImpreso = strMensaje(QStringLiteral("PAN"), 50).trimmed() + u' ' + Txt(NIF_RET)->Text().trimmed() +
                                 u' ' + Cbo0_->currentText();
        });
        t.silent([&] { c.strTituloNumRegs = strMensaje(QStringLiteral("PAN"), 51).trimmed(); });
        t.silent([&] { c.booImprimirListView(this, Lis0_); });
        break;
    case 2: close(); break;
    case 3:
        t.silent([&] { c.VaciarCampos(this, Lis0_); });
        t.silent([&] { Cmd_[1]->setEnabled(false); });
        t.silent([&] { fondoLista(Lis0_, kAmarilloPalido); });
        break;
    default: break;
    }
}

void F_CONSULTA_PER::Lis_ColumnClick(int p_intColumna) {
    vb::Trap t;
    t.silent([&] { objConsultas_->OrdenarList(this, Lis0_, p_intColumna); });
}

void F_CONSULTA_PER::Opt0_Click(int p_intIndex) {
    // toggled fires twice per choice, once for the option switched off and once for the one
    // switched on; only the latter may write the value.
    if (!Opt0_[p_intIndex]->isChecked()) return;
    const bool cas = strIdioma == u"C";
    // The filter travels as a word in the search language: option 0 gives "Si" or "Bai", option 1
    // "No" or "Ez", and option 2 an empty text, which means no filter. The words must match what
    // the queries compare with.
    Txt(REPRESENTANTE)->setText(p_intIndex == 0 ? (cas ? QStringLiteral("Si") : QStringLiteral("Bai"))
                                : p_intIndex == 1 ? (cas ? QStringLiteral("No") : QStringLiteral("Ez"))
                                                  : QString());
}

void F_CONSULTA_PER::Opt1_Click(int p_intIndex) {
    if (!Opt1_[p_intIndex]->isChecked()) return;
    const bool cas = strIdioma == u"C";
    Txt(CEUTA)->setText(p_intIndex == 0 ? (cas ? QStringLiteral("Si") : QStringLiteral("Bai"))
                        : p_intIndex == 1 ? (cas ? QStringLiteral("No") : QStringLiteral("Ez"))
                                          : QString());
}

void F_CONSULTA_PER::Enfocar(const QString& p_strPropiedad) {
    vb::Trap t;
    t.silent([&] { g_.goGestorPantallas->Enfocar(CONSULTA_PER, p_strPropiedad, this, PANTALLA); });
}

// Opens the pick list of a code box and writes the choice back. It is reached from the "..."
// buttons and also from Txt_Change and Txt_LostFocus when a code is missing or wrong, so it can
// run in the middle of another box's event.
void F_CONSULTA_PER::cmdL_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("Cmdl_click"));
    forms::EleccionCodigo e;
    bool fin = false;
    t.step([&] {
        switch (p_intIndex) {
        case 0: e = {QStringLiteral("PROVINCIAS"), QStringLiteral("PRO_COD"), strMensaje(QStringLiteral("PAN"), 29)}; break;
        case 1:
            e = {QStringLiteral("CLAVEPERCEPCION"), QStringLiteral("CLAVE_PER"), strMensaje(QStringLiteral("PAN"), 31), 8250};
            break;
        // The list of subkeys depends on the payment key, so it is not fixed here as in the other
        // cases: booEleccionSubclave fills it in from the key. When that returns false, the focus
        // goes to the key box and no list opens.
        case 2: {
            e.propiedad = QStringLiteral("SUBCLAVE");
            // The key is checked only when a subkey has been typed.
            const QString clave = Txt(CLAVE)->Text();
            if (!forms::booEleccionSubclave(g_, strIdioma, clave, !Txt(SUBCLAVE)->Text().trimmed().isEmpty(),
                                            TITULO_ORGANISMO, e)) {
                Enfocar(QStringLiteral("CLAVE_PER"));
                fin = true;
                return;
            }
            if (e.lista.isEmpty())
                throw vb::Error(vb::errSubscript,
                                QStringLiteral("No existe la lista de subclaves de la clave ") + clave.trimmed());
            break;
        }
        case 3:
            e = {QStringLiteral("DISCAPACIDAD"), QStringLiteral("DISCAPACIDAD"), strMensaje(QStringLiteral("PAN"), 52), 7100};
            break;
        default: fin = true;
        }
    });
    // Covers the cases that ended early as well as a choice that never got a list name; without
    // one there is nothing to offer.
    if (fin || e.lista.isEmpty()) return;
    QString codigo, descripcion;
    bool elegido = false;
    t.step([&] { elegido = forms::booElegirCodigo(g_, strIdioma, e, codigo, descripcion); });
    if (!elegido) {
        Enfocar(e.propiedad);
        return;
    }
    t.step([&] {
        auto* caja = forms::cajaDePropiedad(g_, this, PANTALLA, CONSULTA_PER, e.propiedad);
        if (!caja) return;
        if (p_intIndex == 0) TxtD0_->setText(descripcion);
        // Writing the code runs Txt_Change for this box in turn, which checks it and marks the
        // results as stale, just as if it had been typed.
        caja->setText(codigo);
        caja->setStrCodigo(codigo);
        // Txt_LostFocus raises booNoEnfocar_ because the user has already moved on and the focus
        // should not be pulled back. It holds for one written code and is then lowered.
        if (!booNoEnfocar_) caja->Enfocar();
        booNoEnfocar_ = false;
    });
}

// Marks the results of the last search as stale.
void F_CONSULTA_PER::MarcarResultadosAntiguos() {
    // The flag lets the list be repainted only for the first change after a search; the status
    // text and the print button are reset on every call.
    if (booConsultaRealizada_) {
        booConsultaRealizada_ = false;
        fondoLista(Lis0_, kAmarilloPalido);
    }
    lblEstado0_->clear();
    Cmd_[1]->setEnabled(false);
}

// Runs on every change, typed or written by code. Several branches write to other boxes or to the
// same one, which enters this method again, so each branch must cope with the empty text that such
// a write leaves.
void F_CONSULTA_PER::Txt_Change(int p_intIndex) {
    vb::Trap t;
    bool marcar = true;
    if (!booCargando_) {
        booModificado_ = true;
        auto lista = [&](const QString& n) { return g_.colListas->Sub(n); };
        t.silent([&] {
            const QString texto = Txt(p_intIndex)->Text().trimmed();
            switch (p_intIndex) {
            case PROVINCIA: {
                if (texto.isEmpty()) {
                    TxtD0_->setText(QString());
                    break;
                }
                QString nombre;
                qint32 codigo = screens::lngNumeroInicial(texto);
                // Code 0 stands for "no number found", so it is never looked up. A number that
                // yields no name is treated the same way: box and name are emptied and the pick
                // list opens.
                if (codigo != 0) shell::TDQ73_MAIN::BuscarCampo(g_, nombre, QStringLiteral("PROVINCIAS"), strIdioma, codigo, true);
                if (codigo != 0 && !nombre.isEmpty()) {
                    TxtD0_->setText(nombre);
                } else {
                    Txt(PROVINCIA)->setText(QString());
                    TxtD0_->setText(QString());
                    cmdL_Click(0);
                }
                break;
            }
            case CLAVE: {
                if (texto.isEmpty()) {
                    Txt(SUBCLAVE)->setText(QString());
                    Txt(DISCAPACIDAD)->setText(QString());
                    // An empty key is passed on as such: it switches the subkey off but leaves the
                    // disability box on.
                    DesHabilitarSubclaveDiscapacidad(QString());
                    break;
                }
                bool correcta = false;
                if (!g_.goGestorValidaciones->booValidarCodClavePercepcion(*lista(QStringLiteral("CLAVEPERCEPCION")),
                                                                            texto, correcta))
                    break;
                if (!correcta) {
                    cmdL_Click(1);
                    // A code picked from the list comes back through this method by its own change
                    // event and does the marking then.
                    marcar = false;
                    break;
                }
                // A subkey or disability code belongs to the previous key, so both are dropped
                // before the boxes are enabled for the new one.
                Txt(SUBCLAVE)->setText(QString());
                Txt(DISCAPACIDAD)->setText(QString());
                DesHabilitarSubclaveDiscapacidad(texto);
                break;
            }
            case SUBCLAVE: {
                if (texto.isEmpty()) break;
                // A key without a subkey list gives null here; ok then stays false and the
                // validator is not called, so its list name is never read through a null pointer.
                const ListaSubclave* s = subclave(Txt(CLAVE)->Text());
                bool correcta = false;
                const bool ok = s && g_.goGestorValidaciones->booValidarCodSubclave(
                                         *lista(QString::fromLatin1(s->lista)), texto, correcta);
                if (!ok || !correcta) cmdL_Click(2);
                break;
            }
            case DISCAPACIDAD: {
                bool correcta = false;
                const bool ok = g_.goGestorValidaciones->booValidarCodSubclave(*lista(QStringLiteral("DISCAPACIDAD")),
                                                                               texto, correcta);
                if (!ok || !correcta) cmdL_Click(3);
                break;
            }
            default: break;
            }
        });
    }
    // Stands outside the booCargando_ test: values written by code also change the fields, so the
    // listed rows are marked then too.
    if (marcar) t.silent([&] { MarcarResultadosAntiguos(); });
}

void F_CONSULTA_PER::Txt_LostFocus(int p_intIndex) {
    vb::Trap t;
    if (p_intIndex == PROVINCIA)
        t.silent([&] {
            const QString texto = Txt(PROVINCIA)->Text().trimmed();
            if (texto.isEmpty()) {
                TxtD0_->setText(QString());
                return;
            }
            qint32 codigo = screens::lngNumeroInicial(texto);
            if (codigo == 0) {
                booNoEnfocar_ = true;
                cmdL_Click(0);
                // Read again because the pick list may have filled the box meanwhile; if it was
                // cancelled the code is still 0 and the last branch below takes over.
                codigo = screens::lngNumeroInicial(Txt(PROVINCIA)->Text());
            }
            QString nombre;
            if (codigo != 0) shell::TDQ73_MAIN::BuscarCampo(g_, nombre, QStringLiteral("PROVINCIAS"), strIdioma, codigo, true);
            if (codigo != 0 && !nombre.isEmpty()) {
                booCargando_ = true;
                // The province is shown with at least two digits: 1 becomes "01" and 20 stays
                // "20". booCargando_ keeps Txt_Change from checking again a code that was just
                // found.
                Txt(PROVINCIA)->setText(QString::number(codigo).rightJustified(2, u'0'));
                booCargando_ = false;
                TxtD0_->setText(nombre);
            } else {
                Txt(PROVINCIA)->setText(QString());
                TxtD0_->setText(QString());
                cmdL_Click(0);
            }
        });
    // From the first change after loading, leaving a box sends all the fields into a fresh object
    // and writes them back to the screen.
    if (booModificado_)
        t.silent([&] {
            vb::Collection valores;
            PAN_MEM(valores);
            MEM_PAN(valores);
        });
}

void F_CONSULTA_PER::PAN_MEM(vb::Collection& p_Valores) {
    vb::Trap t(QStringLiteral("PAN->MEM"));
    t.step([&] {
        auto objeto = vb::Collection::create();
        // The object is prepared under the name CONSULTA_PER and stored under the same key, the
        // one by which the interface's fields refer to it; MEM_PAN needs the collection exactly as
        // it is filled here.
        objConsultas_->booNUEVO(CONSULTA_PER, *objeto);
        p_Valores.Add(vb::Variant(objeto), CONSULTA_PER);
        if (auto i = g_.goGestorPantallas->interfaz(PANTALLA))
            i->booPAN_MEM(this, p_Valores, *g_.goGestorObjetos, strIdioma);
    });
}

void F_CONSULTA_PER::MEM_PAN(vb::Collection& p_Valores) {
    vb::Trap t(QStringLiteral("MEM->PAN"));
    // Keeps the written values from being checked as if typed, which could open pick lists one
    // after another. The flag ends as false whatever it was before, so this must not be called
    // while Form_Load is still loading.
    booCargando_ = true;
    t.step([&] {
        if (auto i = g_.goGestorPantallas->interfaz(PANTALLA))
            i->booMEM_PAN(this, p_Valores, *g_.goGestorObjetos, strIdioma);
    });
    booCargando_ = false;
}

void F_CONSULTA_PER::HabilitarCampo(const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booHabilitar) {
    vb::Trap t;
    t.silent([&] {
        if (p_booHabilitar)
            g_.goGestorPantallas->Habilitar(p_strObjeto, p_strPropiedad, this, PANTALLA);
        else
            g_.goGestorPantallas->DesHabilitar(p_strObjeto, p_strPropiedad, this, PANTALLA, false);
    });
}

// Decides by payment key which of the two boxes can be used, and hides the "..." button of a box
// that is switched off, so that no code can be picked for it.
void F_CONSULTA_PER::DesHabilitarSubclaveDiscapacidad(const QString& p_strClave) {
    vb::Trap t(QStringLiteral("DesHabilitacion Subclave discapacidad"));
    t.step([&] {
        const QString k = p_strClave.trimmed();
        // Both start enabled and the branches only switch off. With no key, A, C or M only
        // disability stays on; with B both do; with E or J neither; with any other key, such as F,
        // only the subkey does. Inside this lambda the name subclave is this flag and hides the
        // function of the same name.
        bool subclave = true, discapacidad = true;
        if (k.isEmpty() || k == u"A" || k == u"C" || k == u"M") {
            subclave = false;
        } else if (k == u"B") {
        } else if (k == u"E" || k == u"J") {
            subclave = discapacidad = false;
        } else {
            discapacidad = false;
        }
        HabilitarCampo(CONSULTA_PER, QStringLiteral("SUBCLAVE"), subclave);
        cmdL_[2]->setVisible(subclave);
        HabilitarCampo(CONSULTA_PER, QStringLiteral("DISCAPACIDAD"), discapacidad);
        cmdL_[3]->setVisible(discapacidad);
    });
}

}  // namespace query
