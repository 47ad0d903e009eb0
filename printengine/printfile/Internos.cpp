#include "Internos.h"

#include "jet/Dialect.h"
#include "platform/Cp1252.h"

#include <cmath>

namespace printengine::internos {

qint32 lngNumero(const QString& texto) {
    const double r = std::nearbyint(jet::jetVal(texto));
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) return 0;
    return qint32(r);
}

void caja(const QString& texto, std::optional<QString> titulo) {
    ui::msgBox(texto, ui::Icon::Information, ui::Buttons::Ok, std::move(titulo));
}

QByteArray lineaCp1252(const QString& linea) { return platform::toCp1252(linea) + "\r\n"; }

QString textoLinea(const QByteArray& bytes) {
    qsizetype n = bytes.size();
    while (n > 0 && (bytes.at(n - 1) == '\n' || bytes.at(n - 1) == '\r')) --n;
    return platform::fromCp1252(bytes.left(n));
}

}  // namespace printengine::internos
