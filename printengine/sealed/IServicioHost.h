#pragma once
// The host program's service object that the sealed documents call for
// compression. Operations of the service "ZIP", parameters keyed by name:
//   "COMPRIMIR"            FICHERO (file to compress), FIC_ZIP (archive to write)
//   "DESCOMPRIMIR"         FIC_ZIP (archive), FICHERO (file to write: exactly
//                          what was compressed)
//   "DESCOMPRIMIR_CARPETA" FIC_ZIP (archive), CARPETA (folder receiving every
//                          member; no member may land outside it)
// True means success; what the service has to report goes into the log.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class IServicioHost : public vb::Object {
public:
    virtual bool booEjecutarServicio(const QString& p_strServicio, const QString& p_strOperacion,
                                     const vb::Collection& p_colParametros, vb::CollectionRef& p_colLog) = 0;
};

}  // namespace printengine
