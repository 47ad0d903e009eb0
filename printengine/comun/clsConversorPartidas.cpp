/*
 * Holds the table that translates box number and sequence between the Valdria and the common
 * numbering, in both directions. AgregarConversiones loads the pairs for a model, and each pair is
 * one record shared by two indexes, one per direction. The two conversion methods look in their
 * index for the exact pair first and then for a record of the box without sequence. They give back
 * the numbers unchanged when neither exists, so the table has to be loaded before converting.
 */
#include "clsConversorPartidas.h"

#include "printfile/Internos.h"
#include "vb/Error.h"

namespace printengine {

namespace {
constexpr qint32 NINGUNA = -1;  // the box with no sequence
}

clsConversorPartidas::clsConversorPartidas() = default;

// Box 2025 with sequence 2 gives "K_2025_2"; any negative sequence gives the form "K_2002_K". Zero
// is a real sequence with a key of its own.
QString clsConversorPartidas::strClave(qint32 p_lngNumero, qint32 p_lngSecuencia) {
    QString clave = QStringLiteral("K_") + QString::number(p_lngNumero);
    if (p_lngSecuencia >= 0) return clave + u'_' + QString::number(p_lngSecuencia);
    return clave + QStringLiteral("_K");
}

// The pair must be new on both sides, because each index accepts a key once. A refusal is shown in
// a box and loading goes on, so a record can end up reachable in one direction alone.
void clsConversorPartidas::AgregarConversion(qint32 npValdria, qint32 nsValdria, const QString& tpValdria,
                                             qint32 npComun, qint32 nsComun, const QString& tpComun,
                                             const QString& vecComun, bool generable) {
    auto r = vb::Collection::create();
    r->Add(npValdria, QStringLiteral("NP_VALDRIA"));
    r->Add(nsValdria, QStringLiteral("NS_VALDRIA"));
    r->Add(tpValdria, QStringLiteral("TP_VALDRIA"));
    r->Add(npComun, QStringLiteral("NP_COMUN"));
    r->Add(nsComun, QStringLiteral("NS_COMUN"));
    r->Add(tpComun, QStringLiteral("TP_COMUN"));
    r->Add(vecComun, QStringLiteral("VEC_COMUN"));
    r->Add(generable, QStringLiteral("GENERABLE_VALDRIA"));
    // Each index is tried even when the other refused the record.
    for (auto [indice, clave] : {std::pair{colValdria_.get(), strClave(npValdria, nsValdria)},
                                 std::pair{colComun_.get(), strClave(npComun, nsComun)}}) {
        try {
            indice->Add(r, clave);
        } catch (const vb::Error& e) {
            internos::caja(e.description(), QStringLiteral("AgregarConversion"));
        }
    }
}

// Meant to run once per object, as a second run would offer the same keys again. Any model other
// than "P58" gets the second set of pairs, and the pairs after the branch are common to all
// models.
void clsConversorPartidas::AgregarConversiones(const QString& p_strModelo) {
    const QString TX = QStringLiteral("TX"), ENT = QStringLiteral("ENT");
    auto simple = [&](qint32 npV, qint32 nsV, qint32 npC, qint32 nsC, bool generable = true) {
        AgregarConversion(npV, nsV, QString(), npC, nsC, QString(), QString(), generable);
    };
    // The box keeps its number and, having no sequence, serves any sequence asked for. The text
    // vec is handed out with type ENT as the replacement for a value that is not all digits.
    auto entero = [&](qint32 n, const QString& vec) { AgregarConversion(n, NINGUNA, TX, n, NINGUNA, ENT, vec, true); };

    if (p_strModelo == QStringLiteral("P58")) {
        entero(2002, QStringLiteral("99"));
        // Sequences 2 to 30 move down by two, so 2025/2 becomes 2025/0 and 2029/30 becomes
        // 2029/28. Sequence 1 goes to another box, 2025 to 2020, in the next loop.
        for (qint32 s = 2; s <= 30; ++s)
            for (qint32 n = 2025; n <= 2029; ++n) simple(n, s, n, s - 2);
        for (qint32 n = 2025; n <= 2029; ++n) simple(n, 1, n - 5, NINGUNA);
        simple(1719, 0, 1719, 1);
        simple(1710, 0, 1710, 1);
        // Negative Valdria numbers are boxes in their own right; they share common box 1710 and
        // are told apart there by sequences 2 and 3.
        simple(-1710, 0, 1710, 2);
        simple(-1711, 0, 1710, 3);
        for (qint32 i = 1; i <= 12; ++i)
            for (qint32 k = 0; k <= 5; ++k) simple(10138 + k, i, 2800 + k, i);
        for (qint32 n : {6020, 6120, 6220, 6320, 6420}) entero(n, QStringLiteral("0000"));
    } else {
        for (qint32 n = 1800; n <= 1813; ++n) simple(n, 1, n, 0);
        // From 1814 on, each third box (1814, 1817, up to 1979) is marked as not generable. The
        // mark is read in the conversion back to Valdria and does not affect the other direction.
        for (qint32 n = 1814; n <= 1981; ++n) simple(n, 1, n, 0, (n - 1814) % 3 != 0);
        for (qint32 n = 2000; n <= 2011; ++n) simple(n, 1, n, 0);
        simple(-5249, NINGUNA, 6605, NINGUNA);
        entero(3576, QStringLiteral("99"));
        entero(3573, QStringLiteral("99"));
        simple(-2308, 0, 1710, 1);
        simple(-2309, 0, 1710, 2);
        simple(-2310, 0, 1710, 3);
    }
    for (qint32 n = 1700; n <= 1707; ++n) simple(n, 0, n, 1);
    for (qint32 n = 2320; n <= 2324; ++n) simple(n, 0, n, 1);
    // Blocks of five Valdria boxes become further sequences of 2320 to 2324: 9813 is k = 2, j = 3,
    // hence 2323 with sequence 4. They start at 2 because the loop above has taken sequence 1.
    for (qint32 k = 0; k <= 8; ++k)
        for (qint32 j = 0; j <= 4; ++j) simple(9800 + 5 * k + j, 0, 2320 + j, k + 2);
    for (qint32 n = 2380; n <= 2383; ++n) simple(n, 0, n, 1);
    // The same scheme in blocks of four: 9885 is k = 8, j = 3, hence 2383 with sequence 10.
    for (qint32 k = 0; k <= 8; ++k)
        for (qint32 j = 0; j <= 3; ++j) simple(9850 + 4 * k + j, 0, 2380 + j, k + 2);
    for (qint32 n : {4004, 4014, 4023, 4035, 6000, 6100, 6200, 6300, 6400}) entero(n, QStringLiteral("0000"));
    booAgregada = true;
}

// The pointer belongs to the index, which keeps the record alive; callers must not hold it beyond
// that. When exacto is false, the record applies to the box as a whole and its sequence must not
// be used.
const vb::Collection* clsConversorPartidas::registro(const vb::Collection& indice, qint32 numero, qint32 secuencia,
                                                     bool& exacto) {
    exacto = true;
    const QString clave = strClave(numero, secuencia);
    if (indice.Contains(clave)) return indice.Sub(clave).get();
    exacto = false;
    const QString claveCaja = strClave(numero, NINGUNA);
    if (indice.Contains(claveCaja)) return indice.Sub(claveCaja).get();
    return nullptr;
}

// Type and replacement text are not touched when no record exists, so the caller has to pass them
// in empty.
void clsConversorPartidas::ConversionValdria_Comun(qint32 p_lngNumParValdria, qint32 p_lngNumSecValdria,
                                                   qint32& p_lngNumParComun, qint32& p_lngNumSecComun,
                                                   QString& p_strTipoComun, QString& p_strVecComun) const {
    p_lngNumParComun = p_lngNumParValdria;
    p_lngNumSecComun = p_lngNumSecValdria;
    bool exacto = false;
    const vb::Collection* r = registro(*colValdria_, p_lngNumParValdria, p_lngNumSecValdria, exacto);
    if (!r) return;
    p_lngNumParComun = r->Item(QStringLiteral("NP_COMUN")).toLong();
    // A record found by box alone holds -1 as its sequence, which would overwrite the one asked
    // for. So 4004/3 stays 4004/3 and just gains type ENT and "0000".
    if (exacto) p_lngNumSecComun = r->Item(QStringLiteral("NS_COMUN")).toLong();
    p_strTipoComun = r->Text(QStringLiteral("TP_COMUN"));
    p_strVecComun = r->Text(QStringLiteral("VEC_COMUN"));
}

void clsConversorPartidas::ConversionComun_Valdria(qint32 p_lngNumParComun, qint32 p_lngNumSecComun,
                                                   qint32& p_lngNumParValdria, qint32& p_lngNumSecValdria,
                                                   QString& p_strTipoValdria, bool& p_booGenerable) const {
    // A box without a record counts as generable. With a record the stored mark decides: for
    // models other than "P58", common 1814/0 gives Valdria 1814/1 and false, 1815/0 gives 1815/1
    // and true.
    p_booGenerable = true;
    p_lngNumParValdria = p_lngNumParComun;
    p_lngNumSecValdria = p_lngNumSecComun;
    bool exacto = false;
    const vb::Collection* r = registro(*colComun_, p_lngNumParComun, p_lngNumSecComun, exacto);
    if (!r) return;
    p_lngNumParValdria = r->Item(QStringLiteral("NP_VALDRIA")).toLong();
    if (exacto) p_lngNumSecValdria = r->Item(QStringLiteral("NS_VALDRIA")).toLong();
    p_booGenerable = r->Item(QStringLiteral("GENERABLE_VALDRIA")).toBool();
    p_strTipoValdria = r->Text(QStringLiteral("TP_VALDRIA"));
}

}  // namespace printengine
