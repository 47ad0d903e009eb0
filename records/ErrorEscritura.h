#pragma once
// The run-time error of a file that could not be written (through
// platform::SaveFile), as the legacy file statements raised it: 61 for a full
// disk, 76 for a missing folder, 75 for any other cause. Its text is the
// write's own (SaveFile::errFallo: the cause naming the file, in the user's
// language); only the number differs. The files written as the legacy
// statements wrote them (the sequential files, the disk copy, the record
// engine's containers and line files) keep the numbers those statements
// raised, since callers act on them: the disk copy offers its retry boxes
// for 61 and 76. Every other writer raises errFallo() itself.
#include "vb/Error.h"

namespace platform {
class SaveFile;
}

namespace records {

vb::Error ErrorDeEscritura(const platform::SaveFile& p_Fichero);

}  // namespace records
