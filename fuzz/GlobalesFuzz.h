#pragma once
// The main program's managers for the readers that need them, loaded once
// from the built databases over a private copy of the user database.
#include "FuzzSupport.h"
#include "model/CargaGlobales.h"
#include "model/Globales.h"

namespace fuzz {

inline model::Globales& globales() {
    static model::Globales* g = [] {
        auto* r = new model::Globales;
        const QString bd = entorno().ruta(QStringLiteral("TDQ73W11.MDB"));
        QFile::copy(QStringLiteral(TDQ_DIST_DIR "/TDQ73W11.MDB"), bd);
        QFile::setPermissions(bd, QFile::ReadOwner | QFile::WriteOwner);
        r->strCarpetaTrabajo = entorno().ruta(QString());
        exigir(model::booCargarGlobales(*r, QStringLiteral(TDQ_DIST_DIR), bd), "the program's managers load");
        entorno().sink.clear();
        return r;
    }();
    return *g;
}

}  // namespace fuzz
