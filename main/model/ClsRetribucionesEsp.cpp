/*
 * Keeps the in-kind amounts of the records that pass the year, value and key tests, then adds them
 * to the slots of the certificate object. An entry's slot depends on how many entries there are in
 * the end, so booObtenerDatos6RK must run after the last booAñadirRegistro.
 */
#include "ClsRetribucionesEsp.h"

#include "vb/Trap.h"

namespace model {

namespace {
const QString kRep = QStringLiteral("ING_CUEN_REP");
}  // namespace

bool ClsRetribucionesEsp::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, QStringLiteral("EJ_DEVENGO"));
        const QString clave = strPerceptor(perceptor, QStringLiteral("CLAVE_PER")).toUpper();
        const qint32 subclave = lngPerceptor(perceptor, QStringLiteral("SUBCLAVE"));
        const vb::Currency valor = curPerceptor(perceptor, kVal);
        const vb::Currency efectuado = curPerceptor(perceptor, kEfec);
        const vb::Currency repercutido = curPerceptor(perceptor, kRep);
        // A record with payments on account but a zero value is left out altogether.
        if (booEjercicioCertificado(devengo, p_lngEjercicioM6rk) && !valor.isZero() &&
            booClaveRetribucion(clave, subclave))
            Registros->Add(Entrada({{u"VAL_PERC_ESP", valor}, {u"ING_CUEN_EFEC", efectuado}, {u"ING_CUEN_REP", repercutido}}));
    });
    return t.ok();
}

bool ClsRetribucionesEsp::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;
    const int total = Registros->Count();
    for (int i = 1; i <= total; ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            // Two entries use slots 1 and 2; a third sends all three to slot 1, the first two
            // included. That is why the count is taken before the loop and not built up in it.
            const int n = total > 2 ? 1 : i;
            // With 100 paid and 30 passed on, the slot gets 30 and 70, so its two payment fields
            // together add up to what was paid.
            const vb::Currency repercutido = curEntrada(e, kRep);
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_VAL_"), n), curEntrada(e, kVal));
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_IACR_"), n), repercutido);
            // Not clamped: passing on more than was paid gives a negative amount.
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_IACNR_"), n), curEntrada(e, kEfec) - repercutido);
        });
    }
    return t.ok();
}

}  // namespace model
