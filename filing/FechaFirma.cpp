/*
 * Trims the typed text, hands it to a date validator and answers with a null QDate when the
 * validator rejects it.
 */
#include "FechaFirma.h"

#include "ZNG_STR.h"
#include "clsValFecha.h"

namespace filing {

QDate datFechaFirma(const QString& p_strTexto) {
    validators::clsValFecha fecha({}, validators::clsValFecha::ReglaSiglo::GestorPresentacion);
    fecha.strValor(ZNG_STR::Trim(p_strTexto));
    if (!fecha.booVal_Correcto()) return {};
    return QDate(fecha.intAno_con_siglo(), fecha.intMes(), fecha.intDia());
}

}  // namespace filing
