/*
 * Gathers the payee records of key K and subkey 1 that belong to a certificate's year, then adds
 * their amounts to four totals of that certificate. The records are offered one at a time first,
 * and the totals are taken afterwards from the entries kept in Registros.
 */
#include "ClsPremios.h"

#include "vb/Trap.h"

namespace model {

bool ClsPremios::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, QStringLiteral("EJ_DEVENGO"));
        // Only this block strips blanks around the key.
        const QString clave = strPerceptor(perceptor, QStringLiteral("CLAVE_PER")).trimmed().toUpper();
        const qint32 subclave = lngPerceptor(perceptor, QStringLiteral("SUBCLAVE"));
        const vb::Currency imp = curPerceptor(perceptor, kImp), ret = curPerceptor(perceptor, kRet);
        const vb::Currency especie = curPerceptor(perceptor, kVal), efectuado = curPerceptor(perceptor, kEfec);
        // A record that does not match adds no entry and is no failure: key " k " with subkey 1
        // passes, key "K" with subkey 2 is left out.
        if (booEjercicioCertificado(devengo, p_lngEjercicioM6rk) && clave == u"K" && subclave == 1)
            Registros->Add(Entrada({{u"IMP_PERC_INT", imp}, {u"RETEN_PRACT", ret}, {u"VAL_PERC_ESP", especie},
                                    {u"ING_CUEN_EFEC", efectuado}}));
    });
    return t.ok();
}

bool ClsPremios::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    // Without the certificate object there is nothing to add to, so the loop is not entered.
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;
    for (int i = 1; i <= Registros->Count(); ++i) {
        // Each entry has its own step, and Registros is left filled, so a second call would read
        // the same entries again.
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            Sumar(*m6rk, QStringLiteral("M6RK_PR_DIN_IMP"), curEntrada(e, kImp));
            Sumar(*m6rk, QStringLiteral("M6RK_PR_DIN_RET"), curEntrada(e, kRet));
            Sumar(*m6rk, QStringLiteral("M6RK_PR_ESP_IMP"), curEntrada(e, kVal));
            Sumar(*m6rk, QStringLiteral("M6RK_PR_ESP_RET"), curEntrada(e, kEfec));
        });
    }
    return t.ok();
}

}  // namespace model
