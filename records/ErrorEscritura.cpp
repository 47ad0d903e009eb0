#include "ErrorEscritura.h"

#include "platform/SaveFile.h"

namespace records {

vb::Error ErrorDeEscritura(const platform::SaveFile& p_Fichero) {
    const platform::Causa causa = p_Fichero.booFallo() ? p_Fichero.causa() : platform::Causa::Otra;
    // A write given up without a cause of the disk is told as a failure of the disk.
    const QString texto = p_Fichero.booFallo() && (p_Fichero.intErrno() != 0 || causa != platform::Causa::Otra)
                              ? p_Fichero.strFallo()
                              : platform::strCausa(causa, p_Fichero.strNombre());
    if (causa == platform::Causa::DiscoLleno) return vb::Error(61, texto);
    if (causa == platform::Causa::SinCarpeta) return vb::Error(vb::errPathNotFound, texto);
    return vb::Error(vb::errPathFileAccess, texto);
}

}  // namespace records
