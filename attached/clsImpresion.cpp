/*
 * Turns a letter's print values into the nested collections the print engine takes. For each list
 * of a page, ImprimirPaginaNormal cuts the detail text into rows, keeps those that fit and gathers
 * the rest in p_colListadosAnexos under the annex page's identifier; ImprimirPaginaAnexo takes
 * such rows and prints them. Both build the same shape: list identifier, then "DATOS" with the
 * rows and "TOTALES" with the sheet counts. The normal pages have to be handled first, since they
 * produce the annex rows.
 */
#include "clsImpresion.h"

#include <QMap>

#include "FuncionesEspecialesObjetos.h"
#include "Ventanas.h"
#include "ZNG_STR.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/clsListaImpresion.h"
#include "engine/clsPaginaImpresion.h"
#include "printfile/clsCampoImpresion.h"
#include "vb/Trap.h"

namespace attached {

namespace {

// One key form serves the print values, the cells of a row and the totals: a field with counter 7
// is "K_7" in all three.
QString clave(qint32 contador) {
    return QStringLiteral("K_") + QString::number(contador);
}

}  // namespace

qint16 clsImpresion::CalcularHojas(qint32 p_intNumLineas, qint32 p_intLineasHoja) {
    vb::Trap trap(QStringLiteral("Calcular nº Hojas"));
    qint16 hojas = 0;
    trap.step([&] {
        if (p_intNumLineas < 1) return;
        // A sheet that holds no line cannot take the rest: one sheet per line.
        const qint32 q = p_intLineasHoja > 0 ? p_intLineasHoja : 1;
        // The remainder adds a sheet for a partly filled one: 45 lines at 20 a sheet give 2 + 1 =
        // 3, and 40 lines give exactly 2. The result has to fit in 16 bits.
        hojas = qint16(p_intNumLineas / q + (p_intNumLineas % q >= 1 ? 1 : 0));
    });
    return hojas;
}

void clsImpresion::TextoAColeccion(vb::Collection& p_colLineas, const QString& p_strTexto,
                                   qint32 p_lngAncho) {
    vb::Trap trap(QStringLiteral("Texto a colección"));
    trap.step([&] {
        // A width of less than one character would never shorten the text.
        const int w = std::max<qint32>(p_lngAncho, 1);
        // Every line break ends a line, whichever form it takes: CR LF, LF
        // alone (the text box's) or CR alone.
        QString resto = p_strTexto;
        // The pair goes first; replacing LF alone before it would turn CR LF into two CRs and add
        // an empty line.
        resto.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        resto.replace(u'\n', u'\r');
        // The closing CR lets the last piece end like the others, through the line break branch.
        if (!resto.endsWith(u'\r')) resto += u'\r';
        // Every branch below takes at least one character off the rest, so the loop ends. What is
        // left over and trims to nothing makes no line.
        while (!ZNG_STR::Trim(resto).isEmpty()) {
            const QString candidato = resto.left(w);
            QString linea;
            const int cr = candidato.indexOf(u'\r');
            if (cr >= 0) {
                linea = resto.left(cr);
                resto = resto.mid(cr + 1);
            } else {
                // The blank stays at the end of its line. With width 8, "uno dos tres" gives "uno
                // dos " and then "tres".
                const int blanco = candidato.lastIndexOf(u' ');
                if (blanco >= 0) {
                    linea = resto.left(blanco + 1);
                    resto = resto.mid(blanco + 1);
                } else {
                    // A word longer than the width has no blank to break at and is cut at exactly
                    // w characters.
                    linea = candidato;
                    resto = resto.size() > w ? resto.mid(w) : QString();
                }
            }
            // Converted after the cut, so the width is measured on the text as it was given.
            printmodule::FuncionesBasicas::booConvertir_Cadena_HOST_Total(linea);
            p_colLineas.Add(vb::Variant(linea));
        }
    });
}

void clsImpresion::ImprimirPaginaNormal(printengine::ClsProcesadorImpresion& p_objProcImp,
                                        const printengine::clsPaginaImpresion& p_objPagina,
                                        const vb::CollectionRef& p_colMAC, const QString& p_strTitulo,
                                        vb::Collection& p_colListadosAnexos) {
    vb::Trap trap(QStringLiteral("Imprimir página normal"));
    QString claveDetalle;
    QString textoDetalle;
    QString total1;
    QString total2;
    qint32 ancho = 0;
    bool conTotales = false;
    qint16 hojas = 0;
    auto datosListas = vb::Collection::create();
    // One collection for the whole page: the overflow of each of its lists goes in under that
    // list's identifier.
    auto anexoPagina = vb::Collection::create();
    const vb::CollectionRef listas = p_objPagina.colListas();
    for (int l = 1; listas && l <= listas->Count(); ++l) {
        trap.step([&] {
            const auto lista = listas->Item(l).asObjectOf<printengine::clsListaImpresion>();
            if (!lista) throw vb::Error(13);
            auto filas = vb::Collection::create();
            auto desborde = vb::Collection::create();
            auto totales = vb::Collection::create();
            auto entrada = vb::Collection::create();
            const vb::CollectionRef campos = lista->colCampos();
            for (int c = 1; campos && c <= campos->Count(); ++c) {
                const auto campo = campos->Item(c).asObjectOf<printengine::clsCampoImpresion>();
                if (!campo) continue;
                // The detail field supplies the key, the width and the text of the rows. Any other
                // field is taken as a place for the sheet count: the first becomes total1, and
                // later ones go to total2, the last of them staying.
                if (campo->strLST_Tipo.trimmed().toUpper() == QStringLiteral("DETALLE")) {
                    claveDetalle = clave(campo->lngContador);
                    ancho = campo->lngLongitud;
                    // In its own step, so that a text missing from the print values does not stop
                    // the reading of the other fields.
                    trap.step([&] { textoDetalle = p_colMAC->Text(claveDetalle); });
                } else {
                    conTotales = true;
                    if (total1.trimmed().isEmpty())
                        total1 = clave(campo->lngContador);
                    else
                        total2 = clave(campo->lngContador);
                }
            }
            const qint32 capacidad = lista->lngLineas;
            if (!textoDetalle.trimmed().isEmpty()) {
                vb::Collection lineas;
                TextoAColeccion(lineas, textoDetalle, ancho);
                for (int j = 1; j <= lineas.Count(); ++j) {
                    auto fila = vb::Collection::create();
                    fila->Add(lineas.Item(j), claveDetalle);
                    (j <= capacidad ? filas : desborde)->Add(vb::Variant(fila));
                }
            }
            // Counted from the overflow alone, with the annex's lines per sheet: 4 lines at 10 a
            // sheet make 1. It has to follow the split above.
            if (conTotales) hojas = CalcularHojas(desborde->Count(), lista->lngAdi_NumLineas);
            if (desborde->Count() > 0) {
                trap.step([&] { anexoPagina->Add(vb::Variant(desborde), lista->strID_Lista); });
                trap.step([&] {
                    // The first list that overflows registers the page's collection. A later list
                    // with the same annex page finds that same collection and has nothing to add.
                    // A different collection there belongs to another page, and error 457 (key
                    // already in use) is raised rather than mixing the two.
                    if (!p_colListadosAnexos.Contains(lista->strID_PaginaAnexo))
                        p_colListadosAnexos.Add(vb::Variant(anexoPagina), lista->strID_PaginaAnexo);
                    else if (p_colListadosAnexos.Sub(lista->strID_PaginaAnexo) != anexoPagina)
                        throw vb::Error(457);
                });
            }
            if (conTotales) {
                // No annex sheets gives an empty text instead of "0".
                const QString valor = hojas == 0 ? QString() : QString::number(hojas);
                totales->Add(vb::Variant(valor), total1);
                // The second field gets the same count; the comparison avoids adding one key
                // twice.
                if (!total2.trimmed().isEmpty() && total2 != total1) totales->Add(vb::Variant(valor), total2);
            }
            entrada->Add(vb::Variant(totales), QStringLiteral("TOTALES"));
            entrada->Add(vb::Variant(filas), QStringLiteral("DATOS"));
            datosListas->Add(vb::Variant(entrada), lista->strID_Lista);
        });
    }
    // Runs after all the lists, each of which had its own step, so the page is still sent when one
    // list failed, without that list's entry.
    trap.step([&] {
        bool impresa = true;
        p_objProcImp.ImprimirPagina(p_colMAC, p_objPagina.strCodigo, p_strTitulo, false, datosListas,
                                    impresa);
    });
}

// The rows go to the first list of the annex page, which therefore needs at least one list. They
// are passed on as given, without being cut or counted again.
void clsImpresion::ImprimirPaginaAnexo(printengine::ClsProcesadorImpresion& p_objProcImp,
                                       const printengine::clsPaginaImpresion& p_objPagAnexo,
                                       const vb::CollectionRef& p_colMAC,
                                       const vb::CollectionRef& p_colDetalles) {
    vb::Trap trap(QStringLiteral("Imprimir Página Anexo"));
    trap.step([&] {
        auto entrada = vb::Collection::create();
        entrada->Add(vb::Variant(p_colDetalles), QStringLiteral("DATOS"));
        // Added empty so that the entry has the same two members as on a normal page.
        entrada->Add(vb::Variant(vb::Collection::create()), QStringLiteral("TOTALES"));
        auto datosListas = vb::Collection::create();
        const auto lista = p_objPagAnexo.colListas()->Item(1).asObjectOf<printengine::clsListaImpresion>();
        if (!lista) throw vb::Error(13);
        datosListas->Add(vb::Variant(entrada), lista->strID_Lista);
        bool impresa = false;
        p_objProcImp.booImprimirPagina_y_Anexos(p_objPagAnexo.strCodigo, p_colMAC, datosListas, false,
                                                impresa);
    });
}

// When no options window is connected or it is not accepted, the result is false and the caller's
// variables keep their values.
bool clsImpresion::booRecuperarDatosImpresion(const QString& p_strIdioma, QString& p_strLoc,
                                              QString& p_strFecha, QString& p_strImpresora,
                                              qint16& p_intCop) {
    vb::Trap trap(QStringLiteral("Recuperar Datos impresión"));
    bool aceptado = false;
    trap.step([&] {
        QMap<QString, QString> opciones;
        if (!ventanas().OpcionesImpresion || !ventanas().OpcionesImpresion(p_strIdioma, false, opciones))
            return;
        aceptado = true;
        p_strLoc = opciones.value(QStringLiteral("LOC"));
        p_strFecha = opciones.value(QStringLiteral("FEC"));
        p_strImpresora = opciones.value(QStringLiteral("IMP"));
        // A number of copies that does not read as a whole number becomes 0, so the caller has to
        // expect that value.
        p_intCop = qint16(opciones.value(QStringLiteral("INT")).trimmed().toInt());
    });
    return aceptado;
}

}  // namespace attached
