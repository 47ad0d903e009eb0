#pragma once
// The transfer window of clsFTP: fetches the listed files that are missing
// locally (or, when a compressed library is listed, that library and its
// signature instead) from the FTP server, showing each step. Each command
// is given [ZNV] TiempoEsperaFTP seconds of the program INI (30 by
// default); a command that takes longer is cancelled with "Tiempo de espera
// agotado.". A file is put in place only once it arrived whole, so a failed
// transfer leaves the previous local copy as it was.
//
// Error lines: "YYYY-MM-DD,HH:MM:SS => " and the message. The password is
// never written into them.
#include "vb/Collection.h"

#include <QDialog>
#include <QString>

class QLabel;

namespace printengine {

class F_FTP : public QDialog {
    Q_OBJECT
public:
    explicit F_FTP(QWidget* parent = nullptr);
    ~F_FTP() override;

    QString strURL, strUsuario, strPassword;

    void Descargar();
    void Mostrar();
    vb::CollectionRef colErrores() const { return colErrores_; }
    bool booProcesoCorrecto() const { return !colErrores_ || colErrores_->Count() == 0; }
    void AgregarArchivo(const QString& p_strArchivo, const QString& p_strSR_FTP, const QString& p_strRutaDestino,
                        bool p_booComprimido);
    bool booTransferirArchivos(bool p_booForzar, bool& p_booTransferenciaRealizada);
    // The list of a transfer: the entry (ARCHIVO, SR_FTP, RUTA_DESTINO) joins
    // p_colArchivos, or with p_booComprimido becomes the one compressed
    // library p_colComprimido (a later one replaces it).
    static void AgregarEntrada(vb::CollectionRef& p_colArchivos, vb::CollectionRef& p_colComprimido,
                               const QString& p_strArchivo, const QString& p_strSR_FTP,
                               const QString& p_strRutaDestino, bool p_booComprimido);

    // The local path of an entry and its server folder ("\" + folder).
    static QString strRutaLocal(const vb::Collection& entrada);
    static QString strCarpetaFTP(const vb::Collection& entrada);
    // The error line of a message, stamped now.
    static QString strLineaError(const QString& mensaje);

private:
    void MostrarMensaje(const QString& texto);
    // Action 1: connection settings; action 2: the command "CD <folder>",
    // "GET <file> <local path>" or "CLOSE".
    bool booEjecutar(qint32 p_lngAccion, const QString& p_strComando);
    bool booDescargar(const QString& archivo, const QString& rutaLocal);
    void AgregarError(const QString& mensaje);

    QLabel* lblMensaje_;
    QLabel* imgProceso_[2];
    vb::CollectionRef colArchivos_;
    vb::CollectionRef colComprimido_;
    vb::CollectionRef colErrores_;
    bool booMostrado_ = false;
    QString strCarpetaActual_;
};

}  // namespace printengine
