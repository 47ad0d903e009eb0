/*
 * Shows the withholders in a list control and starts each operation on the selected one: create,
 * modify, delete, change NIF, open its return, its payees or an attached letter. Cmd_Click is the
 * centre: it takes the NIF of the selected row, checks that the record can still be read, locks it
 * where the operation needs it, and releases the lock after the switch. Operations that change
 * data end with RecargarLista, mostly followed by Posicionar on the NIF. Form_Load prepares the
 * list control once, and Form_Activate runs on each show.
 */
#include "F_RETENEDOR_LISTA.h"
#include "FormularioEntrada.h"

#include "F_DECLARACIONQ73.h"
#include "F_NIF.h"
#include "F_RETENEDOR.h"
#include "ZNG_FIC.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "model/TDQ73_MAIN.h"
#include "model/clsDeclaracion.h"
#include "model/clsModNifPrivada.h"
#include "model/clsPerceptor.h"
#include "model/clsRetenedor.h"
#include "network/clsGestorRed.h"
#include "shell/GlobalesPrograma.h"
#include "shell/Mdi.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
const QString kRetenedor = QStringLiteral("RETENEDOR");
// The list calls its NIF column by this name, while the withholder's record uses the property NIF.
// Selections use the first and records the second.
const QString kClave = QStringLiteral("C010_NIF");

}  // namespace

F_RETENEDOR_LISTA::F_RETENEDOR_LISTA(QWidget* parent) : QWidget(parent), g_(shell::gPrograma()) {
    setObjectName(QStringLiteral("F_RETENEDOR_LISTA"));
    setWindowTitle(QStringLiteral("Declarantes_"));
    auto* todo = new QVBoxLayout(this);
    lblTitulo_ = new QLabel(QStringLiteral("Lista de Declarantes_"), this);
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
    lblDat_ = new QLabel(Fra_);
    lblDat_->setObjectName(QStringLiteral("lblDat"));
    lblDat_->setProperty("index", 0);
    rej->addWidget(lblDat_, 0, 0, 1, 2);
    grdRetenedores_ = new controls::ctrlLista(Fra_);
    grdRetenedores_->setObjectName(QStringLiteral("grdRetenedores"));
    // The list control reports its events to this window, which is how DblClick and BeforePrint
    // are reached.
    grdRetenedores_->setEventos(this);
    rej->addWidget(grdRetenedores_, 1, 0);
    auto* botones = new QVBoxLayout;
    const char* const textos[] = {"&Nuevo_", "&Modificar_", "&Borrar_", "&Resumen retenciones e ingresos a cuenta_",
                                  "&Salir_", "Modificar &Nif_", "&Perceptores_", "&Otras Opciones_"};
    // The position of a text is the button's index, and Cmd_Click switches on it. An insertion in
    // the middle would shift the meaning of the buttons after it.
    for (int i = 0; i < 8; ++i) {
        Cmd_[i] = new QPushButton(QString::fromUtf8(textos[i]), Fra_);
        Cmd_[i]->setObjectName(QStringLiteral("Cmd"));
        Cmd_[i]->setProperty("index", i);
        connect(Cmd_[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    // The order on screen is not the index order: Change NIF (5) follows Delete (2). Exit (4) is
    // added after the stretch and so sits at the bottom.
    for (int i : {0, 1, 2, 5, 3, 6, 7}) botones->addWidget(Cmd_[i]);
    botones->addStretch();
    botones->addWidget(Cmd_[4]);
    rej->addLayout(botones, 1, 1);
    rej->setColumnStretch(0, 1);
    mnuOtrasOpciones_ = new QMenu(this);
    mnuOtrasOpciones_->setObjectName(QStringLiteral("mnuOtrasOpciones"));
    // The actions are numbered from 1, as mnuDAdjuntos_Click expects. They start without text
    // because the language is not applied until Form_Load.
    for (int i = 1; i <= 3; ++i) {
        QAction* a = mnuOtrasOpciones_->addAction(QString());
        a->setObjectName(QStringLiteral("mnuDAdjuntos"));
        a->setProperty("index", i);
        connect(a, &QAction::triggered, this, [this, i] { mnuDAdjuntos_Click(i); });
    }
    // Inside the document area the window keeps room for its list and buttons.
    setMinimumSize(760, 480);
    resize(980, 560);
}

F_RETENEDOR_LISTA::~F_RETENEDOR_LISTA() = default;

// The load happens on the first show and not in the constructor, which gives the creator time to
// set the language and the NIF to select. The flag is raised before Form_Load so that a second
// show event during the load cannot start it again.
void F_RETENEDOR_LISTA::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!booCargado_) {
        booCargado_ = true;
        Form_Load();
    }
    Form_Activate();
}

void F_RETENEDOR_LISTA::Form_Load() {
    vb::Trap t(QStringLiteral("Carga Formulario"));
    t.step([&] {
        // A screen without a definition keeps the texts given in the constructor.
        if (auto d = g_.goGestorPantallas->definicion(QStringLiteral("F_RETENEDOR_LISTA")))
            d->booInicializarPantalla(this, strIdioma, false);
    });
    t.step([&] {
        const auto acciones = mnuOtrasOpciones_->actions();
        // Each letter with an access key of its own, as in the main window's menu.
        const char* const es[] = {"&Solicitud de rectificación", "&Contestación a requerimiento",
                                  "&Recurso de reposición"};
        const char* const eu[] = {"&Zuzentzeko eskaera", "&Errekerimenduari erantzuna",
                                  "&Berraztertzeko errekurtsoa"};
        // The language "E" takes the Basque texts and any other value the Spanish ones.
        for (int i = 0; i < 3 && i < acciones.size(); ++i)
            acciones[i]->setText(QString::fromUtf8(strIdioma == QStringLiteral("E") ? eu[i] : es[i]));
    });
    t.step([&] {
        grdRetenedores_->FicheroINI(ZNG_FIC::strComponerRuta(shell::strCarpetaPrograma(), shell::Programa::FicheroIni));
    });
    t.step([&] { grdRetenedores_->objFormulario(this); });
    t.step([&] { grdRetenedores_->Idioma(strIdioma); });
    t.step([&] {
        // These are the buttons that need a row. New (0) and Exit (4) are left out because they
        // also make sense with an empty list.
        for (int i : {1, 2, 5, 3, 6, 7}) grdRetenedores_->AddControlDependiente(QStringLiteral("Cmd"), qint16(i));
    });
    t.step([&] { grdRetenedores_->BDRead(g_.goBDLectura->Dtb()); });
    t.step([&] { grdRetenedores_->BDWrite(g_.goBDEscritura->Dtb()); });
    t.step([&] { grdRetenedores_->FilasPagina(18); });
    // The list is configured once it has its settings file, language, databases and page size, and
    // the rows are loaded last.
    t.step([&] { grdRetenedores_->ConfigurarLista(QStringLiteral("LST01_ITEM")); });
    t.step([&] { grdRetenedores_->CargarDatos(true, true); });
}

// Runs on each show, but moves to the requested withholder on the first one only, so a later
// activation does not take the user away from the row chosen since.
void F_RETENEDOR_LISTA::Form_Activate() {
    vb::Trap t;
    t.silent([&] {
        QCoreApplication::processEvents();
        grdRetenedores_->strNumRegistros(
            model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("GRP"), 8, strIdioma).trimmed());
    });
    if (booPrimeraActivacion_) {
        booPrimeraActivacion_ = false;
        if (booSeleccionar) t.silent([&] { Posicionar(strNif); });
    }
}

// The list is shut down inside the trap and the event is accepted outside it, so closing does not
// hang on the result of Terminar.
void F_RETENEDOR_LISTA::closeEvent(QCloseEvent* e) {
    vb::Trap t;
    t.silent([&] { grdRetenedores_->Terminar(); });
    e->accept();
}

// Reloads the rows with the group disabled, because processEvents would otherwise let a click on a
// button start another command in the middle of the reload.
void F_RETENEDOR_LISTA::RecargarLista() {
    vb::Trap t;
    t.silent([&] {
        Fra_->setEnabled(false);
        grdRetenedores_->CargarDatos(true, true);
        Fra_->update();
        QCoreApplication::processEvents();
    });
    // This is outside the trapped block so that an error in the reload does not leave the list and
    // its buttons disabled.
    Fra_->setEnabled(true);
}

// Moves the list to a NIF by building a selection with the list's own key structure and filling in
// the NIF column.
void F_RETENEDOR_LISTA::Posicionar(const QString& p_strNif) {
    auto sel = vb::Collection::create();
    grdRetenedores_->InicializarColeccionSeleccion(sel);
    grdRetenedores_->ModificarCampoElementoSel(sel, kClave, p_strNif);
    grdRetenedores_->Posicionar(sel);
}

// Runs the command of a button. Exit (4) and New (0) need no selected row. Modify, Delete, the
// return and the payees (1, 2, 3 and 6) need a readable record and its lock. Change NIF (5) asks
// for exclusive access instead, and the menu (7) needs just a row.
void F_RETENEDOR_LISTA::Cmd_Click(int p_intIndice) {
    if (p_intIndice == 4) {
        // As a child of the document area the window closes its frame; otherwise it closes itself.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
        return;
    }
    vb::Trap t(QStringLiteral("Lista de Retenedores"));
    const QString titulo = lblTitulo_->text();
    QString nif;
    if (p_intIndice != 0) {
        const auto sel = grdRetenedores_->colElementoSeleccionado();
        if (grdRetenedores_->lngNumRegistros() < 1 || !sel || sel->Count() == 0) return;
        nif = sel->Text(kClave);
    }
    model::clsRetenedor clsRet(g_);
    if (p_intIndice == 1 || p_intIndice == 2 || p_intIndice == 3 || p_intIndice == 6) {
        auto r = vb::Collection::create();
        // The row may be older than the database. If the record cannot be read, the user is told
        // and the list is loaded again.
        if (!clsRet.booBAS_MEM(r, nif)) {
            ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 10, strIdioma),
                       ui::Icon::Information, ui::Buttons::Ok, titulo);
            t.silent([&] { grdRetenedores_->CargarDatos(true); });
            return;
        }
        // Without a network manager there is no locking and the command goes on. If the lock is
        // refused, the method returns before the release at the end, as there is nothing of its
        // own to release.
        if (g_.goGestorRed && !g_.goGestorRed->booBloquear(kRetenedor, nif)) {
            // Another user's lock, or the cause that kept the lock from being written.
            const QString& causa = g_.goGestorRed->strErrorBloqueo;
            ui::msgBox(causa.isEmpty() ? model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 8, strIdioma)
                                       : causa,
                       causa.isEmpty() ? ui::Icon::Information : ui::Icon::Critical, ui::Buttons::Ok, titulo);
            return;
        }
    }
    switch (p_intIndice) {
    case 0:
    case 1: {
        t.step([&] {
            auto r = vb::Collection::create();
            // The record is read again now that the lock is held, so the form starts from the
            // current data. For New the NIF is empty and r is not used.
            clsRet.booBAS_MEM(r, nif);
            auto* frm = new F_RETENEDOR(g_);
            // The form is not modal and may be destroyed during the wait. The guarded pointer then
            // becomes null, and frm must not be touched.
            QPointer<F_RETENEDOR> vigilado(frm);
            formulario_ = frm;
            frm->strIdioma = strIdioma;
            // Only Modify passes the record. Its presence is what makes the form treat the
            // withholder as existing and disable the NIF.
            if (p_intIndice == 1) frm->Datos->Add(vb::Variant(r), kRetenedor);
            frm->Form_Load();
            frm->setWindowModality(Qt::NonModal);
            frm->show();
            ui::EsperarVentana(vigilado, [&] { return vigilado->booActivo; });
            formulario_ = nullptr;
            if (!vigilado) return;
            // The NIF comes from the saved data, because for New there was none before; the list
            // can then move to the added row.
            if (frm->DatosGrabados) nif = frm->DatosGrabados->Sub(kRetenedor)->Text(QStringLiteral("NIF"));
            // The result is copied before the form is deleted, and the list is reloaded after
            // that.
            const bool aceptado = frm->booAceptar;
            delete frm;
            if (aceptado) {
                RecargarLista();
                Posicionar(nif);
            }
        });
        break;
    }
    case 2: {
        t.step([&] {
            vb::Collection filas;
            g_.goBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_RET = ?"),
                                                   {nif}, filas, false);
            // The first row and the first column have index 1. A count of 3 payees selects message
            // 4 for the question, and a count of 0 message 1.
            const bool conPerceptores = filas.Count() > 0 && filas.Sub(1)->Text(1).toLongLong() > 0;
            const QString pregunta =
                model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), conPerceptores ? 4 : 1, strIdioma);
            if (ui::msgBox(pregunta, ui::Icon::Question, ui::Buttons::YesNo,
                           model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 5, strIdioma)) !=
                ui::Answer::Yes)
                return;
            // Any answer but Yes has already left the step. That return leaves the lambda and not
            // the method, so the lock is still released after the switch.
            auto r = vb::Collection::create();
            clsRet.booBAS_MEM(r, nif);
            clsRet.booELIMINAR(r, strIdioma);
            RecargarLista();
            // The deleted NIF no longer has a row, so the list is positioned on the element it now
            // reports as selected.
            grdRetenedores_->Posicionar(grdRetenedores_->colElementoSeleccionado());
        });
        break;
    }
    case 3: {
        t.step([&] {
            auto r = vb::Collection::create();
            clsRet.booBAS_MEM(r, nif);
            auto d = vb::Collection::create();
            // The return is read from the withholder's record, so r has to be filled first.
            model::clsDeclaracion(g_).booBAS_MEM(d, r);
            F_DECLARACIONQ73 frm(g_);
            frm.strIdioma = strIdioma;
            frm.Datos->Add(vb::Variant(r), kRetenedor);
            frm.Datos->Add(vb::Variant(d), QStringLiteral("DEC_Q73"));
            frm.Form_Load();
            // The form is modal and lives on the stack, so its results are read below before the
            // step ends and destroys it.
            shell::MostrarModal(&frm);
            QCoreApplication::processEvents();
            if (frm.DatosGrabados) nif = frm.DatosGrabados->Sub(kRetenedor)->Text(QStringLiteral("NIF"));
            if (frm.booAceptar) {
                RecargarLista();
                Posicionar(nif);
            }
        });
        break;
    }
    case 5: {
        t.step([&] {
            // The operation needs the database for itself. If exclusive access is not granted, the
            // user is told, the list is reloaded on the same withholder and the NIF stays
            // unchanged.
            if (g_.goGestorRed && !g_.goGestorRed->booConectarAccesoExclusivo()) {
                ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("PAN"), 19, strIdioma),
                           ui::Icon::Information, ui::Buttons::Ok, titulo);
                QCoreApplication::processEvents();
                RecargarLista();
                Posicionar(nif);
                return;
            }
            bool cambiado = false;
            {
                // The dialog belongs to this object, so dlg is valid just within the inner block.
                // The block ends before the return to shared access, and the new NIF is copied out
                // while the dialog still exists.
                model::clsModNifPrivada cambio(g_);
                auto* dlg = dynamic_cast<F_NIF*>(cambio.frmNif.get());
                if (!dlg) throw vb::Error(vb::errObjectRequired);
                // The dialog gets the NIF, the messages and the table and field to work on before
                // ModificarNif, which uses it.
                dlg->intAppRevision = g_.intAppRevision;
                dlg->strNif = nif;
                dlg->strIdioma = strIdioma;
                dlg->strMensajeDup = model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 1, strIdioma);
                dlg->strTabla = kRetenedor;
                dlg->strCampo = QStringLiteral("NIF");
                dlg->strMensajeProhibido =
                    model::TDQ73_MAIN::strObtenerTextoMensaje(g_, QStringLiteral("CLS"), 7, strIdioma);
                auto r = vb::Collection::create();
                clsRet.booBAS_MEM(r, nif);
                cambio.Datos->Add(vb::Variant(r), kRetenedor);
                cambio.ModificarNif();
                if (dlg->booModificado) {
                    // From here on nif is the new key, the one the reloaded list has to look for.
                    nif = dlg->strNif;
                    cambiado = true;
                }
            }
            // Shared access comes back before the reload, whether or not the NIF was changed.
            if (g_.goGestorRed) g_.goGestorRed->booConectarAccesoCompartido();
            QCoreApplication::processEvents();
            if (cambiado) {
                RecargarLista();
                Posicionar(nif);
            }
        });
        break;
    }
    case 6: {
        t.step([&] {
            auto r = vb::Collection::create();
            clsRet.booBAS_MEM(r, nif);
            auto d = vb::Collection::create();
            model::clsDeclaracion(g_).booBAS_MEM(d, r);
            auto p = vb::Collection::create();
            // The payee list is opened with a blank payee, so no particular one is given.
            model::clsPerceptor(g_).booNUEVO(*p);
            // The main window opens the payee list, and it is found among the application's
            // top-level windows. The search stops at the first match.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* mdi = qobject_cast<shell::Mdi*>(w)) {
                    mdi->ListaPerceptores(r, p, d);
                    break;
                }
        });
        // The withholder stays locked while its payee list is open.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
        // A return and not a break, so that the release after the switch is skipped.
        return;
    }
    case 7:
        // The menu opens without waiting for a choice, so the method ends at once and
        // mnuDAdjuntos_Click runs later by itself.
        t.step([&] { mnuOtrasOpciones_->popup(QCursor::pos()); });
        break;
    default:
        return;
    }
    // The commands that leave the switch with break come here, also when their step ended early,
    // so the lock taken above does not outlive the command.
    t.silent([&] {
        if (g_.goGestorRed) g_.goGestorRed->Desbloquear(kRetenedor, QString());
    });
}

// Opens one of the three letters for the selected withholder, whose record is read without taking
// a lock. The menu index runs from 1 to 3 and the arrays from 0, so index 2 takes claves[1], the
// answer to a request.
void F_RETENEDOR_LISTA::mnuDAdjuntos_Click(int p_intIndice) {
    vb::Trap t(QStringLiteral("mnuDAdjuntos"));
    if (p_intIndice < 1 || p_intIndice > 3) return;
    t.step([&] {
        const auto sel = grdRetenedores_->colElementoSeleccionado();
        if (!sel || sel->Count() == 0) return;
        auto r = vb::Collection::create();
        model::clsRetenedor(g_).booBAS_MEM(r, sel->Text(kClave));
        const QString claves[] = {shell::Ventana::Rectificacion, shell::Ventana::Requerimiento,
                                  shell::Ventana::Recurso};
        auto doc = shell::RegistroVentanas::instancia().crear<std::unique_ptr<shell::IDocumentoAdjunto>>(
            claves[p_intIndice - 1]);
        // If the registry has no creator for this letter, the user gets a notice with the text of
        // the menu entry.
        if (!doc) {
            shell::MostrarNoDisponible(g_, strIdioma, mnuOtrasOpciones_->actions().value(p_intIndice - 1)->text());
            return;
        }
        // The withholder and its representative start the letter's persons.
        auto valor = [&](const char* propiedad) {
            QString v;
            g_.goGestorObjetos->RecuperarValor(kRetenedor, QString::fromLatin1(propiedad), v, *r);
            return v.trimmed();
        };
        // The first argument separates the two persons: false for the withholder, true for the
        // representative. The values are trimmed, so a blank representative arrives as empty text.
        doc->AsignarNIF(false, valor("NIF"));
        doc->AsignarNombre(false, valor("NOMBRE"));
        doc->AsignarNIF(true, valor("NIFREPRESENT6RK"));
        doc->AsignarNombre(true, valor("NOMBREREPRESENT6RK"));
        // The letters go to the user database of the working folder.
        doc->strBDProgramaAyuda = shell::strBDLecturaRuta();
        doc->strBDEscrituraPA = shell::strBDEscrituraRuta();
        doc->Mostrar(strIdioma, shell::Programa::Modelo, shell::booVersionPruebas());
    });
}

// A double click is the same as Modify, with the same checks and lock.
void F_RETENEDOR_LISTA::DblClick() { Cmd_Click(1); }

// Sets the print titles just before printing, so they follow the texts the window shows at that
// moment.
void F_RETENEDOR_LISTA::BeforePrint() {
    grdRetenedores_->TipoImpresion = 1;
    grdRetenedores_->strTituloImpresion = lblTitulo_->text();
    grdRetenedores_->strTituloModelo = QStringLiteral("Q73");
    grdRetenedores_->strSubTituloImpresion = lblDat_->text();
}

}  // namespace forms
