// The certificate run: the per-payee certificates (form 6RK) of a list of
// payees (type "C", validated here, with the progress window) or of the one
// certificate on the certificate form (type "I"), written to the certificate
// data file and handed to the certificate print program M6RK/KZM6RK11.
#include "ClsPresentacion.h"
#include "FechaFirma.h"

#include "B_Utilidades_Comun.h"
#include "ZNG_FIC.h"
#include "ZNG_FOR.h"
#include "cert/F_PROCESO6RK.h"
#include "clsFicheroTemporal.h"
#include "clsGesPresentacion.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "F_IMPRESORA.h"
#include "model/ClsM6RK.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "printfile/Impresoras.h"
#include "ui/EsperaVentana.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPointer>

namespace model {

namespace {
using namespace Qt::StringLiterals;
}

// Gathers certificates into a temporary data file, has a separate program print them and judges
// the run by the error file that program leaves. The steps share the flag fallo: once it is set,
// those run through paso are skipped, while the closing ones still settle the pointer, the window
// and the work files. The print options are read first because they fill the one OTROS object that
// goes into each certificate group. The hook returned here is a single static object for the whole
// process and is applied only to a manager the run makes itself.
std::function<void(filing::clsGesPresentacion&)>& ClsPresentacion::configurarGestorM6RK() {
    static std::function<void(filing::clsGesPresentacion&)> f;
    return f;
}

// True needs every step to succeed. A payee that fails validation does not fail the run by itself:
// the others are still printed, and only a data file left empty turns that into a failure.
// Cancelling the print options gives False without an error message.
bool ClsPresentacion::booRealizarPresentacionM6RK(vb::Collection& p_Datos, const QString& p_strTipo,
                                                  bool& p_booRefresh, filing::clsGesPresentacion*& p_Presentacion) {
    vb::Trap trap(u"Realizar Presentacion M6RK"_s);
    bool fallo = false;
    // For work that makes sense only while nothing has failed.
    auto paso = [&](auto&& f) {
        if (!fallo && !trap.step(f)) fallo = true;
    };
    // For work that must be tried even after a failure, such as making the names of the work
    // files.
    auto siempre = [&](auto&& f) {
        if (!trap.step(f)) fallo = true;
    };
    const QString idioma = strIdioma;
    auto& objetos = *g_.goGestorObjetos;

    // 1. Preparation.
    p_booRefresh = false;
    auto otros = vb::Collection::create();
    // Decided by the type alone, so a list run shows its window whether or not the caller brought
    // a manager.
    const bool conProgreso = p_strTipo != u"I"_s;
    // Becomes null by itself if the window is destroyed elsewhere, which is why each use tests it
    // first.
    QPointer<cert::F_PROCESO6RK> progreso;
    if (conProgreso) progreso = new cert::F_PROCESO6RK(g_);
    std::unique_ptr<filing::clsGesPresentacion> propio;
    filing::clsGesPresentacion* gestor = p_Presentacion;
    // Stays true with a caller's manager; p_strTipo separates a list from a single certificate
    // only when the run makes its own.
    bool tipoLista = true;
    if (!gestor) {
        siempre([&] {
            propio = std::make_unique<filing::clsGesPresentacion>();
            propio->strIdioma = idioma;
            propio->strBD = ZNG_FIC::strComponerRuta(g_.strCarpetaTrabajo, u"TDQ73W11.MDB"_s);
            propio->strCaption = QString();
            propio->strConsulta = u"LST03"_s;
            propio->strFicConfiguracion = ZNG_FIC::strComponerRuta(platform::Folders::program(), u"TDQ73_2011.INI"_s);
            propio->booExclusivo = false;
            if (g_.goBDLectura && g_.goBDLectura->Dtb()) propio->booCargarMensajes(*g_.goBDLectura->Dtb());
            propio->frmImpresora = std::make_shared<filing::F_IMPRESORA>();
            // The hook comes last, so what it sets replaces the values given above.
            if (configurarGestorM6RK()) configurarGestorM6RK()(*propio);
        });
        // Null when the manager could not even be made; the next step tests for that.
        gestor = propio.get();
        tipoLista = p_strTipo.toUpper() == u"C"_s;
    }
    validators::clsFicheroTemporal temporal;
    QString ficDatos, ficParametros, ficErrores;
    siempre([&] {
        for (QString* f : {&ficDatos, &ficParametros, &ficErrores}) {
            *f = temporal.strCrear(platform::Folders::temp(), vb::Variant(u"ZNV"_s), vb::Variant(qint32(0)));
            // An empty name means that no file was made. Stopping here leaves the remaining names
            // empty, and the final move skips those.
            if (f->isEmpty()) throw vb::Error(vb::errPathFileAccess, platform::Folders::temp());
        }
    });

    // 2. Print options.
    QString lugar, fecha, impresora, previsualizar;
    qint32 copias = 0;
    QString dia, mes, anio;
    paso([&] {
        if (!gestor || !gestor->frmImpresora) throw vb::Error(vb::errObjectRequired);
        auto dlg = gestor->frmImpresora;
        dlg->strIdioma = idioma;
        dlg->booHabilDeudaAplaza = false;
        dlg->booImpresion = true;
        // Preview is offered only for a single certificate printed through the run's own manager.
        dlg->booHabilPrevisualizacion = p_strTipo == u"I"_s && !p_Presentacion;
        dlg->booAdministracion = false;
        dlg->strDocumento = idioma == u"C"_s ? u"Certificados 6RK"_s : u"6RK ziurtagiriak"_s;
        gestor->MostrarFormularioImpresion();
        // Cancelling is not an error: the flag is set without throwing, so no error is raised and
        // the later paso steps are skipped.
        if (!dlg->booAceptarPulsado) {
            fallo = true;
            return;
        }
        previsualizar = dlg->strValorParametro(u"PREV"_s);
        // The dialog may have cleared the value set above. In that case only the printer and the
        // preview option are taken, place and date stay empty and the copies stay at 0.
        if (dlg->booImpresion) {
            lugar = dlg->strValorParametro(u"LOC"_s);
            fecha = dlg->strValorParametro(u"FEC"_s);
            impresora = dlg->strValorParametro(u"IMP"_s);
            copias = ZNG_FOR::lngBAS_VAL(dlg->strValorParametro(u"INT"_s));
            // Checked before it is split, as an invalid date would give day and year 0 and no
            // month to look up.
            const QDate d = filing::datFechaFirma(fecha);
            if (!d.isValid()) throw vb::Error(vb::errTypeMismatch, strMensaje(u"PAN"_s, 160) + u' ' + fecha);
            dia = QString::number(d.day());
            // The list is read by position, so it must hold the months in calendar order: March is
            // item 3.
            const vb::CollectionRef meses = g_.colListas->Sub(u"MESES"_s);
            mes = meses->Item(d.month()).asCollection()->Text(idioma == u"C"_s ? u"DES_CAS"_s : u"DES_EUS"_s).trimmed();
            anio = QString::number(d.year());
        } else {
            impresora = dlg->strValorParametro(u"IMP"_s);
        }
    });

    // 3. The "OTROS" object shared by every certificate of the run.
    paso([&] {
        // Filled after the dialog step because its signature values come from there.
        if (!objetos.booCrearObjeto(u"OTROS"_s, *otros)) throw vb::Error(vb::errObjectRequired);
        const std::pair<const char16_t*, QString> valores[] = {
            {u"MODELO", u"6RK"_s}, {u"IDIOMA", idioma}, {u"FIRMA_LOC", lugar}, {u"FIRMA_DIA", dia},
            {u"FIRMA_MES", mes},   {u"FIRMA_ANO", anio}, {u"PIE_PAG", QString()}};
        for (const auto& [prop, valor] : valores)
            if (!objetos.AsignarValor(u"OTROS"_s, QString::fromUtf16(prop), vb::Variant(valor), *otros))
                throw vb::Error(13, QString::fromUtf16(prop));
    });

    // 4-5. The certificates. They share the one "OTROS" object, so its year
    // is set to the certificate's own year right before each is written:
    // the checks of a payee's later years leave it on the last year checked.
    ClsM6RK m6rk(g_);
    // A False from the writer is not an exception, so both callers turn it into fallo themselves.
    const auto escribir = [&](vb::Collection& grupo) {
        qint32 ejercicio = 0;
        if (!objetos.RecuperarValor(u"DEC_6RK"_s, u"EJERCICIO"_s, ejercicio, *grupo.Sub(u"DEC_6RK"_s)) ||
            !objetos.AsignarValor(u"OTROS"_s, u"EJERCICIO"_s, vb::Variant(ejercicio), *otros))
            throw vb::Error(13, u"EJERCICIO"_s);
        return m6rk.booCrearFicheroDatosM6RK(grupo, ficDatos);
    };
    // Remembered because fallo can change before the end: Qt keeps override cursors on a stack, so
    // the restore must match exactly one set.
    const bool cursorPuesto = tipoLista && !fallo;
    if (!tipoLista) {
        paso([&] {
            vb::Collection grupo;
            // The three objects go into a new group, so that adding OTROS does not change the
            // caller's p_Datos.
            for (const QString& k : {u"RETENEDOR"_s, u"PERCEPTOR"_s, u"DEC_6RK"_s}) grupo.Add(p_Datos.Item(k), k);
            grupo.Add(vb::Variant(otros), u"OTROS"_s);
            if (!escribir(grupo)) fallo = true;
        });
    } else {
        if (cursorPuesto) QApplication::setOverrideCursor(Qt::WaitCursor);
        QString nifRet;
        siempre([&] {
            if (p_Datos.Count() == 0) throw vb::Error(5);
            // The first payee's NIF_RET is used for the whole list, so all its payees must share
            // it. An empty list is an error.
            nifRet = p_Datos.Sub(1)->Text(u"NIF_RET"_s).trimmed();
        });
        if (progreso) {
            progreso->strIdioma = idioma;
            progreso->show();
        }
        for (int i = 1; i <= p_Datos.Count(); ++i) {
            vb::CollectionRef item;
            if (!trap.step([&] { item = p_Datos.Sub(i); })) {
                fallo = true;
                continue;
            }
            const QString nifPer = item->Text(u"NIF_PER"_s).trimmed();
            const QString nombre = item->Text(u"NOMBRE"_s).trimmed();
            const QString codRep = item->Text(u"COD_REP"_s).trimmed();
            // The name is added before the failure test, so the window lists the remaining payees
            // even when the run has stopped checking them.
            if (progreso) progreso->Agregar6RK(nombre);
            if (fallo) continue;
            // Concerns this payee alone, while fallo ends the work for all that follow.
            bool perceptorErroneo = false;
            qint32 codPer = 0;
            if (!m6rk.booCodPer(nifRet, nifPer, codRep, codPer)) fallo = true;
            vb::Collection ejercicios;
            if (!fallo && !m6rk.booObtenerEjerciciosII(nifRet, nifPer, codRep, ejercicios)) fallo = true;
            // Certificates wait here until the payee's years have been gone through. If 2009 and
            // 2010 are accepted and booValidarM6RK then refuses 2011, the loop ends and neither
            // waiting certificate is written.
            vb::Collection aceptados;
            for (int e = 1; !fallo && e <= ejercicios.Count(); ++e) {
                const qint32 ejercicio = ejercicios.Item(e).toLong();
                auto grupo = vb::Collection::create();
                // A year reported for the payee but without data to calculate is a failure of the
                // run, not a fault of the payee.
                if (!m6rk.booCalcularDeclaraciones6RK(nifRet, nifPer, codRep, codPer, ejercicio, *grupo) ||
                    grupo->Count() == 0) {
                    fallo = true;
                    break;
                }
                paso([&] {
                    m6rk.Calcular(*grupo);
                    grupo->Add(vb::Variant(otros), u"OTROS"_s);
                    if (!objetos.AsignarValor(u"OTROS"_s, u"EJERCICIO"_s, vb::Variant(ejercicio), *otros))
                        throw vb::Error(13, u"EJERCICIO"_s);
                });
                paso([&] {
                    // A fresh list for each check, dropped with the step: only the verdict is used
                    // here.
                    auto lista = g_.goGestorErrores->objCrearListaErrores();
                    perceptorErroneo = !g_.goGestorValidaciones->booValidarPerceptor(
                        *grupo->Sub(u"PERCEPTOR"_s), *grupo->Sub(u"RETENEDOR"_s), idioma, *lista, g_.intAppRevision);
                });
                if (fallo || perceptorErroneo) continue;
                bool certificadoValido = false;
                paso([&] {
                    auto lista = g_.goGestorErrores->objCrearListaErrores();
                    certificadoValido = g_.goGestorValidaciones->booValidarM6RK(*grupo->Sub(u"DEC_6RK"_s), idioma, *lista);
                });
                if (!certificadoValido) {
                    perceptorErroneo = true;
                    break;
                }
                aceptados.Add(vb::Variant(grupo));
            }
            if (!fallo && !perceptorErroneo) {
                for (int a = 1; a <= aceptados.Count(); ++a)
                    if (!trap.step([&] {
                            if (!escribir(*aceptados.Sub(a))) fallo = true;
                        }))
                        fallo = true;
            }
            if (progreso) progreso->AsignarValidacion(!perceptorErroneo);
        }
    }

    // 6. Mouse pointer.
    if (cursorPuesto) QApplication::restoreOverrideCursor();

    // 7. Nothing to print is a failed run.
    if (ficDatos.isEmpty() || QFile(platform::nativePath(ficDatos)).size() == 0) fallo = true;

    // 8. The parameter file.
    paso([&] {
        auto grabar = [&](const QString& clave, const QString& valor) {
            B_Utilidades_Comun::GrabarIniRuta(ficParametros, u"Parametros"_s, clave, valor);
        };
        grabar(u"FICHERODATOS"_s, ficDatos);
        grabar(u"FICHEROERRORES"_s, ficErrores);
        grabar(u"COPIASINTERESADO"_s, QString::number(copias));
        grabar(u"COPIASADMINISTRACION"_s, QString::number(copias));
        grabar(u"IMPRESORA"_s, impresora);
        grabar(u"ZNV"_s, u"S"_s);
        grabar(u"IDIOMA"_s, idioma);
        grabar(u"PREVISUALIZAR"_s, previsualizar);
    });

    // 9. The certificate print program, started with an argument list.
    paso([&] {
        const QString programa = ZNG_FIC::strComponerRuta(platform::Folders::program(), u"M6RK/KZM6RK11"_s);
        // The quotes keep a path with blanks as one argument, and a quote inside is doubled: a"b
        // becomes "a""b".
        auto entreComillas = [](QString s) { return u'"' + s.replace(u'"', u"\"\""_s) + u'"'; };
        if (!gestor->booLlamarModuloImpresion(entreComillas(programa) + u' ' + entreComillas(ficParametros))) {
            fallo = true;
            // What the program wrote before it failed says why: the user reads it.
            if (QFile(platform::nativePath(ficErrores)).size() > 0) gestor->booMostrarFichero(ficErrores);
        }
    });

    // 10. Its error file.
    paso([&] {
        // Reached only when the program itself reported success, so its error file is judged once
        // and a failed start does not show it a second time.
        if (booHayErrorGrave(ficErrores)) {
            gestor->booMostrarFichero(ficErrores);
            fallo = true;
        }
    });

    // 11. The progress window: the user reads a list with failures before it goes.
    if (progreso) {
        progreso->FinValidacion();
        // With failures in the list the run waits here until the user is done with the window;
        // otherwise the window closes by itself.
        if (progreso->booMarcaError) {
            ui::EsperarVentana(progreso, [&] { return progreso->booActivo; });
        } else {
            progreso->Cerrar();
        }
    }

    // 12. The working files into the program folder, whatever happened.
    const QString carpeta = strCarpetaIntercambio();
    // Done after the last reading of these files, since their temporary names stop being valid
    // once they are moved. The names in the target folder are fixed, so each run replaces the
    // files of the one before.
    for (const auto& [origen, nombre] : {std::pair{ficDatos, u"ZNVDAT.TXT"_s}, std::pair{ficErrores, u"ZNVERR.TXT"_s},
                                         std::pair{ficParametros, u"ZNVPAR.TXT"_s}})
        if (!origen.isEmpty()) MoverFichero(origen, ZNG_FIC::strComponerRuta(carpeta, nombre));

    // Uses the printer name kept from the dialog and runs only after a complete success, so a
    // failed run announces no output.
    if (!fallo) printengine::Impresoras::AvisarSalida(impresora, idioma);

    // 13. Clean-up.
    if (propio) {
        propio->Cerrar();
        p_Presentacion = nullptr;
    } else if (gestor) {
        // The caller's manager stays open and in the caller's hands; it only gets its selection
        // form back.
        gestor->booActivarFormularioSeleccion();
    }
    // Deleting null does nothing, so this also holds for a run without a window or one whose
    // window is already gone.
    delete progreso.data();
    return !fallo;
}

}  // namespace model
