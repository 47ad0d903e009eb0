#include "clsServicioZip.h"

#include "clsCompresorZip.h"
#include "printfile/B_FUN_IMAGEN.h"

#include "platform/Folders.h"
#include "vb/Error.h"

namespace general {

namespace {
const QString kOrigen = QStringLiteral("booEjecutarServicio");

void error(const QString& texto, vb::CollectionRef& log) {
    printengine::B_FUN_IMAGEN::AgregarErrorLog(texto, kOrigen, log, false);
}

// The text of a failure, with why the file could not be written when that is known.
QString lineaConCausa(const QString& texto, const QString& causa) {
    return causa.isEmpty() ? texto : texto + QStringLiteral(": ") + causa;
}
}  // namespace

bool clsServicioZip::booEjecutarServicio(const QString& p_strServicio, const QString& p_strOperacion,
                                         const vb::Collection& p_colParametros, vb::CollectionRef& p_colLog) {
    try {
        if (p_strServicio.trimmed().toUpper() != QStringLiteral("ZIP")) {
            error(QStringLiteral("Servicio desconocido: '") + p_strServicio + u'\'', p_colLog);
            return false;
        }
        const QString operacion = p_strOperacion.trimmed().toUpper();
        const QString zip = p_colParametros.Text(QStringLiteral("FIC_ZIP"));
        if (operacion == QStringLiteral("COMPRIMIR"))
            return booComprimir(p_colParametros.Text(QStringLiteral("FICHERO")), zip, p_colLog);
        if (operacion == QStringLiteral("DESCOMPRIMIR"))
            return booDescomprimirFichero(zip, p_colParametros.Text(QStringLiteral("FICHERO")), p_colLog);
        if (operacion == QStringLiteral("DESCOMPRIMIR_CARPETA")) {
            clsCompresorZip zipper;
            if (zipper.booDescomprimir(zip, p_colParametros.Text(QStringLiteral("CARPETA")))) return true;
            error(lineaConCausa(QStringLiteral("No se pudo descomprimir '") + zip + u'\'',
                                zipper.strFalloEscritura()),
                  p_colLog);
            return false;
        }
        error(QStringLiteral("Operación desconocida: '") + p_strOperacion + u'\'', p_colLog);
        return false;
    } catch (const vb::Error& e) {
        printengine::B_FUN_IMAGEN::AgregarErrorLog(e.description(), kOrigen, p_colLog, true);
        return false;
    }
}

bool clsServicioZip::booComprimir(const QString& fichero, const QString& zip, vb::CollectionRef& log) {
    const QString destino = platform::nativeTargetPath(zip);
    if (destino.isEmpty()) {
        error(QStringLiteral("No se pudo escribir '") + zip + u'\'', log);
        return false;
    }
    // The archive takes its name only when whole: a failure leaves no
    // half-written archive, and what was there stays.
    clsCompresorZip zipper;
    zipper.AddFile(fichero);
    if (!zipper.booComprimir(destino, zip)) {
        error(lineaConCausa(
                  QStringLiteral("No se pudo comprimir '") + fichero + QStringLiteral("' en '") + zip + u'\'',
                  zipper.strFalloEscritura()),
              log);
        return false;
    }
    return true;
}

bool clsServicioZip::booDescomprimirFichero(const QString& zip, const QString& fichero,
                                            vb::CollectionRef& log) {
    const QString destino = platform::nativeTargetPath(fichero);
    if (destino.isEmpty()) {
        error(QStringLiteral("No se pudo escribir '") + fichero + u'\'', log);
        return false;
    }
    // The one member goes straight into the file, which takes it only when whole.
    clsCompresorZip zipper;
    if (!zipper.booDescomprimirFichero(zip, destino, fichero)) {
        error(lineaConCausa(QStringLiteral("No se pudo descomprimir '") + zip + u'\'',
                            zipper.strFalloEscritura()),
              log);
        return false;
    }
    return true;
}

}  // namespace general
