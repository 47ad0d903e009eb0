#include "clsFicTemporal.h"

#include "ZNG_FIC.h"
#include "platform/Folders.h"

namespace general {

// The common folder routine gives "/" when the temporary folder does not
// exist; here that is a failure, never a licence to write into "/".
QString clsFicTemporal::strGetTempPath() const {
    if (platform::Folders::temp().isEmpty()) return QString();
    return ZNG_FIC::strDirectorioTemporal();
}

QString clsFicTemporal::strCrear() const { return strNombreFicheroTemporal(QStringLiteral("ZNV")); }

QString strNombreFicheroTemporal(const QString& prefijo) {
    if (clsFicTemporal().strGetTempPath().isEmpty()) return QString();
    return ZNG_FIC::strNombreFicheroTemporal(prefijo);
}

}  // namespace general
