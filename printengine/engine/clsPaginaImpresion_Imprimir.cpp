// Page printing: whether a page prints, its background, fields, lists,
// listing rows and annex lines, through the processor's output mode.
#include "engine/clsPaginaImpresion.h"

#include "ZNG_FIC.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsListaImpresion.h"
#include "printfile/B_HISTORIAL.h"
#include "printfile/B_Impresion.h"
#include "printfile/B_PRINTER.h"
#include "printfile/F_PROCESADOR_DOC.h"
#include "printfile/clsCampoImpresion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

namespace {

// Data handed in as nothing read as no values at all.
const vb::Collection& datos(const vb::CollectionRef& c) {
    // One shared empty collection with static life, so the reference handed back stays valid after
    // the call. When `c` is set, the reference lasts as long as the caller's collection.
    static const vb::Collection vacia;
    return c ? *c : vacia;
}

// `i` is a position from 1 to Count(), as the loops below use it.
std::shared_ptr<clsCampoImpresion> campo(const vb::CollectionRef& campos, int i) {
    return campos->Item(i).asObjectOf<clsCampoImpresion>();
}

std::shared_ptr<clsListaImpresion> lista(const vb::CollectionRef& listas, int i) {
    return listas->Item(i).asObjectOf<clsListaImpresion>();
}

}  // namespace

// A vb::Error while the path is composed becomes an empty path, so ImprimirPreImpreso goes on with
// "" instead of ending there.
QString clsPaginaImpresion::strFicheroPreimpreso(const ClsProcesadorImpresion& p_objPi) const {
    try {
        return ZNG_FIC::strComponerRuta(p_objPi.strCarpetaWMF(), strFichero);
    } catch (const vb::Error&) {
        return QString();
    }
}

// The search ends at the first vital field whose value holds more than blanks. Missing data is
// read as an empty collection, but a missing field collection is an error that the caller's step
// has to catch.
bool clsPaginaImpresion::booCampoVitalConValor(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos) {
    auto campos = colCampos(p_objPi);
    if (!campos) throw vb::Error(vb::errObjectRequired);
    for (int i = 1; i <= campos->Count(); ++i) {
        auto c = campo(campos, i);
        // booVital is tested first, so the value is worked out for vital fields alone.
        if (c->booVital() && !c->strValor(datos(p_Datos), &p_objPi).trimmed().isEmpty()) return true;
    }
    return false;
}

// Decides first and prints afterwards. A list of the new version without its data entry stops the
// page even when p_booImprimirSiempre is true, because the lists are checked before that switch is
// looked at. The callers learn the decision through p_booPaginaImpresa.
void clsPaginaImpresion::ImprimirPag(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                     bool p_booImprimirSiempre, const vb::CollectionRef& p_colDatosListas,
                                     bool& p_booPaginaImpresa) {
    // Cleared before anything else, so each early return reports a page not printed.
    p_booPaginaImpresa = false;
    vb::Trap trap(QStringLiteral("Imprimir Pagina"));
    bool conDatosLista = false;
    bool imprimir = false;
    trap.step([&] {
        // A page that has no list collection goes through the loop as a page with no lists.
        auto listas = colListas_ ? colListas_ : vb::Collection::create();
        for (int i = 1; i <= listas->Count() && trap.ok(); ++i) {
            auto l = lista(listas, i);
            if (!l->booNuevaVersion()) continue;
            vb::CollectionRef entrada;
            // The lookup has its own step so that the box below can name the page and the list.
            // Data not handed in at all is turned into the same failure as a missing entry.
            trap.step([&] {
                if (!p_colDatosListas) throw vb::Error(vb::errObjectRequired);
                entrada = p_colDatosListas->Sub(l->strID_Lista);
            });
            if (trap.failed()) {
                ui::msgBox(QStringLiteral("Página: %1\r\nLista: %2\r\nError: No se encuentran los datos de impresión.")
                               .arg(strCodigo, l->strID_Lista),
                           ui::Icon::Information);
                break;
            }
            // A SIMPLE list has its rows directly under "DATOS". A DETALLE list holds a collection
            // of entries, each with its own "DATOS", and the first entry decides. With 0 entries
            // the Count() test keeps Sub(1) from being asked for.
            if (l->strSublista_Tipo == QStringLiteral("SIMPLE")) {
                if (entrada->Sub(QStringLiteral("DATOS"))->Count() > 0) conDatosLista = true;
            } else if (l->strSublista_Tipo == QStringLiteral("DETALLE")) {
                if (entrada->Count() > 0 && entrada->Sub(1)->Sub(QStringLiteral("DATOS"))->Count() > 0)
                    conDatosLista = true;
            }
        }
    });
    if (trap.failed()) return;
    trap.step([&] {
        // The three flags come before the vital fields, so field values are worked out when
        // nothing else has already decided to print.
        imprimir = p_booImprimirSiempre || booVital || conDatosLista || booCampoVitalConValor(p_objPi, p_Datos);
    });
    if (trap.failed() || !imprimir) return;
    // Set before the content goes out: it tells that the page was chosen for printing, not that
    // each of its parts came out well.
    p_booPaginaImpresa = true;
    ImprimirContenidoPagina(p_objPi, p_Datos, p_colDatosListas);
}

// Prints without asking whether the page should print; ImprimirPag has decided that. Orientation,
// background, fields, lists and page end each have their own step, and the trap is not tested
// between them.
void clsPaginaImpresion::ImprimirContenidoPagina(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                                 const vb::CollectionRef& p_colDatosListas) {
    vb::Trap trap(QStringLiteral("Imprimir Página"));
    trap.step([&] {
        qint32 orientacion = lngOrientacion();
        // The orientation has to be set before the background and the fields are drawn on the
        // page.
        p_objPi.EstablecerOrientacion(orientacion);
    });
    trap.step([&] { ImprimirPreImpreso(p_objPi); });
    trap.step([&] {
        auto campos = colCampos(p_objPi);
        if (!campos) throw vb::Error(vb::errObjectRequired);
        for (int i = 1; i <= campos->Count(); ++i) campo(campos, i)->ImprimirCampo(&p_objPi, datos(p_Datos), lngNumBarra);
    });
    trap.step([&] {
        auto listas = colListas_ ? colListas_ : vb::Collection::create();
        for (int i = 1; i <= listas->Count(); ++i) {
            auto l = lista(listas, i);
            if (!l->booNuevaVersion()) continue;
            vb::CollectionRef entrada;
            const bool hay = trap.step([&] {
                if (!p_colDatosListas) throw vb::Error(vb::errObjectRequired);
                entrada = p_colDatosListas->Sub(l->strID_Lista);
            });
            // Here a list without data is told and passed over, and the lists after it still
            // print; in ImprimirPag the same lack stops the whole page.
            if (!hay) {
                ui::msgBox(QStringLiteral("No se encuentran los datos de impresión de la lista '%1' de la página '%2'.")
                               .arg(l->strID_Lista, strCodigo),
                           ui::Icon::Information);
                continue;
            }
            l->booImprimir(p_objPi, entrada, true);
        }
    });
    // The page is ended last, once background, fields and lists are on it.
    trap.step([&] { B_Impresion::NuevaPagina(&p_objPi); });
}

// The rows have no say in the decision: a page that is not vital and has no vital field with a
// value prints nothing, however many rows wait. If the test itself fails, `imprimir` stays false.
void clsPaginaImpresion::ImprimirListado(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                         const vb::CollectionRef& p_DatosList, qint32 p_lngMax, qint32 p_lngSalto) {
    vb::Trap trap(QStringLiteral("Imprimir listado"));
    bool imprimir = false;
    trap.step([&] { imprimir = booVital || booCampoVitalConValor(p_objPi, p_Datos); });
    if (imprimir) ImprimirContenidoListado(p_objPi, p_Datos, p_DatosList, p_lngMax, p_lngSalto);
}

// Uses up the rows it prints: p_DatosList comes back with those that did not fit. With 25 rows and
// p_lngMax 10, ten are drawn and removed and 15 remain for a further call.
void clsPaginaImpresion::ImprimirContenidoListado(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos,
                                                  const vb::CollectionRef& p_DatosList, qint32 p_lngMax,
                                                  qint32 p_lngSalto) {
    vb::Trap trap(QStringLiteral("Imprimir Página Listado"));
    trap.step([&] { ImprimirPreImpreso(p_objPi); });
    // Declared outside the steps because the fixed fields and the rows both use it. If loading it
    // fails it stays null, and the row step then raises its own error.
    vb::CollectionRef campos;
    trap.step([&] {
        campos = colCampos(p_objPi);
        if (!campos) throw vb::Error(vb::errObjectRequired);
        for (int i = 1; i <= campos->Count(); ++i) {
            auto c = campo(campos, i);
            if (!c->booTabla) c->ImprimirCampo(&p_objPi, datos(p_Datos), lngNumBarra);
        }
    });
    trap.step([&] {
        if (!campos || !p_DatosList) throw vb::Error(vb::errObjectRequired);
        // Fixed before the loop, since Count() falls with each row removed. A p_lngMax of 0 or
        // less prints no rows.
        const qint32 n = qMin<qint32>(p_lngMax, p_DatosList->Count());
        for (qint32 fila = 1; fila <= n && p_DatosList->Count() > 0; ++fila) {
            // The next row is at position 1 each time because the printed one is removed; `fila`
            // is the row's place on the page.
            vb::CollectionRef registro = p_DatosList->Sub(1);
            for (int i = 1; i <= campos->Count(); ++i) {
                auto c = campo(campos, i);
                if (c->booTabla) c->ImprimirCampoListado(&p_objPi, *registro, fila, lngNumBarra, p_lngSalto);
            }
            // Removed after all its table fields are drawn, so a row whose drawing raises an error
            // is still in the collection.
            p_DatosList->Remove(1);
        }
    });
}

// Empties p_Datos as it prints, one line per entry. Without data the background alone is printed.
void clsPaginaImpresion::ImprimirAnexo(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_Datos) {
    vb::Trap trap(QStringLiteral("Imprimir Anexo"));
    trap.step([&] { ImprimirPreImpreso(p_objPi); });
    trap.step([&] {
        if (!p_Datos) return;
        while (p_Datos->Count() > 0) {
            // A new field object for each line, so nothing set while printing one line reaches the
            // next.
            clsCampoImpresion linea;
            linea.ImprimirAnexo(&p_objPi, *p_Datos->Sub(1), lngNumBarra);
            p_Datos->Remove(1);
        }
    });
}

void clsPaginaImpresion::ImprimirPreImpreso(ClsProcesadorImpresion& p_objPi) {
    vb::Trap trap(QStringLiteral("Imprimir Preimpreso"));
    trap.step([&] {
        const QString ruta = strFicheroPreimpreso(p_objPi);
        // The printer gets the background drawn from its file, with the development mark over it
        // when that applies; file output hands the path and the page's own data to the canvas, if
        // there is one. Other modes draw no background.
        switch (p_objPi.lngModoSalida()) {
        case MODO_IMPRESORA: {
            bool error = false;
            B_PRINTER::Impresora_ImprimirPreimpreso(ruta, error);
            if (p_objPi.booDesarrollo())
                B_HISTORIAL::ImprimirMarcarEjemplarNoValido(&p_objPi, 1, nullptr,
                                                            p_objPi.picEjemplarNoValidoDesarrollo());
            break;
        }
        case MODO_FICHERO:
            if (auto lienzo = p_objPi.objFormularioProceso())
                lienzo->booCargarPreimpreso(ruta, strNumHoja, strDescripcion, strOrientacion, strEspecial, strCodigo,
                                            strIdPagFtoComun);
            break;
        default:
            break;
        }
    });
}

// Prints the background and the test form of each field, with no data needed. The first vb::Error
// ends the page without a box.
void clsPaginaImpresion::ImprimirPaginaPrueba(ClsProcesadorImpresion& p_objPi) {
    try {
        ImprimirPreImpreso(p_objPi);
        auto campos = colCampos(p_objPi);
        if (!campos) return;
        for (int i = 1; i <= campos->Count(); ++i) campo(campos, i)->ImprimirCampoPrueba(&p_objPi);
    } catch (const vb::Error&) {
    }
}

}  // namespace printengine
