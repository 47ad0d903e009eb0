/*
 * Runs one download on the calling thread until it completes, fails or is stopped. Transferir puts
 * an easy handle inside a multi handle and drives it in a loop, while libcurl hands the received
 * blocks to escribir, which passes them to the caller's function and notes a refusal in a Contexto
 * on Transferir's stack. Between rounds the loop asks the caller's second function whether to go
 * on. Both stop flags are looked at before libcurl's own result, so a stop the caller asked for is
 * not reported as a failure.
 */
#include "TransferenciaCurl.h"

#include <curl/curl.h>

#include <memory>

namespace printengine {

namespace {

// curl_global_init has to come before the other libcurl calls; the function-local static in
// Transferir runs it once, on the first transfer, even if two threads arrive together.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct Contexto {
    const std::function<bool(const char*, qint64)>* recibir;
    bool detenida = false;
};

size_t escribir(char* datos, size_t tam, size_t n, void* destino) {
    auto* c = static_cast<Contexto*>(destino);
    const size_t total = tam * n;
    // A refused block of length 0 must answer 1, because 0 would match its length and count as
    // accepted.
    if (!(*c->recibir)(datos, qint64(total))) {
        c->detenida = true;
        return total == 0 ? 1 : 0;  // any count other than `total` stops libcurl
    }
    return total;
}

}  // namespace

ResultadoTransferencia Transferir(const OpcionesTransferencia& p_opciones,
                                  const std::function<bool(const char*, qint64)>& p_recibir,
                                  const std::function<bool()>& p_seguir, QString& p_strError) {
    static CurlGlobal global;
    p_strError.clear();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!easy || !multi) {
        p_strError = QStringLiteral("No se pudo iniciar la transferencia.");
        return ResultadoTransferencia::Fallida;
    }
    Contexto contexto{&p_recibir};
    char errbuf[CURL_ERROR_SIZE] = {};
    const QByteArray url = p_opciones.strURL.toUtf8(), usuario = p_opciones.strUsuario.toUtf8(),
                     clave = p_opciones.strPassword.toUtf8(), agente = p_opciones.strAgente.toUtf8(),
                     protocolos = p_opciones.strProtocolos.toLatin1();
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocolos.constData());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocolos.constData());
    if (p_opciones.booSinProxy) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // Without this the page sent with a 404 would reach p_recibir as if it were the file.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    if (!usuario.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, clave.constData());
    }
    if (!agente.isEmpty()) curl_easy_setopt(e, CURLOPT_USERAGENT, agente.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(p_opciones.lngTamanoMaximo));
    if (p_opciones.lngTamanoBloque > 0) curl_easy_setopt(e, CURLOPT_BUFFERSIZE, long(p_opciones.lngTamanoBloque));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &escribir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &contexto);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    curl_multi_add_handle(multi.get(), e);

    int enCurso = 1;
    bool detenida = false;
    while (enCurso > 0) {
        curl_multi_perform(multi.get(), &enCurso);
        // Tested before p_seguir is asked, so a transfer that has just finished cannot be turned
        // into a stopped one.
        if (contexto.detenida || enCurso == 0) break;
        if (!p_seguir()) {
            detenida = true;
            break;
        }
        // Waits for network activity, but at most 100 ms, which sets the longest pause between two
        // questions to p_seguir on a silent connection.
        curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    CURLcode resultado = CURLE_OK;
    int quedan = 0;
    // The result must be read before the handle is removed, as removal discards its pending
    // messages.
    while (CURLMsg* m = curl_multi_info_read(multi.get(), &quedan))
        if (m->msg == CURLMSG_DONE) resultado = m->data.result;
    // The command in progress ends here, whatever its state.
    curl_multi_remove_handle(multi.get(), e);
    if (detenida || contexto.detenida) return ResultadoTransferencia::Detenida;
    if (resultado != CURLE_OK) {
        // errbuf holds the detailed text when libcurl wrote one; otherwise the general text for
        // the code is used.
        p_strError = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(resultado));
        return ResultadoTransferencia::Fallida;
    }
    return ResultadoTransferencia::Completa;
}

}  // namespace printengine
