#pragma once
// The legacy run-time error of a file that could not be written (through
// platform::SaveFile), its text the cause naming the file in the user's
// language: 61 for a full disk, 76 for a missing folder, 75 for any other.
#include "vb/Error.h"

namespace platform {
class SaveFile;
}

namespace records {

vb::Error ErrorDeEscritura(const platform::SaveFile& p_Fichero);

}  // namespace records
