// Coded values of the presenter and payee records (province, postal code,
// subkey, disability, payment key, accrual year) and the payee's amounts.
#include "clsValidacionesQ73.h"

#include "clsLstDescrip.h"
#include "clsPresentacion.h"
#include "FuncionesBasicas.h"
#include "FuncionesEspecialesObjetos.h"
#include "clsgestorObjetos.h"

#include <iterator>

namespace printmodule {

namespace {
const QString kPer = QStringLiteral("PERCEPTOR");

// The width is a minimum, not a cut: 7 gives "07", while 123 stays "123".
QString strDosDigitos(qint32 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

// ---- code rules -----------------------------------------------------------------

bool clsValidacionesQ73::booValidar_CodigoProvincia(const vb::Collection& p_colDatos, const QString& p_strObjeto,
                                                    const QString& p_strTipo) {
    // Checks the province code, and for type "0" also the postal code. The record type selects the
    // property and the error code; a type other than "0", "6" or "2" passes without being read.
    vb::Trap t(QStringLiteral("Validar Provincia"));
    QString codigo, propiedad;
    if (p_strTipo == QStringLiteral("0")) {
        codigo = QStringLiteral("831"), propiedad = QStringLiteral("PROVINCIA_COD");
    } else if (p_strTipo == QStringLiteral("6")) {
        codigo = QStringLiteral("831"), propiedad = QStringLiteral("COD_PRO_6");
    } else if (p_strTipo == QStringLiteral("2")) {
        codigo = QStringLiteral("829"), propiedad = QStringLiteral("COD_PRO");
    } else {
        return true;
    }
    bool ok = true;
    qint32 provincia = 0, cp = 0;
    Leer(p_colDatos, p_strObjeto, propiedad, provincia, t);
    if (p_strTipo == QStringLiteral("0")) Leer(p_colDatos, p_strObjeto, QStringLiteral("CP"), cp, t);
    const clsLstDescrip* lista = objPresentacion->clsProvincias;
    // With no province list loaded nothing counts as listed, so any province other than 0 is
    // refused.
    const auto listada = [&](const QString& clave) { return lista && lista->booListado(clave); };
    // Province 0 means none was given, which only type "0" may leave so. Other values are looked
    // up with two digits, 8 as "08".
    const bool valida = provincia != 0 ? listada(strDosDigitos(provincia)) : p_strTipo == QStringLiteral("0");
    if (!valida) {
        Grave(codigo);
        ok = false;
    }
    // The first two of the five digits of a postal code are its province. The number has lost its
    // leading zero, so it is padded before the cut: 8001 becomes "08001" and looks up "08". A
    // postal code of 0 is taken as not given.
    if (p_strTipo == QStringLiteral("0") && cp != 0 &&
        !listada(QStringLiteral("%1").arg(cp, 5, 10, QLatin1Char('0')).left(2))) {
        Grave(QStringLiteral("827"));
        ok = false;
    }
    return ok && t.ok();
}

// Checks that the payment key and subkey exist as a pair in MI_SUBCLAVES.
bool clsValidacionesQ73::booValidarSubclaves(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Subclave"));
    const Objeto per = objObjeto(p_Declaracion, kPer);
    QString clave;
    qint32 subclave = 0;
    Leer(per, QStringLiteral("CLAVE_PER"), clave, t);
    Leer(per, QStringLiteral("SUBCLAVE"), subclave, t);
    const QString nif = strNifPerceptor(per, t);
    const clsLstDescrip* lista = lstLista(QStringLiteral("MI_SUBCLAVES"), QStringLiteral("Codigo"));
    // The pair is looked up as one code with a two-digit subkey: key L with subkey 5 asks for
    // "L05". A list that could not be read counts as a miss, so the payee gets 945 instead of
    // passing unchecked.
    if (!lista || !lista->booListado(clave + strDosDigitos(subclave))) {
        Grave(QStringLiteral("945"), strDetalleNif(nif));
        return false;
    }
    return t.ok();
}

// Checks the degree of disability against the payment key, since the list holds the allowed
// combinations and not the degrees alone.
bool clsValidacionesQ73::booValidarDiscapacidad(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Discapacidad"));
    const Objeto per = objObjeto(p_Declaracion, kPer);
    QString clave;
    qint32 discapacidad = 0;
    Leer(per, QStringLiteral("CLAVE_PER"), clave, t);
    Leer(per, QStringLiteral("DISCAPACIDAD"), discapacidad, t);
    const QString nif = strNifPerceptor(per, t);
    const clsLstDescrip* lista = lstLista(QStringLiteral("MI_DISCAPACIDAD"), QStringLiteral("Codigo"));
    // Here the number is not padded, unlike the subkey: key A with value 0 asks for "A0". An
    // unread list is again reported as an error of the record.
    if (!lista || !lista->booListado((clave + QString::number(discapacidad)).trimmed())) {
        Grave(QStringLiteral("999"), strDetalleNif(nif));
        return false;
    }
    return t.ok();
}

// Looks up the key exactly as read, with no trimming or change of case, so a blank key passes only
// if the list holds one. An unread list gives 818.
bool clsValidacionesQ73::booValidarClavePercepcion(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Clave de Percepción"));
    const Objeto per = objObjeto(p_Declaracion, kPer);
    QString clave;
    Leer(per, QStringLiteral("CLAVE_PER"), clave, t);
    const QString nif = strNifPerceptor(per, t);
    const clsLstDescrip* lista = lstLista(QStringLiteral("LISTA_CLAVEPERCEPCION"), QStringLiteral("CODIGO"));
    if (!lista || !lista->booListado(clave)) {
        Grave(QStringLiteral("818"), strDetalleNif(nif));
        return false;
    }
    return t.ok();
}

// Checks the accrual year against the year of the return and brings it to a normal form. For a
// return of 2011: 2012 gives 946, 2011 is stored as 0, 2001 to 2010 pass unchanged, and 2000 or
// earlier gives 926.
bool clsValidacionesQ73::booValidarEjDevengo(vb::Collection& p_Declaracion) {
    vb::Trap t(QStringLiteral("Validar Ejercicio de Devengo"));
    const Objeto per = objObjeto(p_Declaracion, kPer);
    qint32 devengo = 0;
    Leer(per, QStringLiteral("EJER_DEVEN"), devengo, t);
    const qint32 ejercicio = objPresentacion->lngEjercicio();
    bool ok = true;
    if (devengo > ejercicio) {
        Grave(QStringLiteral("946"));
        ok = false;
    } else if (devengo == ejercicio) {
        // Income of the return's own year is stored as 0, the same value as a year not filled in.
        // booValidar_Importes accepts either form.
        Escribir(per, QStringLiteral("EJER_DEVEN"), vb::Variant(qint32(0)), t);
    } else if (devengo != 0 && devengo <= 2000) {
        Grave(QStringLiteral("926"));
        ok = false;
    }
    return ok && t.ok();
}

// ---- payee amounts --------------------------------------------------------------

bool clsValidacionesQ73::booValidar_Importes(vb::Collection& p_Declaracion) {
    // Judges the payee's amounts in numbered groups. A group may report several errors, but after
    // a failure the groups that test fallo are skipped, so later ones can rely on what the earlier
    // ones established. Group 5 converts the amounts from cents to signed euros, in the local
    // variables and in the record; the limits after it are in euros. A record that has been
    // converted must not be passed through again.
    vb::Trap t(QStringLiteral("Validar Importes del Perceptor"));
    using vb::Currency;
    bool fallo = false;
    // Reporting and stopping go together: a rule that called Grave directly would leave fallo
    // unset, and the record would still be converted and accepted.
    const auto grave = [&](const char* codigo, const QString& nif) {
        Grave(QString::fromLatin1(codigo), strDetalleNif(nif));
        fallo = true;
    };
    // The payee's values looked up once for every read and write below.
    const Objeto per = objObjeto(p_Declaracion, kPer);
    qint32 devengo = 0, ejercicio = 0, subclave = 0, descendientes = 0;
    QString clave, signoInt, signoEsp;
    Currency intg, esp, ret, ingEf, ingRep, noInteg, segSoc, pension;
    Leer(per, QStringLiteral("EJER_DEVEN"), devengo, t);
    Leer(per, QStringLiteral("EJERCICIO_2"), ejercicio, t);
    Leer(per, QStringLiteral("CLAVE_PER"), clave, t);
    Leer(per, QStringLiteral("SUBCLAVE"), subclave, t);
    Leer(per, QStringLiteral("TOT_DESCEN"), descendientes, t);
    Leer(per, QStringLiteral("SIGNO_PERC_INT"), signoInt, t);
    Leer(per, QStringLiteral("SIGNO_PERC_ESP"), signoEsp, t);
    // Pairs a property name with the local variable that receives it. It holds a reference and a
    // pointer, so the names and the amounts must outlive the table.
    struct Importe {
        const QString& propiedad;
        Currency* valor;
    };
    // The names made once: the rule reads and writes each for every payee.
    static const QString kNombres[] = {QStringLiteral("IMP_PERC_INT"),   QStringLiteral("VAL_PER_ESP"),
                                       QStringLiteral("RET_PRACT"),      QStringLiteral("ING_CUEN_EFECT"),
                                       QStringLiteral("ING_CUEN_REP"),   QStringLiteral("CANT_NO_INTEG"),
                                       QStringLiteral("GASTOS_SEG_SOC"), QStringLiteral("PENSION_COMP_CONY")};
    // One table serves both the reading and the writing back, so its order is also the order in
    // which the amounts are stored.
    const Importe importes[] = {{kNombres[0], &intg},  {kNombres[1], &esp},    {kNombres[2], &ret},
                                {kNombres[3], &ingEf}, {kNombres[4], &ingRep}, {kNombres[5], &noInteg},
                                {kNombres[6], &segSoc}, {kNombres[7], &pension}};
    for (const Importe& i : importes) Leer(per, i.propiedad, *i.valor, t);
    const QString nif = strNifPerceptor(per, t);
    // A value that could not be read blocks the conversion and the groups after it; only the sign
    // rules just below still run.
    if (t.failed()) fallo = true;
    const QString N = QStringLiteral("N");

    // 1. Signs.
    if (!booValidarSignoImporte(signoInt)) grave("836", nif);
    if (!booValidarSignoImporte(signoEsp)) grave("835", nif);
    // 2. Negative income of the tax year.
    if (devengo == ejercicio || devengo == 0) {
        // Negative income is accepted only for an earlier accrual year. Both forms of the current
        // year are tested, because booValidarEjDevengo may have replaced it with 0.
        if (signoInt == N) grave("947", nif);
        if (signoEsp == N) grave("948", nif);
    }
    // 3.
    if (!fallo && intg.isZero() && esp.isZero()) grave("950", nif);
    // 4.
    if (!fallo && ((signoInt == N && ::FuncionesBasicas::booStrVacio(signoEsp) && esp > Currency()) ||
                   (signoEsp == N && ::FuncionesBasicas::booStrVacio(signoInt) && intg > Currency())))
        grave("951", nif);
    // 5. Conversion to signed euros.
    if (!fallo) {
        // From here on the sign is part of the amount: 150000 with "N" becomes -1500.00. The sums
        // and comparisons below count on that.
        if (signoInt == N) intg = -intg;
        if (signoEsp == N) esp = -esp;
        // Written back in one pass where that leaves exactly what one
        // assignment after another leaves (each amount moved to the end, in
        // this order); any that could raise or show a box is written as
        // always, from there on every one.
        objects::clsgestorObjetos& g = *objPresentacion->clsGestorObjetos;
        const vb::CollectionRef& valores = per.valores;
        objects::AsignacionesEnUnaPasada asignaciones(g, std::size(importes));
        for (const Importe& i : importes) {
            *i.valor = *i.valor / 100;
            vb::Variant v(*i.valor);
            size_t hash = 0;
            // With no payee object there is no stored type to look up; the null type goes on to
            // booRetener together with the amount.
            const QString* tipo = valores ? g.tipoMemoriaGuardado(kPer, i.propiedad, hash) : nullptr;
            // An amount that is not held back for the single pass is written at once by the
            // ordinary route, which records a failure in the trap.
            if (!asignaciones.booRetener(valores.get(), kPer, i.propiedad, hash, tipo, v))
                Escribir(per, i.propiedad, v, t);
        }
        // Closes the pass before the trap is examined, so the amounts held back are dealt with
        // before the remaining groups run.
        asignaciones.Terminar();
        if (t.failed()) fallo = true;
    }
    const auto euros = [](qint64 enteros, qint64 centimos) {
        // Builds the limit from whole units and cents in integers, so no binary rounding enters
        // the comparison. With the four decimals of a Visual Basic Currency, 30050 and 61 give the
        // raw value 300506100.
        return Currency::fromRaw(enteros * Currency::Scale + centimos * (Currency::Scale / 100));
    };
    // 6. Exempt income.
    if (!fallo && clave == QStringLiteral("L")) {
        // Key L is exempt income, so nothing may have been withheld, paid on account or deducted.
        // The four amounts are each reported, and the limits by subkey are examined only if they
        // were all zero.
        if (!ret.isZero()) grave("952", nif);
        if (!ingEf.isZero()) grave("953", nif);
        if (!ingRep.isZero()) grave("954", nif);
        if (!noInteg.isZero()) grave("955", nif);
        if (!fallo) {
            // The limit applies to each income separately, not to their sum: with subkey 12,
            // 30050.61 in money and the same in kind both pass, and one cent more in either is
            // refused.
            if (subclave == 12) {
                if (intg > euros(30050, 61)) grave("956", nif);
                if (esp > euros(30050, 61)) grave("957", nif);
            } else if (subclave == 15) {
                if (intg > euros(60101, 21)) grave("958", nif);
                if (esp > euros(60101, 21)) grave("959", nif);
            } else if (subclave == 4 || subclave == 6 || subclave == 7 || subclave == 13) {
                // These subkeys admit income in money only.
                if (!esp.isZero()) grave("960", nif);
            }
        }
    }
    // 7.
    if (!fallo && (clave == QStringLiteral("C") || (clave == QStringLiteral("B") && subclave == 1))) {
        // Key C, and key B with subkey 1, admit no income in kind and therefore no payments on
        // account of it either.
        if (!esp.isZero()) grave("960", nif);
        if (!ingEf.isZero()) grave("953", nif);
        if (!ingRep.isZero()) grave("954", nif);
    }
    // 8.
    if (!fallo && devengo == 2009 && clave == QStringLiteral("M")) grave("927", nif);
    // The length is tested because contains() also accepts an empty key or a run such as "AB".
    const bool abcm = clave.size() == 1 && QStringLiteral("ABCM").contains(clave);
    // 9.
    if (!fallo && descendientes != 0) {
        // Only keys A, B, C and M may declare descendants, from 1 to 40 here since 0 was let
        // through above. Under another key any number but 0 gives 963.
        if (abcm) {
            if (descendientes < 0 || descendientes > 40) grave("962", nif);
        } else {
            grave("963", nif);
        }
    }
    // 10. A withholding needs a positive monetary income larger than it.
    if (!fallo && ret > Currency() && (signoInt == N || ret >= intg)) grave("964", nif);
    // 11.
    if (!fallo) {
        // The part passed on may equal the payment on account but not exceed it.
        if (ingRep > ingEf) grave("965", nif);
        // The payment on account must stay below the income in kind: 200 on an income of 200 is
        // refused, 199.99 passes.
        if (ingEf > Currency() && (signoEsp == N || ingEf >= esp)) grave("966", nif);
    }
    // 12.
    if (!fallo) {
        const QString claveMayus = clave.trimmed().toUpper();
        if (segSoc > Currency()) {
            // Social security expenses are admitted under A, B, C and M, and under L only with
            // subkey 5 or 10.
            if (!abcm && clave != QStringLiteral("L")) {
                grave("967", nif);
            } else if (claveMayus == QStringLiteral("L") && subclave != 5 && subclave != 10) {
                grave("967", nif);
            }
        }
        if (noInteg > Currency() && !abcm) grave("968", nif);
        if (noInteg > Currency()) {
            const bool m = clave == QStringLiteral("M");
            // The raw factors 7500 and 6500 are 0.75 and 0.65 in a Currency of four decimals.
            // Incomes of 1000 and 200 allow 900, or 780 under key M, and the limit itself passes.
            // This test runs even after 968, so both errors can appear.
            const Currency limite = (intg + esp) * Currency::fromRaw(m ? 6500 : 7500);
            if (signoInt == N || noInteg > limite) grave(m ? "973" : "969", nif);
        }
        if (pension > Currency() && !abcm) grave("970", nif);
    }
    // 13.
    if (!fallo) {
        // Withholding, payment on account and non-integrable amount together may equal the total
        // income but not exceed it. The incomes are signed, so a negative one lowers the room
        // left.
        const Currency x = ret + ingEf + noInteg;
        if (x > Currency() && intg + esp < x) grave("971", nif);
        // The ceiling for the expenses adds the payment on account to the income and takes off the
        // part passed on: 1000 + 200 + 40 - 10 gives 1230. When that result is zero or negative,
        // any expense other than zero gives 972.
        const Currency y = intg + esp + ingEf - ingRep;
        if (!segSoc.isZero()) {
            if (!(y > Currency()) || segSoc > y) grave("972", nif);
        }
    }
    return !fallo && t.ok();
}

}  // namespace printmodule
