#pragma once
// One download through libcurl, shared by the print libraries' transfer
// window and the program update: the bytes go to the caller block by block,
// and the caller is asked every tenth of a second (and after every block)
// whether to go on, so that it can keep its window alive, apply its own time
// limit or honour a cancel. Only the schemes listed are followed, and an
// HTTP error status is a failure.
#include <QString>

#include <functional>

namespace printengine {

struct OpcionesTransferencia {
    QString strURL;
    QString strUsuario;   // empty: anonymous
    QString strPassword;
    QString strAgente;    // the user agent sent to HTTP servers
    QString strProtocolos = QStringLiteral("ftp,ftps,http,https");  // the schemes allowed
    bool booSinProxy = true;  // false: the proxy of the environment, when one is set
    qint64 lngTamanoMaximo = qint64(512) << 20;  // larger files are refused; 0: no bound
    qint64 lngTamanoBloque = 0;                  // the largest block handed over; 0 libcurl's own
};

enum class ResultadoTransferencia {
    Completa,     // the server sent the whole file
    Detenida,     // the caller said stop (recibir or seguir answered false)
    Fallida,      // libcurl gave up; strError tells why
};

// recibir: a block of bytes; false stops the transfer. seguir: false stops it.
ResultadoTransferencia Transferir(const OpcionesTransferencia& p_opciones,
                                  const std::function<bool(const char*, qint64)>& p_recibir,
                                  const std::function<bool()>& p_seguir, QString& p_strError);

}  // namespace printengine
