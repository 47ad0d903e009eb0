// Rules of the return summary, of the totals of a filing run and of the
// per-payee certificate.
#include "Prueba.h"
#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "clsListaErrores.h"
#include "clsgestorObjetos.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace rules {

// Reads twelve monthly amounts and the total, then checks that the summary type agrees with them.
// The month list supplies the field names: each month's DES_CAS, upper-cased and trimmed, names
// the field to read from the declaration. A bad month does not end the loop, so one call can
// report several errors.
bool clsGesValQ73::booValidarDeclaracion(const vb::Collection& p_Declaracion, const vb::Collection& p_colMeses,
                                         const QString& /*p_strIdioma*/, messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Declaracion"));
    const QString& obj = strOBJ_DECLARACION_;
    auto& l = p_objListaErrores;
    bool fallo = false;
    bool conImportes = false;

    for (int i = 1; i <= 12; ++i) {
        QString campo;
        if (!t.step([&] {
                // The number is padded to two digits, so month 3 is looked up as K_03.
                vb::CollectionRef mes = p_colMeses.Sub(QStringLiteral("K_%1").arg(i, 2, 10, QChar(u'0')));
                if (!mes) throw vb::Error(vb::errTypeMismatch);
                campo = ZNG_STR::Trim(mes->Text(QStringLiteral("DES_CAS")).toUpper());
            }))
            continue;
        // Reached only when the step above succeeded, since campo would otherwise be empty. A
        // skipped month still makes the result false through the trap.
        const vb::Currency imp = importe(obj, campo, p_Declaracion);
        if (!booValidarResumenRIC(imp, 66, campo, l)) fallo = true;
        // Any non-zero month counts, a negative one included; the total plays no part in this
        // flag.
        if (!imp.isZero()) conImportes = true;
    }
    const vb::Currency total = importe(obj, QStringLiteral("TOTAL"), p_Declaracion);
    if (!booValidarResumenRIC(total, 67, QStringLiteral("TOTAL"), l)) fallo = true;

    // The summary-type rules only judge amounts that are themselves valid.
    if (fallo || t.failed()) return false;

    const QString tipo = texto(obj, QStringLiteral("TIPO_RESUMEN"), p_Declaracion);
    // Without monthly amounts, type S gives 102 and a blank type 104, while N passes. With
    // amounts, only N is refused, with 103.
    if (!conImportes) {
        if (tipo.toUpper() == u"S") {
            registrar(l, 102, obj, QStringLiteral("$GENERAL"));
            fallo = true;
        } else if (ZNG_STR::Trim(tipo).isEmpty()) {
            registrar(l, 104, obj, QStringLiteral("TIPO_RESUMEN"));
            fallo = true;
        }
    } else if (tipo.toUpper() == u"N") {
        registrar(l, 103, obj, QStringLiteral("TIPO_RESUMEN"));
        fallo = true;
    }
    return !fallo && t.ok();
}

bool clsGesValQ73::booValidarTotCalculados(const vb::Collection& p_Otros, const QString& /*p_strIdioma*/,
                                           messages::clsListaErrores& p_objListaErrores) {
    vb::Trap t(QStringLiteral("Validar Totales Calculados"));
    bool fallo = false;
    for (const char16_t* campo : {u"IMP_TOT_PER_IMPORTE", u"IMP_TOT_RET_ING_CUENTA"}) {
        const QString nombre = QString::fromUtf16(campo);
        // The flag is set instead of returning at once, so the second total is tested even when
        // the first one fails.
        if (!booValidarTotal(importe(strOBJ_OTROS_, nombre, p_Otros), nombre, p_objListaErrores)) fallo = true;
    }
    return !fallo && t.ok();
}

// Checks a certificate in stages: negative amounts, monetary pay, pay in kind, arrears, economic
// activities and prizes. A stage runs only if the earlier ones left neither an error nor a trapped
// failure, but once begun it tests all its groups. The user therefore sees every error of the
// first failing stage and none from later ones.
bool clsGesValQ73::booValidarM6RK(const vb::Collection& p_M6RK, const QString& /*p_strIdioma*/,
                                  messages::clsListaErrores& p_objListaErrores) {
    // A run-time failure shows its box and also puts the certificate in
    // error: a certificate the rules could not read is not a valid one.
    vb::Trap t(QStringLiteral("Funciones generales de colecciones") + QStringLiteral(":booValidar"));
    const QString& obj = strOBJ_M6RK_;
    auto& l = p_objListaErrores;
    bool error = false;
    auto campo = [](const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n); };
    // Only records the error and sets the flag; the stage in progress goes on, because the flag is
    // read again only before the next stage.
    auto rechazar = [&](qint32 codigo, const QString& c) {
        registrar(l, codigo, obj, c);
        error = true;
    };

    if (!booValidarNegativos(p_M6RK, obj, l)) error = true;

    // Each variable starts at 0 and keeps what it held (the previous group's
    // value) when the manager cannot deliver a field.
    auto leer = [&](const QString& c, auto& v) { goGestorObjetos_->RecuperarValor(obj, c, v, p_M6RK); };

    // Monetary pay: every group is tested, also after an error in one.
    if (!error && t.ok()) {
        vb::Currency ri, cni, rai, ret;
        for (int n = 1; n <= 3; ++n) {
            leer(campo("M6RK_RI_", n), ri);
            leer(campo("M6RK_CNI_", n), cni);
            leer(campo("M6RK_RAI_", n), rai);
            leer(campo("M6RK_RET_", n), ret);
            // CNI is compared only when RI is positive: RI 100 with CNI 120 gives 27, while RI 0
            // with CNI 120 passes.
            if (prueba(t, [&] { return ri.raw() > 0 && cni > ri; })) rechazar(27, campo("M6RK_CNI_", n));
            // Equal amounts pass here; only a RET above RAI is refused.
            if (prueba(t, [&] { return ret > rai; })) rechazar(26, campo("M6RK_RET_", n));
        }
    }
    // Pay in kind.
    if (!error && t.ok()) {
        vb::Currency iacr, iacnr, val;
        for (int n = 1; n <= 4; ++n) {
            leer(campo("M6RK_IACR_", n), iacr);
            leer(campo("M6RK_IACNR_", n), iacnr);
            leer(campo("M6RK_VAL_", n), val);
            // The two parts must stay strictly below the value: 60 + 40 against 100 gives 25,
            // against 101 it passes. The sum may go beyond the range of an amount, and the test
            // then counts as held, so 25 is registered as well.
            if (prueba(t, [&] { return !val.isZero() && iacr + iacnr >= val; })) rechazar(25, campo("M6RK_IACR_", n));
        }
    }
    // Arrears.
    if (!error && t.ok()) {
        qint32 aad = 0;
        vb::Currency aimp, aret;
        for (int n = 1; n <= 2; ++n) {
            leer(campo("M6RK_AAD_", n), aad);
            leer(campo("M6RK_AIMP_", n), aimp);
            leer(campo("M6RK_ARET_", n), aret);
            // Year 0 passes as not filled in, 2010 passes and 2011 is refused. Plain integers are
            // compared, so no trap is needed.
            if (aad > 0 && aad >= 2011) rechazar(24, campo("M6RK_AAD_", n));
            if (prueba(t, [&] { return !aret.isZero() && aret > aimp; })) rechazar(23, campo("M6RK_ARET_", n));
        }
    }
    // Economic activities, then prizes.
    for (const auto& stems : {std::initializer_list<const char*>{"M6RK_PROF_", "M6RK_AGRIC_", "M6RK_OTRAS_"},
                              std::initializer_list<const char*>{"M6RK_PR_DIN_", "M6RK_PR_ESP_"}}) {
        // Tested once per set of stems, so an error in the activities skips the prizes, while the
        // stems within one set are all tested.
        if (error || t.failed()) break;
        // Declared inside the outer loop, so the prizes start again from 0 and cannot inherit an
        // amount from the activities.
        vb::Currency vret, vimp;
        for (const char* stem : stems) {
            const QString ret = QString::fromLatin1(stem) + QStringLiteral("RET");
            const QString imp = QString::fromLatin1(stem) + QStringLiteral("IMP");
            leer(ret, vret);
            leer(imp, vimp);
            if (prueba(t, [&] { return vret > vimp; })) rechazar(21, ret);
        }
    }
    // The trap is asked as well because a failure outside the tests' own error codes must also
    // make the certificate invalid.
    return !error && t.ok();
}

}  // namespace rules
