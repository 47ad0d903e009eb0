// The main window's commands that open a component of another part of the
// system and hand it paths and the language: the attached letters, the
// filing-file viewer, the help pages, the help-desk contact page, the update
// search and the settings dialog.
#include "Componentes.h"
#include "GlobalesPrograma.h"
#include "Mdi.h"

#include "platform/Program.h"
#include "vb/Trap.h"

namespace shell {

namespace {

// The letter of a command: created, given the two databases, shown, released.
void MostrarDocumento(const model::Globales& g, const QString& p_strClave, const QString& p_strTituloError,
                      const QString& p_strIdioma, const QString& p_strCaption) {
    // One trap, with the title the caller passed, covers all three steps: creation, paths and
    // display.
    vb::Trap t(p_strTituloError);
    std::unique_ptr<IDocumentoAdjunto> doc;
    t.step([&] { doc = RegistroVentanas::instancia().crear<std::unique_ptr<IDocumentoAdjunto>>(p_strClave); });
    // The pointer starts null and is filled only inside the step, so this test covers a creation
    // that raised as well as a registry that gave nothing back. The return keeps the next steps
    // from using a null component.
    if (!doc) {
        MostrarNoDisponible(g, p_strIdioma, p_strCaption);
        return;
    }
    // Both database paths go in before Mostrar, whose arguments carry only the language, the model
    // and the test-version flag.
    t.step([&] {
        doc->strBDProgramaAyuda = strBDLecturaRuta();
        doc->strBDEscrituraPA = strBDEscrituraRuta();
    });
    t.step([&] { doc->Mostrar(p_strIdioma, Programa::Modelo, booVersionPruebas()); });
}

}  // namespace

// Asks for the Rectificacion component. The command's own name serves twice: as the trap's title
// and as the key to the caption shown when the component is not available.
void Mdi::mnuEscrito_Click(int) {
    MostrarDocumento(g_, Ventana::Rectificacion, QStringLiteral("mnuEscrito"), strIdioma_,
                     strTituloComando(QStringLiteral("mnuEscrito")));
}

// Follows the same path as mnuEscrito_Click, with the Requerimiento component under this command's
// name.
void Mdi::mnuContestacion_Click(int) {
    MostrarDocumento(g_, Ventana::Requerimiento, QStringLiteral("mnuContestacion"), strIdioma_,
                     strTituloComando(QStringLiteral("mnuContestacion")));
}

void Mdi::mnuRecurso_Click(int) {
    MostrarDocumento(g_, Ventana::Recurso, QStringLiteral("mnuRecurso"), strIdioma_,
                     strTituloComando(QStringLiteral("mnuRecurso")));
}

// Works in stages: create, configure, initialise, show. The main window is disabled only for the
// last one, so the early returns have nothing to undo.
void Mdi::MnuVisor_Click(int) {
    vb::Trap t;
    std::unique_ptr<IVisor> visor;
    t.silent([&] { visor = RegistroVentanas::instancia().crear<std::unique_ptr<IVisor>>(Ventana::Visor); });
    if (!visor) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("MnuVisor")));
        return;
    }
    t.silent([&] {
        visor->strFicheroConfiguracion = strRutaPrograma(QStringLiteral("Visor.ini"));
        visor->strIdioma = strIdioma_;
        visor->lngTamaño = 5;
        visor->strBDL = strBDLecturaRuta();
        visor->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
        visor->strMascaraFicDisquete = QStringLiteral("*.*");
        visor->strMascaraFicInternet = QStringLiteral("*.Q73");
    });
    // Starts false so that an initialisation that raises ends like one that answers false: the
    // command leaves before the main window is touched.
    bool iniciado = false;
    t.silent([&] { iniciado = visor->booInicializar(); });
    if (!iniciado) return;
    booProcesoEnCurso_ = true;
    Deshabilitar();
    t.silent([&] { visor->Mostrar(); });
    // Stands outside the step of Mostrar, so that an error trapped there does not leave the window
    // disabled or the flag set. The window is enabled while booProcesoEnCurso_ is still true; the
    // flag falls last.
    Habilitar(true, true);
    booProcesoEnCurso_ = false;
}

void Mdi::mnuAyInd_Click(int) {
    vb::Trap t;
    std::unique_ptr<IGestorAyuda> ayuda;
    t.silent([&] { ayuda = RegistroVentanas::instancia().crear<std::unique_ptr<IGestorAyuda>>(Ventana::Ayuda); });
    if (!ayuda) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuAyInd")));
        return;
    }
    // The help folder is the program folder followed directly by "\_html".
    t.silent([&] { ayuda->strRuta = strCarpetaPrograma() + QStringLiteral("/_html"); });
    // Comes after strRuta is set, because this call is given no folder.
    t.silent([&] { ayuda->MostrarAyuda(QStringLiteral("Normativa"), strIdioma_, QString(), QStringLiteral("HTML")); });
}

void Mdi::mnuAyCons_Click(int) {
    vb::Trap t;
    std::unique_ptr<IPaginaContacto> pagina;
    t.silent([&] { pagina = RegistroVentanas::instancia().crear<std::unique_ptr<IPaginaContacto>>(Ventana::Contacto); });
    if (!pagina) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuAyCons")));
        return;
    }
    t.silent([&] {
        pagina->strIdioma = strIdioma_;
        MostrarModal(pagina->ventana());
    });
}

void Mdi::mnuAyActu_Click(int) {
    vb::Trap t(QStringLiteral("Menu Actualización"));
    std::unique_ptr<IGesActualiz> act;
    t.step([&] { act = RegistroVentanas::instancia().crear<std::unique_ptr<IGesActualiz>>(Ventana::Actualizaciones); });
    if (!act) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuAyActu")));
        return;
    }
    // Both answers start false, so an update search that fails before setting them triggers
    // neither a copy nor an exit.
    bool terminar = false, copia = false;
    t.step([&] {
        const platform::Version v = platform::programVersion();
        act->GestionarActualizaciones(booVersionPruebas(), strIdioma_, strFicheroIniRuta(), v.major, v.minor, v.revision,
                                      g_.strCarpetaTrabajo, terminar, copia);
    });
    // The component is released before either follow-up command runs, so it is no longer alive if
    // the program closes.
    act.reset();
    // The order matters when both answers are true: the copy is made first, and only then does
    // MnuRet_Click run.
    if (copia) MnuHacerCopia_Click(0);
    if (terminar) MnuRet_Click(3);
}

void Mdi::mnuParams_Click(int) {
    vb::Trap t;
    std::unique_ptr<IGesParamApp> param;
    t.silent([&] { param = RegistroVentanas::instancia().crear<std::unique_ptr<IGesParamApp>>(Ventana::Parametros); });
    if (!param) {
        MostrarNoDisponible(g_, strIdioma_, strTituloComando(QStringLiteral("mnuParams")));
        return;
    }
    // Everything the dialog needs travels in this one call, so there are no fields to fill
    // beforehand as there are for the letters and the viewer.
    t.silent([&] {
        const platform::Version v = platform::programVersion();
        bool csa = true;
        param->Gestionar(strIdioma_, strFicheroIniRuta(), strBDEscrituraRuta(), strRutaPrograma(Programa::BDRed),
                         strRutaPrograma(Programa::Ejecutable), v.major, v.minor, v.revision, csa);
    });
}

}  // namespace shell
