#include "clsManejadorFichero.h"

#include "FicherosSecuenciales.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Trap.h"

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
        if (p_booEscritura) {
            // Made empty now, whole, then added to in place line by line:
            // a reader finds every line written so far, also after a run
            // cut short.
            platform::SaveFile vacio(platform::nativeTargetPath(p_strFic.trimmed()), p_strFic.trimmed());
            if (!vacio.open(QIODevice::WriteOnly) || !vacio.commit()) throw ErrorDeEscritura(vacio);
        }
        intApuntador_ = intAbrirFichero(p_strFic, p_booEscritura ? ModoFichero::Anexar : ModoFichero::Lectura);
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
    if (abierto_) CerrarFichero(intApuntador_);
    intApuntador_ = -1;
    abierto_ = false;
}

}  // namespace printsupport
