// The main window's commands on the user's data: the withholder list and the
// exit, the payee query, backup, restore, import, filing and the presenter.
// Backup, restore, import and filing hold the network database exclusively
// for their whole run and always go back to shared access.
#include "Componentes.h"
#include "GlobalesPrograma.h"
#include "Mdi.h"
#include "RutinasPrograma.h"

#include "clsGestorCopiaSeguridad.h"
#include "clsInterfazAlmacDAO36.h"
#include "model/clsRetenedor.h"
#include "network/AccesoExclusivo.h"
#include "network/clsGestorRed.h"
#include "platform/Folders.h"
#include "ui/EsperaVentana.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QMdiArea>
#include <optional>

namespace shell {

namespace {

// Backup and restore share this key, so both must keep using the same constant. Its form is
// "COP_", the model, an underscore and the year of Programa.
const QString kClaveCopia = QStringLiteral("COP_") + Programa::Modelo + u'_' + Programa::Ejercicio;

}  // namespace

// ------------------------------------------------------------------ Declarante

void Mdi::MnuRet_Click(int p_intIndex) {
    vb::Trap t;
    if (p_intIndex == 1) {
        t.silent([&] {
            // The list needs a presenter on record. Without one the user gets the message and the
            // presenter's data screen, and has to choose the command again afterwards.
            if (!TDQ73_MAIN::booExistePresentador(g_)) {
                ui::msgBox(strMensaje(22), ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
                TDQ73_MAIN::MostrarDatosPresentador(g_, strIdioma_);
                return;
            }
            auto retenedor = vb::Collection::create();
            model::clsRetenedor(g_).booNUEVO(*retenedor);
            ListaRetenedores(retenedor, false);
        });
    } else if (p_intIndex == 3) {
        // Goes through closeEvent, so the exit is refused like any other close while a child
        // window is visible.
        t.silent([&] { close(); });
    }
}

// ------------------------------------------------------------------ Consultas

void Mdi::mnuConsultas_Click(int p_intIndex) {
    vb::Trap t(QStringLiteral("Consultas"));
    // Checked before the index, so with no withholders the warning appears whichever element was
    // clicked.
    if (TDQ73_MAIN::lngNumeroRetenedores(g_) <= 0) {
        t.step([&] { ui::msgBox(strMensaje(47), ui::Icon::Warning, ui::Buttons::Ok, strTitulo()); });
        return;
    }
    if (p_intIndex != 0) return;
    std::unique_ptr<IConsultaPerceptores> consulta;
    t.step([&] { consulta = RegistroVentanas::instancia().crear<std::unique_ptr<IConsultaPerceptores>>(Ventana::Consultas); });
    if (!consulta) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuConsultas")));
        return;
    }
    // While this is set, Form_Unload refuses to release the globals and the update question keeps
    // postponing itself. It must be cleared on the way out, which is why the work in between runs
    // in trap steps.
    booProcesoEnCurso_ = true;
    Deshabilitar();
    t.step([&] {
        consulta->strIdioma = strIdioma_;
        consulta->booDesarrollo = false;
        consulta->strBDLectura = strBDLecturaRuta();
        consulta->strBDEscritura = strBDEscrituraRuta();
    });
    t.step([&] {
        QWidget* w = consulta->ventana();
        if (w) w->show();
        // Keeps this function waiting while the query reports itself active, so the object and its
        // window are not destroyed under the user.
        ui::EsperarVentana(w, [&] { return consulta->booActivo(); });
    });
    // The query goes before the main window is enabled again, so the user cannot start another
    // command while it is still being taken down.
    consulta.reset();
    Habilitar(true, true);
    booProcesoEnCurso_ = false;
}

// Dereferences goGestorRed, so callers test it for null first. They keep the result in a local
// variable, which makes the exclusive access last until they return, on every path.
std::unique_ptr<network::AccesoExclusivo> Mdi::accesoExclusivo() {
    auto acceso = std::make_unique<network::AccesoExclusivo>(*g_.goGestorRed);
    if (acceso->booObtenido()) return acceso;
    // Other users, unless the network database failed for a cause of its own.
    const QString& causa = g_.goGestorRed->strErrorConexion;
    // The cause is read after the attempt has failed. An empty one means other users are connected
    // (message 19); otherwise the text of the cause itself is shown.
    if (causa.isEmpty())
        ui::msgBox(strMensaje(19), ui::Icon::Information, ui::Buttons::Ok, strTitulo());
    else
        ui::msgBox(causa, ui::Icon::Critical, ui::Buttons::Ok, strTitulo());
    return nullptr;
}

// ------------------------------------------------------------------ backup and restore

void Mdi::MnuHacerCopia_Click(int) {
    vb::Trap t(QStringLiteral("Hacer Copia"));
    if (!g_.goGestorRed || !g_.goBDEscritura) {
        t.fail(vb::Error(vb::errObjectRequired).description());
        return;
    }
    const auto acceso = accesoExclusivo();
    if (!acceso) return;
    // The program's own connection must let go of the file before it is copied. From here on every
    // path has to reach the reconnection at the end.
    t.step([&] { g_.goBDEscritura->CerrarBD(); });
    {
        backup::clsGestorCopiaSeguridad copia;
        // The success of this step is kept in seguir, so a half-configured manager does not go on
        // to save.
        bool seguir = t.step([&] {
            copia.strIdioma = strIdioma_;
            copia.strClave = kClaveCopia;
            copia.strModelo = Programa::Modelo;
            copia.intEjercicio = Programa::intEjercicio;
            copia.strCarpetaTrabajo = g_.strCarpetaTrabajo;
            copia.strCarpetaSeleccionArchivos = g_.strCarpetaTrabajo;
        });
        // If adding the file raises, the assignment does not happen and seguir keeps its earlier
        // value.
        t.step([&] { seguir = seguir && copia.booAgregarFichero(QString(), Programa::BDEscritura); });
        if (seguir) {
            t.step([&] {
                QString fichero;
                bool cancelado = false;
                // Three outcomes: false shows message 17 with the file, true without cancelling
                // shows message 15 with the location, and true with cancelado set says nothing
                // because the user backed out.
                if (!copia.booSalvar(fichero, cancelado))
                    ui::msgBox(strMensaje(17) + u' ' + fichero, ui::Icon::Information, ui::Buttons::Ok, strTitulo());
                else if (!cancelado)
                    // Where the copy is, with a way to open its folder.
                    ui::sink().showOutput({strTitulo(), strMensaje(15) + u' ' + platform::nativePath(fichero), {fichero}});
            });
        }
    }
    // Outside the seguir test, so the database is opened again after a failed or cancelled copy
    // too. Exclusive access is still held here, since acceso goes at the end of the function.
    t.step([&] { g_.goBDEscritura->booConectar(strBDEscrituraRuta(), false, false); });
}

void Mdi::MnuRecuperarCopia_Click(int) {
    vb::Trap t(QStringLiteral("Recuperar Copia"));
    if (!g_.goGestorRed || !g_.goBDEscritura) {
        t.fail(vb::Error(vb::errObjectRequired).description());
        return;
    }
    // The child windows read the user database through connections of their
    // own: they close before the database is replaced.
    mdiArea_->closeAllSubWindows();
    // A child that refused to close is still in the list. The restore gives up here, before taking
    // exclusive access or closing the database.
    if (!mdiArea_->subWindowList().isEmpty()) return;
    const auto acceso = accesoExclusivo();
    if (!acceso) return;
    t.step([&] { g_.goBDEscritura->CerrarBD(); });
    {
        // The optional lets the manager be constructed inside a trap step. Its block ends before
        // the reconnection, so the manager is gone by the time the database opens again.
        std::optional<backup::clsGestorCopiaSeguridad> copia;
        t.step([&] { copia.emplace(); });
        if (t.ok()) {
            t.step([&] {
                copia->strIdioma = strIdioma_;
                copia->strClave = kClaveCopia;
                copia->strCarpetaSeleccionArchivos = g_.strCarpetaTrabajo;
                copia->strCarpetaTrabajo = g_.strCarpetaTrabajo;
                copia->strBDLectura = strBDLecturaRuta();
                copia->strFIni = strFicheroIniRuta();
                // The manager may come without a collection, so one is created before the two
                // summary queries are added.
                if (!copia->colConsultas) copia->colConsultas = vb::Collection::create();
                copia->colConsultas->Add(vb::Variant(QStringLiteral("RESUMEN_DECLARANTES")));
                copia->colConsultas->Add(vb::Variant(QStringLiteral("RESUMEN_PRESENTADOR")));
                copia->strTituloListaElementos = strMensaje(68);
                copia->strTituloNumElementos = strMensaje(69);
                copia->objConversorBD = g_.goConversionBD;
            });
            // booProcesoEnCurso_ is not set here; the disabled window alone holds back the update
            // question.
            Deshabilitar();
            t.step([&] {
                bool cancelado = false;
                if (!copia->booRestaurar(cancelado, true)) {
                    ui::msgBox(strMensaje(18), ui::Icon::Information, ui::Buttons::Ok, strTitulo());
                    // booRestaurar reports this failure by returning false instead of raising, so
                    // the trap is marked by hand. Otherwise the test of t.ok() after the
                    // reconnection would treat the restore as a success.
                    t.markFailed();
                } else if (!cancelado) {
                    ui::msgBox(strMensaje(16), ui::Icon::Information, ui::Buttons::Ok, strTitulo());
                }
            });
            Habilitar(false, false);
        }
    }
    // Runs whether the restore succeeded, failed or was cancelled, because the connection was
    // closed above in each case.
    t.step([&] { g_.goBDEscritura->booConectar(strBDEscrituraRuta(), false, false); });
    // The reopened database is registered with the change control only if the trap is still clear,
    // the factory is set and there is a database handle. A cancelled restore does not mark the
    // trap, so it registers the database as well.
    if (t.ok() && g_.crearControlCambios && g_.goBDEscritura->Dtb()) {
        t.step([&] {
            if (auto control = g_.crearControlCambios()) control->booRegistrarBaseDatos(*g_.goBDEscritura->Dtb());
        });
    }
}

// ------------------------------------------------------------------ import

void Mdi::MnuImportacion_Click(int) {
    vb::Trap t(QStringLiteral("Importar Datos"));
    // The presenter and registration checks come before exclusive access is requested, so their
    // boxes and the data screen do not keep other workstations out.
    if (!TDQ73_MAIN::booExistePresentador(g_)) {
        ui::msgBox(strMensaje(26), ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
        TDQ73_MAIN::MostrarDatosPresentador(g_, strIdioma_);
        return;
    }
    if (!RegistroVentanas::instancia().booRegistrada(Ventana::Importacion)) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("MnuImportacion")));
        return;
    }
    if (!g_.goGestorRed) {
        t.fail(vb::Error(vb::errObjectRequired).description());
        return;
    }
    const auto acceso = accesoExclusivo();
    if (!acceso) return;
    ComponentesImportacion imp;
    t.step([&] {
        imp = RegistroVentanas::instancia().crear<ComponentesImportacion>(Ventana::Importacion);
        if (!imp.importador || !imp.gestor) throw vb::Error(vb::errObjectRequired);
        imp.importador->strIdioma = strIdioma_;
    });
    // Repeats the test from inside the step, because the error raised there ends only the step,
    // not this function.
    if (!imp.importador || !imp.gestor) return;
    // Stays false when a call in the next step raises before booInicializar returns, so an
    // importer without its configuration is not run.
    bool iniciado = false;
    t.step([&] {
        imp.gestor->AsignarImportador(imp.importador);
        imp.gestor->AsignarConfiguracion(strFicheroIniRuta(), strIdioma_, Programa::Modelo);
        iniciado = imp.gestor->booInicializar(strBDLecturaRuta());
    });
    if (!iniciado) return;
    t.step([&] {
        // The query reads the user database, while initialisation uses the read database; the two
        // paths must not be swapped.
        imp.gestor->booAgregarConsulta(QStringLiteral("SELECT * FROM LST01"), strBDEscrituraRuta(),
                                       QStringLiteral("LST_RETENEDORES"));
    });
    t.step([&] {
        imp.gestor->booAgregarFormato(QStringLiteral("GZL2004"), QStringLiteral("MI_FORMATO_ENTRADA"), strMensaje(27), 0,
                                      QString());
    });
    // Covers only the import itself. The returns above happen before the window is disabled, so
    // they have nothing to undo.
    booProcesoEnCurso_ = true;
    Deshabilitar();
    t.step([&] { imp.gestor->Importar(); });
    Habilitar(true, true);
    booProcesoEnCurso_ = false;
}

// ------------------------------------------------------------------ filing

void Mdi::mnuImpresion_Click(int) {
    vb::Trap t(QStringLiteral("Menu Impresión/Internet"));
    // Tested before exclusive access is taken, so an unregistered screen costs other users
    // nothing.
    if (!RegistroVentanas::instancia().booRegistrada(Ventana::Presentacion)) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuImpresion")));
        return;
    }
    if (!g_.goGestorRed) {
        t.fail(vb::Error(vb::errObjectRequired).description());
        return;
    }
    const auto acceso = accesoExclusivo();
    if (!acceso) return;
    // Exclusive access is already held at this point, so it lasts while the presenter's data
    // screen is shown and is given back on return.
    if (!TDQ73_MAIN::booExistePresentador(g_)) {
        ui::msgBox(strMensaje(22), ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
        TDQ73_MAIN::MostrarDatosPresentador(g_, strIdioma_);
        return;
    }
    ComponentesPresentacion pre;
    t.step([&] {
        pre = RegistroVentanas::instancia().crear<ComponentesPresentacion>(Ventana::Presentacion);
        if (!pre.gestor || !pre.presentacion) throw vb::Error(vb::errObjectRequired);
        pre.presentacion->strIdioma = strIdioma_;
    });
    // Both parts are needed from here on, and the error raised in the step above does not leave
    // the function by itself.
    if (!pre.gestor || !pre.presentacion) return;
    t.step([&] {
        pre.gestor->strIdioma = strIdioma_;
        pre.gestor->strModelo = Programa::Modelo;
        pre.gestor->strBD = strBDEscrituraRuta();
        pre.gestor->strCaption = strMensaje(37);
        pre.gestor->strConsulta = QStringLiteral("LST03");
        pre.gestor->strFicConfiguracion = strFicheroIniRuta();
        pre.gestor->booExclusivo = false;
        // The manager drives the selection screen and reaches the filing through this link, so it
        // must be set before the configuration is loaded.
        pre.gestor->objPresentacion = pre.presentacion;
    });
    // Remains false if loading raises, which skips the selection screen but not the Cerrar call at
    // the end.
    bool cargada = false;
    t.step([&] { cargada = pre.gestor->booCargarConfiguracion(strBDLecturaRuta()); });
    if (cargada) {
        Deshabilitar();
        t.step([&] { pre.gestor->booMostrarPantallaSeleccion(); });
        // Returns the focus to the main window without maximising it, unlike the query and the
        // import.
        Habilitar(true, false);
    }
    // Runs whether or not the configuration loaded, and while exclusive access is still held,
    // since acceso is released only on return.
    t.step([&] { pre.gestor->Cerrar(); });
}

// ------------------------------------------------------------------ presenter

void Mdi::MnuPresentador_Click(int) { TDQ73_MAIN::MostrarDatosPresentador(g_, strIdioma_); }

}  // namespace shell
