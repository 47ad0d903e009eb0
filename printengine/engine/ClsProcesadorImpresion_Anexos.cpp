// One page with everything that overflows it: list rows dealt over the page
// and its annex pages (further copies of the page, or an annex page of the
// list's own), detail items with their annex pages, and listings.
#include <map>
#include <vector>

#include "engine/ClsProcesadorImpresion.h"
#include "engine/DefinicionSQL.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/B_Impresion.h"
#include "printfile/clsCampoImpresion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

using definicion::strMayus;

namespace {

void aviso(const QString& texto) {
    ui::msgBox(texto, ui::Icon::Information);
}

vb::CollectionRef nueva() {
    return vb::Collection::create();
}

// Builds the shape in which a list's data travels to a page's print: one collection holding the
// rows under DATOS and the totals under TOTALES. These are the keys booImprimirPagina_y_Anexos
// reads from the caller's data too, so both sides must keep the same names.
vb::CollectionRef par(const vb::CollectionRef& datos, const vb::CollectionRef& totales) {
    auto c = nueva();
    c->Add(totales, QStringLiteral("TOTALES"));
    c->Add(datos, QStringLiteral("DATOS"));
    return c;
}

}  // namespace

// Prints one page once, with the rows it is given, and does no dealing of overflow. The answer is
// True when the page is defined and its print ran without an error; whether anything was really
// printed comes back separately in p_booPaginaImpresa, since the page may decline to print unless
// p_booImprimirSiempre is set.
bool ClsProcesadorImpresion::booImprimirPagina(const QString& p_strCodigoPagina,
                                               const vb::CollectionRef& p_colDatosMAC,
                                               const vb::CollectionRef& p_colDatosImpresionListas,
                                               bool p_booImprimirSiempre, bool& p_booPaginaImpresa) {
    bool resultado = false;
    vb::Trap trap(QStringLiteral("booImprimirPagina"));
    trap.step([&] {
        auto pagina = objPagina(strMayus(p_strCodigoPagina));
        if (!pagina) return;
        pagina->ImprimirPag(*this, p_colDatosMAC, p_booImprimirSiempre, p_colDatosImpresionListas,
                            p_booPaginaImpresa);
        resultado = true;
    });
    return resultado && trap.ok();
}

// Works in two passes. First each list's data is cut into a sequence of portions, one per copy of
// the page. Then the page is printed once per copy with the matching portion of every list, each
// copy followed by the annex pages of its detail items. Lists that are not detail lists and have
// an annex page of their own print their further portions last. True means that no step failed,
// not that a page came out; p_booPaginaImpresa tells that.
bool ClsProcesadorImpresion::booImprimirPagina_y_Anexos(const QString& p_strCodigoPagina,
                                                        const vb::CollectionRef& p_colDatosMAC,
                                                        const vb::CollectionRef& p_colDatosImpresionListas,
                                                        bool p_booImprimirSiempre, bool& p_booPaginaImpresa) {
    vb::Trap trap(QStringLiteral("booImprimirPagina_ConAnexos"));
    const QString datos = QStringLiteral("DATOS");
    const QString totales = QStringLiteral("TOTALES");

    // A page that is not defined prints nothing and fails (the look-up shows
    // its message), as booImprimirPagina does: answering True would report a
    // page that was never printed as printed, and its data would be lost
    // without notice.
    auto pagina = objPagina(strMayus(p_strCodigoPagina));
    if (!pagina) return false;
    // A page without lists gets an empty collection, so both passes find nothing to deal and the
    // page is printed exactly once.
    auto listas = pagina->colListasImpresion() ? pagina->colListasImpresion() : nueva();

    // The key is strID_Lista and index 0 belongs to the first page. For an ordinary list an
    // element holds rows; for a detail list it holds the items that share one copy of the page.
    std::map<QString, std::vector<vb::CollectionRef>> secuencias;  // per list: its pages or detail groups
    int maxPaginas = 0;
    bool hayPropio = false, hayCopias = false;
    std::shared_ptr<clsListaImpresion> listaDetalle;

    for (int li = 1; li <= listas->Count() && trap.ok(); ++li) {
        auto lista = listas->Item(li).asObjectOf<clsListaImpresion>();
        trap.step([&] {
            lista->lngNumBarra = pagina->lngNumBarra;
            // A list with its own annex page continues there with lngAdi_NumLineas rows a page;
            // without one it continues on another copy of this page, which takes as many rows as
            // the first.
            const bool propio = !lista->strID_PaginaAnexo.isEmpty();
            const qint32 lineasAnexo = propio ? lista->lngAdi_NumLineas : lista->lngCapacidad();
            (propio ? hayPropio : hayCopias) = true;
            // The two kinds cannot be mixed because the copy count worked out below has one
            // meaning for the whole page: either the page repeats until the longest list is used
            // up, or it goes out once and the overflow goes elsewhere. The check runs per list, so
            // the first one that breaks the rule stops the work before anything is printed.
            if (hayPropio && hayCopias) {
                aviso(
                    QStringLiteral("Los anexos de las listas de la página deben ser, TODOS IGUALES ó TODOS "
                                   "DIFERENTES a la primera página."));
                trap.markFailed();
                return;
            }
            if (lista->strSublista_Tipo != QStringLiteral("DETALLE")) {
                vb::CollectionRef filas;
                // A null collection is turned into an error here so that it takes the same path as
                // a list missing from it: the message is shown and nothing is printed.
                const bool hay = trap.step([&] {
                    if (!p_colDatosImpresionListas) throw vb::Error(vb::errObjectRequired);
                    filas = p_colDatosImpresionListas->Sub(lista->strID_Lista)->Sub(datos);
                });
                if (!hay) {
                    aviso(QStringLiteral(
                              "No se encontró la colección de datos de la lista '%1' en la colección "
                              "p_colDatosImpresionListas")
                              .arg(lista->strID_Lista));
                    return;
                }
                const qint32 capacidad = lista->lngCapacidad();
                // Rows beyond the first page need a number of lines per
                // further page; without one they would be dropped.
                if (filas->Count() > capacidad && lineasAnexo < 1) {
                    aviso(QStringLiteral("La lista '%1' de la página '%2' no tiene líneas para los anexos.")
                              .arg(lista->strID_Lista, pagina->strCodigo));
                    // No step has thrown at this point, so the failure has to be marked by hand; a
                    // plain return would let the remaining lists be dealt and the page be printed.
                    trap.markFailed();
                    return;
                }
                std::vector<vb::CollectionRef> paginas;
                auto enMano = nueva();
                for (int f = 1; f <= filas->Count(); ++f) {
                    enMano->Add(filas->Item(f));
                    // The limit changes once the first portion is stored. With a capacity of 10,
                    // 20 lines per annex and 35 rows, the portions are 10, 20 and 5.
                    const qint32 limite = paginas.empty() ? capacidad : lineasAnexo;
                    if (enMano->Count() == limite) {
                        paginas.push_back(enMano);
                        enMano = nueva();
                    }
                }
                // The last, partly filled portion is kept, and a list without rows still gets one
                // empty portion. Every ordinary list therefore has at least one, which keeps the
                // copy count from falling to zero.
                if (enMano->Count() > 0 || paginas.empty()) paginas.push_back(enMano);
                maxPaginas = qMax(maxPaginas, int(paginas.size()));
                secuencias[lista->strID_Lista] = std::move(paginas);
            } else {
                listaDetalle = lista;
                vb::CollectionRef elementos;
                const bool hay = trap.step([&] {
                    if (!p_colDatosImpresionListas) throw vb::Error(vb::errObjectRequired);
                    elementos = p_colDatosImpresionListas->Sub(lista->strID_Lista);
                });
                if (!hay) {
                    aviso(QStringLiteral(
                              "No se encontró la colección de datos de la lista '%1' en la colección "
                              "p_colDatosImpresionListas")
                              .arg(lista->strID_Lista));
                    return;
                }
                // One more item than lngSublista_Numero fits on a copy. With a value of 2, groups
                // hold 3 items, so 7 items make groups of 3, 3 and 1. Unlike ordinary lists, a
                // detail list without items yields no group at all.
                const int porGrupo = lista->lngSublista_Numero + 1;
                std::vector<vb::CollectionRef> grupos;
                auto grupo = nueva();
                for (int e = 1; e <= elementos->Count(); ++e) {
                    grupo->Add(elementos->Item(e));
                    if (grupo->Count() == porGrupo) {
                        grupos.push_back(grupo);
                        grupo = nueva();
                    }
                }
                if (grupo->Count() > 0) grupos.push_back(grupo);
                for (auto& g : grupos) {
                    for (int e = 1; e <= g->Count() && trap.ok(); ++e) {
                        auto elemento = g->Sub(e);
                        auto anexos = nueva();
                        // The annexes are hung on the item itself, so the printing pass can find
                        // them again through the group without a second table.
                        elemento->Add(anexos, QStringLiteral("ANEXOS"));
                        auto lineas = elemento->Sub(datos);
                        auto anexo = nueva();
                        // Lines past lngLineas are moved out of the item, not copied, so that the
                        // page prints only what fits. Removing always at the same index works
                        // because the following lines move up. With lngLineas 5, lngAdi_NumLineas
                        // 4 and 12 lines, 5 stay and the annexes get 4 and 3.
                        while (lineas->Count() > lista->lngLineas) {
                            anexo->Add(lineas->Item(lista->lngLineas + 1));
                            lineas->Remove(lista->lngLineas + 1);
                            if (anexo->Count() == lista->lngAdi_NumLineas) {
                                anexos->Add(anexo);
                                anexo = nueva();
                            }
                        }
                        if (anexo->Count() > 0) anexos->Add(anexo);
                    }
                }
                secuencias[lista->strID_Lista] = std::move(grupos);
            }
        });
    }

    // One print is right when the lists have their own annex pages and none is a detail list:
    // their further portions are handled after the main loop.
    int n = 1;
    if (hayCopias) {
        // Detail groups count as copies too: a detail list whose items need
        // more copies than the other lists, or a page whose only list is a
        // detail list, would otherwise leave items unprinted.
        n = maxPaginas;
        if (listaDetalle) n = qMax(n, int(secuencias[listaDetalle->strID_Lista].size()));
    } else if (listaDetalle) {
        // With an annex page of its own, a detail list repeats the main page once per group of
        // items; only the overflowing lines of an item go to the annex page.
        n = int(secuencias[listaDetalle->strID_Lista].size());
    }
    // A page whose detail lists have no items still carries its master
    // values: it goes once, with empty lists, to the page's own print, which
    // decides by its rules (printing always, a vital page or field) instead
    // of the page being skipped whatever those rules say.
    if (n == 0 && listaDetalle) n = 1;
    // Shorter lists are filled up with empty portions so that each copy finds an entry for every
    // list. If one list needs 3 copies and another 1, the second gets two empty ones.
    for (auto& [clave, secuencia] : secuencias)
        while (int(secuencia.size()) < n) secuencia.push_back(nueva());

    for (int i = 1; i <= n && trap.ok(); ++i) {
        auto colListas = nueva();
        // Collected afresh for each copy, so that the annexes of an item are printed directly
        // after the copy that shows the item.
        std::vector<vb::CollectionRef> anexosDetalle;
        trap.step([&] {
            for (int li = 1; li <= listas->Count(); ++li) {
                auto lista = listas->Item(li).asObjectOf<clsListaImpresion>();
                auto& secuencia = secuencias.at(lista->strID_Lista);
                if (int(secuencia.size()) < i) throw vb::Error(vb::errSubscript);
                if (lista->strSublista_Tipo == QStringLiteral("DETALLE")) {
                    auto grupo = secuencia[i - 1];
                    colListas->Add(grupo, lista->strID_Lista);
                    for (int e = 1; e <= grupo->Count(); ++e) {
                        auto elemento = grupo->Sub(e);
                        if (!elemento->Contains(QStringLiteral("ANEXOS"))) continue;
                        auto anexos = elemento->Sub(QStringLiteral("ANEXOS"));
                        for (int a = 1; a <= anexos->Count(); ++a)
                            anexosDetalle.push_back(par(anexos->Sub(a), elemento->Sub(totales)));
                    }
                } else {
                    // The totals come whole from the caller's data, so every copy carries the same
                    // ones, even where the list's portion is empty.
                    colListas->Add(par(secuencia[i - 1],
                                       p_colDatosImpresionListas->Sub(lista->strID_Lista)->Sub(totales)),
                                   lista->strID_Lista);
                }
            }
        });
        // Without complete data for every list this copy is not printed, and no later copy is
        // tried.
        if (trap.failed()) break;
        trap.step([&] {
            if (!booImprimirPagina(p_strCodigoPagina, p_colDatosMAC, colListas, p_booImprimirSiempre,
                                   p_booPaginaImpresa))
                trap.markFailed();
        });
        if (trap.failed()) break;
        for (const auto& entrada : anexosDetalle) {
            auto colAnexo = nueva();
            colAnexo->Add(entrada, listaDetalle->strID_Lista);
            auto restaurar = nueva();
            // The annex page reads master values from p_colDatosMAC, so the item's totals are put
            // there for this one print. The undo call stands outside the printing step and
            // therefore runs even when the print fails; otherwise the next annex or copy would
            // carry this item's values.
            CombinarMaestros(*listaDetalle, entrada->Sub(totales), p_colDatosMAC, restaurar);
            trap.step([&] {
                if (!booImprimirPagina(listaDetalle->strID_PaginaAnexo, p_colDatosMAC, colAnexo, true,
                                       p_booPaginaImpresa))
                    trap.markFailed();
            });
            DeshacerCombinacion(p_colDatosMAC, restaurar);
        }
    }

    // Reached only after the main page went through without failure. Portion 0 was printed there,
    // so the loops below start at index 1.
    if (trap.ok() && hayPropio && !listaDetalle) {
        for (int li = 1; li <= listas->Count(); ++li) {
            auto lista = listas->Item(li).asObjectOf<clsListaImpresion>();
            const auto& secuencia = secuencias[lista->strID_Lista];
            bool hayAnexos = false;
            for (size_t p = 1; p < secuencia.size(); ++p) hayAnexos = hayAnexos || secuencia[p]->Count() > 0;
            // Checked before the look-up, so an annex page that is not needed does not have to be
            // defined.
            if (!hayAnexos) continue;
            auto anexo = objPagina(strMayus(lista->strID_PaginaAnexo));
            if (!anexo) {
                // The rows of the further pages have nowhere to go.
                trap.markFailed();
                continue;
            }
            // The annex page and its lists take over the lngNumBarra of the page they continue,
            // and this must be done before any of its prints.
            trap.step([&] {
                anexo->lngNumBarra = pagina->lngNumBarra;
                if (auto suyas = anexo->colListasImpresion())
                    for (int k = 1; k <= suyas->Count(); ++k)
                        suyas->Item(k).asObjectOf<clsListaImpresion>()->lngNumBarra = pagina->lngNumBarra;
            });
            for (size_t p = 1; p < secuencia.size(); ++p) {
                if (secuencia[p]->Count() == 0) continue;
                auto colAnexo = nueva();
                // The totals are deliberately empty here: they went out with the main page.
                colAnexo->Add(par(secuencia[p], nueva()), lista->strID_Lista);
                // A local flag, so p_booPaginaImpresa keeps telling about the main page and is not
                // changed by its annexes.
                bool impresa = false;
                trap.step([&] {
                    if (!booImprimirPagina(anexo->strCodigo, p_colDatosMAC, colAnexo, true, impresa))
                        trap.markFailed();
                });
            }
        }
    }
    return trap.ok();
}

// Replaces, in the master data, the value of each TOTAL field of the list with the item's own
// total, and notes in p_colRestaurar what was there before. The caller must hand that same
// collection to DeshacerCombinacion after printing.
void ClsProcesadorImpresion::CombinarMaestros(const clsListaImpresion& p_objLista,
                                              const vb::CollectionRef& p_colTotales,
                                              const vb::CollectionRef& p_colDatosMAC,
                                              const vb::CollectionRef& p_colRestaurar) {
    vb::Trap trap(QStringLiteral("CombinarMaestros"));
    trap.step([&] {
        auto campos = p_objLista.colCampos();
        if (!campos) throw vb::Error(vb::errObjectRequired);
        for (int i = 1; i <= campos->Count(); ++i) {
            auto campo = campos->Item(i).asObjectOf<clsCampoImpresion>();
            if (strMayus(campo->strLST_Tipo) != QStringLiteral("TOTAL")) continue;
            // Master values and totals share this key form, so a field with lngContador 12 is
            // looked up as "K_12" in both collections.
            const QString clave = QStringLiteral("K_%1").arg(campo->lngContador);
            vb::Variant valor = QString();
            bool restaurar = false;
            if (p_colDatosMAC->Contains(clave)) {
                valor = p_colDatosMAC->Item(clave);
                restaurar = true;
                // The old entry is taken out so that the later Add finds the key free.
                p_colDatosMAC->Remove(clave);
            }
            // RESTAURAR separates a key that had a value, even an empty one, from a key that did
            // not exist; the undo needs this to know whether to put anything back.
            auto registro = nueva();
            registro->Add(clave, QStringLiteral("KEY"));
            registro->Add(valor, QStringLiteral("VALOR"));
            registro->Add(restaurar, QStringLiteral("RESTAURAR"));
            p_colRestaurar->Add(registro);
            // A missing total is caught in a step of its own, so valor keeps the former master
            // value, or an empty string if there was none, and the key is still added.
            trap.step([&] {
                if (!p_colTotales) throw vb::Error(vb::errObjectRequired);
                valor = p_colTotales->Item(clave);
            });
            p_colDatosMAC->Add(valor, clave);
        }
    });
}

// Undoes CombinarMaestros from its records: each key is removed, and the former value is put back
// only where one existed, so keys that were new disappear again.
void ClsProcesadorImpresion::DeshacerCombinacion(const vb::CollectionRef& p_colDatosMAC,
                                                 const vb::CollectionRef& p_colRestaurar) {
    vb::Trap trap(QStringLiteral("DeshacerCombinacion"));
    for (int i = 1; i <= p_colRestaurar->Count(); ++i) {
        // One step per record, so a record that fails does not keep the others from being
        // restored.
        trap.step([&] {
            auto registro = p_colRestaurar->Sub(i);
            const QString clave = registro->Text(QStringLiteral("KEY"));
            if (p_colDatosMAC->Contains(clave)) p_colDatosMAC->Remove(clave);
            if (registro->Item(QStringLiteral("RESTAURAR")).asBoolean())
                p_colDatosMAC->Add(registro->Item(QStringLiteral("VALOR")), clave);
        });
    }
}

}  // namespace printengine
