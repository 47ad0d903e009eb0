// The printed outputs of a paper filing: the administration copy (presenter
// sheet, one form per declaration with its barcode page, labels) and the
// interested-party copies (presenter sheet and forms), through the print
// engine in file mode, then printed on the parameter IMPRESORA.
#include "clsPresentacion.h"

#include "ClsGestorErrores.h"
#include "ConversionesModulo.h"
#include "FuncionesEspecialesObjetos.h"
#include "LecturaFicheroErrores.h"
#include "Principal.h"
#include "ZNG_FIC.h"
#include "clsDeclaracion.h"
#include "clsGestorParametros.h"
#include "clsGestorProgreso.h"
#include "clsGestor_XML.h"
#include "clsPresentador.h"
#include "clsgestorObjetos.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_PRINTER.h"
#include "printfile/Impresoras.h"
#include "platform/Program.h"
#include "vb/Trap.h"

#include <algorithm>
#include <cmath>

namespace printmodule {

namespace {
// These are the keys of the value objects and the titles of the two copies; p_booAdministracion
// picks the title in both printing methods.
const QString kDec = QStringLiteral("DEC_Q73");
const QString kPre = QStringLiteral("PRESENTADOR");
const QString kTituloAdm = QStringLiteral("Modelo Q73. Ejemplar Administración");
const QString kTituloInt = QStringLiteral("Modelo Q73. Ejemplar Interesado");

// 100 divided by the number of page groups of a copy, rounded (half to even).
qint32 lngPaso(qint32 declaraciones, bool presentador, qint32 copias) {
    // The product is taken in 64 bits so that many copies cannot overflow it. Four declarations
    // with a presenter in two copies make 10 groups and a step of 10; seven with a presenter in
    // one copy make 8 groups, 12.5, and a step of 12. No copies give 0.
    const qint64 grupos = qint64(presentador ? declaraciones + 1 : declaraciones) * copias;
    if (grupos <= 0) return 0;
    return qint32((vb::Currency::fromLong(100) / grupos).toLongRounded());
}

// A page group's step is shared between composing its pages into the copy's
// print file and printing them: about as long each on a large filing.
constexpr double kParteComposicion = 0.5;
}  // namespace

// Puts the bar at a position, not a distance: the value is cut down to a whole number and held
// between 0 and 100, so 48.5 shows as 48. Failures are swallowed, because a bar that cannot move
// must not stop a print.
void clsPresentacion::MostrarAvance(double p_dblProgreso) {
    vb::Trap t;
    t.silent([&] {
        if (!clsGestorProgreso) return;
        const qint64 valor = std::clamp<qint64>(qint64(std::floor(p_dblProgreso)), 0, 100);
        // An unchanged position is not set again; with many pages most calls fall on the same
        // whole number.
        if (vb::Currency::fromLong(valor) != clsGestorProgreso->curProgreso())
            clsGestorProgreso->curProgreso(vb::Currency::fromLong(valor));
    });
}

// Starts the print processor on first use and keeps it for later calls, so the paper and the
// internet outputs share one. Both open their documents from it and must call this first.
bool clsPresentacion::booIniciarImpresion() {
    if (objProcesadorImpresion_) return true;
    const platform::Version v = platform::programVersion();
    auto p = std::make_shared<printengine::ClsProcesadorImpresion>();
    // The backgrounds are in _WMF/ of the program folder, the folder above
    // the print module's own, against which the print file's paths resolve.
    const QString fondos =
        ::ZNG_FIC::strComponerRuta(ZNG_FIC::strCarpetaPadre(strCarpetaPrograma), QStringLiteral("_WMF"));
    const bool ok = p->booIniciar(
        Dtb, strIdioma(), QStringLiteral("Q73"), fondos,
        QStringLiteral("KZMQ7311"), v.major, v.minor, v.revision, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
        QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
        QStringLiteral("MI_MENSAJES_PROIMP"));
    // Kept only after a good start, so a failed one leaves the member empty and the next call
    // tries again.
    if (ok) objProcesadorImpresion_ = p;
    return ok;
}

// Composes each copy into a print file and then prints that file. The administration copy comes
// first, the interested-party copies after it, and a failure in one part keeps the later ones from
// starting. ok gathers refusals and the trap exceptions; the result needs both clear.
bool clsPresentacion::booObtenerSalidas(bool& p_booPresentador) {
    vb::Trap t(QStringLiteral("Obtener Salidas"));
    bool ok = true;
    // 1 and 2.
    t.step([&] { clsGestorProgreso->curProgreso(vb::Currency()); });
    ActualizarVentanaProgreso(QStringLiteral("400"), 0);
    qint32 copInt = 0, copAdm = 0;
    QString impresora, soloUnDoc;
    t.step([&] {
        // COP_INT is used as given, and a value of 0 or below means no copies. COP_ADM is cut to
        // 1, so a higher value still makes one administration copy.
        copInt = clsGestorParametros->lngParametro(QStringLiteral("COP_INT"));
        copAdm = std::min<qint32>(clsGestorParametros->lngParametro(QStringLiteral("COP_ADM")), 1);
        impresora = clsGestorParametros->strParametro(QStringLiteral("IMPRESORA"));
        soloUnDoc = clsGestorParametros->strParametro(QStringLiteral("SOLO_UN_DOC"));
    });
    ActualizarVentanaProgreso(QStringLiteral("401"), 0);
    // A PDF file holds one job only: a second job would overwrite the
    // first, so with a PDF file every copy of the run goes into one job.
    const bool unTrabajo =
        soloUnDoc == QStringLiteral("X") || printengine::Impresoras::booEsNombrePDF(impresora.trimmed());
    const qint32 declaraciones = qint32(colDeclaraciones.size());
    // In one-job mode the last print of the run ends the job, so that a job
    // that cannot be completed is reported; a failure before that drops the
    // job, so that no partial output is left.
    qint32 impresionesPendientes = (copAdm == 1 ? 1 : 0) + std::max<qint32>(copInt, 0);
    // Tells the end of the method whether a job is still waiting for more prints; it is set after
    // each print from whether that print ended the job.
    bool trabajoAbierto = false;
    // p_Avance: the bar as the copy's pages are printed.
    const auto imprimirDocumento = [&](printengine::ClsProcesadorImpresion& doc,
                                       const std::function<void(qint32, qint32)>& p_Avance) {
        // Counted down before the test, so the last print sees 0. One administration and two
        // interested-party copies in one job give fin false, false, true; with separate jobs it is
        // true each time.
        --impresionesPendientes;
        const bool fin = !unTrabajo || impresionesPendientes <= 0;
        QString adicional;
        const bool impreso =
            doc.booImprimir_DocFichero(doc.strFicheroDOC(), impresora, fin, adicional, nullptr, p_Avance);
        trabajoAbierto = !fin;
        return impreso;
    };
    // 3.
    if (!t.step([&] {
            if (!booIniciarImpresion()) ok = false;
        }))
        ok = false;
    // The backgrounds of the forms the copies print are drawn while their
    // print files are composed.
    if (ok && t.ok() && (copAdm == 1 || copInt > 0)) {
        // These must be the pages the copies below print: form and payee sheet in both, presenter
        // sheet if there is one, barcode page and labels only for the administration.
        QStringList paginas{QStringLiteral("Q7301"), QStringLiteral("Q7304")};
        if (p_booPresentador) paginas += QStringLiteral("Q7311");
        if (copAdm == 1) paginas += {QStringLiteral("Q7302"), QStringLiteral("Q7303")};
        t.step([&] { objProcesadorImpresion_->PrepararPreimpresos(paginas); });
    }
    // 4 and 5. The administration copy.
    if (ok && t.ok() && copAdm == 1) {
        // With four declarations and a presenter the step is 20: composing each group adds 10, so
        // composition ends near 50 and printing fills the rest.
        const qint32 paso = lngPaso(declaraciones, p_booPresentador, copAdm);
        std::shared_ptr<printengine::ClsProcesadorImpresion> doc;
        t.step([&] {
            doc = objProcesadorImpresion_->objProcesadorImpresion_ModoFichero(QStringLiteral("A"), strReferencia(), true,
                                                                               QString(), nullptr);
        });
        if (!doc) ok = false;
        // Each page group's step is shown as its pages are composed, then
        // as the copy is printed.
        if (ok && p_booPresentador) {
            ActualizarVentanaProgreso(QStringLiteral("401"), 0);
            // The order of these calls is the order of the pages: presenter sheet, declarations,
            // labels.
            if (!booImprimirPresentador(true, *doc, false)) ok = false;
            MostrarAvance(paso * kParteComposicion);
        }
        if (ok && !booImprimirDeclaraciones(true, p_booPresentador, paso, *doc, false)) ok = false;
        // The position is kept because the bar goes back to 0 while the labels are composed; it is
        // restored before the copy prints.
        double compuesto = 0;
        t.step([&] { compuesto = clsGestorProgreso->curProgreso().toDouble(); });
        t.step([&] { clsGestorProgreso->curProgreso(vb::Currency()); });
        ActualizarVentanaProgreso(QStringLiteral("404"), 0);
        if (ok && !booImprimirEtiquetas(p_booPresentador, *doc)) ok = false;
        // The document is closed even after a failed composition, but is then not printed.
        if (doc) t.step([&] { doc->FinalizarDocumento(); });
        if (ok && t.ok()) {
            // The labels are the copy's last page: the administration copy
            // is what prints now.
            ActualizarVentanaProgreso(QStringLiteral("401"), 0);
            MostrarAvance(compuesto);
            t.step([&] {
                if (!imprimirDocumento(*doc, [&](qint32 hechas, qint32 total) {
                        // The printed pages fill what composition left: from 50, 3 of 6 pages give
                        // 75. The test of total avoids dividing by zero.
                        if (total > 0) MostrarAvance(compuesto + (100 - compuesto) * hechas / total);
                    }))
                    ok = false;
            });
        }
    }
    // 6.
    t.step([&] { clsGestorProgreso->curProgreso(vb::Currency()); });
    ActualizarVentanaProgreso(QStringLiteral("402"), 0);
    // The copies count in the number of groups although the pages are composed once, so more
    // copies leave composition a smaller share of the bar and printing a larger one.
    const qint32 pasoInt = lngPaso(declaraciones, p_booPresentador, copInt);
    // 7. The interested-party copies.
    if (copInt > 0 && ok && t.ok()) {
        std::shared_ptr<printengine::ClsProcesadorImpresion> doc;
        t.step([&] {
            // One document serves for all interested-party copies; it is composed once and sent
            // copInt times.
            doc = objProcesadorImpresion_->objProcesadorImpresion_ModoFichero(QStringLiteral("I"), strReferencia(), true,
                                                                               QString(), nullptr);
        });
        if (!doc) ok = false;
        if (ok && p_booPresentador) {
            ActualizarVentanaProgreso(QStringLiteral("402"), 0);
            if (!booImprimirPresentador(false, *doc, false)) ok = false;
            MostrarAvance(pasoInt * kParteComposicion);
        }
        if (ok && !booImprimirDeclaraciones(false, p_booPresentador, pasoInt, *doc, false)) ok = false;
        if (doc) t.step([&] { doc->FinalizarDocumento(); });
        if (ok && t.ok()) {
            double compuesto = 0;
            t.step([&] { compuesto = clsGestorProgreso->curProgreso().toDouble(); });
            // A failed copy does not end the loop: the remaining ones are still sent, and the run
            // reports the failure at its end.
            for (qint32 i = 0; i < copInt; ++i) {
                t.step([&] {
                    if (!imprimirDocumento(*doc, [&](qint32 hechas, qint32 total) {
                            // The copies already printed count as full ones. With two copies and
                            // composition ended at 25, the middle of the second copy is 25 + 75 *
                            // 1.5 / 2, shown as 81.
                            if (total > 0)
                                MostrarAvance(compuesto + (100 - compuesto) * (double(i) * total + hechas) /
                                                              (double(copInt) * total));
                        }))
                        ok = false;
                });
            }
        }
    }
    // Normally the last print has already ended the job and this is skipped. It matters when the
    // run stops between prints, for example when the interested-party copy cannot be composed
    // after the administration copy went into the shared job.
    if (trabajoAbierto) {
        if (ok && t.ok())
            t.step([&] {
                if (!printengine::B_PRINTER::Impresora_FinDocumento()) ok = false;
            });
        else
            printengine::B_PRINTER::Impresora_AbortarDocumento();
    }
    // Those a failed run did not print are not left drawing.
    printengine::B_PRINTER::TerminarPreimpresos();
    return ok && t.ok();
}

// Composes the presenter's sheet, Q7311 on paper and Q7321 for the internet. The sheet also needs
// marks that belong to DEC_Q73, so a temporary object of that kind is made for them and dropped on
// return.
bool clsPresentacion::booImprimirPresentador(bool p_booAdministracion, printengine::ClsProcesadorImpresion& p_Documento,
                                             bool p_booInternet) {
    vb::Trap t(QStringLiteral("Imprimir Presentador"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    bool ok = true;
    const QString pagina = p_booInternet ? QStringLiteral("Q7321") : QStringLiteral("Q7311");
    auto lista = vb::Collection::create();
    if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, kDec, *lista)) return false;
    const vb::CollectionRef dec = lista->Sub(kDec);
    const vb::CollectionRef pre = FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
    const auto asignar = [&](const QString& objeto, vb::Collection& valores, const QString& p, const vb::Variant& v) {
        if (!g.AsignarValor(objeto, p, v, valores)) ok = false;
    };
    // The mark of the collective presenter is set and that of a declarant within the filing
    // emptied, the reverse of what booImprimirDeclaraciones writes when there are several
    // declarations.
    asignar(kDec, *dec, QStringLiteral("COL_PRESENTADOR"), QStringLiteral("X"));
    asignar(kDec, *dec, QStringLiteral("COL_RETENEDOR"), QString());
    asignar(kDec, *dec, QStringLiteral("EJ_ADMON"), p_booAdministracion ? QStringLiteral("X") : QString());
    asignar(kDec, *dec, QStringLiteral("EJ_INTERESADO"), p_booAdministracion ? QString() : QStringLiteral("X"));
    const QString titulo = p_booAdministracion ? kTituloAdm : kTituloInt;
    if (!pre) return false;
    QString firma;
    // The signature text is moved from the presenter to the temporary DEC_Q73, from where the page
    // takes it.
    g.RecuperarValor(kPre, QStringLiteral("IMP_FIRMA"), firma, *pre);
    asignar(kDec, *dec, QStringLiteral("IMP_FIRMA"), firma);
    // Unlike the marks, these totals are written into the presenter's own object and remain there
    // after the sheet is composed.
    asignar(kPre, *pre, QStringLiteral("IMP_TOT_PER_IMPORTE"), curTotal_Percepciones());
    asignar(kPre, *pre, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), curTotal_Retenciones());
    asignar(kDec, *dec, QStringLiteral("SELLO"), strSelloDigital);
    asignar(kDec, *dec, QStringLiteral("VERSION"),
            FuncionesBasicas::strVersionPrograma(*clsGestorParametros, QStringLiteral("2008")));
    vb::CollectionRef valores;
    if (!p_booInternet) {
        valores = vb::Collection::create();
        if (!g.booObtenerMAC_IMP(*pre, kPre, *valores, false, QStringLiteral("C"))) ok = false;
        if (!g.booObtenerMAC_IMP(*dec, kDec, *valores, false, QStringLiteral("C"))) ok = false;
    } else {
        // The internet page takes its values from the presenter's XML entry, so booDatosInternet
        // must have added the entries before.
        t.step([&] { valores = clsGestorXML->colObtenerMAC_RP(true, 0); });
    }
    if (!valores || !booImprimir(valores, pagina, titulo, p_Documento)) ok = false;
    return ok && t.ok();
}

// Composes the pages of each declaration in turn: form, payee sheets and, for the administration,
// the barcode page. For the internet there is just page Q7321. A declaration that fails does not
// stop the following ones, but makes the result false, and the callers then do not use the
// document.
bool clsPresentacion::booImprimirDeclaraciones(bool p_booAdministracion, bool p_booPresentador, qint32 p_lngPaso,
                                               printengine::ClsProcesadorImpresion& p_Documento, bool p_booInternet) {
    vb::Trap t(QStringLiteral("Imprimir Declaración"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    bool ok = true;
    bool imagenes = false;
    const bool varias = colDeclaraciones.size() > 1;
    const QString pdf = QStringLiteral("PDFQ73");
    for (size_t i = 0; i < colDeclaraciones.size(); ++i) {
        clsDeclaracion& d = *colDeclaraciones[i];
        // The declaration's share of the bar rises as its pages are composed:
        // the form, each payee sheet and, for the administration, the barcode
        // page; the rest of its step as the copy prints.
        ActualizarVentanaProgreso(p_booAdministracion ? QStringLiteral("401") : QStringLiteral("402"), 0);
        double inicio = 0;
        // Read anew for each declaration, so its share starts where the previous one ended.
        t.step([&] { inicio = clsGestorProgreso ? clsGestorProgreso->curProgreso().toDouble() : 0; });
        const double parte = p_lngPaso * kParteComposicion;
        // With a step of 20 the share is 10. An administration form with three payee sheets and
        // the barcode page makes 5 pages, so after the first payee sheet the bar stands 4 above
        // inicio and after the third 8 above.
        const auto avanzar = [&](qint32 hechas, qint32 paginas) {
            if (paginas > 0) MostrarAvance(inicio + parte * hechas / paginas);
        };
        // The pages that do not depend on the number of payees: the form, and for the
        // administration also the barcode page.
        const qint32 fijas = p_booAdministracion ? 2 : 1;
        const QString titulo = p_booAdministracion ? kTituloAdm : kTituloInt;
        // Made new for each declaration, so the picture paths of one cannot appear on the page of
        // the next.
        auto listaPdf = vb::Collection::create();
        if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, pdf, *listaPdf)) ok = false;
        const vb::CollectionRef ret = FuncionesEspecialesObjetos::colObjeto(*d.objDeclarante->colValores,
                                                                            QStringLiteral("RETENEDOR"));
        const vb::CollectionRef dec = FuncionesEspecialesObjetos::colObjeto(*d.objDeclarante->colValores, kDec);
        if (!ret || !dec) {
            ok = false;
            continue;
        }
        // Writes into the declaration's own DEC_Q73, which is used again for the next copy. That
        // is why the marks of a copy are set in pairs, one to X and the other emptied.
        const auto asignar = [&](const QString& p, const vb::Variant& v) {
            if (!g.AsignarValor(kDec, p, v, *dec)) ok = false;
        };
        QString comp, sust;
        g.RecuperarValor(QStringLiteral("RETENEDOR"), QStringLiteral("COMPLEMENTARIA"), comp, *ret);
        g.RecuperarValor(QStringLiteral("RETENEDOR"), QStringLiteral("SUSTITUTIVA"), sust, *ret);
        // If both fields are set, the substitute mark wins, as it is tested second and empties the
        // first. With neither, both marks stay as they were found.
        if (comp.toUpper() == QStringLiteral("C")) {
            asignar(QStringLiteral("DEC_COMP"), QStringLiteral("X"));
            asignar(QStringLiteral("DEC_SUST"), QString());
        }
        if (sust.toUpper() == QStringLiteral("S")) {
            asignar(QStringLiteral("DEC_COMP"), QString());
            asignar(QStringLiteral("DEC_SUST"), QStringLiteral("X"));
        }
        asignar(QStringLiteral("SELLO"), strSelloDigital);
        asignar(QStringLiteral("EJ_ADMON"), p_booAdministracion ? QStringLiteral("X") : QString());
        asignar(QStringLiteral("EJ_INTERESADO"), p_booAdministracion ? QString() : QStringLiteral("X"));
        if (varias) {
            asignar(QStringLiteral("COL_RETENEDOR"), QStringLiteral("X"));
            asignar(QStringLiteral("INDIVIDUAL"), QString());
            asignar(QStringLiteral("COL_PRESENTADOR"), QString());
        } else {
            asignar(QStringLiteral("INDIVIDUAL"), QStringLiteral("X"));
            asignar(QStringLiteral("COL_RETENEDOR"), QString());
        }
        asignar(QStringLiteral("VERSION"),
                FuncionesBasicas::strVersionPrograma(*clsGestorParametros, QStringLiteral("2008")));
        // 4. The barcode images of the declaration (administration copy).
        // A declaration whose barcode page cannot be made (its data need more
        // than 8 symbols) prints without it: no failure of the run, but a
        // warning that names it, which the main program shows the user.
        vb::Collection& valoresPdf = *listaPdf->Sub(pdf);
        if (p_booAdministracion) {
            // valoresPdf is the PDFQ73 object itself; booCalcularBMP takes either that or a
            // collection containing it, and leaves the picture paths there.
            if (booCalcularBMP(d, valoresPdf)) {
                imagenes = true;
            } else {
                QString nombre;
                g.RecuperarValor(QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE_RET_1"), nombre, *ret);
                const QString texto = Principal::strTextoConDetalle(
                    strMensaje(printsupport::kCodigoAvisoSinHojaBarras, QStringLiteral("AVI")).trimmed(),
                    QStringLiteral("NIF: ") + d.strNIFDeclarante() + u' ' + nombre.trimmed());
                // The warning goes to the error file under the declaration's number and reference.
                // ok is not changed, so the form and its payee sheets are still composed.
                t.step([&] {
                    clsGestorErrores->booActualizarFicheroErrores(d.lngNumeroDeclaracion,
                                                                  printsupport::kCodigoAvisoSinHojaBarras,
                                                                  QStringLiteral("AVI"), texto, d.strReferencia());
                });
            }
        }
        // 5.
        vb::CollectionRef valores;
        if (!p_booInternet) {
            valores = vb::Collection::create();
            if (!g.booObtenerMAC_IMP(*ret, QStringLiteral("RETENEDOR"), *valores, false, QStringLiteral("C"))) ok = false;
            if (!g.booObtenerMAC_IMP(*dec, kDec, *valores, false, QStringLiteral("C"))) ok = false;
        } else {
            // The declarations are counted from 1 here, while booImprimirPresentador asks for 0:
            // the first of three is 1 and the last 3.
            t.step([&] { valores = clsGestorXML->colObtenerMAC_RP(false, qint32(i + 1)); });
        }
        if (!valores) {
            ok = false;
            continue;
        }
        if (p_booAdministracion) {
            // The picture paths and the presenter's values join the same collection as the form's,
            // because the barcode page is composed from it further down.
            if (!g.booObtenerMAC_IMP(valoresPdf, pdf, *valores, false, QStringLiteral("C"))) ok = false;
            const vb::CollectionRef pre = FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
            if (pre && !g.booObtenerMAC_IMP(*pre, kPre, *valores, false, QStringLiteral("C"))) ok = false;
        }
        // 6.
        if (!booImprimir(valores, p_booInternet ? QStringLiteral("Q7321") : QStringLiteral("Q7301"), titulo,
                         p_Documento))
            ok = false;
        // The declaration's payee list, on as many sheets as its payees need.
        if (!p_booInternet &&
            !booImprimirListaPerceptores(d, valores, p_Documento,
                                         [&](qint32 hoja, qint32 hojas) { avanzar(1 + hoja, fijas + hojas); }))
            ok = false;
        // 7. The barcode page, then its images are removed.
        if (p_booAdministracion) {
            // An empty first path means there are no pictures, so neither the page nor the removal
            // is needed.
            QString primera;
            g.RecuperarValor(pdf, QStringLiteral("PDF_BMP_01"), primera, valoresPdf);
            if (!primera.trimmed().isEmpty()) {
                if (imagenes && !booImprimir(valores, QStringLiteral("Q7302"), titulo, p_Documento)) ok = false;
                // Eight is the limit booCalcularBMP sets, and the names run from PDF_BMP_01 to
                // PDF_BMP_08; unused ones are blank and skipped. The encoder is told there not to
                // delete its pictures, so that is left to this loop, after the page has been
                // composed.
                for (int n = 1; n <= 8; ++n) {
                    QString imagen;
                    g.RecuperarValor(pdf, QStringLiteral("PDF_BMP_%1").arg(n, 2, 10, QLatin1Char('0')), imagen,
                                     valoresPdf);
                    if (!imagen.trimmed().isEmpty()) ::ZNG_FIC::booBorrarFichero(imagen);
                }
            }
        }
        // Brings the bar to the end of the declaration's share whatever its pages were. In an
        // internet run the step is 0 and the position does not change.
        avanzar(1, 1);
        Q_UNUSED(p_booPresentador);
    }
    return ok && t.ok();
}

// Spreads the payee rows over as many Q7304 sheets as the page's list requires, using the form's
// values for each of them. p_MAC is the caller's collection and is changed for the sheet number
// only while this runs.
bool clsPresentacion::booImprimirListaPerceptores(const clsDeclaracion& p_Declaracion,
                                                  const vb::CollectionRef& p_MAC,
                                                  printengine::ClsProcesadorImpresion& p_Documento,
                                                  const std::function<void(qint32, qint32)>& p_Avance) {
    vb::Trap t(QStringLiteral("Imprimir Relación de Perceptores"));
    const QString pagina = QStringLiteral("Q7304"), idLista = QStringLiteral("LP");
    const QString clave = QStringLiteral("K_721");
    // The rows a sheet holds, from the page's own list definition.
    qint32 capacidad = 0;
    t.step([&] {
        const auto definicion = p_Documento.objPagina(pagina);
        const vb::CollectionRef listas = definicion ? definicion->colListasImpresion() : nullptr;
        // The collection counts from 1, and the list is found by its identifier without regard to
        // case. A page without definition or without this list leaves the capacity at 0.
        for (int i = 1; listas && i <= listas->Count(); ++i) {
            const auto lista = listas->Item(i).asObjectOf<printengine::clsListaImpresion>();
            if (lista && lista->strID_Lista.compare(idLista, Qt::CaseInsensitive) == 0)
                capacidad = lista->lngCapacidad();
        }
    });
    // Also protects the division below, which needs a capacity of at least 1.
    if (capacidad < 1) return false;
    // One sheet at a time, each numbered within the list ("1/3 - Q7304").
    const vb::Collection& filas = *p_Declaracion.colFilasPerceptores;
    // Rounds up: 45 rows at 20 per sheet are (45 + 19) / 20 = 3 sheets, and 40 rows are 2. Without
    // rows there is still one sheet, with an empty list.
    const qint32 hojas = std::max<qint32>(1, (filas.Count() + capacidad - 1) / capacidad);
    bool ok = true;
    for (qint32 hoja = 1; hoja <= hojas && ok; ++hoja) {
        t.step([&] {
            auto trozo = vb::Collection::create();
            const qint32 hasta = std::min<qint32>(filas.Count(), hoja * capacidad);
            // For the third sheet of that size this copies rows 41 to 45; the upper end is held to
            // the number of rows because the last sheet need not be full.
            for (qint32 f = (hoja - 1) * capacidad + 1; f <= hasta; ++f) trozo->Add(filas.Item(f));
            auto lista = vb::Collection::create();
            // The engine is given a list made of two parts, its rows and its totals; the totals
            // are passed empty.
            lista->Add(vb::Variant(trozo), QStringLiteral("DATOS"));
            lista->Add(vb::Variant(vb::Collection::create()), QStringLiteral("TOTALES"));
            auto listas = vb::Collection::create();
            listas->Add(vb::Variant(lista), idLista);
            // The number of the previous sheet has to go first, as a VB collection does not take a
            // second item under the same key.
            if (p_MAC->Contains(clave)) p_MAC->Remove(clave);
            p_MAC->Add(QStringLiteral("%1/%2 - %3").arg(hoja).arg(hojas).arg(pagina), clave);
            bool impresa = false;
            if (!p_Documento.booImprimirPagina_y_Anexos(pagina, p_MAC, listas, false, impresa)) ok = false;
        });
        // An exception in the step leaves ok untouched, so it is carried over here to stop the
        // loop.
        if (t.failed()) ok = false;
        // Reported only after a sheet succeeded; the caller adds the form to the count before it
        // moves the bar.
        if (ok && p_Avance) p_Avance(hoja, hojas);
    }
    // The caller goes on using these values for the barcode page, which must not show the last
    // payee sheet's number.
    if (p_MAC->Contains(clave)) p_MAC->Remove(clave);
    return ok && t.ok();
}

// Composes the label page Q7303 from the presenter of a collective filing or from the first
// declaration of a single one. Both branches fill the same local variables, so the assignments
// after them need not know the source.
bool clsPresentacion::booImprimirEtiquetas(bool p_booPresentador, printengine::ClsProcesadorImpresion& p_Documento) {
    vb::Trap t(QStringLiteral("Imprimir Etiquetas"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    bool ok = true;
    const QString otros = QStringLiteral("OTROS");
    auto lista = vb::Collection::create();
    if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, otros, *lista)) return false;
    vb::Collection& o = *lista->Sub(otros);
    qint32 ejercicio = 0, perceptores = 0, declarantes = 0;
    QString nif, nombre, contacto, telefono, clase;
    if (p_booPresentador) {
        const vb::CollectionRef pre = FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
        if (!pre) return false;
        g.RecuperarValor(kPre, QStringLiteral("EJERCICIO_0"), ejercicio, *pre);
        g.RecuperarValor(kPre, QStringLiteral("NIF_PRE_0"), nif, *pre);
        g.RecuperarValor(kPre, QStringLiteral("NOMBRE_PRE"), nombre, *pre);
        g.RecuperarValor(kPre, QStringLiteral("NOM_CONTACTO"), contacto, *pre);
        g.RecuperarValor(kPre, QStringLiteral("TEL_PRE_6"), telefono, *pre);
        g.RecuperarValor(kPre, QStringLiteral("TOT_PERCEPTORES"), perceptores, *pre);
        g.RecuperarValor(kPre, QStringLiteral("TOT_RETENEDORES"), declarantes, *pre);
        clase = QStringLiteral("Taldekakoa / Colectiva");
    } else {
        // The early returns leave the page out and make the administration copy fail, as the
        // caller takes false as a failed copy.
        if (colDeclaraciones.empty()) return false;
        const vb::Collection& v = *colDeclaraciones.front()->objDeclarante->colValores;
        const vb::CollectionRef ret = FuncionesEspecialesObjetos::colObjeto(v, QStringLiteral("RETENEDOR"));
        const vb::CollectionRef dec = FuncionesEspecialesObjetos::colObjeto(v, kDec);
        if (!ret || !dec) return false;
        const QString r = QStringLiteral("RETENEDOR");
        g.RecuperarValor(r, QStringLiteral("EJERCICIO_1"), ejercicio, *ret);
        g.RecuperarValor(r, QStringLiteral("NIF_RET_1"), nif, *ret);
        g.RecuperarValor(r, QStringLiteral("NOMBRE_RET_1"), nombre, *ret);
        g.RecuperarValor(r, QStringLiteral("NOM_CONTACTO"), contacto, *ret);
        g.RecuperarValor(r, QStringLiteral("TEL_RET_8"), telefono, *ret);
        g.RecuperarValor(kDec, QStringLiteral("TOT_PER"), perceptores, *dec);
        declarantes = 1;
        clase = QStringLiteral("Banakoa / Individual");
    }
    // One record for each payee and each declarant, and one more for the presenter if there is
    // one: 50 payees of 3 declarants make 54, and 50 payees of a single declaration make 51.
    const qint32 registros = p_booPresentador ? perceptores + declarantes + 1 : perceptores + 1;
    const auto asignar = [&](const char* p, const vb::Variant& v) {
        if (!g.AsignarValor(otros, QString::fromLatin1(p), v, o)) ok = false;
    };
    asignar("TOTAL_REGISTROS", registros);
    asignar("SELLO", strSelloDigital);
    asignar("DESCTIPODECL_ETIQUETA", clase);
    asignar("EJERCICIO_ETIQUETA", ejercicio);
    asignar("NIF_ETIQUETA", nif);
    asignar("NOMBRE_CONTACTO", contacto);
    asignar("NOMBRE_ETIQUETA", nombre);
    // The property takes a number: text that is not a whole number, such as digits with blanks
    // between them, becomes 0.
    asignar("TELEFONO_CONTACTO", qint32(telefono.trimmed().toLong()));
    asignar("TOTAL_DEC_ETIQUETA", declarantes);
    asignar("TOTAL_PERC_ETIQUETA", perceptores);
    // The step is 100 divided by the number of media, 25 for four of them; with none it is 0 and
    // the division is not made.
    ActualizarVentanaProgreso(QStringLiteral("404"),
                              intNumSoportes_ == 0 ? 0
                                                   : qint32((vb::Currency::fromLong(100) / intNumSoportes_)
                                                                .toLongRounded()));
    auto valores = vb::Collection::create();
    // Gathered after the last assignment, since the page sees the values as they are at this
    // point.
    if (!g.booObtenerMAC_IMP(o, otros, *valores, false, QStringLiteral("C"))) ok = false;
    if (!booImprimir(valores, QStringLiteral("Q7303"), QStringLiteral("Etiquetas Modelo Q73"), p_Documento)) ok = false;
    return ok && t.ok();
}

}  // namespace printmodule
