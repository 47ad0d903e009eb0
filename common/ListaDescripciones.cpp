#include "ListaDescripciones.h"

namespace listas {

QString strCampoDescripcion(const QString& p_strIdioma) {
    return p_strIdioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
}

std::array<QString, 2> camposDescripcion(const QString& p_strIdioma) {
    const QString propio = strCampoDescripcion(p_strIdioma);
    return {propio, propio == u"DES_EUS" ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS")};
}

int intBuscarPorDescripcion(int p_intItems, const QString& p_strIdioma,
                            const std::function<QString(int, const QString&)>& p_Leer,
                            const std::function<bool(const QString&)>& p_Coincide) {
    for (const QString& campo : camposDescripcion(p_strIdioma))
        for (int i = 1; i <= p_intItems; ++i)
            if (p_Coincide(p_Leer(i, campo))) return i;
    return 0;
}

}  // namespace listas
