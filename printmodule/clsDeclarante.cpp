/*
 * Takes in the declarant's two records, "1" and then "8": checks their place in the file, parses
 * them, stores their values in colValores and applies the rules. booCargarRegistro handles one
 * record per call, and the call for "8" builds on what the call for "1" left in colRegistros and
 * colValores. Parsed values first land in a temporary collection, so the amount caps are checked
 * before anything reaches the business objects. The rules run on the presentation's shared
 * validator, whose strReferencia has to be set before the checks that follow it.
 */
#include "clsDeclarante.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsDeclaracion.h"
#include "clsGestorMarImpMI.h"
#include "clsGestorParametros.h"
#include "clsMarcasEspeciales.h"
#include "clsgestorObjetos.h"
#include "clsPresentacion.h"
#include "clsPresentador.h"
#include "clsProcesadorFicheros.h"
#include "clsValidacionesQ73.h"
#include "vb/Trap.h"

namespace printmodule {

clsDeclarante::clsDeclarante() : colValores(vb::Collection::create()) {}

// The numbered stages are chained by ok: once one fails, the later ones are skipped. Missing
// mandatory data is the exception, as it goes out through p_booDatosObligatoriosOK and leaves the
// result alone. That flag is only ever lowered here, so the caller must set it to true beforehand.
bool clsDeclarante::booCargarRegistro(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                      const QString& p_strTipo, bool& p_booDatosObligatoriosOK) {
    vb::Trap t(QStringLiteral("Cargar Registro"));
    clsPresentacion& raiz = *p_Declaracion.objPresentacion;
    objects::clsgestorObjetos& g = *raiz.clsGestorObjetos;
    const QString ret = QStringLiteral("RETENEDOR"), dec = QStringLiteral("DEC_Q73");
    bool ok = true;
    // 1 to 3. Record "1" first, "8" second, after a whole presenter block or none.
    const bool primero = p_strTipo == QStringLiteral("1");
    if (primero) {
        // Both objects must exist in colValores before stage 6 assigns to them. Record "8" adds
        // none and fills the same two.
        t.step([&] {
            FuncionesEspecialesObjetos::booAgregarObjeto(g, ret, *colValores);
            FuncionesEspecialesObjetos::booAgregarObjeto(g, dec, *colValores);
        });
    }
    QString detalle;
    const qsizetype presentador = raiz.objPresentador->colRegistros.size();
    // A presenter block is either absent or complete with two records; a count of 1 or 3 gives
    // error 805. The next check still runs, so one call can report both errors.
    if (presentador != 0 && presentador != 2) {
        Principal::RegistrarErrorGrave(raiz, QStringLiteral("805"), raiz.strReferencia(), detalle);
        ok = false;
    }
    // Record "1" expects no stored record and "8" expects exactly one. A second "1" finds 1
    // instead of 0, and an "8" that comes first finds 0 instead of 1; both give 804.
    if (colRegistros.size() != (primero ? 0 : 1)) {
        Principal::RegistrarErrorGrave(raiz, QStringLiteral("804"), raiz.strReferencia(), detalle);
        ok = false;
    }
    // 4.
    vb::Collection mao;
    if (ok) {
        // Stored before parsing, so a record that fails to parse still counts in the order check
        // of the next call.
        colRegistros << p_strRegistro;
        QString formato = p_strTipo;
        if (!raiz.clsProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, formato)) ok = false;
    }
    clsValidacionesQ73& v = *raiz.objValidaciones;
    // 5. Amount caps on the record's texts.
    if (ok) {
        t.step([&] {
            if (primero) {
                v.strReferencia = raiz.strReferencia();
                raiz.lngIncrNumRegDeclaracion(1);
            } else {
                // The additional record is reported under its own REF_8, or under an empty
                // reference when the object or the field is absent. Only record "1" raises the
                // declaration's record count here.
                const vb::CollectionRef r = FuncionesEspecialesObjetos::colObjeto(mao, ret);
                v.strReferencia = r && r->Contains(QStringLiteral("REF_8")) ? r->Text(QStringLiteral("REF_8")) : QString();
            }
        });
        if (!v.booValidarTopesImportes(dec, mao, p_strTipo)) ok = false;
    }
    // 6. Into the business objects, then the statistical mark, which the
    // declaration writes into the ORIGEN_FIC field of its record "1".
    if (ok) {
        // Two separate results, so that DEC_Q73 is filled even when RETENEDOR fails.
        const bool a = FuncionesEspecialesObjetos::booAsignarValoresMAO(g, ret, mao, *colValores);
        const bool b = FuncionesEspecialesObjetos::booAsignarValoresMAO(g, dec, mao, *colValores);
        if (!a || !b) ok = false;
        t.step([&] {
            const vb::CollectionRef r = colValores->Sub(ret);
            QString nif;
            g.RecuperarValor(ret, QStringLiteral("NIF_RET_1"), nif, *r);
            // Without a mark manager the NIF counts as not imported.
            const bool importado = raiz.clsGestorMarcas && raiz.clsGestorMarcas->booMarcado(nif);
            const QString marca = printsupport::clsMarcasEspeciales().strMarcaEstadistica(
                raiz.clsGestorParametros->BooZnv(), raiz.clsGestorParametros->strParametro(QStringLiteral("TIPO_ORIGEN")),
                importado);
            if (!g.AsignarValor(ret, QStringLiteral("MARCA_ESTADISTICA"), marca, *r)) ok = false;
        });
    }
    // 7. The rules.
    if (ok) {
        if (!booValidarObligatorios(p_Declaracion, p_strTipo)) p_booDatosObligatoriosOK = false;
        if (!v.booValidarModeloEjercicio(p_Declaracion.lngEjercicio(), *colValores, ret, p_strTipo)) ok = false;
        if (!primero) {
            // The caps were checked under the record's REF_8; the remaining rules report under the
            // declaration's reference.
            v.strReferencia = p_Declaracion.strReferencia();
            if (!v.booValidarDatosDeclarante(*colValores)) ok = false;
            if (!booValidarRegistroAdicional(p_Declaracion)) ok = false;
        }
    }
    // 8.
    booAdicionalCargado = ok && t.ok() && !primero;
    return ok && t.ok();
}

bool clsDeclarante::booValidarObligatorios(clsDeclaracion& p_Declaracion, const QString& p_strTipo) {
    vb::Trap t(QStringLiteral("Validar Obligatorios"));
    clsValidacionesQ73& v = *p_Declaracion.objPresentacion->objValidaciones;
    bool ok = true;
    for (const QString& objeto : {QStringLiteral("RETENEDOR"), QStringLiteral("DEC_Q73")}) {
        t.step([&] {
            if (!v.booValidarDatosObligatorios(*colValores->Sub(objeto), objeto, p_strTipo)) ok = false;
        });
    }
    return ok && t.ok();
}

bool clsDeclarante::booValidarRegistroAdicional(clsDeclaracion& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Declaración"));
    clsValidacionesQ73& v = *p_Declaracion.objPresentacion->objValidaciones;
    bool ok = true;
    t.step([&] { v.strReferencia = p_Declaracion.strReferencia(); });
    // Separate tests instead of one && chain, which would stop at the first failure and hide the
    // messages of the later rules.
    if (!v.booValidarDatosDeclaracion(*colValores)) ok = false;
    if (!v.booValidarDatosAuxiliares(*colValores)) ok = false;
    if (!v.booValidarImportesDeclarante(*colValores)) ok = false;
    return ok && t.ok();
}

}  // namespace printmodule
