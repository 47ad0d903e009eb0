/*
 * Collects pay that belongs to years before the certificate's and writes it to at most two
 * numbered slots of the certificate. booAñadirRegistro keeps one entry per accrual year, merging
 * records of the same year, so the count of Registros is the number of years. booObtenerDatos6RK
 * depends on that count to decide between one slot per year and a single joint slot.
 */
#include "ClsAtrasos.h"

#include "vb/Trap.h"

namespace model {

namespace {
const QString kDev = QStringLiteral("EJ_DEVENGO");
// The order is fixed: both methods address these amounts by index, and the new entry below lists
// them by the same positions.
const QStringList kImportes = {QStringLiteral("IMP_PERC_INT"), QStringLiteral("RETEN_PRACT"),
                               QStringLiteral("VAL_PERC_ESP"), QStringLiteral("ING_CUEN_EFEC"),
                               QStringLiteral("CANT_NO_INTEG")};
}  // namespace

bool ClsAtrasos::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, kDev);
        const QString clave = strPerceptor(perceptor, QStringLiteral("CLAVE_PER")).toUpper();
        const qint32 subclave = lngPerceptor(perceptor, QStringLiteral("SUBCLAVE"));
        vb::Currency importes[5];
        for (int k = 0; k < 5; ++k) importes[k] = curPerceptor(perceptor, kImportes[k]);
        // Year 0 means no accrual year was given and counts as current pay, not arrears. For a
        // 2011 certificate a 2009 record passes, while 0, 2011 and 2012 do not.
        if (devengo == 0 || devengo >= p_lngEjercicioM6rk || !booClaveRetribucion(clave, subclave)) return;
        // One entry per earlier year: a further record of a year already
        // held is added into its entry.
        bool fusionado = false;
        for (int i = 1; i <= Registros->Count(); ++i) {
            vb::Collection& e = *Registros->Sub(i);
            if (lngEntrada(e, kDev) != devengo) continue;
            for (int k = 0; k < 5; ++k) {
                const vb::Currency suma = curEntrada(e, kImportes[k]) + importes[k];
                // The old amount is taken out first so that the sum can be added under the same
                // key. Its position in the entry changes, which is harmless because entries are
                // read by key.
                e.Remove(kImportes[k]);
                e.Add(suma, kImportes[k]);
            }
            fusionado = true;
        }
        if (!fusionado)
            Registros->Add(Entrada({{u"IMP_PERC_INT", importes[0]}, {u"RETEN_PRACT", importes[1]},
                                    {u"VAL_PERC_ESP", importes[2]}, {u"ING_CUEN_EFEC", importes[3]},
                                    {u"EJ_DEVENGO", devengo}, {u"CANT_NO_INTEG", importes[4]}}));
    });
    return t.ok();
}

bool ClsAtrasos::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;
    const int total = Registros->Count();
    for (int i = 1; i <= total; ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            // Years 2008 and 2009 fill slots 1 and 2. With 2010 as a third year, all three are
            // summed into slot 1.
            const int n = total > 2 ? 1 : i;
            // With more than two years the slot's year is left as it is.
            if (total <= 2) Asignar(*m6rk, Campo(QStringLiteral("M6RK_AAD_"), n), lngEntrada(e, kDev));
            // The last amount, CANT_NO_INTEG, is subtracted: 1000 in cash plus 200 in kind less
            // 150 adds 1050.
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_AIMP_"), n),
                  curEntrada(e, kImportes[0]) + curEntrada(e, kImportes[2]) - curEntrada(e, kImportes[4]));
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_ARET_"), n), curEntrada(e, kImportes[1]) + curEntrada(e, kImportes[3]));
        });
    }
    return t.ok();
}

}  // namespace model
