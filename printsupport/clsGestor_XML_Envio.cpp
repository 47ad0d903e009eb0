// The sending file and the printed-forms section of clsGestor_XML.
#include "ZNG_STR.h"
#include "FicherosSecuenciales.h"
#include "Volcado.h"
#include "ZNG_FIC.h"
#include "clsCompresorZip.h"
#include "clsGestor_XML.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/clsZnvMD5.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "platform/WorkFile.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace printsupport {

namespace {

const QString kMarcaGrupo = QStringLiteral("911-@@##ZNV_A_VNZ##@@-119");

// Copies the file p_strOrigen into p_Destino, opened here; false when the
// source cannot be read or a write fails (p_Destino tells why). Nothing of
// a failed copy takes the target's name: p_Destino is left open, and goes.
bool booCopiar(const QString& p_strOrigen, platform::SaveFile& p_Destino) {
    QFile origen(platform::nativePath(p_strOrigen));
    return origen.open(QIODevice::ReadOnly) && p_Destino.open(QIODevice::WriteOnly) &&
           volcar(origen, p_Destino);
}

}  // namespace

bool clsGestor_XML::booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir) {
    return booCrearFicNet(p_strFic, p_strFicNet, p_booComprimir, true);
}

bool clsGestor_XML::booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir,
                                   bool p_booEntregar) {
    vb::Trap t(QStringLiteral("Crear fichero"));
    // 1. The seal of the declaration file's bytes, which stay as they are
    //    (the mark goes to a temporary copy), with the configured key.
    QString sello;
    {
        printengine::clsZnvMD5 md5;
        md5.setBooUtilizarTemporal(true);
        const bool sellado = md5.booCodificarFichero(p_strFic);
        if (sellado) sello = md5.strMD5();
        md5.DestruirFicheroTemporal();
        if (!sellado) {
            ui::msgBox(QStringLiteral("Error al generar el MD5"), ui::Icon::Critical, ui::Buttons::Ok,
                       QStringLiteral("Generar fichero"));
            return false;
        }
    }
    // 2. The work file, named after the sending file (the archive's entry
    //    takes its name), in a folder of this call's own under the temporary
    //    folder: another run making a sending file of the same name at the
    //    same time, of this user or another, has a work file of its own. It
    //    is read back and removed within this call: none of its writes waits
    //    for the disk.
    const QString nombre = ZNG_FIC::strExtraerNombreSinExtension(p_strFicNet) + QLatin1Char('_') +
                           ZNG_FIC::strExtraerExtension(p_strFicNet) + QStringLiteral(".tmp");
    QTemporaryDir carpeta(ZNG_FIC::strDirectorioTemporal() + QStringLiteral("ZNV_XXXXXX"));
    if (!carpeta.isValid()) {
        t.step([&] { throw vb::Error(vb::errPathFileAccess, carpeta.errorString()); });
        return false;
    }
    const QString trabajo = ZNG_FIC::strComponerRuta(carpeta.path(), nombre);
    t.step([&] {
        const int f = intAbrirFicheroTrabajo(trabajo, ModoFichero::Escritura);
        try {
            EscribirTexto(f, QStringLiteral("<ENVIO>"));
            EscribirSeccion(QStringLiteral("RC"), f, nullptr, nullptr, true, sello, 1);
        } catch (...) {
            CerrarFichero(f);
            throw;
        }
        CerrarFichero(f);
    });
    // 3. The declaration file's bytes, a line end and the closing tag.
    if (!booConcatenarFicheros(trabajo, p_strFic)) {
        ZNG_FIC::booBorrarFichero(trabajo);
        return false;
    }
    t.step([&] {
        const int f = intAbrirFicheroTrabajo(trabajo, ModoFichero::Anexar);
        try {
            EscribirTexto(f, QString());
            EscribirTexto(f, QStringLiteral("</ENVIO>"));
        } catch (...) {
            CerrarFichero(f);
            throw;
        }
        CerrarFichero(f);
    });
    // 4. The plain copy, whole or not at all: written as a work file beside
    //    it (two runs of one program folder write it at once). A diagnostic
    //    copy: one that cannot be written leaves the old one and is no failure.
    if (!strZNVNET.trimmed().isEmpty()) {
        const QString copia = platform::nativeTargetPath(strZNVNET);
        if (!copia.isEmpty()) {
            platform::WorkFile destino(copia, strZNVNET);
            if (booCopiar(trabajo, destino)) destino.commit();
        }
    }
    // 5. The sending file, zipped (one entry, the work file) or plain,
    //    written straight to its place as every file is; with a batch it
    //    takes its name when the run confirms it. A failed compression or
    //    copy says which file and why.
    const QString destino = platform::nativeTargetPath(p_strFicNet);
    qint64 tamano = -1;
    QString falloCopia;
    platform::SaveFile envio(destino, p_strFicNet);
    envio.setLote(lote);
    if (destino.isEmpty()) {
        falloCopia = platform::strCausa(platform::Causa::Otra, p_strFicNet);
    } else if (p_booComprimir) {
        general::clsCompresorZip zip;
        zip.AddFile(trabajo);
        // Flushed here, so that a disk that refuses the archive's last bytes
        // is the compression's failure.
        if (envio.open(QIODevice::WriteOnly) && zip.booComprimir(envio) && envio.flush())
            tamano = envio.lngEscritos();
        else
            falloCopia = envio.booFallo() && (envio.intErrno() != 0 || envio.causa() != platform::Causa::Otra)
                             ? envio.strFallo()
                             : platform::strCausa(platform::Causa::Otra, p_strFicNet);
    } else if (booCopiar(trabajo, envio)) {
        tamano = envio.lngEscritos();
    } else {
        falloCopia =
            envio.booFallo() ? envio.strFallo() : platform::strCausa(platform::Causa::Otra, p_strFicNet);
    }
    if (!falloCopia.isEmpty()) strFalloEscritura = falloCopia;
    const bool comprimido = !p_booComprimir || falloCopia.isEmpty();
    if (!comprimido) {
        ui::msgBox(QStringLiteral("Error al comprimir fichero") + QStringLiteral("\n\n") + strFalloEscritura,
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Crear Fichero"));
        t.markFailed();
    }
    // 6.
    ZNG_FIC::booBorrarFichero(trabajo);
    // 7. The size check, before the file takes its name: one too large, or
    //    one that could not be written, leaves the old one as it was. After a
    //    failed compression its box has told why.
    bool entregar = p_booEntregar && comprimido;
    if (comprimido) t.step([&] {
        if (tamano < 0) {
            entregar = false;
            throw falloCopia.isEmpty() ? vb::Error(vb::errFileNotFound) : vb::Error(vb::errPathFileAccess, falloCopia);
        }
        if (tamano > lngMaxTamano) {
            strCodigoError = QStringLiteral("E2");
            entregar = false;
            t.markFailed();
        }
    });
    // Nor does one made from a work file that failed.
    if (entregar && t.ok()) {
        if (envio.commit()) {
            lngTamanoEnvio = tamano;
            dtmEnvio = QDateTime::currentDateTime();
        } else {
            strFalloEscritura = envio.strFallo();
            t.step([&] { throw envio.errFallo(); });
        }
    }
    return t.ok();
}

bool clsGestor_XML::booAgregarInfoImpresos(int fichero, const QString& impresos, qint32 k, bool unoPorPagina) {
    if (!ZNG_FIC::booExisteFichero(impresos)) {
        ui::msgBox(QStringLiteral("Error al agregar la generación de información de los impresos al fichero "
                                  "XML: No se encuentra '") +
                   impresos + QStringLiteral("'."));
        return false;
    }
    vb::Trap t(QStringLiteral("booAgregarInfoImpresos"));
    bool ok = true;
    bool visto = false;
    bool grupoAbierto = false;
    int entrada = 0;
    if (!t.step([&] { entrada = intAbrirFichero(impresos, ModoFichero::Lectura); })) return false;
    t.step([&] {
        qint32 grupo = unoPorPagina ? 1 : k;
        QString anterior = kMarcaGrupo;
        QString doc;
        int subreg = 0;
        QString linea;
        while (booLeerLinea(entrada, linea)) {
            QString tipo, contenido;
            if (!printengine::B_FUN_IMAGEN::booDescomponerRegistroImpresion(linea, tipo, contenido)) {
                ui::msgBox(QStringLiteral("Error al descomponer el registro '") + linea + QStringLiteral("'."));
                ok = false;
                return;
            }
            QStringList cola;
            if (tipo == QLatin1String("DOC")) {
                doc = linea;
                visto = true;
                continue;
            }
            if (tipo == QLatin1String("PAG")) {
                visto = true;
                const vb::CollectionRef props = printengine::B_FUN_IMAGEN::colObtenerValoresRegistro(contenido);
                if (!props) {
                    ui::msgBox(QStringLiteral("Error en el fichero de impresos: No se pudieron obtener los "
                                              "valores '") +
                               contenido + QStringLiteral("'."));
                    ok = false;
                    return;
                }
                QString clave;
                if (unoPorPagina) {
                    clave = QString::number(grupo);
                } else {
                    clave = printengine::B_FUN_IMAGEN::strPropiedadObjeto(*props, QStringLiteral("GRUPO")).trimmed().toUpper();
                }
                if (clave != anterior) {
                    if (anterior != kMarcaGrupo) EscribirTexto(fichero, QStringLiteral("</REG>"));
                    EscribirTexto(fichero, QStringLiteral("<REG NAME='%1'>").arg(grupo));
                    grupoAbierto = true;
                    anterior = clave;
                    ++grupo;
                    subreg = 0;
                    cola << doc;
                }
                cola << linea;
            } else {
                cola << linea;
            }
            for (const QString& l : cola)
                EscribirTexto(fichero, QStringLiteral("<SUBREG ORDEN='%1'>").arg(++subreg) + ::ZNG_STR::strEscaparXML(l) +
                                           QStringLiteral("</SUBREG>"));
        }
    });
    CerrarFichero(entrada);
    // A group is closed only when one was opened: a file without pages leaves
    // no stray closing tag.
    if (grupoAbierto) t.step([&] { EscribirTexto(fichero, QStringLiteral("</REG>")); });
    if (!visto) {
        strCodigoError = QStringLiteral("E3");
        return false;
    }
    return ok && t.ok();
}

}  // namespace printsupport
