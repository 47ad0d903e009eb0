#include "clsManejadorFichero.h"

#include "FicherosSecuenciales.h"
#include "vb/Trap.h"

namespace printsupport {

clsManejadorFichero::~clsManejadorFichero() { Cerrar(); }

bool clsManejadorFichero::booAbrir(const QString& p_strFic, bool p_booEscritura) {
    vb::Trap t(QStringLiteral("booAbrir"));
    t.step([&] {
        intApuntador_ = intAbrirFichero(p_strFic, p_booEscritura ? ModoFichero::Escritura
                                                                 : ModoFichero::Lectura);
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
