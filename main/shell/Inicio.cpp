#include "Inicio.h"

#include "B_API.h"
#include "B_Utilidades_Comun.h"
#include "install/ClsConfInstalacion.h"
#include "ClsConversionBD.h"
#include "Componentes.h"
#include "F_INICIO.h"
#include "GlobalesPrograma.h"
#include "Mdi.h"
#include "install/RecuperacionEjercicioAnterior.h"
#include "ZNG_ConfigRegional.h"
#include "ZNG_FIC.h"
#include "install/clsControlCambios.h"
#include "clsGestorCopiaSeguridad.h"
#include "clsGestorPantallas.h"
#include "install/clsInstalacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "install/clsProcesadorTareas.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "model/CargaGlobales.h"
#include "model/TDQ73_MAIN.h"
#include "network/clsGestorRed.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/SaveFile.h"
#include "ui/FicheroPDF.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace shell {

namespace {

// The user tables an upgrade carries over (with their rows, or keeping the
// new database's rows), in an order where a referenced table comes first.
void RegistrarTablas(backup::ClsConversionBD& c) {
    for (const char16_t* t : {u"PERSONAS", u"PRESENTADOR", u"RETENEDOR", u"PERCEPTOR", u"M6RK", u"DA_PERSONAS",
                              u"DA_RECTIFICACION", u"DA_RECURSO", u"DA_REQUERIMIENTO", u"MARCAS_IMPORTACION"})
        c.booAgregarTabla(QString::fromUtf16(t), true);
    for (const char16_t* t : {u"T_DESTINOS", u"T_VERSION", u"DA_LISTA_PERIODOS"})
        c.booAgregarTabla(QString::fromUtf16(t), false);
}

// The texts of the start window's steps.
QString mensajePaso(model::PasoCarga p) {
    switch (p) {
    case model::PasoCarga::BDLectura6RK:
    case model::PasoCarga::BDLectura: return QStringLiteral("Abriendo base de datos de lectura");
    case model::PasoCarga::BDEscritura: return QStringLiteral("Abriendo base de datos de escritura");
    case model::PasoCarga::Mensajes: return QStringLiteral("Cargando el gestor de mensajes");
    case model::PasoCarga::Pantallas: return QStringLiteral("Cargando el gestor de pantallas");
    case model::PasoCarga::Objetos: return QStringLiteral("Cargando el gestor de objetos");
    case model::PasoCarga::Errores: return QStringLiteral("Cargando el gestor de errores");
    case model::PasoCarga::Validaciones: return QStringLiteral("Cargando el gestor de validaciones");
    case model::PasoCarga::ConexionesSQL: return QStringLiteral("Cargando el gestor de conexiones SQL");
    case model::PasoCarga::Formatos: return QStringLiteral("Cargando el gestor de ficheros");
    default: return QString();
    }
}


// The folders of `carpetas` that are folders (not links planted in their
// place), as native paths.
QStringList carpetasReales(const QStringList& carpetas) {
    QStringList r;
    for (const QString& c : carpetas) {
        if (c.trimmed().isEmpty()) continue;
        const QString nativa = platform::nativePath(c.trimmed());
        if (platform::isSymLink(nativa) || !QFileInfo(nativa).isDir() || r.contains(nativa)) continue;
        r << nativa;
    }
    return r;
}

// Removes the work files that writes cut short at an earlier run left in
// the folders where this program and the print module write for this user
// (a program killed in the middle of a save, a filing run cut short): the
// program folder, the print module's, the configuration folder, the
// internet and disk-copy folders beside the program and the folder the last
// PDF file went to. A work file whose writer still works stays. The working
// folder, which may be shared, is another matter (RecogerEnCarpetaTrabajo).
void RecogerEscriturasCortadas() {
    const QString programa = platform::Folders::program();
    const QStringList carpetas{
        programa,
        programa + QStringLiteral("/MODIMP"),
        platform::Folders::config(),
        programa + QStringLiteral("/Pordalia"),
        programa + QStringLiteral("/Soporte"),
        ui::strCarpetaUltimoPDF()};
    for (const QString& c : carpetasReales(carpetas)) platform::SaveFile::BorrarTemporales(c);
}

// The working folder and its internet and disk-copy folders, which other
// workstations may be writing in: whether they hold work files at all.
QStringList carpetasDeTrabajo(const QString& p_strTrabajo) {
    return carpetasReales({p_strTrabajo, ZNG_FIC::strComponerRuta(p_strTrabajo, QStringLiteral("Pordalia")),
                           ZNG_FIC::strComponerRuta(p_strTrabajo, QStringLiteral("Soporte"))});
}

bool booHayTemporales(const QStringList& p_Carpetas) {
    for (const QString& c : p_Carpetas)
        for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (platform::SaveFile::booEsNombreTemporal(n)) return true;
    return false;
}

}  // namespace

bool BooCSA() {
    vb::Trap t(QStringLiteral("BooCSA"));
    const QString ini = strFicheroIniRuta();
    const QString trabajo = gPrograma().strCarpetaTrabajo;
    t.step([&] {
        B_Utilidades_Comun::GrabarIniRuta(ini, QStringLiteral("CSA"), QStringLiteral("ArchivoCSA"),
                                          ZNG_FIC::strComponerRuta(trabajo, QStringLiteral("TDQ73_2011.CSA")));
        B_Utilidades_Comun::GrabarIniRuta(ini, QStringLiteral("CSA_AGREGAR"), QStringLiteral("Archivo"),
                                          ZNG_FIC::strComponerRuta(trabajo, Programa::BDEscritura));
    });
    bool lanzado = true;
    t.step([&] {
        const QString activa = B_Utilidades_Comun::strLeerIni(strCarpetaPrograma(), Programa::FicheroIni,
                                                              QStringLiteral("CSA"), QStringLiteral("Activa"),
                                                              QStringLiteral("S"));
        if (activa == u"N") return;
        // Both paths quoted: a folder name with blanks stays one argument.
        const QString programa = strRutaPrograma(QStringLiteral("CSA.exe"));
        // A backup program that is not installed has nothing to run: the
        // user is told, and the start goes on, so that the setting that asks
        // for it can still be switched off in the program. A program that is
        // there and cannot be started still stops the start.
        if (!ZNG_FIC::booExisteFichero(programa)) {
            ui::msgBox(ui::strTexto(QStringLiteral("La copia de seguridad automática está activada, pero su programa "
                                                   "«%1» no está instalado: no se ha hecho la copia. Puede "
                                                   "desactivarla en la configuración de la aplicación."),
                                    QStringLiteral("Segurtasun kopia automatikoa aktibatuta dago, baina haren «%1» "
                                                   "programa ez dago instalatuta: ez da kopiarik egin. Aplikazioaren "
                                                   "konfigurazioan desaktiba dezakezu."))
                           .arg(platform::nativePath(programa)),
                       ui::Icon::Warning, ui::Buttons::Ok, model::strTituloOrganismo());
            return;
        }
        lanzado = B_Utilidades_Comun::booLanzarProceso(u'"' + programa + QStringLiteral("\" \"") + ini + u'"', true, 1);
    });
    return lanzado && t.ok();
}

Mdi* Main(const OpcionesInicio& p_Opciones) {
    GlobalesPrograma& g = gPrograma();
    // The program's own name titles every box that carries no title of its
    // own; the file name of the executable never does.
    QCoreApplication::setApplicationName(Programa::Titulo);
    g.strTituloAplicacion = Programa::Titulo;
    // A document or folder that the desktop cannot open is told in the
    // user's language, once the messages are loaded.
    general::B_API::setTextoNoAbierto([](const QString& p_strRuta) {
        const GlobalesPrograma& programa = gPrograma();
        if (!programa.goGestorMensajes) return QString();
        const QString texto =
            model::TDQ73_MAIN::strObtenerTextoMensaje(programa, QStringLiteral("PAN"), 204, ui::idioma());
        return texto.isEmpty() ? texto : texto.arg(p_strRuta);
    });
    vb::Trap t(QStringLiteral("Main"));
    bool fallo = false;
    // A step whose run-time error shows the "Main" box and fails the start-up.
    auto paso = [&](auto&& f) {
        if (!t.step(f)) fallo = true;
    };
    const QString carpeta = strCarpetaPrograma();
    QString idioma = QStringLiteral("C");
    bool booPrimeraVez = false, booPrimerPuesto = false;
    QStringList escriturasDeshechas;
    // The update check runs behind the start-up and the main window: its
    // outcome goes to the main window when that exists, or waits for it.
    struct Busqueda {
        bool booTerminada = false, booNueva = false;
        QString strMensaje;
        QPointer<Mdi> mdi;
    };
    auto busqueda = std::make_shared<Busqueda>();
    std::unique_ptr<IGesActualiz> actualizacion;
    std::unique_ptr<screens::F_INICIO> inicio;
    auto mensaje = [&](const QString& texto) {
        if (inicio) inicio->strMensaje(texto);
    };

    // 1. Language; 2. decimal separator (a wrong one ends the program here).
    paso([&] {
        idioma = B_Utilidades_Comun::strLeerIni(carpeta, Programa::FicheroIni, QStringLiteral("Opciones"),
                                                QStringLiteral("Idioma"), QStringLiteral("C"));
    });
    ui::setIdioma(idioma);
    ZNG_ConfigRegional::ComprobarSeparadorDecimal();

    // 3. Converter and installation.
    if (!fallo) {
        paso([&] {
            g.goConversionBD = std::make_shared<backup::ClsConversionBD>();
            RegistrarTablas(*g.goConversionBD);
        });
        paso([&] {
            install::ClsConfInstalacion conf;
            conf.strBDVacia = Programa::BDVacia;
            conf.clsConverBD = g.goConversionBD;
            conf.AgregarArchivosRed(strRutaPrograma(Programa::BDEscritura), QStringLiteral("BD_ESCRITURA"));
            conf.AgregarArchivosRed(strRutaPrograma(Programa::BDRed), QString());
            conf.StrFicheroINI = strFicheroIniRuta();
            conf.strBDRed = Programa::BDRed;
            if (p_Opciones.dialogosInstalacion) conf.dialogos = p_Opciones.dialogosInstalacion;
            if (!conf.booCompletarInstalacion()) fallo = true;
            booPrimeraVez = conf.booPrimeraVez();
            booPrimerPuesto = conf.booPrimerPuesto();
            escriturasDeshechas = conf.strEscriturasDeshechas();
            g.strCarpetaTrabajo = conf.strCarpetaTrabajo();
        });
    }
    // The working folder takes the user's data: one that cannot be written
    // is said so, with its cause, before anything is opened there.
    if (!fallo && !g.strCarpetaTrabajo.isEmpty()) {
        platform::Causa causa = platform::Causa::Otra;
        if (!platform::booCarpetaEscribible(g.strCarpetaTrabajo, causa)) {
            ui::msgBox(platform::strCausa(causa, g.strCarpetaTrabajo), ui::Icon::Critical, ui::Buttons::Ok,
                       model::strTituloOrganismo());
            fallo = true;
        }
    }
    // 4. Automatic backup; 5. installation files.
    if (!fallo) paso([&] { fallo = !BooCSA(); });
    if (!fallo) paso([&] { fallo = !install::clsInstalacion().booCompletarInstalacion(carpeta, Programa::FicheroIni); });
    // 6. The help pages' package, when this build has the installer of
    // packages: into "_html", the folder the help window reads.
    if (!fallo) {
        paso([&] {
            auto cin = RegistroVentanas::instancia().crear<std::unique_ptr<IInstalacionCIN>>(Ventana::InstalacionCIN);
            if (cin)
                cin->GestionarArchivoCIN(strRutaPrograma(QStringLiteral("_HTML.CIN")),
                                         strRutaPrograma(QStringLiteral("_html")));
        });
    }
    // 7. The screen manager exists whatever happened before.
    paso([&] { g.goGestorPantallas = std::make_shared<screens::clsGestorPantallas>(); });
    // 8. Start window.
    if (!fallo) {
        paso([&] {
            g.goGestorPantallas->ObtenerPantallaInicio(inicio);
            if (!inicio) throw vb::Error(vb::errObjectRequired);
            inicio->strAplicacion = Programa::Titulo + QStringLiteral("\r\n\r\n") + Programa::TextoModelo +
                                    QStringLiteral("\r\n");
            inicio->strEjercicio = Programa::Ejercicio;
            inicio->show();
        });
    }
    // 9. Pending tasks.
    if (!fallo) {
        paso([&] {
            mensaje(QStringLiteral("Procesando Tareas"));
            install::clsProcesadorTareas().PA_ProcesarTareasPendientes();
        });
    }
    // 10. Update check, when this build has the update component.
    if (!fallo) {
        paso([&] {
            actualizacion =
                RegistroVentanas::instancia().crear<std::unique_ptr<IGesActualiz>>(Ventana::Actualizaciones);
            if (!actualizacion) return;
            mensaje(QStringLiteral("Buscando Actualizaciones"));
            const platform::Version v = platform::programVersion();
            actualizacion->ComprobarActualizacionesSinEsperar(
                v.revision > 0, idioma, strFicheroIniRuta(), v.major, v.minor, v.revision,
                g.strCarpetaTrabajo, [busqueda](bool p_booNueva, const QString& p_strMensaje) {
                    busqueda->booTerminada = true;
                    busqueda->booNueva = p_booNueva;
                    busqueda->strMensaje = p_strMensaje;
                    if (busqueda->mdi) busqueda->mdi->AvisoActualizacion(p_booNueva, p_strMensaje);
                });
        });
    }
    // 11. Network registration and shared connection.
    if (!fallo) {
        paso([&] {
            mensaje(QStringLiteral("Abriendo el Interfaz de Red"));
            g.goGestorRed = std::make_shared<network::clsGestorRed>();
            if (!g.goGestorRed->booInicializar(ZNG_FIC::strComponerRuta(g.strCarpetaTrabajo, QStringLiteral("_Usuarios")))) {
                fallo = true;
                return;
            }
            g.goGestorRed->strBD_RED = ZNG_FIC::strComponerRuta(g.strCarpetaTrabajo, Programa::BDRed);
            // A restore cut short at an earlier run (the program killed) left
            // its copies of the user database in the working folder. They go
            // when no other program works there: one that is restoring holds
            // the folder alone. Without network management nothing tells, and
            // they stay.
            // So do the work files of writes cut short there (a run killed
            // while it wrote an exchange or filing file).
            const bool restauracion = QFileInfo(platform::nativeTargetPath(
                                                    backup::clsGestorCopiaSeguridad::strCarpetaRestauracion(
                                                        g.strCarpetaTrabajo)))
                                          .isDir();
            const QStringList deTrabajo = carpetasDeTrabajo(g.strCarpetaTrabajo);
            if (g.goGestorRed->booHabilitado() && (restauracion || booHayTemporales(deTrabajo)) &&
                g.goGestorRed->booConectarAccesoExclusivo()) {
                if (restauracion) backup::clsGestorCopiaSeguridad::RecogerRestauracionCortada(g.strCarpetaTrabajo);
                for (const QString& c : deTrabajo) platform::SaveFile::BorrarTemporales(c);
            }
            if (!g.goGestorRed->booConectarAccesoCompartido()) {
                // Another user's exclusive use, or what kept the database from opening.
                const QString& causa = g.goGestorRed->strErrorConexion;
                ui::msgBox(causa.isEmpty() ? QStringLiteral("El programa está bloqueado por otro usuario.") : causa,
                           causa.isEmpty() ? ui::Icon::Information : ui::Icon::Critical, ui::Buttons::Ok,
                           model::strTituloOrganismo());
                fallo = true;
            }
        });
    }
    // 12 to 24. Databases, change tracking, managers, code lists, design check, record layouts.
    if (!fallo) {
        paso([&] {
            g.crearControlCambios = install::clsControlCambios::fabrica(strFicheroIniRuta());
            const auto aviso = [&](model::PasoCarga p) {
                const QString texto = mensajePaso(p);
                if (!texto.isEmpty()) mensaje(texto);
                if (p != model::PasoCarga::Pantallas) return true;
                return g.goGestorPantallas->booCargarGestorPantallas(*g.goBDLectura);
            };
            if (!model::booCargarGlobales(g, carpeta, ZNG_FIC::strComponerRuta(g.strCarpetaTrabajo, Programa::BDEscritura),
                                          aviso))
                fallo = true;
        });
    }
    // 25. The previous year's data, on the first run of the first workstation.
    // A copy the user asked for and that failed ends the program, the first
    // run not done, so that the next start offers the data again.
    bool copiaFallida = false;
    if (!fallo && booPrimeraVez && booPrimerPuesto) {
        paso([&] {
            copiaFallida = !install::TDQ73_MAIN::RecuperarDatosEjercicioAnterior(
                idioma, g.strCarpetaTrabajo, [&]() -> std::unique_ptr<install::IDialogoRecuperacion> {
                    auto d = RegistroVentanas::instancia().crear<std::unique_ptr<install::IDialogoRecuperacion>>(
                        Ventana::RecuperacionAnterior);
                    if (!d) MostrarNoDisponible(g, idioma, Programa::TextoModelo);
                    return d;
                });
        });
        // Its own errors never fail the start-up.
        fallo = false;
    }
    // 26. The start window goes.
    if (inicio) t.step([&] { inicio->Descargar(); });
    inicio.reset();
    if (copiaFallida) {
        LiberarObjetosGlobales(g);
        return nullptr;
    }

    // 27. One box for every failure, and everything released.
    if (fallo) {
        t.step([&] {
            ui::msgBox(QStringLiteral("No se pudo iniciar correctamente la carga de la aplicación '") + Programa::Titulo +
                           u'-' + Programa::Ejercicio + QStringLiteral("'."),
                       ui::Icon::Critical, ui::Buttons::Ok, model::strTituloOrganismo());
        });
        LiberarObjetosGlobales(g);
        return nullptr;
    }
    // A filing run cut short at an earlier start (the program killed while the
    // print module worked) left files: they go, and the user is told that
    // nothing of that run was recorded as filed.
    t.step([&] {
        // The temporary folders of runs cut short go without a word: they
        // hold nothing the user has to know about.
        model::CarpetaTemporalEnCurso::Recoger();
        RecogerEscriturasCortadas();
        const QStringList borrados = model::RegistroPresentacionEnCurso::Recoger();
        if (borrados.isEmpty()) return;
        ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("PAN"), 202, idioma) +
                       QStringLiteral("\n\n") + borrados.join(u'\n'),
                   ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
    });
    // A save cut short at an earlier run was undone before the databases
    // were opened: the user is told, and which files.
    if (!escriturasDeshechas.isEmpty()) {
        t.step([&] {
            ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g, QStringLiteral("PAN"), 203, idioma) +
                           QStringLiteral("\n\n") + escriturasDeshechas.join(u'\n'),
                       ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
        });
    }
    // 28. Not the first run any more; the main window.
    t.step([&] {
        B_Utilidades_Comun::GrabarIni(carpeta, Programa::FicheroIni, QStringLiteral("Instalacion"),
                                      QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    });
    Mdi* mdi = nullptr;
    t.step([&] {
        mdi = new Mdi(g);
        if (busqueda->booTerminada)
            mdi->AvisoActualizacion(busqueda->booNueva, busqueda->strMensaje);
        else
            busqueda->mdi = mdi;
        mdi->ConservarBusqueda(std::move(actualizacion));
        mdi->strIdioma(idioma);
        mdi->showMaximized();
    });
    return mdi;
}

}  // namespace shell
