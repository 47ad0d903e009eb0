/*
 * Maps the failure cause of a SaveFile to a numbered vb::Error, keeping the description.
 */
#include "ErrorEscritura.h"

#include "platform/SaveFile.h"

namespace records {

vb::Error ErrorDeEscritura(const platform::SaveFile& p_Fichero) {
    const vb::Error error = p_Fichero.errFallo();
    // Without a reported failure the cause counts as Otra, so the number stays errPathFileAccess.
    const platform::Causa causa = p_Fichero.booFallo() ? p_Fichero.causa() : platform::Causa::Otra;
    long numero = vb::errPathFileAccess;
    if (causa == platform::Causa::DiscoLleno) numero = 61;
    if (causa == platform::Causa::SinCarpeta) numero = vb::errPathNotFound;
    return vb::Error(numero, error.description());
}

}  // namespace records
