// The selection check and the filing run.
#include "ClsPresentacion.h"
#include "FechaFirma.h"
#include "RegistroPresentacionEnCurso.h"

#include "B_Utilidades_Comun.h"
#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "ZNG_FOR.h"
#include "clsGesMSG.h"
#include "clsGesPresentacion.h"
#include "clsGesValQ73.h"
#include "clsGestorErrores.h"
#include "clsGestorMarcas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "shell/RutinasPrograma.h"
#include "ui/MessageSink.h"
#include "clsFicheroTemporal.h"
#include "vb/Trap.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace model {

namespace {

const QString kTitulo = QStringLiteral("Valdriako Zenvora");
// Milliseconds between two turns of the event loop while payees are read; 40 allows about 25 turns
// a second.
constexpr qint64 kAtencionMs = 40;

// ZNG_FOR::lngBAS_VAL of a stored code: one to nine plain digits say the same
// under any regional settings and are read at once; any other text is read
// by lngBAS_VAL.
qint32 lngCodigo(const QString& texto) {
    // Nine digits at most is what makes the loop below fit: 999999999 is under the qint32 limit of
    // 2147483647, while ten digits could pass it. Empty text goes to lngBAS_VAL as well.
    if (texto.isEmpty() || texto.size() > 9) return ZNG_FOR::lngBAS_VAL(texto);
    qint32 valor = 0;
    for (const QChar c : texto) {
        // One character outside 0 to 9 (a sign, a blank, a separator) drops the partial value, and
        // the whole text is read again by lngBAS_VAL.
        if (c < u'0' || c > u'9') return ZNG_FOR::lngBAS_VAL(texto);
        // "407" goes 4, 40, 407; leading zeros add nothing, so "007" gives 7.
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

}  // namespace

// An empty selection is refused for every type; the two size limits apply to type "I" alone. Those
// limits are tested independently, so one call can add both messages to p_colErrores. The caller's
// collection is only added to, not emptied first.
bool ClsPresentacion::booValidarSeleccion(const vb::Collection& p_Datos, const QString& p_strTipo,
                                          vb::Collection& p_colErrores, std::optional<bool> p_booPantalla) {
    vb::Trap trap(QStringLiteral("Validar Seleccion"), platform::appTitle());
    bool valida = true;
    trap.step([&] {
        if (p_Datos.isEmpty()) {
            p_colErrores.Add(strMensaje(u"VAL"_qs, 7));
            valida = false;
            return;
        }
        if (p_strTipo != u"I") return;
        if (p_Datos.Count() > kMaxDeclaracionesInternet) {
            p_colErrores.Add(strMensaje(u"VAL"_qs, 8));
            valida = false;
        }
        // With several returns one more record is counted, unless p_booPantalla is true; an absent
        // value counts as false. Three returns holding exactly kMaxRegistrosInternet records
        // therefore fail with the flag absent and pass with it true. A single return gets no extra
        // record.
        const qint32 extra = (!p_booPantalla.value_or(false) && p_Datos.Count() > 1) ? 1 : 0;
        // The sum is made in 64 bits, so that adding the extra record cannot overflow a 32-bit
        // total.
        if (qint64(lngNumTotalReg(p_Datos)) + extra > kMaxRegistrosInternet) {
            p_colErrores.Add(strMensaje(u"VAL"_qs, p_Datos.Count() == 1 ? 12 : 13));
            valida = false;
        }
    });
    // An error that breaks off the step can leave valida still true, so the trap's own state has a
    // say in the result.
    return valida && trap.ok();
}

// The run is steered by two marks that are set and never cleared. A failure (fallo) makes the
// later steps skip their work; a validation error (validacion) lets the checks go on, so that the
// tree gathers the errors of all the returns, but stops records from being written and the print
// module from being called. Once the exchange files are being created there is no early return:
// even a cancelled dialog goes through the closing steps, which move the files, end the run's
// record and give the selection form back.
bool ClsPresentacion::booRealizarPresentacion(const vb::Collection& p_Datos, const QString& p_strTipo,
                                              bool& p_booRefresh, filing::clsGesPresentacion* p_Presentacion) {
    vb::Trap trap(QStringLiteral("Realizar Presentacion"), platform::appTitle());
    const QString idioma = strIdioma;

    // 1. A presenter is needed before anything is filed.
    if (!shell::TDQ73_MAIN::booExistePresentador(g_)) {
        ui::msgBox(strMensaje(u"PAN"_qs, 23), ui::Icon::Information, ui::Buttons::Ok, kTitulo, platform::appTitle());
        if (p_Presentacion) p_Presentacion->Cerrar();
        if (mostrarDatosPresentador) mostrarDatosPresentador(idioma);
        return false;
    }
    if (!p_Presentacion) return false;  // the filing manager always passes itself

    // Also set when the user cancels the print dialog, so it does not always mean that an error
    // was shown.
    bool fallo = false;       // failure mark
    // Once set by one return it holds for all that follow: they are still checked, but none of
    // their records are built or saved.
    bool validacion = false;  // validation mark
    // The payees' error marks: one save for the run, undone unless confirmed.
    DeshacerMarcas();
    marcasFallidas_ = false;
    // The destructor covers each way out of the function from here on, an exception included, so
    // no exit needs its own call to undo the marks.
    struct MarcasSinConfirmar {
        ClsPresentacion& p;
        ~MarcasSinConfirmar() { p.DeshacerMarcas(); }
    } marcasSinConfirmar{*this};
    // A failing step does not leave the function, it only sets fallo. Code after a paso call must
    // therefore test fallo itself before using what the step should have produced.
    auto paso = [&](auto&& f) {
        if (!trap.step(f)) fallo = true;
    };
    auto& objetos = *g_.goGestorObjetos;
    filing::clsArbolErrores& arbol = p_Presentacion->objArbolErrores();

    // 3. The four exchange files, empty, in the temporary folder. The run is
    // recorded with them until it ends, so that a run cut short is found at
    // the next start and its files removed.
    validators::clsFicheroTemporal temporal;
    // These stay empty when their creation fails; the move in step 18 relies on that to skip them.
    QString ficDatos, ficParametros, ficErrores, ficMarcas;
    RegistroPresentacionEnCurso enCurso;
    paso([&] {
        for (QString* f : {&ficDatos, &ficParametros, &ficErrores, &ficMarcas}) {
            *f = temporal.strCrear(platform::Folders::temp(), vb::Variant(u"ZNV"_qs), vb::Variant(qint32(0)));
            if (f->isEmpty()) throw vb::Error(vb::errPathFileAccess, platform::Folders::temp());
        }
        enCurso.booAgregar({ficDatos, ficParametros, ficErrores, ficMarcas});
    });

    // 4. Mode and tax year.
    const qint32 numDeclaraciones = p_Datos.Count();
    const bool individual = numDeclaraciones == 1;
    QString nifIndividual = individual ? p_Datos.Sub(1)->Text(u"NIF"_qs) : QString();
    qint32 ejercicio = 0;
    // The year of the first selected return serves for the whole run, in the file name, the
    // document name and the run's values.
    paso([&] { ejercicio = ZNG_FOR::lngBAS_VAL(p_Datos.Sub(1)->Text(u"EJERCICIO"_qs)); });

    // 5. Print options.
    QString lugar, fecha, impresora, previsualizar, ficheroInternet;
    qint32 copiasInt = 0, copiasAdm = 0;
    // Only a starting value: the dialog may change it, and from then on the steps follow this
    // variable and not p_strTipo.
    bool impresion = p_strTipo == u"P";
    paso([&] {
        auto dlg = p_Presentacion->frmImpresora;
        if (!dlg) throw vb::Error(vb::errObjectRequired);
        dlg->booHabilPrevisualizacion = false;
        dlg->strIdioma = idioma;
        dlg->booImpresion = impresion;
        // The name is worked out before the dialog opens so that it can be offered there; what the
        // dialog returns in FIN is the name really used.
        const QString fin =
            strObtenerNombreFicheroInternet(ejercicio, u"00A"_qs, numDeclaraciones, u"Q73"_qs, nifIndividual);
        dlg->setStrValorParametro(u"FIN"_qs, fin);
        // What is printed, for the name of a PDF file.
        const bool cas = idioma == u"C";
        const QString quien = individual ? nifIndividual
                                         : QString::number(numDeclaraciones) +
                                               (cas ? u" declaraciones"_qs : u" aitorpen"_qs);
        // For a printed run in Spanish with year 2023 and three returns this gives "Modelo Q73
        // 2023 3 declaraciones"; with a single return its NIF stands in place of the count. For an
        // internet run it is the file's name without its last extension, followed by the words for
        // the information sheet.
        dlg->strDocumento = impresion ? (cas ? u"Modelo Q73 "_qs : u"Q73 eredua "_qs) + QString::number(ejercicio) +
                                            u' ' + quien
                                      : QFileInfo(fin).completeBaseName() +
                                            (cas ? u" hoja informativa"_qs : u" informazio orria"_qs);
        p_Presentacion->MostrarFormularioImpresion();
        // Cancelling sets the failure mark without throwing, so this step raises no error, and the
        // later steps do nothing but close the run.
        if (!dlg->booAceptarPulsado) {
            fallo = true;
            return;
        }
        previsualizar = dlg->strValorParametro(u"PREV"_qs);
        // Must be read before the branch below, which decides whether place, date and copies or
        // the internet file name are taken from the dialog.
        impresion = dlg->booImpresion;
        if (impresion) {
            lugar = dlg->strValorParametro(u"LOC"_qs);
            fecha = dlg->strValorParametro(u"FEC"_qs);
            impresora = dlg->strValorParametro(u"IMP"_qs);
            copiasInt = ZNG_FOR::lngBAS_VAL(dlg->strValorParametro(u"INT"_qs));
            copiasAdm = ZNG_FOR::lngBAS_VAL(dlg->strValorParametro(u"ADM"_qs));
        } else {
            ficheroInternet = dlg->strValorParametro(u"FIN"_qs);
            impresora = dlg->strValorParametro(u"IMP"_qs);
            // No free internet file name is left: nothing to write to.
            if (ficheroInternet.trimmed().isEmpty()) throw vb::Error(vb::errPathFileAccess, u"FICHEROINTERNET"_qs);
            CrearCarpetaInternet(ficheroInternet);
        }
    });

    // 6. The run's own values.
    auto otros = vb::Collection::create();
    if (!fallo) {
        paso([&] {
            if (!objetos.booCrearObjeto(u"OTROS"_qs, *otros)) throw vb::Error(vb::errObjectRequired, u"OTROS"_qs);
            QString dia, mes, ano;
            // For an internet run the day, month and year stay empty, and empty texts are what the
            // signature values receive.
            if (impresion) {
                const QDate d = filing::datFechaFirma(fecha);
                if (!d.isValid()) throw vb::Error(vb::errTypeMismatch, strMensaje(u"PAN"_qs, 160) + u' ' + fecha);
                dia = QString::number(d.day());
                const vb::CollectionRef meses = g_.colListas->Sub(u"MESES"_qs);
                // The month's number is used as the position in MESES, so that list has to be in
                // calendar order, with January at 1.
                mes = meses->Sub(d.month())->Text(idioma == u"C" ? u"DES_CAS"_qs : u"DES_EUS"_qs);
                // Padded to four digits, while the day is not: 5 March 2024 gives "5", the third
                // month's name and "2024".
                ano = QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
            }
            const QString k = u"OTROS"_qs;
            objetos.AsignarValor(k, u"MODELO"_qs, u"Q73"_qs, *otros);
            objetos.AsignarValor(k, u"EJERCICIO"_qs, ejercicio, *otros);
            objetos.AsignarValor(k, u"IDIOMA"_qs, idioma, *otros);
            objetos.AsignarValor(k, u"FIRMA_LOC"_qs, impresion ? lugar : QString(), *otros);
            objetos.AsignarValor(k, u"FIRMA_DIA"_qs, dia, *otros);
            objetos.AsignarValor(k, u"FIRMA_MES"_qs, mes, *otros);
            objetos.AsignarValor(k, u"FIRMA_ANO"_qs, ano, *otros);
            objetos.AsignarValor(k, u"SOPORTE"_qs, u"D"_qs, *otros);
            for (const char* t : {"0", "1", "2", "6", "8"})
                objetos.AsignarValor(k, u"TIPO_REG_"_qs + QLatin1String(t), QString::fromLatin1(t), *otros);
        });
    }

    // The validation mark is set even when the texts cannot be obtained. In that case fallo is set
    // too, and step 14 then leaves the tree unshown instead of showing it without its messages.
    auto textosAlArbol = [&](messages::clsListaErrores& lista, const QString& clave) {
        vb::Collection textos;
        if (shell::TDQ73_MAIN::booObtenerColeccion(g_, lista, idioma, textos))
            arbol.AgregarColeccionErrores(clave, textos);
        else
            fallo = true;
        validacion = true;
    };
    // Keys must be unique in the tree, so grupo only ever grows. With several returns, the
    // presenter is K_1, the first withholder K_2, its payees' group K_3 and its two payees K_4 and
    // K_5; the next withholder gets K_6. With a single return there is no presenter and the
    // withholder is K_1.
    auto clave = [](qint32 n) { return u"K_"_qs + QString::number(n); };

    // Steps 8 to 13 under one trap: a run-time failure inside them is shown
    // and sets the failure mark like any other.
    if (!fallo) paso([&] {
        // Every return and payee is read under one lock of the user database,
        // in one state of it, instead of one lock per payee; the first
        // payee's error mark ends it, and the marks' transaction holds the
        // reads that follow.
        std::optional<jet::Database::ReadScope> lectura;
        // Being local to this step, the scope is released at the latest when the step ends, before
        // the marks are confirmed.
        if (g_.goBDEscritura && g_.goBDEscritura->Dtb()) lectura.emplace(g_.goBDEscritura->Dtb());

        // 8. Display.
        qint32 grupo = 1;
        arbol.Inicializar();
        auto progreso = p_Presentacion->frmProgreso;
        if (progreso) {
            progreso->lngIncremento = 1;
            progreso->lngTotal = numDeclaraciones;
        }
        p_Presentacion->MostrarFormularioProgreso();

        // 9. The presenter, several returns only.
        clsPresentador presentador(g_);
        auto pre = vb::Collection::create();
        if (!individual) {
            if (!presentador.booBAS_MEM(pre)) fallo = true;
            if (!fallo) {
                objetos.AsignarValor(u"OTROS"_qs, u"REF_6"_qs, pre->Text(u"NIF"_qs), *otros);
                platform::doEvents();
                arbol.AgregarGrupo(strMensaje(u"GRP"_qs, 1) + u": "_qs + pre->Text(u"NOMBRE"_qs), clave(grupo),
                                   QString(), true, u"INFORMATIVO"_qs);
                auto lista = g_.goGestorErrores->objCrearListaErrores();
                if (!g_.goGestorValidaciones->booValidarPresentador(*pre, idioma, *lista))
                    textosAlArbol(*lista, clave(grupo));
            }
            ++grupo;
            // These records go to the data file ahead of those of any return, although the totals
            // are known only after the loop; step 13 builds and saves them a second time.
            if (!fallo && !validacion) {
                vb::Collection registros;
                if (!presentador.booObtenerRegistros(*pre, *otros, registros) ||
                    !booGuardarRegistros(registros, ficDatos, false))
                    fallo = true;
            }
        }

        // 10-11. Each return.
        const qint32 totalRetenedores = numDeclaraciones;
        qint32 totalPerceptores = 0;
        clsRetenedor retenedor(g_);
        clsDeclaracion declaracion(g_);
        clsPerceptor perceptor(g_);
        // Every payee's record of a withholder is written with the same
        // withholder and run objects: their file values are kept while they
        // hold the same values.
        clsPerceptor::Memoria valoresComunes(perceptor);
        // The loop is not left after a failure: the remaining turns pass through with their main
        // work skipped by the fallo tests.
        for (int d = 1; d <= numDeclaraciones; ++d) {
            const QString nif = p_Datos.Sub(d)->Text(u"NIF"_qs);
            if (!fallo) objetos.AsignarValor(u"OTROS"_qs, u"REF_1"_qs, nif, *otros);
            auto ret = vb::Collection::create();
            auto dec = vb::Collection::create();
            // Collected per return and saved together at the end of the turn: the withholder's
            // records come first in the file, but they are built after the payee loop has given
            // the totals.
            vb::Collection perceptores, regPerceptores, regRetenedor;
            qint32 numPerceptores = 0;
            vb::Currency calculo1, calculo2;
            if (!fallo && (!retenedor.booBAS_MEM(ret, nif) || !booCalcularPersonaContacto(*ret))) fallo = true;
            // Kept apart because grupo moves on with the payees, while later errors of this
            // return, such as missing payees or wrong totals, still belong under the withholder's
            // entry.
            const qint32 grupoRetenedor = grupo;
            if (!fallo)
                arbol.AgregarGrupo(strMensaje(u"GRP"_qs, 2) + u": "_qs + ret->Text(u"NOMBRE"_qs), clave(grupo),
                                   QString(), true, u"INFORMATIVO"_qs);
            if (!fallo) {
                auto lista = g_.goGestorErrores->objCrearListaErrores();
                if (!g_.goGestorValidaciones->booValidarRetenedor(*ret, idioma, *lista, g_.intAppRevision))
                    textosAlArbol(*lista, clave(grupoRetenedor));
                if (!booCalcularRetenedor(*ret)) fallo = true;
            }
            if (!fallo) {
                if (!declaracion.booBAS_MEM(dec, ret)) fallo = true;
                bool excluida = false;
                // Only "S", in either case and with blanks around it ignored, gives access; an
                // empty value refuses it. A refused return skips its own validation, but its
                // payees are still read and checked.
                if (!fallo && dec->Text(u"ACCESO"_qs).trimmed().toUpper() != u"S") {
                    arbol.booAgregarError(clave(grupoRetenedor), strMensaje(u"PAN"_qs, 24), QString(), QString());
                    validacion = true;
                    excluida = true;
                }
                if (!fallo && !excluida) {
                    auto lista = g_.goGestorErrores->objCrearListaErrores();
                    if (!g_.goGestorValidaciones->booValidarDeclaracion(*dec, *g_.colListas->Sub(u"MESES"_qs), idioma,
                                                                         *lista))
                        textosAlArbol(*lista, clave(grupoRetenedor));
                }
                if (progreso) progreso->Avanzar(ret->Text(u"NOMBRE"_qs));
                platform::doEvents();
                if (!fallo) declaracion.booObtenerPerceptores(nif, perceptores);
            }
            if (!fallo) {
                QString tipo = ret->Text(u"TIPO"_qs);
                // otros is shared by all the returns, so both values are assigned on each turn,
                // the one that does not apply as empty text; otherwise the type of the previous
                // return would remain. "C" fills COMPLEMENTARIA alone, "S" fills SUSTITUTIVA
                // alone, and anything else empties both.
                objetos.AsignarValor(u"OTROS"_qs, u"COMPLEMENTARIA"_qs, tipo.toUpper() == u"C" ? tipo : QString(),
                                     *otros);
                objetos.AsignarValor(u"OTROS"_qs, u"SUSTITUTIVA"_qs, tipo.toUpper() == u"S" ? tipo : QString(), *otros);
            }
            if (!perceptores.isEmpty()) {
                // From here the progress window counts this withholder's payees instead of
                // returns.
                if (progreso) {
                    progreso->lngIncremento = 1;
                    progreso->lngTotal = perceptores.Count();
                    progreso->strProceso = ret->Text(u"NOMBRE"_qs);
                }
                const qint32 grupoPerceptores = ++grupo;
                if (!fallo)
                    arbol.AgregarGrupo(strMensaje(u"GRP"_qs, 3), clave(grupoPerceptores), clave(grupoRetenedor), true,
                                       u"GRUPO"_qs);
                QElapsedTimer atencion;
                for (int i = 1; i <= perceptores.Count(); ++i) {
                    if (fallo) continue;
                    const vb::CollectionRef fila = perceptores.Sub(i);
                    auto per = vb::Collection::create();
                    if (!perceptor.booBAS_MEM(per, ret, fila->Text(1), fila->Text(2), lngCodigo(fila->Text(3)),
                                              true))
                        fallo = true;
                    ++grupo;
                    // The name is looked for first because a failed read can leave per without it.
                    if (progreso) progreso->Avanzar(per->Contains(u"NOMBRE"_qs) ? per->Text(u"NOMBRE"_qs) : QString());
                    // Payees come much faster than a screen shows them: the
                    // window system is let in every kAtencionMs.
                    if (!atencion.isValid() || atencion.elapsed() >= kAtencionMs) {
                        platform::doEvents();
                        atencion.start();
                    }
                    if (!fallo) {
                        auto lista = g_.goGestorErrores->objCrearListaErrores();
                        if (!g_.goGestorValidaciones->booValidarPerceptor(*per, *ret, idioma, *lista,
                                                                           g_.intAppRevision)) {
                            const QString marca = clsGestorMarcas::strMarcaPerceptor(*lista);
                            // An empty mark means there is nothing to store for this payee,
                            // although its messages still go to the tree; a mark that cannot be
                            // stored fails the run.
                            if (!marca.isEmpty() && !booActualizarMarcaError(*per, marca)) fallo = true;
                            if (!fallo) {
                                // Only payees with errors get an entry. The numbers of the others
                                // are left unused, which does no harm since keys need only be
                                // unique.
                                arbol.AgregarGrupo(strMensaje(u"GRP"_qs, 4) + u": "_qs + per->Text(u"NOMBRE"_qs),
                                                   clave(grupo), clave(grupoPerceptores), true, u"INFORMATIVO"_qs);
                                textosAlArbol(*lista, clave(grupo));
                            }
                            validacion = true;
                        }
                    }
                    objetos.AsignarValor(u"PERCEPTOR"_qs, u"NOMBRE_REP"_qs, QString(), *per);
                    if (!fallo) {
                        // Added up even after validation errors, because the check of the totals
                        // below runs in that case too. The sums are taken before ImportesNegativos
                        // gets the payee.
                        AcumularCalculo(*per, u"CALCULO1"_qs, calculo1);
                        AcumularCalculo(*per, u"CALCULO2"_qs, calculo2);
                        ImportesNegativos(*per);
                    }
                    // After the first validation error no more payee records are built; those
                    // already collected are not saved.
                    if (!fallo && !validacion && !perceptor.booObtenerRegistroPerceptor(*ret, *per, *otros, regPerceptores))
                        fallo = true;
                }
                numPerceptores = perceptores.Count();
            } else if (!fallo) {
                // A return without payees counts as a validation error, not as a failure, so the
                // other returns are still checked.
                arbol.booAgregarError(clave(grupoRetenedor), strMensaje(u"PAN"_qs, 25), QString(), QString());
                validacion = true;
            }
            totalPerceptores += numPerceptores;
            // Has to come before both the check of the totals and the withholder's records, since
            // each of them reads otros.
            if (!fallo) AsignarTotalesRetenedor(*otros, calculo1, calculo2, numPerceptores);
            if (!fallo) {
                auto lista = g_.goGestorErrores->objCrearListaErrores();
                if (!g_.goGestorValidaciones->booValidarTotCalculados(*otros, idioma, *lista))
                    textosAlArbol(*lista, clave(grupoRetenedor));
            }
            if (!fallo && !validacion) {
                // The withholder's records are saved before its payees', and a failure in either
                // stops the rest.
                if (!retenedor.booObtenerRegistros(*ret, *dec, *otros, regRetenedor)) fallo = true;
                if (!fallo && !booGuardarRegistros(regRetenedor, ficDatos, false)) fallo = true;
                if (!fallo && !booGuardarRegistros(regPerceptores, ficDatos, false)) fallo = true;
            }
            ++grupo;
        }
        // 12.
        if (progreso) progreso->Descargar();

        // 13. The presenter's records again, now with the totals.
        if (!individual && !fallo) {
            // Counted over the whole run, and needed in otros before the presenter's records are
            // built again.
            objetos.AsignarValor(u"OTROS"_qs, u"TOT_RETENEDORES"_qs, totalRetenedores, *otros);
            objetos.AsignarValor(u"OTROS"_qs, u"TOT_PERCEPTORES"_qs, totalPerceptores, *otros);
            if (!validacion) {
                vb::Collection registros;
                if (!presentador.booObtenerRegistros(*pre, *otros, registros) ||
                    !booGuardarRegistros(registros, ficDatos, true))
                    fallo = true;
            }
        }
    });

    // The run's marks are committed before the tree is shown.
    if (!booConfirmarMarcas()) fallo = true;

    // 14. Validation errors: the tree, and nothing is filed.
    if (!fallo && validacion) arbol.MostrarVentana(p_Presentacion->objGestorMensajes(), true);

    // 15. The parameter file.
    if (!fallo && !validacion) {
        paso([&] {
            EscribirFicheroParametros(ficParametros, ficDatos, ficErrores, impresion, ficheroInternet, copiasInt,
                                      copiasAdm, impresora, idioma, previsualizar);
        });
    }

    // 16. The change-tracking component, then the print module.
    bool moduloTerminado = false;
    // An internet file that a failed run leaves behind may be cut short: it
    // is removed, unless it was there before the run.
    const bool internetPrevio = !impresion && !ficheroInternet.isEmpty() && QFileInfo::exists(ficheroInternet);
    if (!fallo && !validacion) {
        paso([&] {
            // The component is optional: without a factory, without an open database, or when the
            // factory returns nothing, the run goes on without it.
            if (g_.crearControlCambios && g_.goBDEscritura && g_.goBDEscritura->Dtb()) {
                if (auto cc = g_.crearControlCambios()) cc->NotificarPresentacion(*g_.goBDEscritura->Dtb(), ficMarcas,
                                                                                  ficParametros);
            }
        });
        // An internet file the module makes goes too, should the run be cut short.
        if (!impresion && !internetPrevio) enCurso.booAgregar({ficheroInternet});
        const QString programa =
            ZNG_FIC::strComponerRuta(platform::Folders::program(), u"MODIMP/KZMQ7311"_qs);
        // Keeps a path with blanks as one argument and doubles the quotes inside it: a"b becomes
        // "a""b". The text is taken by value because replace changes it in place.
        auto entreComillas = [](QString s) { return u'"' + s.replace(u'"', u"\"\""_qs) + u'"'; };
        moduloTerminado =
            p_Presentacion->booLlamarModuloImpresion(entreComillas(programa) + u' ' + entreComillas(ficParametros));
        if (!moduloTerminado) {
            fallo = true;
            // Whatever the module wrote before it failed is for the user to read.
            if (QFile(ficErrores).size() > 0) p_Presentacion->booMostrarFichero(ficErrores);
        }
    }

    // 17. The error file decides whether the returns are stamped.
    if (!fallo && !validacion) {
        // Reached only when the module itself ended well; a serious error in its file still fails
        // the run, and no return is stamped.
        if (booHayErrorGrave(ficErrores)) {
            p_Presentacion->booMostrarFichero(ficErrores);
            fallo = true;
        } else {
            // Set only here, so on every other path the caller's value stays as it was.
            p_booRefresh = true;
            for (int d = 1; d <= numDeclaraciones; ++d) booActualizarTabla(*p_Datos.Sub(d), p_strTipo);
            AvisarSinHojaBarras(ficErrores);
        }
    }

    // After a validation error the module was not called, so there is no output to remove. A
    // cancelled dialog leaves the name empty and is passed over as well.
    if (fallo && !validacion && !impresion && !internetPrevio && !ficheroInternet.isEmpty() &&
        QFileInfo::exists(ficheroInternet))
        QFile::remove(ficheroInternet);

    // 18. The exchange files into the program folder, whatever happened.
    const QString carpeta = strCarpetaIntercambio();
    // This comes after the error file has been shown, since the calls above use its temporary
    // path.
    for (const auto& [origen, nombre] : {std::pair{ficDatos, u"ZNVDAT.TXT"_qs}, std::pair{ficErrores, u"ZNVERR.TXT"_qs},
                                         std::pair{ficParametros, u"ZNVPAR.TXT"_qs},
                                         std::pair{ficMarcas, u"ZNVMAR.TXT"_qs}})
        if (!origen.isEmpty()) MoverFichero(origen, ZNG_FIC::strComponerRuta(carpeta, nombre));
    // The record is closed only once the files have been dealt with; a run cut short before this
    // point can still be found at the next start.
    enCurso.Terminar();

    // An internet run hands over its file and a printed run the support folder; the one that does
    // not apply is passed empty.
    if (!fallo && !validacion)
        AvisarSalidas(impresora, impresion ? QString() : ficheroInternet, impresion ? strCarpetaSoporte() : QString());

    // 19.
    p_Presentacion->booActivarFormularioSeleccion();
    // False covers a cancelled dialog, a failure and validation errors alike; the caller cannot
    // tell them apart by this result.
    return !fallo && !validacion;
}

}  // namespace model
