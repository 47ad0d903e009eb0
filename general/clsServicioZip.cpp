#include "clsServicioZip.h"

#include "clsCompresorZip.h"
#include "printfile/B_FUN_IMAGEN.h"

#include "platform/Folders.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace general {

namespace {
const QString kOrigen = QStringLiteral("booEjecutarServicio");

void error(const QString& texto, vb::CollectionRef& log) {
    printengine::B_FUN_IMAGEN::AgregarErrorLog(texto, kOrigen, log, false);
}

bool booRenombrar(const QString& origen, const QString& destino) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(origen).toStdString(), QFile::encodeName(destino).toStdString(), ec);
    return !ec;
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
            error(QStringLiteral("No se pudo descomprimir '") + zip + u'\'', p_colLog);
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
    // Built in a folder of this call's own beside the target and renamed
    // onto it: a failure leaves no half-written archive, and another run
    // making the same archive at the same time keeps its own.
    QTemporaryDir apartado(QFileInfo(destino).absolutePath() + QStringLiteral("/.ZNV_XXXXXX"));
    const QString parcial = apartado.isValid() ? apartado.filePath(QFileInfo(destino).fileName()) : QString();
    clsCompresorZip zipper;
    zipper.AddFile(fichero);
    if (parcial.isEmpty() || !zipper.booComprimir(parcial) || !booRenombrar(parcial, destino)) {
        error(QStringLiteral("No se pudo comprimir '") + fichero + QStringLiteral("' en '") + zip + u'\'', log);
        return false;
    }
    return true;
}

bool clsServicioZip::booDescomprimirFichero(const QString& zip, const QString& fichero, vb::CollectionRef& log) {
    QTemporaryDir apartado(QDir::tempPath() + QStringLiteral("/ZNV_XXXXXX"));
    clsCompresorZip zipper;
    if (!apartado.isValid() || !zipper.booDescomprimir(zip, apartado.path()) || zipper.colFiles()->Count() != 1) {
        error(QStringLiteral("No se pudo descomprimir '") + zip + u'\'', log);
        return false;
    }
    const QString destino = platform::nativeTargetPath(fichero);
    if (destino.isEmpty()) {
        error(QStringLiteral("No se pudo escribir '") + fichero + u'\'', log);
        return false;
    }
    QFile::remove(destino);
    if (!QFile::copy(zipper.strArchivo(1), destino)) {
        error(QStringLiteral("No se pudo escribir '") + fichero + u'\'', log);
        return false;
    }
    return true;
}

}  // namespace general
