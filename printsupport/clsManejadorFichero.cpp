#include "clsManejadorFichero.h"

#include "FicherosSecuenciales.h"
#include "vb/Trap.h"

#include <utility>

namespace printsupport {

clsManejadorFichero::~clsManejadorFichero() {
    try {
        Cerrar();
    } catch (const vb::Error&) {
    }
}

bool clsManejadorFichero::booAbrir(const QString& p_strFic, bool p_booEscritura) {
    vb::Trap t(QStringLiteral("booAbrir"));
    t.step([&] {
        // Made empty now, then added to in place line by line: a reader
        // finds every line written so far, also after a run cut short.
        intApuntador_ =
            intAbrirFichero(p_strFic, p_booEscritura ? ModoFichero::AnexarVacio : ModoFichero::Lectura);
        abierto_ = true;
    });
    return t.ok();
}

bool clsManejadorFichero::booEscribirFichero(int p_intNumFile, const QString& p_strTexto) {
    vb::Trap t(QStringLiteral("Escritura De Fichero Errores"));
    t.step([&] { EscribirTexto(p_intNumFile, p_strTexto, true); });
    return t.ok();
}

void clsManejadorFichero::Cerrar() {
    // Forgotten before the close, which may raise: the number is free again
    // whatever happens, and is never closed twice.
    const int n = std::exchange(intApuntador_, -1);
    if (std::exchange(abierto_, false)) CerrarFichero(n);
}

}  // namespace printsupport
