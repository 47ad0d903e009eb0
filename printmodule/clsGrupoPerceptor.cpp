/*
 * Checks one payee record at a time and, when it passes, adds its amounts to the group's totals
 * and hands its row to the declaration. The checks go from coarse to fine: parsing, amount caps,
 * mandatory and identity data, then the rules that compare fields. The parsed record lives only
 * during the call; what lasts is the count and the two totals. objDeclaracion must be set before
 * the first call, as it leads to the validator, the parser and the error log.
 */
#include "clsGrupoPerceptor.h"

#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"
#include "clsProcesadorFicheros.h"
#include "clsValidacionesQ73.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace printmodule {

bool clsGrupoPerceptor::booValidar(const QString& p_strRegistro) {
    vb::Trap t(QStringLiteral("Validar Perceptor"));
    clsDeclaracion& d = *objDeclaracion;
    clsPresentacion& raiz = *d.objPresentacion;
    clsValidacionesQ73& v = *raiz.objValidaciones;
    const QString per = QStringLiteral("PERCEPTOR");
    v.strReferencia = d.strReferencia();

    bool ok = true;
    vb::Collection mao;
    QString tipo;
    if (!raiz.clsProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, tipo)) {
        ok = false;
    } else {
        FuncionesEspecialesObjetos::QuitarRelleno(mao);
        // Only a record that parses raises the declaration's record count, while
        // lngTotalPerceptores below also counts those that do not.
        raiz.lngIncrNumRegDeclaracion(1);
        if (!v.booValidarTopesImportes(per, mao, QStringLiteral("2"))) ok = false;
        if (ok && tipo == QStringLiteral("2")) {
            const vb::CollectionRef valores = FuncionesEspecialesObjetos::colObjeto(mao, per);
            // These checks do not stop at the first failure, so one pass reports as much as
            // possible about the record.
            if (!valores || !v.booValidarDatosObligatorios(*valores, per, tipo)) ok = false;
            if (!v.booValidar_CodigoProvincia(mao, per, tipo)) ok = false;
            // The payee's own checks: year, its withholder, its identifiers.
            if (!v.booValidarModeloEjercicio(d.lngEjercicio(), mao, per, tipo)) ok = false;
            QString nifRet;
            if (valores && valores->Contains(QStringLiteral("NIF_RET_2")))
                nifRet = valores->Text(QStringLiteral("NIF_RET_2"));
            // The withholder's NIF in the payee record must equal the declarant's. A missing field
            // leaves nifRet empty, which gives 814 against a declarant with a NIF.
            if (nifRet != d.strNIFDeclarante()) {
                QString detalle;
                Principal::RegistrarErrorGrave(raiz, QStringLiteral("814"), d.strReferencia(), detalle);
                ok = false;
            }
            if (!v.booValidarDatosPerceptor(mao, tipo)) ok = false;
            if (ok) {
                bool r = v.booValidarSubclaves(mao);
                // The call stands before "&& r" on purpose: written the other way round, a false r
                // would skip the remaining rules and their messages.
                r = v.booValidarDiscapacidad(mao) && r;
                r = v.booValidarClavePercepcion(mao) && r;
                r = v.booValidarEjDevengo(mao) && r;
                r = v.booValidar_Importes(mao) && r;
                if (!r) ok = false;
            }
        }
    }
    ++lngTotalPerceptores;
    if (ok && tipo == QStringLiteral("2")) {
        vb::Trap a(QStringLiteral("Acumular Datos del Perceptor"));
        objects::clsgestorObjetos& g = *raiz.clsGestorObjetos;
        // Not null at this point: ok is still true for a type "2" record only if the same lookup
        // succeeded above.
        const vb::CollectionRef valores = FuncionesEspecialesObjetos::colObjeto(mao, per);
        vb::Currency intg, esp, ret, ing;
        g.RecuperarValor(per, QStringLiteral("IMP_PERC_INT"), intg, *valores);
        g.RecuperarValor(per, QStringLiteral("VAL_PER_ESP"), esp, *valores);
        g.RecuperarValor(per, QStringLiteral("RET_PRACT"), ret, *valores);
        g.RecuperarValor(per, QStringLiteral("ING_CUEN_EFECT"), ing, *valores);
        a.step([&] {
            // Payments in money and in kind share one total, as do withholdings and payments on
            // account: 1000 and 200 add 1200 to the first, 150 and 30 add 180 to the second.
            curTotal_Percepciones = curTotal_Percepciones + intg + esp;
            curTotal_Retenciones = curTotal_Retenciones + ret + ing;
        });
        if (a.failed()) ok = false;
        if (ok && !d.booAgregarFilaPerceptor(mao)) ok = false;
    }
    return ok && t.ok();
}

}  // namespace printmodule
