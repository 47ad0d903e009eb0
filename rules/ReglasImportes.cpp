// The amount rules of a payee record, in the order the user sees them. All
// comparisons are exact: amounts with each other, with the fixed limits and
// with the shares (amount x 100 against base x percentage). A run-time
// failure (a sum beyond the range of an amount) shows its box and the rules
// go on with the next one; the record is then not valid.
#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "vb/Trap.h"

namespace rules {
namespace {

const vb::Currency kLimite = vb::Currency::fromLong(10000000000LL);
const vb::Currency kTope12 = vb::Currency::fromRaw(300506100LL);  // 30050.61
const vb::Currency kTope15 = vb::Currency::fromRaw(601012100LL);  // 60101.21

vb::Currency absoluto(vb::Currency c) { return c.isNegative() ? -c : c; }

}  // namespace

bool clsGesValQ73::booValidarImportes(const vb::Collection& p_Perceptor, const vb::Collection& /*p_Retenedor*/,
                                      messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Importes"));
    const QString& obj = strOBJ_PERCEPTOR_;
    bool fallo = false;
    auto rechazar = [&](qint32 codigo, const char* campo) {
        registrar(p_objListaErrores, codigo, obj, QString::fromLatin1(campo));
        fallo = true;
    };
    // Names of static text: the definition finds a name it has seen by its text's place.
    auto leer = [&](const QString& campo) { return importe(obj, campo, p_Perceptor); };

    const vb::Currency percInt = leer(QStringLiteral("IMP_PERC_INT"));
    const vb::Currency valEsp = leer(QStringLiteral("VAL_PERC_ESP"));
    const vb::Currency ingEfec = leer(QStringLiteral("ING_CUEN_EFEC"));
    const vb::Currency ingRep = leer(QStringLiteral("ING_CUEN_REP"));
    const vb::Currency reten = leer(QStringLiteral("RETEN_PRACT"));
    const vb::Currency noInteg = leer(QStringLiteral("CANT_NO_INTEG"));
    const vb::Currency gastos = leer(QStringLiteral("GAS_SEG_SOC"));
    const vb::Currency pension = leer(QStringLiteral("PENS_COMP_CONY"));
    const qint32 descend = entero(obj, QStringLiteral("TOTAL_DESCEND"), p_Perceptor);
    const bool marca = ZNG_STR::Trim(texto(obj, QStringLiteral("MARCAGASTOS"), p_Perceptor)).toUpper() == u"S";
    const qint32 devengo = entero(obj, QStringLiteral("EJ_DEVENGO"), p_Perceptor);
    const QString claveLeida = texto(obj, QStringLiteral("CLAVE_PER"), p_Perceptor);
    const QString clave = ZNG_STR::Trim(claveLeida).toUpper();  // normalised
    const QString& guardada = claveLeida;                   // as stored
    const qint32 subclave = entero(obj, QStringLiteral("SUBCLAVE"), p_Perceptor);
    const bool actual = devengo == 0 || devengo >= 2011;
    auto es = [](const QString& k, std::initializer_list<const char16_t*> claves) {
        for (const char16_t* c : claves)
            if (k == QStringView(c)) return true;
        return false;
    };

    // An amount the data file cannot hold: its field takes n - 2 whole
    // digits and the cents, a negative amount its sign besides. The size
    // limit keeps positive amounts well within it; a negative one is
    // refused here before the filing run fails to write it.
    auto noCabe = [&](vb::Currency c, const QString& campo) {
        bool excede = false;
        t.step([&] {
            const qint32 n = goGestorObjetos_->lngNumero(obj, campo);
            __int128 maximo = 99;
            for (qint32 i = 0; i < n - 2; ++i) {
                maximo = maximo * 10 + 9;
                if (maximo * (vb::Currency::Scale / 100) > INT64_MAX) return;
            }
            excede = __int128(absoluto(c).raw()) > maximo * (vb::Currency::Scale / 100);
        });
        return excede;
    };

    // 1-9: the payments.
    if (absoluto(percInt) > kLimite) rechazar(99, "IMP_PERC_INT");
    if (clave == u"L") {
        if (subclave == 12 && percInt > kTope12) rechazar(37, "IMP_PERC_INT");
        if (subclave == 15 && percInt > kTope15) rechazar(38, "IMP_PERC_INT");
    }
    if (valEsp.isNegative() && percInt.raw() > 0) rechazar(42, "IMP_PERC_INT");
    if (percInt.isNegative() && actual) rechazar(36, "IMP_PERC_INT");
    if (absoluto(valEsp) > kLimite) rechazar(99, "VAL_PERC_ESP");
    if (valEsp.isNegative() && actual) rechazar(34, "VAL_PERC_ESP");
    if (percInt.isZero() && valEsp.isZero()) rechazar(33, "IMP_PERC_INT");
    if (percInt.isNegative() && valEsp.raw() > 0) rechazar(43, "VAL_PERC_ESP");
    if (clave == u"C" || (clave == u"B" && subclave == 1) ||
        (clave == u"L" && (subclave == 4 || subclave == 6 || subclave == 7 || subclave == 13))) {
        if (!valEsp.isZero()) rechazar(39, "VAL_PERC_ESP");
    } else if (clave == u"L") {
        if (subclave == 12 && valEsp > kTope12) rechazar(40, "VAL_PERC_ESP");
        if (subclave == 15 && valEsp > kTope15) rechazar(41, "VAL_PERC_ESP");
    }

    // 10-17: withholding and payments on account.
    if (reten > kLimite || noCabe(reten, QStringLiteral("RETEN_PRACT"))) rechazar(99, "RETEN_PRACT");
    if (noInteg > kLimite || noCabe(noInteg, QStringLiteral("CANT_NO_INTEG"))) rechazar(99, "CANT_NO_INTEG");
    if (noCabe(ingEfec, QStringLiteral("ING_CUEN_EFEC"))) rechazar(99, "ING_CUEN_EFEC");
    if (noCabe(ingRep, QStringLiteral("ING_CUEN_REP"))) rechazar(99, "ING_CUEN_REP");
    if (guardada == u"L") {
        if (!reten.isZero()) rechazar(32, "RETEN_PRACT");
        if (!noInteg.isZero()) rechazar(31, "CANT_NO_INTEG");
    }
    if (reten.raw() > 0 && reten >= percInt) rechazar(30, "RETEN_PRACT");
    if (ingEfec.raw() > 0 && ingEfec >= valEsp) rechazar(29, "ING_CUEN_EFEC");
    const bool sinIngresos = guardada == u"L" || guardada == u"C" || (guardada == u"B" && subclave == 1);
    if (sinIngresos && !ingEfec.isZero()) rechazar(44, "ING_CUEN_EFEC");
    // Whatever their signs: the filing refuses a passed-on payment on account
    // above the one made, a negative one made with none passed on included.
    if (ingRep > ingEfec) rechazar(28, "ING_CUEN_REP");
    if (sinIngresos && !ingRep.isZero()) rechazar(45, "ING_CUEN_REP");

    // 18: descendants.
    if (descend != 0) {
        if (es(guardada, {u"A", u"B", u"C", u"M"})) {
            if (descend > 40) rechazar(46, "TOTAL_DESCEND");
            // A count of descendants is never negative: the data file has no
            // sign for it.
            if (descend < 0) rechazar(64, "TOTAL_DESCEND");
        } else {
            rechazar(98, "TOTAL_DESCEND");
        }
    }

    // 19: the amount not integrated, bounded by a share of its base.
    if (noInteg.raw() > 0) {
        if (!es(guardada, {u"A", u"B", u"C", u"M"})) {
            rechazar(98, "CANT_NO_INTEG");
        } else {
            vb::Currency base, deduccion;
            qint32 codigoSuma = 0;
            bool ambos = false;
            if (!percInt.isZero()) {
                base = percInt;
                deduccion = reten;
                codigoSuma = 50;
                if (!valEsp.isZero()) {
                    rechazar(48, "CANT_NO_INTEG");
                    ambos = true;
                }
            } else if (!valEsp.isZero()) {
                base = valEsp;
                deduccion = ingEfec;
                codigoSuma = 51;
            }
            if (!ambos) {
                const bool claveM = guardada == u"M";
                const qint64 porcentaje = claveM ? 65 : 75;
                const qint32 codigoCuota = claveM ? 101 : 49;
                // Exact share: amount x 100 against base x percentage, in a
                // width no amount can overflow.
                if (__int128(noInteg.raw()) * 100 > __int128(base.raw()) * porcentaje) {
                    rechazar(codigoCuota, "CANT_NO_INTEG");
                } else {
                    // A sum beyond the range of an amount is a run-time
                    // failure: its box, and the next rule.
                    vb::Currency suma;
                    if (t.step([&] { suma = noInteg + deduccion; }) && suma > base)
                        rechazar(codigoSuma, "CANT_NO_INTEG");
                }
            }
        }
    }

    // 20-22: the expense mark.
    if (marca && !es(guardada, {u"A", u"M"})) rechazar(53, "MARCAGASTOS");
    if (marca && !gastos.isZero()) rechazar(54, "MARCAGASTOS");
    if (es(guardada, {u"A", u"M"}) && !marca && gastos.isZero() && percInt.raw() > 0 && actual)
        rechazar(55, "MARCAGASTOS");

    // 23-24: social-security expenses.
    if (gastos > kLimite || noCabe(gastos, QStringLiteral("GAS_SEG_SOC"))) rechazar(99, "GAS_SEG_SOC");
    // Expenses of either sign are judged against the payment total, as the
    // filing judges them; a key that takes none refuses positive ones.
    if (!gastos.isZero()) {
        if (gastos.raw() > 0 && !es(guardada, {u"A", u"B", u"C", u"M", u"L"})) {
            rechazar(108, "GAS_SEG_SOC");
        } else if (gastos.raw() > 0 && guardada == u"L" && subclave != 5 && subclave != 10) {
            rechazar(108, "GAS_SEG_SOC");
        } else {
            vb::Currency total;
            if (t.step([&] { total = percInt + valEsp + ingEfec - ingRep; })) {
                if (total.raw() > 0 && gastos > total) rechazar(56, "GAS_SEG_SOC");
                if (total.raw() <= 0) rechazar(57, "GAS_SEG_SOC");
            }
        }
    }

    // 25-26: compensatory pension.
    if (pension > kLimite || noCabe(pension, QStringLiteral("PENS_COMP_CONY")))
        rechazar(99, "PENS_COMP_CONY");
    if (!pension.isZero() && !es(clave, {u"A", u"B", u"C", u"M"})) rechazar(98, "PENS_COMP_CONY");

    return !fallo && t.ok();
}

}  // namespace rules
