// The sending file and the printed-forms section of clsGestor_XML.
#include "FicherosSecuenciales.h"
#include "ZNG_FIC.h"
#include "clsCompresorZip.h"
#include "clsGestor_XML.h"
#include "clsMD5.h"
#include "platform/Folders.h"
#include "vb/Trap.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace printsupport {

namespace {

// The print-file record "TYPE:content": type and content; nullopt when the
// text has no ":" after its first character.
std::optional<std::pair<QString, QString>> descomponerRegistro(const QString& linea) {
    const qsizetype dos = linea.indexOf(QLatin1Char(':'), 1);
    if (linea.isEmpty() || dos < 1) return std::nullopt;
    return std::make_pair(linea.left(dos).trimmed().toUpper(), linea.mid(dos + 1));
}

// The NAME='VALUE' properties of a record's content, by upper-case name;
// nullopt when the content does not parse.
std::optional<std::vector<std::pair<QString, QString>>> propiedades(const QString& contenido) {
    std::vector<std::pair<QString, QString>> r;
    qsizetype i = 0;
    const qsizetype n = contenido.size();
    for (;;) {
        while (i < n && contenido.at(i) == QLatin1Char(' ')) ++i;
        if (i >= n) break;
        const qsizetype igual = contenido.indexOf(QLatin1Char('='), i);
        if (igual < 0 || igual + 1 >= n || contenido.at(igual + 1) != QLatin1Char('\'')) return std::nullopt;
        const qsizetype cierre = contenido.indexOf(QLatin1Char('\''), igual + 2);
        if (cierre < 0) return std::nullopt;
        r.emplace_back(contenido.mid(i, igual - i).trimmed().toUpper(), contenido.mid(igual + 2, cierre - igual - 2));
        i = cierre + 1;
    }
    return r;
}

const QString kMarcaGrupo = QStringLiteral("911-@@##ZNV_A_VNZ##@@-119");

}  // namespace

QString clsGestor_XML::strSelloFichero(const QString& fichero, const QString& clave) {
    printengine::clsMD5 md5;
    std::optional<QString> bloque;
    if (!clave.isEmpty()) bloque = clave.left(64).leftJustified(64, QLatin1Char(' '));
    const QString sello = md5.DigestFileToHexStr(platform::nativePath(fichero), 0, bloque);
    return md5.booProcesoOK() ? sello.toUpper() : QString();
}

bool clsGestor_XML::booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir) {
    vb::Trap t(QStringLiteral("Crear fichero"));
    // 1. The seal of the declaration file's bytes, which stay as they are.
    const QString sello = strSelloFichero(p_strFic, strClaveSello);
    if (sello.isEmpty()) {
        ui::msgBox(QStringLiteral("Error al generar el MD5"), ui::Icon::Critical, ui::Buttons::Ok,
                   QStringLiteral("Generar fichero"));
        return false;
    }
    // 2. The work file, named after the sending file, in the temporary folder.
    const QString nombre = ZNG_FIC::strExtraerNombreSinExtension(p_strFicNet) + QLatin1Char('_') +
                           ZNG_FIC::strExtraerExtension(p_strFicNet) + QStringLiteral(".tmp");
    const QString trabajo = ZNG_FIC::strComponerRuta(platform::Folders::temp(), nombre);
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
    // 4. The plain copy (whole or not at all).
    if (!strZNVNET.trimmed().isEmpty()) {
        ZNG_FIC::booBorrarFichero(strZNVNET + QStringLiteral(".part"));
        QFile::copy(platform::nativePath(trabajo), platform::nativePath(strZNVNET) + QStringLiteral(".part"));
        QFile::remove(platform::nativePath(strZNVNET));
        QFile::rename(platform::nativePath(strZNVNET) + QStringLiteral(".part"), platform::nativePath(strZNVNET));
    }
    // 5. The sending file, zipped (one entry, the work file) or plain.
    if (p_booComprimir) {
        general::clsCompresorZip zip;
        zip.AddFile(trabajo);
        if (!zip.booComprimir(p_strFicNet)) {
            ui::msgBox(QStringLiteral("Error al comprimir fichero"), ui::Icon::Information, ui::Buttons::Ok,
                       QStringLiteral("Crear Fichero"));
            t.markFailed();
        }
    } else {
        ZNG_FIC::booBorrarFichero(p_strFicNet);
        QFile::copy(platform::nativePath(trabajo), platform::nativePath(p_strFicNet));
    }
    // 6.
    ZNG_FIC::booBorrarFichero(trabajo);
    // 7. The size check.
    t.step([&] {
        const QFileInfo fi(platform::nativePath(p_strFicNet));
        if (!fi.exists()) throw vb::Error(vb::errFileNotFound);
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
            const auto partes = descomponerRegistro(linea);
            if (!partes) {
                ui::msgBox(QStringLiteral("Error al descomponer el registro '") + linea + QStringLiteral("'."));
                ok = false;
                return;
            }
            QStringList cola;
            if (partes->first == QLatin1String("DOC")) {
                doc = linea;
                visto = true;
                continue;
            }
            if (partes->first == QLatin1String("PAG")) {
                visto = true;
                const auto props = propiedades(partes->second);
                if (!props) {
                    ui::msgBox(QStringLiteral("Error en el fichero de impresos: No se pudieron obtener los "
                                              "valores '") +
                               partes->second + QStringLiteral("'."));
                    ok = false;
                    return;
                }
                QString clave;
                if (unoPorPagina) {
                    clave = QString::number(grupo);
                } else {
                    bool hay = false;
                    for (const auto& [nombre, valor] : *props)
                        if (nombre == QLatin1String("GRUPO")) {
                            clave = valor.trimmed().toUpper();
                            hay = true;
                            break;
                        }
                    if (!hay) ui::msgBox(QStringLiteral("No se encontró la propiedad 'GRUPO'."));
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
                EscribirTexto(fichero, QStringLiteral("<SUBREG ORDEN='%1'>").arg(++subreg) + strEscapar(l) +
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
