/*
 * Gathers monetary pay records as entries of three amounts, then adds them up in the numbered
 * fields of the certificate object. booAñadirRegistro filters one record at a time into Registros,
 * and booObtenerDatos6RK reads that list twice, first to number the groups and then to add. The
 * group numbers depend on the whole list, so every record has to be added before the totals are
 * asked for. Both methods do their work in steps of a vb::Trap and report its outcome.
 */
#include "ClsRetribucionesDin.h"

#include "vb/Trap.h"

#include <array>

namespace model {

namespace {
const QString kCni = QStringLiteral("CANT_NO_INTEG");

// The three kinds of entry, in the order their groups are numbered.
enum Clase { Mixta = 0, Simple = 1, SoloNoIntegrada = 2 };

// The non-included amount is tested first, so an entry without one is Simple whatever else it
// holds. With pay 1000, withholding 150 and 200 not included the result is Mixta; with 0, 0 and
// 200 it is SoloNoIntegrada. The values index presente and grupo, so they must stay 0 to 2.
Clase ClaseDe(vb::Currency imp, vb::Currency ret, vb::Currency cni) {
    if (cni.isZero()) return Simple;
    if (imp.isZero() && ret.isZero()) return SoloNoIntegrada;
    return Mixta;
}
}  // namespace

bool ClsRetribucionesDin::booAñadirRegistro(const vb::Collection& p_Datos, qint32 p_lngEjercicioM6rk) {
    vb::Trap t = Trampa(QStringLiteral("AñadirRegistro"));
    t.step([&] {
        const vb::Collection& perceptor = Objeto(p_Datos, QStringLiteral("PERCEPTOR"));
        const qint32 devengo = lngPerceptor(perceptor, QStringLiteral("EJ_DEVENGO"));
        const QString clave = strPerceptor(perceptor, QStringLiteral("CLAVE_PER")).toUpper();
        const qint32 subclave = lngPerceptor(perceptor, QStringLiteral("SUBCLAVE"));
        const vb::Currency imp = curPerceptor(perceptor, kImp);
        const vb::Currency ret = curPerceptor(perceptor, kRet);
        const vb::Currency especie = curPerceptor(perceptor, QStringLiteral("VAL_PERC_ESP"));
        const vb::Currency cni = curPerceptor(perceptor, kCni);
        if (!booEjercicioCertificado(devengo, p_lngEjercicioM6rk)) return;
        // Tested before the key so that such a record cannot reach the branch below. Its pay and
        // withholding are stored as zero, which makes ClaseDe put it in SoloNoIntegrada later.
        if (!especie.isZero() && !cni.isZero()) {
            // Pay in kind with amounts not included: only the non-included
            // amount counts here, whatever the key.
            Registros->Add(Entrada({{u"IMP_PERC_INT", vb::Currency()}, {u"RETEN_PRACT", vb::Currency()},
                                    {u"CANT_NO_INTEG", cni}}));
        } else if (!imp.isZero() && booClaveRetribucion(clave, subclave)) {
            Registros->Add(Entrada({{u"IMP_PERC_INT", imp}, {u"RETEN_PRACT", ret}, {u"CANT_NO_INTEG", cni}}));
        }
    });
    return t.ok();
}

bool ClsRetribucionesDin::booObtenerDatos6RK(const vb::Collection& p_M6RK) {
    vb::Trap t = Trampa(QStringLiteral("ObtenerDatos6RK"));
    vb::Collection* m6rk = nullptr;
    // The steps below dereference m6rk, so nothing may go on without the object.
    if (!t.step([&] { m6rk = &Objeto(p_M6RK, QStringLiteral("DEC_6RK")); })) return false;

    // First pass: which kinds are present; each present kind takes the next
    // group number, in the order mixed, plain, non-included only.
    std::array<bool, 3> presente{false, false, false};
    for (int i = 1; i <= Registros->Count(); ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            presente[ClaseDe(curEntrada(e, kImp), curEntrada(e, kRet), curEntrada(e, kCni))] = true;
        });
    }
    std::array<int, 3> grupo{0, 0, 0};
    int contador = 1;
    // If only plain and non-included entries exist, presente is {false, true, true} and grupo
    // becomes {0, 1, 2}: plain pay takes fields ending in 1, not 2. A 0 marks an absent kind and
    // is not used below, because the same amounts give the same kind again.
    for (int c = 0; c < 3; ++c)
        if (presente[c]) grupo[c] = contador++;

    for (int i = 1; i <= Registros->Count(); ++i) {
        t.step([&] {
            const vb::Collection& e = *Registros->Sub(i);
            const vb::Currency imp = curEntrada(e, kImp), ret = curEntrada(e, kRet), cni = curEntrada(e, kCni);
            const int n = grupo[ClaseDe(imp, ret, cni)];
            const vb::Currency ri = Sumar(*m6rk, Campo(QStringLiteral("M6RK_RI_"), n), imp);
            const vb::Currency cniTotal = Sumar(*m6rk, Campo(QStringLiteral("M6RK_CNI_"), n), cni);
            // Worked out from the group's running totals and assigned, not added. Entries of 1000
            // with 200 and 500 with 600 leave 800 after the first and 1500 - 800 = 700 after the
            // second; clamping each entry by itself would give 800.
            const vb::Currency rai = ri - cniTotal;
            Asignar(*m6rk, Campo(QStringLiteral("M6RK_RAI_"), n), rai.isNegative() ? vb::Currency() : rai);
            Sumar(*m6rk, Campo(QStringLiteral("M6RK_RET_"), n), ret);
        });
    }
    return t.ok();
}

}  // namespace model
