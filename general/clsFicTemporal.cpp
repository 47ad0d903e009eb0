#include "clsFicTemporal.h"

#include "support/GeneralSupport.h"

namespace general {

QString clsFicTemporal::strGetTempPath() const { return support::tempFolder(); }

QString clsFicTemporal::strCrear() const { return support::nombreFicheroTemporal(QStringLiteral("ZNV")); }

}  // namespace general
