#include "B_CARPETAS_SISTEMA.h"

#include "platform/Folders.h"

namespace B_CARPETAS_SISTEMA {

QString strCarpetaEspecial(qint32 lngCSIDL) {
    switch (lngCSIDL) {
    case CSIDL_WINDOWS: return platform::Folders::windows();
    case CSIDL_SYSTEM: return platform::Folders::system();
    case CSIDL_PROGRAM_FILES:
    case 42:  // the 32-bit Program Files folder is the same one here
        return platform::Folders::programFiles();
    default: return QString();
    }
}

}  // namespace B_CARPETAS_SISTEMA
