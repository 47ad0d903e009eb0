/*
 * Decides whether a path lies inside the program's own folders by bringing both sides to one
 * absolute, link-free form and comparing them as text. Normalizada gives an empty string for blank
 * or relative paths, and booDentroDeCarpetas takes that as not inside.
 */
#include "install/CarpetasPropias.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace install {

namespace {

// The path with every symbolic link of its existing part resolved; the part
// that does not exist yet is kept as written (already free of "..").
QString Resolver(const QString& limpio) {
    QString existente = limpio;
    QString resto;
    while (!existente.isEmpty() && !QFileInfo::exists(existente)) {
        const int corte = existente.lastIndexOf(u'/');
        if (corte < 0) return limpio;
        resto.prepend(existente.mid(corte));
        existente = existente.left(corte);
        if (existente.isEmpty()) existente = QStringLiteral("/");
        if (existente == u"/") break;
    }
    const QString canonica = QFileInfo(existente).canonicalFilePath();
    if (canonica.isEmpty()) return limpio;
    // resto already begins with a slash, so under the root it stands alone; joining them would
    // give "//x" instead of "/x".
    return canonica == u"/" ? resto.isEmpty() ? canonica : resto : canonica + resto;
}

QString Normalizada(const QString& ruta) {
    const QString nativa = platform::nativePath(ruta.trimmed());
    if (nativa.isEmpty() || QDir::isRelativePath(nativa)) return QString();
    return Resolver(QDir::cleanPath(nativa));
}

}  // namespace

QStringList carpetasPropias(bool booConTemporal) {
    QStringList carpetas{platform::Folders::program(), platform::Folders::config()};
    if (booConTemporal) carpetas << platform::Folders::systemTemp();
    return carpetas;
}

bool booDentroDeCarpetas(const QString& ruta, const QStringList& carpetas) {
    const QString destino = Normalizada(ruta);
    if (destino.isEmpty()) return false;
    for (const QString& carpeta : carpetas) {
        const QString raiz = Normalizada(carpeta);
        if (raiz.isEmpty() || raiz == u"/") continue;
        // The added slash keeps "/opt/prog2/x" from passing as inside "/opt/prog", and also leaves
        // out the folder itself.
        if (destino.startsWith(raiz + u'/')) return true;
    }
    return false;
}

}  // namespace install
