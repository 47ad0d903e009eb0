#pragma once
// Copies one file from an address on the download server into a local file,
// reporting each state of the transfer and the bytes received to a
// controller, and letting the user cancel while bytes arrive. A failure comes
// back as a text for the caller to show; no box is shown but the cancel
// question.
//
// States: 1 starting, 2 opening the connection, 3 opening the address,
// 4 receiving (before the local file is made and before every block of at
// most 4096 bytes), 5 closing (always last). Each notice is a new collection
// of two items, "ESTADO" and "BYTES_LEIDOS".
//
// A connection that breaks, or a server that sends nothing for
// [GesAct] TiempoEspera seconds of the program INI (30 by default), ends the
// transfer like the end of the file once bytes have arrived: the caller's
// size check finds the short file. Before any byte it is a failure to open
// the address. A password in the address is never shown.
//
// Every transfer is bounded whatever the server does: a file longer than
// lngTamanoMaximo, a transfer that lasts longer than lngTiempoMaximo seconds
// (a server that keeps sending a byte now and then), and a stop asked by
// another thread through pDetener are failures, text 22.
//
// In test mode the address is upper-cased and the production server's prefix
// replaced by the test server's: [FTP_PA] PRUEBAS of ZNVFTP.INI in the
// Windows folder, or the built-in one.
#include <QString>

#include <atomic>

namespace printengine {
class IControlProceso;
}

namespace general {

class clsGesMsgDll;

class clsZNV_FTP {
public:
    // The production and built-in test servers' prefixes (scheme and host, upper case).
    static const QString kPrefijoProduccion;
    static const QString kPrefijoPruebas;

    // The wizard's message table; may be null (texts then read "$" + default).
    const clsGesMsgDll* objGesMensajes = nullptr;
    bool booPruebas = false;
    // The most bytes the file may have, and the most seconds the whole
    // transfer may take.
    qint64 lngTamanoMaximo = qint64(2) << 30;
    qint64 lngTiempoMaximo = 3600;
    // When set, the transfer stops as soon as it reads true (it may be set
    // from another thread).
    const std::atomic_bool* pDetener = nullptr;

    // Records a cancel request; the transfer asks for confirmation at its next block.
    void Socilitud_CancelarProceso();
    // True when the file arrived without failure and without cancel;
    // p_strMensajeError is set only on failure; p_lngEstado is 5 on return.
    bool booDescargarFicheroFTP(const QString& p_strFile_FTP, const QString& p_strFile_Local,
                                QString& p_strMensajeError, printengine::IControlProceso* p_objControlador,
                                qint32& p_lngEstado);

    // The address as opened: in test mode upper-cased with the production
    // prefix replaced by the test prefix.
    QString strDireccionEfectiva(const QString& p_strFile_FTP) const;
    // The address with any password replaced by "***", as it may be shown or logged.
    static QString strDireccionVisible(const QString& p_strDireccion);

private:
    QString strTextoMensaje(qint32 p_lngCodigo, const QString& p_strDefecto) const;
    static void NotificarEstado(printengine::IControlProceso* p_objControlador, qint32 p_lngEstado,
                                qint64 p_lngBytes);

    bool booCancelar_ = false;
};

}  // namespace general
