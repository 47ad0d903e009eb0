#include "clsZNV_FTP.h"

#include "ZNG_FIC.h"
#include "ZNG_FINI.h"
#include "bibliotecas/AjustesZNV.h"
#include "bibliotecas/TransferenciaCurl.h"
#include "clsGesMsgDll.h"
#include "clsMD5.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/WorkFile.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace general {

const QString clsZNV_FTP::kPrefijoProduccion = QStringLiteral("FTP://DESCARGAS.ZENVORA.EUS");
const QString clsZNV_FTP::kPrefijoPruebas = QStringLiteral("FTP://PRUEBAS.ZENVORA.LOCAL");

namespace {
const QString kSaltos = QStringLiteral("\r\n\r\n");
constexpr qint64 kBloque = 4096;
}  // namespace

void clsZNV_FTP::Socilitud_CancelarProceso() { booCancelar_ = true; }

QString clsZNV_FTP::strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const {
    if (!objGesMensajes) return u'$' + p_strDefecto;
    return objGesMensajes->strMensaje(p_lngCodigo, p_strDefecto);
}

void clsZNV_FTP::NotificarEstado(printengine::IControlProceso* p_objControlador, qint32 p_lngEstado,
                                 qint64 p_lngBytes) {
    if (!p_objControlador) return;
    auto col = vb::Collection::create();
    col->Add(vb::Variant(p_lngEstado), QStringLiteral("ESTADO"));
    col->Add(vb::Variant(qint32(qMin<qint64>(p_lngBytes, std::numeric_limits<qint32>::max()))),
             QStringLiteral("BYTES_LEIDOS"));
    p_objControlador->ControlProceso(col);
}

QString clsZNV_FTP::strDireccionEfectiva(const QString& p_strFile_FTP) const {
    if (!booPruebas) return p_strFile_FTP;
    const QString ini = ZNG_FIC::strComponerRuta(ZNG_FIC::strDirectorioWindows(), QStringLiteral("ZNVFTP.INI"));
    QString prefijo = ZNG_FINI::strLeerValorIni(ini, QStringLiteral("FTP_PA"), QStringLiteral("PRUEBAS"), QString()).trimmed();
    if (prefijo.isEmpty()) prefijo = kPrefijoPruebas;
    QString direccion = p_strFile_FTP.toUpper();
    direccion.replace(kPrefijoProduccion, prefijo, Qt::CaseSensitive);
    return direccion;
}

QString clsZNV_FTP::strDireccionVisible(const QString& p_strDireccion) {
    // scheme://user:password@host... -> scheme://user:***@host... (the
    // password runs to the last "@" before the path, as it may hold an "@").
    static const QRegularExpression conClave(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^/@:]*):[^/]*@"));
    QString d = p_strDireccion;
    d.replace(conClave, QStringLiteral("\\1:***@"));
    return d;
}

bool clsZNV_FTP::booDescargarFicheroFTP(const QString& p_strFile_FTP, const QString& p_strFile_Local,
                                        QString& p_strMensajeError, printengine::IControlProceso* p_objControlador,
                                        qint32& p_lngEstado) {
    booCancelar_ = false;
    p_lngEstado = 1;
    NotificarEstado(p_objControlador, 1, 0);
    qint64 bytes = 0;
    bool fallo = false;
    auto fallar = [&](const QString& texto) {
        p_strMensajeError = texto;
        fallo = true;
    };

    if (ZNG_FIC::booExisteFichero(p_strFile_Local) && !ZNG_FIC::booBorrarFichero(p_strFile_Local))
        fallar(strTextoMensaje(47, QStringLiteral("No se pudo eliminar el archivo local existente")));

    if (!fallo) {
        // The connection itself is libcurl's business and opens with the address.
        p_lngEstado = 2;
        NotificarEstado(p_objControlador, 2, 0);
    }

    if (!fallo) {
        p_lngEstado = 3;
        NotificarEstado(p_objControlador, 3, 0);
        const QString direccion = strDireccionEfectiva(p_strFile_FTP);
        const qint64 espera = qMax<qint64>(
            1, printengine::AjustesZNV::strValorSeccion(QStringLiteral("GesAct"), QStringLiteral("TiempoEspera"),
                                                        QStringLiteral("30"))
                   .trimmed()
                   .toLongLong());

        std::unique_ptr<platform::WorkFile> local;
        bool abierta = false;  // the server answered: the address is open
        bool agotado = false;
        bool excedida = false;  // past its size or its time, or stopped
        QElapsedTimer reloj, total;
        reloj.start();
        total.start();
        // State 4: the local file, a work file of the caller's, is written as
        // every file is: it takes its name when the transfer ends, with every
        // byte received on disk, and a link planted at its name is never
        // written through.
        auto abrir = [&]() -> bool {
            abierta = true;
            p_lngEstado = 4;
            NotificarEstado(p_objControlador, 4, bytes);
            local = std::make_unique<platform::WorkFile>(platform::nativeTargetPath(p_strFile_Local),
                                                         p_strFile_Local);
            if (!local->open(QIODevice::WriteOnly)) {
                QString texto = strTextoMensaje(52, QStringLiteral("No se pudo crear el fichero local")) +
                                u'.' + kSaltos + p_strFile_Local;
                if (local->booFallo()) texto += kSaltos + local->strFallo();
                fallar(texto);
                return false;
            }
            NotificarEstado(p_objControlador, 4, bytes);
            return true;
        };
        auto recibir = [&](const char* datos, qint64 n) -> bool {
            if (!abierta && !abrir()) return false;
            if (n > lngTamanoMaximo - bytes) {
                excedida = true;
                return false;
            }
            if (local->write(datos, n) != n) {
                fallar(QStringLiteral("Error de Ejecución: ") + local->strFallo());
                return false;
            }
            bytes += n;
            if (booCancelar_) {
                const ui::Answer r = ui::msgBox(strTextoMensaje(50, QStringLiteral("¿Desea cancelar la descarga del archivo?")),
                                                ui::Icon::Question, ui::Buttons::YesNo, QString());
                if (r == ui::Answer::Yes) {
                    fallar(strTextoMensaje(51, QStringLiteral("Descarga cancelada por el usuario")));
                    return false;
                }
                booCancelar_ = false;
            }
            NotificarEstado(p_objControlador, 4, bytes);
            reloj.restart();
            return true;
        };
        auto seguir = [&]() -> bool {
            if (p_objControlador) platform::doEvents();
            if ((pDetener && pDetener->load()) || total.elapsed() > lngTiempoMaximo * 1000) {
                excedida = true;
                return false;
            }
            agotado = reloj.elapsed() > espera * 1000;
            return !agotado;
        };

        printengine::OpcionesTransferencia opciones;
        opciones.strURL = direccion;
        opciones.strAgente = QStringLiteral("QyvmkmfetWlqxh");
        // The bound is kept here, block by block: a size the server announces
        // beforehand is not trusted, and a larger one is no failure to connect.
        opciones.lngTamanoMaximo = 0;
        opciones.lngTamanoBloque = kBloque;
        QString error;
        const auto resultado = printengine::Transferir(opciones, recibir, seguir, error);
        if (!fallo && excedida) {
            fallar(strTextoMensaje(
                       22, QStringLiteral("El archivo de actualizaciones no se descargó correctamente")) +
                   u'.' + kSaltos + strDireccionVisible(direccion));
        } else if (!fallo) {
            if (resultado == printengine::ResultadoTransferencia::Completa && !abierta) {
                abrir();  // an empty file
            } else if (!abierta) {
                // Refused, missing or silent before the first byte: the address did not open.
                fallar(strTextoMensaje(49, QStringLiteral("No se pudo conectar con el archivo")) + u'.' + kSaltos +
                       strDireccionVisible(direccion));
            }
            // Once bytes have arrived, a broken or silent connection ends the
            // transfer like the end of the file; the caller checks the size.
        }
        // What was received takes the file's name, also after a cancel or a
        // transfer cut short; a write the disk refused leaves nothing.
        if (local && local->isOpen() && !local->commit() && !fallo)
            fallar(QStringLiteral("Error de Ejecución: ") + local->strFallo());
    }

    p_lngEstado = 5;
    NotificarEstado(p_objControlador, 5, bytes);
    return !fallo;
}

}  // namespace general
