/*
 * Downloads listed files over FTP while a small window shows the progress. Entries are queued
 * first, and strURL and the credentials must be set before booTransferirArchivos runs. That method
 * selects the pending entries and turns them into text commands for booEjecutar, which only
 * validates and remembers the server folder until a GET makes booDescargar do the network work.
 * Failed steps add lines to colErrores_, whereas a vb::Error is shown in a message box. Events are
 * processed during the transfer, so other handlers of the program can run in the middle of it.
 */
#include "F_FTP.h"

#include "bibliotecas/AjustesZNV.h"
#include "bibliotecas/FirmaBiblioteca.h"
#include "bibliotecas/TransferenciaCurl.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/SaveFile.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_FIC.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace printengine {

namespace {
// 512 shifted left by 20 bits is 536,870,912 bytes; the qint64 cast keeps the arithmetic in 64
// bits.
constexpr qint64 kTamanoMaximo = qint64(512) << 20;  // the largest file accepted from the server

void pausa() {
    // Pending events run before the sleep so that the window gets painted; during the 100 ms the
    // thread is blocked.
    platform::doEvents();
    QThread::msleep(100);
}

// A name or folder sent to the server: no control characters; a file name
// also no separators (blanks travel percent-encoded).
bool booTextoSeguro(const QString& t, bool nombre) {
    for (QChar c : t) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        if (nombre && (c == u'/' || c == u'\\')) return false;
    }
    // Only file names must be non-empty and different from "." and ".."; an empty folder or
    // address passes here and is left to the caller's own tests.
    return !(nombre && (t.isEmpty() || t == QStringLiteral(".") || t == QStringLiteral("..")));
}

}  // namespace

F_FTP::F_FTP(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("FTP"));
    auto* fila = new QHBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        imgProceso_[i] = new QLabel(this);
        imgProceso_[i]->setPixmap(style()->standardIcon(i == 0 ? QStyle::SP_DriveNetIcon : QStyle::SP_ArrowDown).pixmap(32));
        fila->addWidget(imgProceso_[i]);
    }
    // The second icon stays hidden until there is something to fetch, when it takes the place of
    // the first.
    imgProceso_[1]->hide();
    lblMensaje_ = new QLabel(this);
    lblMensaje_->setMinimumWidth(320);
    fila->addWidget(lblMensaje_, 1);
}

F_FTP::~F_FTP() = default;

void F_FTP::Descargar() { close(); }

void F_FTP::Mostrar() {
    show();
    // Until this flag is set MostrarMensaje does nothing, so a transfer without a visible window
    // also skips its delays.
    booMostrado_ = true;
    pausa();
}

void F_FTP::MostrarMensaje(const QString& texto) {
    if (!booMostrado_) return;
    lblMensaje_->setText(texto);
    // Painted at once, because the events are processed only after the sleep and the text would
    // otherwise appear late.
    lblMensaje_->repaint();
    QThread::msleep(100);
    platform::doEvents();
}

QString F_FTP::strLineaError(const QString& mensaje) {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd,HH:mm:ss")) + QStringLiteral(" => ") + mensaje;
}

void F_FTP::AgregarError(const QString& mensaje) {
    // Created with the first error, so a null collection means that nothing failed, as
    // booProcesoCorrecto assumes.
    if (!colErrores_) colErrores_ = vb::Collection::create();
    colErrores_->Add(strLineaError(mensaje));
}

void F_FTP::AgregarEntrada(vb::CollectionRef& p_colArchivos, vb::CollectionRef& p_colComprimido,
                           const QString& p_strArchivo, const QString& p_strSR_FTP, const QString& p_strRutaDestino,
                           bool p_booComprimido) {
    auto e = vb::Collection::create();
    e->Add(p_strArchivo, QStringLiteral("ARCHIVO"));
    e->Add(p_strSR_FTP, QStringLiteral("SR_FTP"));
    e->Add(p_strRutaDestino, QStringLiteral("RUTA_DESTINO"));
    if (p_booComprimido) {
        p_colComprimido = e;
        return;
    }
    // The list exists only once a plain file has been added; booTransferirArchivos relies on that
    // to see that there is nothing to do.
    if (!p_colArchivos) p_colArchivos = vb::Collection::create();
    p_colArchivos->Add(e);
}

void F_FTP::AgregarArchivo(const QString& p_strArchivo, const QString& p_strSR_FTP, const QString& p_strRutaDestino,
                           bool p_booComprimido) {
    try {
        AgregarEntrada(colArchivos_, colComprimido_, p_strArchivo, p_strSR_FTP, p_strRutaDestino, p_booComprimido);
    } catch (const vb::Error& err) {
        internos::caja(err.description(), QStringLiteral("AgregarArchivo"));
    }
}

QString F_FTP::strRutaLocal(const vb::Collection& entrada) {
    return ZNG_FIC::strComponerRuta(entrada.Text(QStringLiteral("RUTA_DESTINO")), entrada.Text(QStringLiteral("ARCHIVO")));
}

QString F_FTP::strCarpetaFTP(const vb::Collection& entrada) {
    // "DOC1" becomes "\DOC1", "\DOC1" stays as it is, and a blank folder becomes the root "\".
    const QString c = entrada.Text(QStringLiteral("SR_FTP")).trimmed();
    if (c.isEmpty()) return QStringLiteral("\\");
    return c.startsWith(u'\\') ? c : u'\\' + c;
}

bool F_FTP::booTransferirArchivos(bool p_booForzar, bool& p_booTransferenciaRealizada) {
    p_booTransferenciaRealizada = false;
    // The plain files decide whether a transfer starts: a compressed library listed without them
    // fetches nothing and counts as success.
    if (!colArchivos_) return true;
    try {
        std::vector<vb::CollectionRef> pendientes;
        for (const auto& e : colArchivos_->entries()) {
            auto entrada = e.value.asCollection();
            // Forcing queues every plain entry without looking at the disk; otherwise a file is
            // pending only if it does not exist locally, whatever its age or size.
            if (p_booForzar) {
                pendientes.push_back(entrada);
                continue;
            }
            const QString local = strRutaLocal(*entrada);
            MostrarMensaje(QStringLiteral("Comprobando ") + ZNG_FIC::strExtraerNombreFichero(local));
            if (!ZNG_FIC::booExisteFichero(local)) pendientes.push_back(entrada);
        }
        if (pendientes.empty()) return true;
        // Set before connecting, so it says that a transfer was attempted. Whether it succeeded is
        // told by the return value.
        p_booTransferenciaRealizada = true;
        imgProceso_[0]->hide();
        imgProceso_[1]->show();
        imgProceso_[1]->repaint();
        pausa();
        MostrarMensaje(QStringLiteral("Conectando ..."));
        // No connection is opened yet: action 1 clears the remembered folder and checks the
        // address. A failure leaves ok false, and the loop below then skips its commands and stops
        // at the first entry.
        bool ok = booEjecutar(1, QString());
        if (colComprimido_) {
            // The library, then its signature, which is checked before the library is used.
            auto firma = std::make_shared<vb::Collection>(*colComprimido_);
            // The entry is copied first so that only the signature's entry gets the new file name.
            // For "AB1_02.ZNL" it becomes "AB1_02.ZNL.SIG", with the same server folder and
            // destination.
            firma->Item(QStringLiteral("ARCHIVO")) =
                FirmaBiblioteca::strRutaFirma(colComprimido_->Text(QStringLiteral("ARCHIVO")));
            // The missing files only triggered the fetch; from here the library and its signature
            // replace them in the list.
            pendientes = {colComprimido_, firma};
        }
        for (const auto& entrada : pendientes) {
            const QString local = strRutaLocal(*entrada);
            const QString carpeta = ZNG_FIC::strExtraerRuta(local);
            const QString carpetaFTP = strCarpetaFTP(*entrada);
            MostrarMensaje(QStringLiteral("Recuperando ") + carpetaFTP + QStringLiteral(" ..."));
            if (ok) ok = booEjecutar(2, QStringLiteral("CD ") + carpetaFTP);
            // The local folder must exist before the GET, which opens its destination file there.
            if (ok && !ZNG_FIC::booExisteCarpeta(carpeta) && !ZNG_FIC::booCrearRuta(carpeta)) {
                AgregarError(QStringLiteral("No se pudo crear la carpeta '") + carpeta + QStringLiteral("'."));
                ok = false;
            }
            if (ok)
                ok = booEjecutar(2, QStringLiteral("GET ") + entrada->Text(QStringLiteral("ARCHIVO")) + u' ' + local);
            if (ok && !ZNG_FIC::booExisteFichero(local)) {
                AgregarError(QStringLiteral("No se transfirió el archivo '") + local + QStringLiteral("'."));
                ok = false;
            }
            // The first failure ends the transfer, but files already fetched remain in place.
            if (!ok) break;
        }
        // Its result is ignored so that it cannot hide the outcome of the transfers.
        booEjecutar(2, QStringLiteral("CLOSE"));
        return ok;
    } catch (const vb::Error& e) {
        internos::caja(e.description(), QStringLiteral("booTransferirArchivos"));
        return false;
    }
}

// Interprets one command. CD only stores the folder in strCarpetaActual_, which the next GET adds
// to its URL, so the CD must come first. An action other than 1 or 2 succeeds without doing
// anything.
bool F_FTP::booEjecutar(qint32 p_lngAccion, const QString& p_strComando) {
    if (p_lngAccion == 1) {
        strCarpetaActual_.clear();
        if (!booTextoSeguro(strURL, false) || strURL.contains(u' ') || strURL.trimmed().isEmpty()) {
            AgregarError(QStringLiteral("La dirección del servidor no es válida."));
            return false;
        }
        return true;
    }
    if (p_lngAccion != 2) return true;
    if (p_strComando == QStringLiteral("CLOSE")) return true;
    if (p_strComando.startsWith(QStringLiteral("CD "))) {
        const QString carpeta = p_strComando.mid(3);
        // Refuses ".." only as a whole level: "\A\..\B" fails, while "\A..B" passes.
        if (!booTextoSeguro(carpeta, false) || carpeta.split(u'\\').contains(QStringLiteral(".."))) {
            AgregarError(QStringLiteral("La carpeta del servidor no es válida: '") + carpeta + QStringLiteral("'."));
            return false;
        }
        strCarpetaActual_ = carpeta;
        return true;
    }
    if (p_strComando.startsWith(QStringLiteral("GET "))) {
        // "GET name path": the path ends with the name, so the blank that
        // separates them is the one after which the path names the file
        // (a name or a path may hold blanks of its own).
        const QString resto = p_strComando.mid(4);
        qsizetype p = resto.indexOf(u' ');
        // In "MI DOC.ZNL C:\L\MI DOC.ZNL" the blank at 2 fails, since "MI" is not the file name at
        // the end of the path. The blank at 10 leaves "MI DOC.ZNL" on its left and matches. When
        // no blank matches, p keeps the first one.
        for (qsizetype q = p; q > 0; q = resto.indexOf(u' ', q + 1)) {
            if (ZNG_FIC::strExtraerNombreFichero(resto.mid(q + 1)) == resto.left(q)) {
                p = q;
                break;
            }
        }
        // -1 means there was no blank, and 0 that the name is empty.
        if (p <= 0) {
            AgregarError(QStringLiteral("Orden no válida."));
            return false;
        }
        return booDescargar(resto.left(p), resto.mid(p + 1));
    }
    AgregarError(QStringLiteral("Orden no válida."));
    return false;
}

// Fetches one file from the remembered folder. Each way out with false adds an error line, and the
// destination is committed only after the transfer ended without a timeout, a stop or a failure.
bool F_FTP::booDescargar(const QString& archivo, const QString& rutaLocal) {
    if (!booTextoSeguro(archivo, true)) {
        AgregarError(QStringLiteral("El nombre del archivo no es válido: '") + archivo + QStringLiteral("'."));
        return false;
    }
    // The server's address, written with or without its scheme.
    QString servidor = strURL.trimmed();
    if (servidor.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) servidor = servidor.mid(6);
    QString url = QStringLiteral("ftp://") + servidor;
    while (url.endsWith(u'/')) url.chop(1);
    // Each level is encoded on its own so that the "/" between levels stays a separator: "\AB1\V
    // 2" adds "/AB1/V%202", and the root "\" adds nothing.
    for (const QString& nivel : strCarpetaActual_.split(u'\\', Qt::SkipEmptyParts))
        url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(nivel));
    url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(archivo));

    // The file takes its name only when the whole of it is on disk; a
    // failure names it and the cause.
    const QString ruta = platform::nativeTargetPath(rutaLocal);
    platform::SaveFile destino(ruta, rutaLocal);
    // Prefers the cause recorded by the destination file and falls back to a general message with
    // the path.
    auto noSeEscribe = [&] {
        AgregarError(destino.booFallo() ? destino.strFallo()
                                        : QStringLiteral("No se puede escribir '") + rutaLocal + QStringLiteral("'."));
    };
    if (ruta.isEmpty() || !destino.open(QIODevice::WriteOnly)) {
        noSeEscribe();
        return false;
    }
    OpcionesTransferencia opciones;
    opciones.strURL = url;
    opciones.strUsuario = strUsuario;
    opciones.strPassword = strPassword;
    opciones.strProtocolos = QStringLiteral("ftp");
    opciones.booSinProxy = false;
    opciones.lngTamanoMaximo = kTamanoMaximo;
    // A setting that is zero, negative or not a number ends up as 1 second, so the wait is never
    // zero.
    const qint64 espera = qMax<qint64>(1, AjustesZNV::strValor(QStringLiteral("TiempoEsperaFTP"), QStringLiteral("30")).toLongLong());
    QElapsedTimer reloj;
    reloj.start();
    bool agotado = false;
    QString error;
    // The first callback returns false on a short write. The second keeps the window alive and
    // returns false once the time is used up; with 30 seconds that is after more than 30,000 ms.
    const ResultadoTransferencia resultado = Transferir(
        opciones, [&](const char* datos, qint64 n) { return destino.write(datos, n) == n; },
        [&] {
            platform::doEvents();
            agotado = reloj.elapsed() > espera * 1000;
            return !agotado;
        },
        error);
    // Tested before the result, because a stop caused by the clock would otherwise be reported as
    // a write error.
    if (agotado) {
        destino.cancelWriting();
        AgregarError(QStringLiteral("Tiempo de espera agotado."));
        return false;
    }
    if (resultado == ResultadoTransferencia::Detenida) {
        // The message is built before the writing is cancelled, while the destination still holds
        // the state of its failure.
        noSeEscribe();
        destino.cancelWriting();
        return false;
    }
    if (resultado == ResultadoTransferencia::Fallida) {
        destino.cancelWriting();
        AgregarError(error);
        return false;
    }
    // The last step can fail too, and then the file is reported as not written although all the
    // data arrived.
    if (!destino.commit()) {
        noSeEscribe();
        return false;
    }
    return true;
}

}  // namespace printengine
