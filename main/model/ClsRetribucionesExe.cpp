/*
 * Splits a record into up to two entries, one for contributions and one for exempt pay, and later
 * adds them all to the certificate object. Both kinds have the same four values, with zero in
 * those that do not apply, so booObtenerDatos6RK treats every entry alike. The sub-key kept in the
 * entry, which is not always the record's own, selects the field.
 */
#include "ClsRetribucionesExe.h"

#include "vb/Trap.h"

namespace model {

namespace {
const QString kSub = QStringLiteral("SUBCLAVE");
const QString kGas = QStringLiteral("GAS_SEG_SOC");
}  // namespace

bool ClsRetribucionesExe::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, QStringLiteral("EJ_DEVENGO"));
        const QString clave = strPerceptor(perceptor, QStringLiteral("CLAVE_PER")).toUpper();
        const qint32 subclave = lngPerceptor(perceptor, kSub);
        const vb::Currency imp = curPerceptor(perceptor, kImp);
        const vb::Currency especie = curPerceptor(perceptor, kVal);
        const vb::Currency gastos = curPerceptor(perceptor, kGas);
        const vb::Currency cero;
        const bool delEjercicio = booEjercicioCertificado(devengo, p_lngEjercicioM6rk);
        // Contributions, whatever the key.
        if (delEjercicio)
            Registros->Add(Entrada({{u"IMP_PERC_INT", cero}, {u"VAL_PERC_ESP", cero}, {u"SUBCLAVE", qint32(0)},
                                    {u"GAS_SEG_SOC", gastos}}));
        // Exempt pay: key "L" of an earlier year goes to the rest, of the
        // certificate's year by its sub-key.
        if (clave == u"L") {
            // For a certificate of 2023, sub-key 1 accrued in 2022 is stored as 0 and ends in
            // "M6RK_RESTO", while the same sub-key of 2023 keeps its 1 and ends in "M6RK_DIET". A
            // year of 0 does not count as earlier; it is left to the test of delEjercicio.
            if (devengo > 0 && devengo < p_lngEjercicioM6rk)
                Registros->Add(Entrada({{u"IMP_PERC_INT", imp}, {u"VAL_PERC_ESP", especie}, {u"SUBCLAVE", qint32(0)},
                                        {u"GAS_SEG_SOC", cero}}));
            else if (delEjercicio)
                Registros->Add(Entrada({{u"IMP_PERC_INT", imp}, {u"VAL_PERC_ESP", especie}, {u"SUBCLAVE", subclave},
                                        {u"GAS_SEG_SOC", cero}}));
        }
    });
    return t.ok();
}

bool ClsRetribucionesExe::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;
    for (int i = 1; i <= Registros->Count(); ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            // Adds zero for an exempt pay entry, just as the sum at the end of this step adds zero
            // for a contributions entry.
            Sumar(*m6rk, QStringLiteral("M6RK_COTIZ"), curEntrada(e, kGas));
            const qint32 subclave = lngEntrada(e, kSub);
            // Sub-key 0 must stay among the values that fall through to the rest, since
            // booAñadirRegistro uses it for earlier years and for contributions.
            const QString campo = subclave == 1   ? QStringLiteral("M6RK_DIET")
                                  : subclave == 5 ? QStringLiteral("M6RK_INDEM")
                                                  : QStringLiteral("M6RK_RESTO");
            // Pay in money and in kind share one field: 300 and 50 add 350.
            Sumar(*m6rk, campo, curEntrada(e, kImp) + curEntrada(e, kVal));
        });
    }
    return t.ok();
}

}  // namespace model
