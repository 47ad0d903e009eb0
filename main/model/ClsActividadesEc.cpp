/*
 * Gathers a payee's activity income for the certificate and adds it to three pairs of fields:
 * professional, agricultural and other. booAñadirRegistro filters the records and keeps copies in
 * Registros; booObtenerDatos6RK later chooses the target fields from each copy's key and sub-key.
 * The second relies on the first's filter, so a key admitted in one must be handled in the other.
 */
#include "ClsActividadesEc.h"

#include "vb/Trap.h"

namespace model {

bool ClsActividadesEc::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, QStringLiteral("EJ_DEVENGO"));
        const QString claveLeida = strPerceptor(perceptor, QStringLiteral("CLAVE_PER"));
        const QString clave = claveLeida.toUpper();
        const qint32 subclave = lngPerceptor(perceptor, QStringLiteral("SUBCLAVE"));
        const vb::Currency imp = curPerceptor(perceptor, kImp), ret = curPerceptor(perceptor, kRet);
        const vb::Currency especie = curPerceptor(perceptor, kVal), efectuado = curPerceptor(perceptor, kEfec);
        const bool claveActividad = clave == u"G" || clave == u"H" || clave == u"I" || clave == u"F";
        // The accrual year must be 0 or the certificate's. "G", "H" and "I" pass with any sub-key,
        // "F" only with 2: "F" with sub-key 1 is pay and is left to other blocks.
        if (!booEjercicioCertificado(devengo, p_lngEjercicioM6rk) || !claveActividad ||
            (clave == u"F" && subclave != 2))
            return;
        // No amount test: a record of the kind counts even with all amounts zero.
        Registros->Add(Entrada({{u"IMP_PERC_INT", imp}, {u"RETEN_PRACT", ret}, {u"VAL_PERC_ESP", especie},
                                {u"ING_CUEN_EFEC", efectuado}, {u"CLAVE_PER", claveLeida}, {u"SUBCLAVE", subclave}}));
    });
    return t.ok();
}

bool ClsActividadesEc::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;
    // Each entry has its own step, so a failure in one does not keep the following ones from being
    // added; the method still answers False.
    for (int i = 1; i <= Registros->Count(); ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            // The entry keeps the key as it was typed; a lower-case key counts
            // like its capital.
            const QString clave = e.Item(QStringLiteral("CLAVE_PER")).asString().toUpper();
            QString raiz;
            // "F" needs no sub-key test here, because only sub-key 2 was let into Registros.
            if (clave == u"G" || clave == u"F") raiz = QStringLiteral("M6RK_PROF_");
            else if (clave == u"H")
                raiz = lngEntrada(e, QStringLiteral("SUBCLAVE")) == 4 ? QStringLiteral("M6RK_OTRAS_")
                                                                      : QStringLiteral("M6RK_AGRIC_");
            else if (clave == u"I") raiz = QStringLiteral("M6RK_OTRAS_");
            else return;
            // Cash and in-kind amounts go into one field, and so do the two withholding amounts
            // below. A "G" entry with 1000 in cash and 200 in kind adds 1200 to M6RK_PROF_IMP.
            Sumar(*m6rk, raiz + QStringLiteral("IMP"), curEntrada(e, kImp) + curEntrada(e, kVal));
            Sumar(*m6rk, raiz + QStringLiteral("RET"), curEntrada(e, kRet) + curEntrada(e, kEfec));
        });
    }
    return t.ok();
}

}  // namespace model
