/*
 * Runs the payee list window of one withholder: it shows the rows stored under that withholder's
 * NIF and lets the user add, change, delete, renumber or certify them. The opener must put
 * "RETENEDOR" and "DEC_Q73" in Datos before the first show, because that show triggers the load.
 * Buttons and double click meet in one dispatcher, which takes the key NIF, COD_REP and COD_PER
 * from the selected row and passes it on. Work that changes data ends by reading the list again
 * and placing it on a key collected beforehand. The grid calls back into the window to prepare
 * rows and print titles.
 */
#include "F_PERCEPTOR_LISTA.h"
#include "cert/AccesoCertificados.h"
#include "controls/basLista.h"
#include "FormularioEntrada.h"

#include "F_NIF.h"
#include "F_PERCEPTOR.h"
#include "ZNG_FIC.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsModNifPrivada.h"
#include "model/clsPerceptor.h"
#include "network/clsGestorRed.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Mdi.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// Keys of the records kept in Datos. PERCEPTOR also serves as the table name given to the NIF
// dialog, so its text can't be changed as if it were only a local key.
const QString RETENEDOR = QStringLiteral("RETENEDOR");
const QString DEC_Q73 = QStringLiteral("DEC_Q73");
const QString PERCEPTOR = QStringLiteral("PERCEPTOR");

// Runs queued events at once, so other handlers of this window can be entered before it returns.
void EventosPendientes() { QCoreApplication::processEvents(); }

}  // namespace

// Builds the widgets only; nothing is read from the database here, since Datos is filled after
// construction. The objectName and "index" pairs set below are how the name and number calls in
// Form_Load refer to these controls, so both must change together.
F_PERCEPTOR_LISTA::F_PERCEPTOR_LISTA(QWidget* parent) : QWidget(parent), g_(shell::gPrograma()) {
    setObjectName(QStringLiteral("F_PERCEPTOR_LISTA"));
    setWindowTitle(QStringLiteral("Perceptores_"));
    objPerceptor_ = std::make_unique<model::clsPerceptor>(g_);
    auto* todo = new QVBoxLayout(this);
    lblTitulo_ = new QLabel(QStringLiteral("Lista de perceptores_"), this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo_->setProperty("index", 0);
    QFont f = lblTitulo_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblTitulo_->setFont(f);
    todo->addWidget(lblTitulo_);
    Fra_ = new QGroupBox(this);
    Fra_->setObjectName(QStringLiteral("Fra"));
    Fra_->setProperty("index", 0);
    todo->addWidget(Fra_, 1);
    auto* rej = new QGridLayout(Fra_);
    for (int i = 0; i < 2; ++i) {
        LblDat_[i] = new QLabel(Fra_);
        LblDat_[i]->setObjectName(QStringLiteral("LblDat"));
        LblDat_[i]->setProperty("index", i);
    }
    rej->addWidget(LblDat_[0], 0, 0, 1, 2);
    grdPerceptores_ = new controls::ctrlLista(Fra_);
    grdPerceptores_->setObjectName(QStringLiteral("grdPerceptores"));
    // Registers this window as the grid's listener before any data is loaded, so the first rows
    // already pass through BeforeShow.
    grdPerceptores_->setEventos(this);
    rej->addWidget(grdPerceptores_, 1, 0);
    auto* botones = new QVBoxLayout;
    // The position in this array is the button's index, and Cmd_Click branches on that number: 0
    // new, 1 change, 2 delete, 3 change NIF, 4 leave, 5 certificates. Reordering captions would
    // change what the buttons do.
    const char* captions[] = {"&Nuevo_", "&Modificar_", "&Borrar_", "Modificar &Nif_", "&Salir_", "6RK"};
    for (int i = 0; i < 6; ++i) {
        Cmd_[i] = new QPushButton(QString::fromUtf8(captions[i]), Fra_);
        Cmd_[i]->setObjectName(QStringLiteral("Cmd"));
        Cmd_[i]->setProperty("index", i);
        connect(Cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    // Screen order differs from index order: 5 and the side label sit between the two stretches,
    // and the exit button, 4, goes to the bottom.
    for (int i : {0, 1, 2, 3}) botones->addWidget(Cmd_[i]);
    botones->addStretch();
    botones->addWidget(Cmd_[5]);
    botones->addWidget(LblDat_[1]);
    LblDat_[1]->setWordWrap(true);
    botones->addStretch();
    botones->addWidget(Cmd_[4]);
    rej->addLayout(botones, 1, 1);
    rej->setColumnStretch(0, 1);
    // Inside the document area the window keeps room for its list and buttons.
    setMinimumSize(760, 480);
    resize(900, 560);
}

F_PERCEPTOR_LISTA::~F_PERCEPTOR_LISTA() = default;

void F_PERCEPTOR_LISTA::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!booCargado_) {
        // Set before the load, so that a second show event arriving while Form_Load runs doesn't
        // start another load.
        booCargado_ = true;
        Form_Load();
    }
    Form_Activate();
}

void F_PERCEPTOR_LISTA::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt sends ActivationChange on losing the focus as well as on gaining it, hence the
    // isActiveWindow test. The flag keeps out an activation that comes before the grid has been
    // set up.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && booCargado_) Form_Activate();
}

void F_PERCEPTOR_LISTA::Form_Activate() {
    vb::Trap t;
    t.silent([&] {
        EventosPendientes();
        grdPerceptores_->strNumRegistros(
            model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("GRP"), 7, strIdioma).trimmed());
    });
}

// Runs once, from the first show. The grid gets its ini file, language, databases, page size,
// layout and filter first, and the query comes last because it depends on them. Each setting has
// its own step, so they are trapped separately.
void F_PERCEPTOR_LISTA::Form_Load() {
    vb::Trap t(QStringLiteral("Carga Formulario"));
    t.step([&] {
        if (auto d = g_.goGestorPantallas->definicion(QStringLiteral("F_PERCEPTOR_LISTA")))
            d->booInicializarPantalla(this, strIdioma, false);
    });
    // Read outside the steps because the heading and the filter parameter below both use it;
    // without a "RETENEDOR" record neither can be built.
    const auto ret = Datos->Sub(RETENEDOR);
    t.step([&] {
        LblDat_[0]->setText(QStringLiteral(" ") +
                            model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("GRP"), 2, strIdioma) +
                            QStringLiteral("  ") + ret->Text(QStringLiteral("NIF")) + QStringLiteral(" - ") +
                            ret->Text(QStringLiteral("NOMBRE")));
    });
    t.step([&] {
        grdPerceptores_->FicheroINI(ZNG_FIC::strComponerRuta(shell::strCarpetaPrograma(), shell::Programa::FicheroIni));
    });
    t.step([&] { grdPerceptores_->objFormulario(this); });
    t.step([&] { grdPerceptores_->Idioma(strIdioma); });
    t.step([&] {
        // These are the buttons that Cmd_Click refuses to run without a selected row. New (0) and
        // leave (4) are left out because they must work on an empty list.
        for (int i : {1, 2, 3, 5}) grdPerceptores_->AddControlDependiente(QStringLiteral("Cmd"), qint16(i));
        grdPerceptores_->AddControlDependiente(QStringLiteral("LblDat"), 1);
    });
    t.step([&] { grdPerceptores_->BDRead(g_.goBDLectura->Dtb()); });
    t.step([&] { grdPerceptores_->BDWrite(g_.goBDEscritura->Dtb()); });
    t.step([&] { grdPerceptores_->FilasPagina(18); });
    t.step([&] { grdPerceptores_->ConfigurarLista(QStringLiteral("LST02_ITEM")); });
    // The withholder's NIF is bound, never written into the condition.
    t.step([&] {
        grdPerceptores_->strSQLWhere(QStringLiteral("NIF_RET = ?"));
        grdPerceptores_->setParametrosWhere({vb::Variant(ret->Text(QStringLiteral("NIF")))});
    });
    t.step([&] { CargarLista(grdPerceptores_->colElementoSeleccionado(), true); });
}

// Loads first and positions afterwards, because the row to select has to be among the rows just
// read. A null selection is passed when there is no row to return to, as after a delete.
void F_PERCEPTOR_LISTA::CargarLista(const vb::CollectionRef& p_colSeleccion, bool p_booActualizar) {
    vb::Trap t(QStringLiteral("Cargar lista"));
    t.step([&] { grdPerceptores_->CargarDatos(p_booActualizar); });
    t.step([&] { grdPerceptores_->Posicionar(p_colSeleccion); });
}

void F_PERCEPTOR_LISTA::closeEvent(QCloseEvent* e) {
    vb::Trap t;
    t.silent([&] { grdPerceptores_->Terminar(); });
    e->accept();
}

void F_PERCEPTOR_LISTA::Cmd_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("Lista de Perceptores"));
    // Leaving is handled before the row lookup, so it works with an empty list. The withholder
    // list is asked for first, while this window and its Datos still exist.
    if (p_intIndex == 4) {
        t.step([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* mdi = qobject_cast<shell::Mdi*>(w)) {
                    mdi->ListaRetenedores(Datos->Sub(RETENEDOR), true);
                    break;
                }
        });
        // Inside the main window's document area the frame closes with it.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
        return;
    }
    if (p_intIndex > 5) return;
    // These defaults are what a new payee gets: empty NIF, COD_REP "0" and COD_PER 1. For the
    // other buttons the selected row overwrites them.
    QString nif, codRep = QStringLiteral("0"), nombre, nifRep;
    qint32 codPer = 1;
    if (p_intIndex != 0) {
        const auto sel = grdPerceptores_->colElementoSeleccionado();
        if (grdPerceptores_->lngNumRegistros() < 1 || !sel || sel->Count() == 0) return;
        // The key is copied into locals before anything is opened or deleted, as a later reload
        // changes the selection. If one field can't be read, the action is dropped rather than run
        // with a half-filled key.
        if (!t.step([&] {
                nif = sel->Text(QStringLiteral("NIF"));
                codRep = sel->Text(QStringLiteral("COD_REP"));
                codPer = sel->Item(QStringLiteral("COD_PER")).toLong();
                nombre = sel->Text(QStringLiteral("NOMBRE"));
                nifRep = sel->Text(QStringLiteral("NIF_REP"));
            }))
            return;
    }
    switch (p_intIndex) {
    case 0:
    case 1:
        AbrirFormulario(p_intIndex == 0, nif, codRep, codPer);
        break;
    case 2: {
        // Any answer other than Yes, including closing the box, leaves the record and the list
        // untouched.
        if (ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 3, strIdioma),
                       ui::Icon::Question, ui::Buttons::YesNo,
                       model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 7, strIdioma)) !=
            ui::Answer::Yes)
            return;
        t.step([&] {
            auto col = vb::Collection::create();
            // The record is loaded by its key into a fresh collection, and that collection, not
            // the grid's row, is what the delete receives.
            objPerceptor_->booBAS_MEM(col, Datos->Sub(RETENEDOR), nif, codRep, codPer, false);
            objPerceptor_->booELIMINAR(col, Datos->Sub(RETENEDOR), strIdioma);
        });
        t.step([&] { CargarLista(nullptr, true); });
        break;
    }
    case 3:
        CambiarNif(nif, codRep, codPer, nombre, nifRep);
        break;
    default:
        // Only index 5 arrives here: 4 and anything higher have already returned. The certificates
        // are asked for by withholder, so the selected payee's key isn't used.
        t.step([&] {
            const auto ret = Datos->Sub(RETENEDOR);
            cert::AccesoCertificados::CertificadosPerceptores(g_, strIdioma, ret->Text(QStringLiteral("NIF")),
                                                              ret->Text(QStringLiteral("NOMBRE")));
        });
        break;
    }
}

// Opens the payee form for a new or an existing record, waits for it to end, then reloads the list
// if it was accepted. The wait processes events, so code after it can't assume that the form still
// exists.
void F_PERCEPTOR_LISTA::AbrirFormulario(bool p_booNuevo, const QString& p_strNif, const QString& p_strCodRep,
                                        qint32 p_lngCodPer) {
    vb::Trap t(QStringLiteral("Lista de Perceptores"));
    auto per = vb::Collection::create();
    t.step([&] { objPerceptor_->booBAS_MEM(per, Datos->Sub(RETENEDOR), p_strNif, p_strCodRep, p_lngCodPer, true); });
    // The QPointer turns null if the form is destroyed during the wait. Delete on close is
    // switched off so that DatosGrabados and booAceptar can still be read after closing; the form
    // is then deleted by hand below.
    QPointer<F_PERCEPTOR> frm = new F_PERCEPTOR;
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    t.step([&] {
        frm->strIdioma = strIdioma;
        if (p_booNuevo) frm->booAlta = true;
        frm->Datos->Add(Datos->Item(RETENEDOR), RETENEDOR);
        frm->Datos->Add(Datos->Item(DEC_Q73), DEC_Q73);
        frm->Datos->Add(vb::Variant(per), PERCEPTOR);
    });
    formulario_ = frm;
    t.step([&] {
        frm->Form_Load();
        frm->setWindowModality(Qt::NonModal);
        frm->show();
    });
    ui::EsperarVentana(frm, [&] { return frm->booActivo; });
    formulario_ = nullptr;
    if (!frm) return;
    auto sel = vb::Collection::create();
    t.step([&] {
        if (!frm->DatosGrabados) return;
        // The key comes from the saved record, not from the arguments, since a new payee has no
        // earlier key and the form may have changed an old one. If nothing was saved, sel stays
        // empty.
        const auto grabado = frm->DatosGrabados->Sub(PERCEPTOR);
        grdPerceptores_->InicializarColeccionSeleccion(sel);
        grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("NIF"), grabado->Text(QStringLiteral("NIF")));
        grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("COD_REP"), grabado->Text(QStringLiteral("COD_REP")));
        grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("COD_PER"), grabado->Text(QStringLiteral("COD_PER")));
    });
    // Copied out because the form is deleted before the reload.
    const bool aceptado = frm->booAceptar;
    delete frm.data();
    // The list's rows are a copy of what it read: after a change as after a
    // new payee it reads again, so that it shows what was saved.
    if (aceptado) CargarLista(sel, true);
}

// Changes a payee's NIF through a dialog while holding exclusive access, then returns to shared
// access and reloads. Without a network manager, access counts as exclusive. If exclusive access
// is refused, only a message appears, and the list is still reloaded, with an empty selection.
void F_PERCEPTOR_LISTA::CambiarNif(const QString& p_strNif, const QString& p_strCodRep, qint32 p_lngCodPer,
                                   const QString& p_strNombre, const QString& p_strNifRep) {
    vb::Trap t(QStringLiteral("Lista de Perceptores"));
    auto sel = vb::Collection::create();
    bool recargar = true;
    bool exclusivo = true;
    auto mensaje = [&](const QString& seccion, qint32 numero) {
        return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, seccion, numero, strIdioma);
    };
    t.step([&] { exclusivo = !g_.goGestorRed || g_.goGestorRed->booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        ui::msgBox(mensaje(QStringLiteral("PAN"), 19), ui::Icon::Information, ui::Buttons::Ok, lblTitulo_->text());
    } else {
        t.step([&] {
            model::clsModNifPrivada cambio(g_);
            // The dialog belongs to cambio; this pointer is valid only until the end of the step,
            // so the new NIF is copied into sel inside it.
            auto* dlg = dynamic_cast<F_NIF*>(cambio.frmNif.get());
            if (!dlg) throw vb::Error(vb::errObjectRequired);
            const QString nifRet = Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF"));
            dlg->intAppRevision = g_.intAppRevision;
            dlg->strNif = p_strNif;
            dlg->strIdioma = strIdioma;
            dlg->strMensajeDup = mensaje(QStringLiteral("CLS"), 2);
            dlg->strTabla = PERCEPTOR;
            dlg->strCampo = QStringLiteral("NIF");
            // The withholder's own NIF is registered with its message, and the representative's
            // too when the payee has one. A blank representative is skipped so that an empty NIF
            // isn't registered.
            dlg->booAgregarNif(nifRet, mensaje(QStringLiteral("CLS"), 5));
            dlg->strMensajeProhibido = mensaje(QStringLiteral("CLS"), 5);
            if (!p_strNifRep.trimmed().isEmpty()) dlg->booAgregarNif(p_strNifRep, mensaje(QStringLiteral("CLS"), 9));
            dlg->strcampoOpcional = QStringLiteral("COD_PER");
            dlg->varValorOpcional = vb::Variant(p_lngCodPer);
            dlg->strCampoMarcaError = QStringLiteral("MARCA");
            dlg->varValorErrorNif = vb::Variant(QStringLiteral("*"));
            cambio.ModificarNif();
            if (!dlg->booModificado) {
                recargar = false;
                // Leaves only this step, not the method: the return to shared access and the lock
                // below still run after a cancelled dialog.
                return;
            }
            grdPerceptores_->InicializarColeccionSeleccion(sel);
            // The row is sought by its new NIF with the old COD_REP and COD_PER, because the old
            // NIF no longer finds it after the change.
            grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("NIF"), dlg->strNif);
            grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("COD_REP"), p_strCodRep);
            grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("COD_PER"), QString::number(p_lngCodPer));
            grdPerceptores_->ModificarCampoElementoSel(sel, QStringLiteral("NOMBRE"), p_strNombre);
        });
        t.step([&] {
            if (g_.goGestorRed) g_.goGestorRed->booConectarAccesoCompartido();
        });
    }
    // Connecting again, shared, let go of this user's locks: the withholder
    // stays locked for as long as its payee list is open.
    t.step([&] {
        if (g_.goGestorRed) g_.goGestorRed->booBloquear(RETENEDOR, Datos->Sub(RETENEDOR)->Text(QStringLiteral("NIF")));
    });
    EventosPendientes();
    if (recargar) CargarLista(sel, true);
}

void F_PERCEPTOR_LISTA::DblClick() { Cmd_Click(1); }

void F_PERCEPTOR_LISTA::BeforePrint() {
    vb::Trap t;
    t.silent([&] {
        grdPerceptores_->TipoImpresion = 1;
        grdPerceptores_->strTituloImpresion = lblTitulo_->text();
        grdPerceptores_->strSubTituloImpresion = LblDat_[0]->text();
        grdPerceptores_->strTituloModelo = QStringLiteral("Q73");
    });
}

// Prepares one row for display by altering the item it is given. A MARCA value that isn't blank,
// such as "*", gives the mark "@"; an empty or all-space value gives none. The mark is cleared
// first so that no earlier value remains in it.
void F_PERCEPTOR_LISTA::BeforeShow(vb::CollectionRef& p_colItem, QString& p_strMarca) {
    vb::Trap t(QStringLiteral("grdPerceptores_BeforeShow"));
    p_strMarca.clear();
    t.step([&] {
        QString marca = controls::basLista::strValor(p_colItem->Item(QStringLiteral("MARCA")));
        if (marca.isEmpty()) marca = QStringLiteral(" ");
        if (!marca.trimmed().isEmpty()) p_strMarca = QStringLiteral("@");
    });
    // Blanked only after the mark has been worked out from it; the other way round, no row would
    // be marked.
    t.step([&] { SustituirElemento(*p_colItem, vb::Variant(QString()), QStringLiteral("MARCA")); });
    // A payee without NIF shows none; the list keeps reading its key from
    // the stored record.
    t.step([&] {
        const QString nif = controls::basLista::strValor(p_colItem->Item(QStringLiteral("NIF")));
        const QString mostrado = model::TDQ73_MAIN::strNifMostrado(nif);
        if (mostrado != nif) SustituirElemento(*p_colItem, vb::Variant(mostrado), QStringLiteral("NIF"));
    });
}

// Replaces the item of a key in place: the collection keeps its order.
void F_PERCEPTOR_LISTA::SustituirElemento(vb::Collection& p_Col, const vb::Variant& p_Valor, const QString& p_strClave) {
    vb::Trap t(QStringLiteral("SustituirElemento"));
    t.step([&] {
        const int pos = p_Col.IndexOf(p_strClave);
        if (pos == 0) return;
        const QString temporal = QStringLiteral("BORRAR_") + p_strClave;
        p_Col.AddBefore(p_Valor, temporal, pos);
        p_Col.Remove(p_strClave);
        p_Col.AddBefore(p_Valor, p_strClave, p_Col.IndexOf(temporal));
        p_Col.Remove(temporal);
    });
}

// Registers a factory, so the shell can create this window through IListaPerceptores without
// knowing the class. It must run before the window is first requested; each request builds a new,
// parentless window owned by the caller.
void RegistrarListaPerceptores() {
    shell::RegistroVentanas::instancia().registrar<std::unique_ptr<shell::IListaPerceptores>>(
        shell::Ventana::ListaPerceptores, [] { return std::make_unique<F_PERCEPTOR_LISTA>(); });
}

}  // namespace forms
