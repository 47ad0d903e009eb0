// Print list printing: data-shape checks, sublists, elements by counter or
// by position, and the totals row of each sublist.
#include "engine/clsListaImpresion.h"

#include "engine/ClsProcesadorImpresion.h"
#include "printfile/clsCampoImpresion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

namespace {

// Prints a data set through the loaded fields of a list, one element at a time. booImprimir first
// has booComprobarParametros look for DATOS and TOTALES, then tells the user about elements that
// do not fit, and then walks the sublists, handing each element and afterwards the totals to
// booImprimirElementoLista. That method goes through colCampos_ and prints the fields whose type
// matches the row. A failure comes back as false, and what was printed before it is not undone.
void aviso(const QString& texto) { ui::msgBox(texto, ui::Icon::Information); }

// The item under a key, or null when the collection or the item is missing.
vb::CollectionRef subSiHay(const vb::CollectionRef& col, const QString& clave) {
    if (!col || !col->Contains(clave)) return nullptr;
    const vb::Variant& v = col->Item(clave);
    // An item that is a plain value instead of a collection counts as missing too.
    return v.isObject() ? v.asCollection() : nullptr;
}

}  // namespace

// Tests only that the collections exist, not what they hold, so an empty DATOS passes. booImprimir
// fetches both with Sub and no further test, so this check has to come before any printing.
bool clsListaImpresion::booComprobarParametros(const vb::CollectionRef& p_colDatos) const {
    const QString datos = QStringLiteral("DATOS");
    const QString totales = QStringLiteral("TOTALES");
    const QString destino = QStringLiteral("para imprimir la Lista '%1' de la página '%2'.").arg(strID_Lista, strID_Pagina);
    if (strSublista_Tipo == QStringLiteral("DETALLE")) {
        if (!p_colDatos) return true;
        for (int k = 1; k <= p_colDatos->Count(); ++k) {
            const vb::Variant& v = p_colDatos->Item(k);
            const vb::CollectionRef entrada = v.isObject() ? v.asCollection() : nullptr;
            bool ok = true;
            if (!subSiHay(entrada, datos)) {
                aviso(QStringLiteral("No se pasó la colección 'DATOS' en la sublista '%1'").arg(k) + destino);
                ok = false;
            }
            if (!subSiHay(entrada, totales)) {
                aviso(QStringLiteral("No se pasó la colección 'TOTALES' en la sublista '%1'").arg(k) + destino);
                ok = false;
            }
            // Both gaps of one sublist are reported before the check stops; the sublists after it
            // are not looked at.
            if (!ok) return false;
        }
        return true;
    }
    bool ok = true;
    if (!subSiHay(p_colDatos, datos)) {
        aviso(QStringLiteral("No se pasó la colección 'DATOS' ") + destino);
        ok = false;
    }
    if (!subSiHay(p_colDatos, totales)) {
        aviso(QStringLiteral("No se pasó la colección 'TOTALES' ") + destino);
        ok = false;
    }
    return ok;
}

// Too many elements only bring a notice: the part that fits is printed and the result can still be
// true. The result is false when the shape check, an element or a totals row fails.
bool clsListaImpresion::booImprimir(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_colDatos,
                                    bool p_booRecuperarDatosPorContador) {
    vb::Trap trap(QStringLiteral("booImprimir"));
    if (!booComprobarParametros(p_colDatos)) return false;
    const bool detalle = strSublista_Tipo == QStringLiteral("DETALLE");
    bool ok = true;
    trap.step([&] {
        // Computed inside the trap because lngCapacidad raises on overflow; the error then ends
        // the job before the first element is printed.
        const qint32 capacidad = lngCapacidad();
        if (strSublista_Tipo == QStringLiteral("SIMPLE")) {
            const int solicitados = p_colDatos->Sub(QStringLiteral("DATOS"))->Count();
            if (solicitados > capacidad) {
                aviso(QStringLiteral("Página: %1\r\nLista: %2\r\nTamaño (núm.elementos): %3\r\n"
                                     "Elementos solicitados para imprimir: %4\r\n"
                                     "Aviso: Solo se imprimirán los %3 primeros elementos.")
                          .arg(strID_Pagina, strID_Lista)
                          .arg(capacidad)
                          .arg(solicitados));
            }
        }
        if (detalle) {
            // Detail items that do not fit are reported like an overlong
            // simple list, instead of being left out without a word.
            qint64 solicitados = 0;
            // The total is not compared with the capacity, because room left in one sublist cannot
            // take the excess of another. With lngLineas 5 and lngSublista_Numero 1 the capacity
            // is 10; sublists of 7 and 1 elements ask for only 8, yet two elements of the first do
            // not fit.
            bool sobran = p_colDatos->Count() > qint64(lngSublista_Numero) + 1;
            for (int k = 1; k <= p_colDatos->Count(); ++k) {
                const int n = p_colDatos->Sub(k)->Sub(QStringLiteral("DATOS"))->Count();
                solicitados += n;
                sobran = sobran || n > lngLineas;
            }
            if (sobran) {
                aviso(QStringLiteral("Página: %1\r\nLista: %2\r\nTamaño (núm.elementos): %3\r\n"
                                     "Elementos solicitados para imprimir: %4\r\n"
                                     "Aviso: Solo se imprimirán los %5 primeros elementos de las %6 primeras "
                                     "sublistas.")
                          .arg(strID_Pagina, strID_Lista)
                          .arg(capacidad)
                          .arg(solicitados)
                          .arg(lngLineas)
                          .arg(qint64(lngSublista_Numero) + 1));
            }
        }
        for (qint32 s = 0; s <= lngSublista_Numero; ++s) {
            vb::CollectionRef elementos, total;
            if (detalle) {
                // s counts from 0 and the collection from 1. Fewer sublists than the list has room
                // for simply end the loop.
                if (p_colDatos->Count() < s + 1) break;
                elementos = p_colDatos->Sub(s + 1)->Sub(QStringLiteral("DATOS"));
                total = p_colDatos->Sub(s + 1)->Sub(QStringLiteral("TOTALES"));
            } else {
                elementos = p_colDatos->Sub(QStringLiteral("DATOS"));
                total = p_colDatos->Sub(QStringLiteral("TOTALES"));
            }
            bool alguno = false;
            for (qint32 n = 1; n <= lngLineas; ++n) {
                // Each detail sublist has its own DATOS, so the index starts again at 1. Otherwise
                // one DATOS runs on across the sublists: with lngLineas 5, element 2 of the second
                // sublist (s = 1) is item 2 + 1 x 5 = 7.
                const qint64 indice = detalle ? n : n + qint64(s) * lngLineas;
                if (elementos->Count() < indice) break;
                alguno = true;
                // A failed element is remembered in ok, and the next one is still tried.
                if (!booImprimirElementoLista(p_objPi, elementos->Sub(int(indice)), s, n,
                                              p_booRecuperarDatosPorContador, QStringLiteral("DETALLE")))
                    ok = false;
            }
            // A sublist that received no element gets no totals row. Outside DETALLE the same
            // TOTALES element is printed again under each sublist that was filled.
            if (alguno && !booImprimirElementoLista(p_objPi, total, s, 0, p_booRecuperarDatosPorContador,
                                                    QStringLiteral("TOTAL")))
                ok = false;
        }
    });
    return ok && trap.ok();
}

// Goes through all the list's fields and skips those whose LST_TIPO differs from the requested row
// type, so element and totals fields can share colCampos_. Null data or a list without fields is
// reported and returns false before anything is printed.
bool clsListaImpresion::booImprimirElementoLista(ClsProcesadorImpresion& p_objPi, const vb::CollectionRef& p_colDatos,
                                                 qint32 p_lngSubLista, qint32 p_lngNumElemento,
                                                 bool p_booRecuperarDatosPorContador,
                                                 const QString& p_strTipoElemento) {
    vb::Trap trap(QStringLiteral("booImprimirElementoLista"));
    const QString cabecera = QStringLiteral("Documento: %1\r\nPágina: %2\r\nLista: %3\r\nFila/Columna: %4")
                                 .arg(strID_Documento, strID_Pagina, strID_Lista)
                                 .arg(p_lngNumElemento);
    if (!p_colDatos) {
        aviso(QStringLiteral("La colección de datos de impresión es nula.\r\n") + cabecera);
        return false;
    }
    if (!colCampos_) {
        aviso(QStringLiteral("La colección de campos de la lista es nula.\r\n") + cabecera);
        return false;
    }
    if (colCampos_->Count() == 0) {
        aviso(QStringLiteral("La colección de campos de la lista está vacía.\r\n") + cabecera);
        return false;
    }
    for (int i = 1; i <= colCampos_->Count() && trap.ok(); ++i) {
        auto campo = colCampos_->Item(i).asObjectOf<clsCampoImpresion>();
        if (campo->strLST_Tipo != p_strTipoElemento) continue;
        QString valor;
        const bool hay = trap.step([&] {
            if (p_booRecuperarDatosPorContador)
                valor = p_colDatos->Text(QStringLiteral("K_%1").arg(campo->lngContador));
            else if (i >= 1 && i <= p_colDatos->Count())
                valor = p_colDatos->Text(i);
        });
        if (!hay) {
            aviso(QStringLiteral("No se encontró el valor impresión de ...\r\n") + cabecera +
                  QStringLiteral("\r\nContador: %1").arg(campo->lngContador));
            // The remaining fields of this element are given up; those before it have already been
            // printed.
            break;
        }
        trap.step([&] {
            campo->ImprimirCampoListaImpresion(&p_objPi, *this, p_lngSubLista, p_lngNumElemento, valor, lngNumBarra,
                                               false, nullptr);
        });
    }
    return trap.ok();
}

}  // namespace printengine
