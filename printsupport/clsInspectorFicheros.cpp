/*
 * Reads a text file line by line and counts the lines that pass prefix rules held in the object,
 * which are set before the pass. Agregar and booProcesarFichero bring types and lines to the same
 * trimmed, upper-case form, so booEmpiezaPor can compare them. A pass restarts the count but keeps
 * the rules; booCalculoGeneral_MarcaH replaces the rules with its own before its pass.
 */
#include "clsInspectorFicheros.h"

#include "FicherosSecuenciales.h"
#include "ZNG_FIC.h"
#include "vb/Trap.h"

namespace printsupport {

void clsInspectorFicheros::Clear() {
    lngRegistrosProcesados_ = 0;
    strPrimerRegistroEsperado.clear();
    booIgnorarRegistrosEnBlanco = false;
    ignorables_.clear();
    excluyentes_.clear();
}

// Types are kept once: " a6" and "A6" make a single entry.
void clsInspectorFicheros::Agregar(QStringList& tipos, const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    if (!tipos.contains(t)) tipos << t;
}

void clsInspectorFicheros::AgregarTipoRegistroIgnorable(const QString& p_strTipo) { Agregar(ignorables_, p_strTipo); }

void clsInspectorFicheros::AgregarTipoRegistroExcluyente(const QString& p_strTipo) {
    Agregar(excluyentes_, p_strTipo);
}

bool clsInspectorFicheros::booEmpiezaPor(const QString& linea, const QStringList& tipos) {
    if (linea.isEmpty()) return false;
    for (const QString& t : tipos)
        if (linea.size() >= t.size() && linea.left(t.size()).trimmed().toUpper() == t) return true;
    return false;
}

// The stop types are tested before the ignored ones, so a type in both lists stops the pass.
// Reaching p_lngMaxRegistros is a normal end; a stop type or a wrong first record answers false.
bool clsInspectorFicheros::booProcesarFichero(const QString& p_strFichero, qint32 p_lngMaxRegistros) {
    if (!ZNG_FIC::booExisteFichero(p_strFichero)) return false;
    vb::Trap t(QStringLiteral("booProcesarFichero"));
    bool parada = false;
    int numero = 0;
    if (!t.step([&] { numero = intAbrirFichero(p_strFichero, ModoFichero::Lectura); })) return false;
    lngRegistrosProcesados_ = 0;
    t.step([&] {
        QString linea;
        while (booLeerLinea(numero, linea)) {
            linea = linea.trimmed().toUpper();
            if (booIgnorarRegistrosEnBlanco && linea.isEmpty()) continue;
            if (booEmpiezaPor(linea, excluyentes_)) {
                parada = true;
                break;
            }
            if (booEmpiezaPor(linea, ignorables_)) continue;
            ++lngRegistrosProcesados_;
            // Only the first counted record is checked, so ignored lines may come before it.
            if (lngRegistrosProcesados_ == 1 && !strPrimerRegistroEsperado.isEmpty() &&
                !booEmpiezaPor(linea, {strPrimerRegistroEsperado.trimmed().toUpper()})) {
                parada = true;
                break;
            }
            // A maximum below 1 means no limit.
            if (p_lngMaxRegistros >= 1 && lngRegistrosProcesados_ >= p_lngMaxRegistros) break;
        }
    });
    CerrarFichero(numero);
    return t.ok() && !parada;
}

bool clsInspectorFicheros::booCalculoGeneral_MarcaH(const QString& p_strFichero, qint32 p_lngTopeRegs) {
    bool resultado = false;
    vb::Trap t(QStringLiteral("booCalculoGeneral_MarcaH"));
    t.step([&] {
        Clear();
        const qint32 tope = p_lngTopeRegs < 1 ? 50000 : p_lngTopeRegs;
        booIgnorarRegistrosEnBlanco = true;
        strPrimerRegistroEsperado = QStringLiteral("1");
        AgregarTipoRegistroExcluyente(QStringLiteral("0"));
        AgregarTipoRegistroIgnorable(QStringLiteral("6"));
        AgregarTipoRegistroIgnorable(QStringLiteral("8"));
        // One record past the threshold settles the answer: with 50000, reading ends at record
        // 50001 and gives true, while exactly 50000 records give false.
        resultado = booProcesarFichero(p_strFichero, tope + 1) && lngRegistrosProcesados_ > tope;
    });
    return resultado && t.ok();
}

}  // namespace printsupport
