#pragma once
// The compression service a host program hands to the sealed-document
// manager: service "ZIP" with the operations COMPRIMIR (one file into a zip
// archive, written whole), DESCOMPRIMIR (the one member of an archive into a
// file) and DESCOMPRIMIR_CARPETA (every member into a folder; archives with
// member names that would leave the folder are refused by the extractor).
#include "sealed/IServicioHost.h"

namespace general {

class clsServicioZip : public printengine::IServicioHost {
public:
    bool booEjecutarServicio(const QString& p_strServicio, const QString& p_strOperacion,
                             const vb::Collection& p_colParametros, vb::CollectionRef& p_colLog) override;

private:
    bool booComprimir(const QString& fichero, const QString& zip, vb::CollectionRef& log);
    bool booDescomprimirFichero(const QString& zip, const QString& fichero, vb::CollectionRef& log);
};

}  // namespace general
