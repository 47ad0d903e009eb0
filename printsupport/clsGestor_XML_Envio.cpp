// The sending file and the printed-forms section of clsGestor_XML.
#include "ZNG_STR.h"
#include "FicherosSecuenciales.h"
#include "ZNG_FIC.h"
#include "clsCompresorZip.h"
#include "clsFicherosSalida.h"
#include "clsGestor_XML.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/clsZnvMD5.h"
#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Trap.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace printsupport {

namespace {

const QString kMarcaGrupo = QStringLiteral("911-@@##ZNV_A_VNZ##@@-119");

}  // namespace

bool clsGestor_XML::booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir) {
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
    //    same time, of this user or another, has a work file of its own.
    const QString nombre = ZNG_FIC::strExtraerNombreSinExtension(p_strFicNet) + QLatin1Char('_') +
                           ZNG_FIC::strExtraerExtension(p_strFicNet) + QStringLiteral(".tmp");
    QTemporaryDir carpeta(ZNG_FIC::strDirectorioTemporal() + QStringLiteral("ZNV_XXXXXX"));
    if (!carpeta.isValid()) {
        t.step([&] { throw vb::Error(vb::errPathFileAccess, carpeta.errorString()); });
        return false;
    }
    const QString trabajo = ZNG_FIC::strComponerRuta(carpeta.path(), nombre);
    t.step([&] {
        const int f = intAbrirFichero(trabajo, ModoFichero::Escritura);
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
        const int f = intAbrirFichero(trabajo, ModoFichero::Anexar);
        try {
            EscribirTexto(f, QString());
            EscribirTexto(f, QStringLiteral("</ENVIO>"));
        } catch (...) {
            CerrarFichero(f);
            throw;
        }
        CerrarFichero(f);
    });
    // 4. The plain copy, whole or not at all: written under a name of its
    //    own beside it (two runs of one program folder write it at once).
    if (!strZNVNET.trimmed().isEmpty()) {
        const QString copia = platform::nativeTargetPath(strZNVNET);
        QFile origen(platform::nativePath(trabajo));
        if (!copia.isEmpty() && origen.open(QIODevice::ReadOnly)) {
            platform::WorkFile destino(copia);
            if (destino.open(QIODevice::WriteOnly)) {
                QByteArray pieza(qsizetype(1) << 16, Qt::Uninitialized);
                for (qint64 n; (n = origen.read(pieza.data(), pieza.size())) != 0;) {
                    if (n < 0 || destino.write(pieza.constData(), n) != n) {
                        destino.cancelWriting();
                        break;
                    }
                }
                destino.commit();
            }
        }
    }
    // 5. The sending file, zipped (one entry, the work file) or plain. A
    //    failed compression says which file and why (a full disk).
    bool comprimido = true;
    QString falloCopia;
    if (p_booComprimir) {
        general::clsCompresorZip zip;
        zip.AddFile(trabajo);
        if (!zip.booComprimir(p_strFicNet)) {
            comprimido = false;
            strFalloEscritura = platform::strCausa(platform::causaDeEscritura(p_strFicNet, zip.intErrnoEscritura()),
                                                   p_strFicNet);
            ui::msgBox(QStringLiteral("Error al comprimir fichero") + QStringLiteral("\n\n") + strFalloEscritura,
                       ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Crear Fichero"));
            t.markFailed();
        }
    } else {
        // A copy that fails leaves no sending file; the size check then
        // says why instead of a file not found.
        ZNG_FIC::booBorrarFichero(p_strFicNet);
        try {
            clsFicherosSalida::CopiarEntero(trabajo, p_strFicNet);
        } catch (const vb::Error& e) {
            // The disk copy's errors for its retry box, told as causes here.
            if (e.number() == 61)
                falloCopia = platform::strCausa(platform::Causa::DiscoLleno, p_strFicNet);
            else if (e.number() == vb::errPathNotFound)
                falloCopia = platform::strCausa(platform::Causa::SinCarpeta, p_strFicNet);
            else
                falloCopia = e.description();
            strFalloEscritura = falloCopia;
        }
    }
    // 6.
    ZNG_FIC::booBorrarFichero(trabajo);
    // 7. The size check, of a file that was made: after a failed
    //    compression there is none, and its box has told why.
    if (comprimido) t.step([&] {
        const QFileInfo fi(platform::nativePath(p_strFicNet));
        if (!fi.exists())
            throw falloCopia.isEmpty() ? vb::Error(vb::errFileNotFound) : vb::Error(vb::errPathFileAccess, falloCopia);
        if (fi.size() > lngMaxTamano) {
            strCodigoError = QStringLiteral("E2");
            ZNG_FIC::booBorrarFichero(p_strFicNet);
            t.markFailed();
        }
    });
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
