#include "AgregadorRegistros.h"

#include "platform/Cp1252.h"
#include "vb/Trap.h"

#include <algorithm>

#ifdef __linux__
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace printmodule {

namespace {
[[noreturn]] void DiscoLleno() { throw vb::Error(61, QStringLiteral("Disco lleno")); }
}  // namespace

bool AgregadorRegistros::booAgregar(const QString& p_strDestino, const QString& p_strTexto) {
    vb::Trap t(QStringLiteral("Agregar Registro "));
    return t.step([&] {
        if (fichero_.isOpen() && fichero_.fileName() != p_strDestino) {
            EscribirReunido();
            Cerrar();
        }
        if (!fichero_.isOpen()) {
            fichero_.setFileName(p_strDestino);
            if (!fichero_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
                throw vb::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
            escrito_ = reservado_ = fichero_.size();
            conReserva_ = reservaAdelantada_;
        }
        QByteArray linea = platform::toCp1252(p_strTexto);
        linea += QByteArrayLiteral("\r\n");
        if (conReserva_ && escrito_ + reunido_.size() + linea.size() > reservado_) {
            // The reserved space is used up: what it holds goes out, and the
            // next block is reserved from there.
            EscribirReunido();
            if (!booReservar(linea.size())) conReserva_ = false;
        }
        if (conReserva_) {
            reunido_ += linea;
            if (reunido_.size() >= kBloque) EscribirReunido();
            return;
        }
        if (fichero_.write(linea) != linea.size()) {
            // A failed write leaves no half-open file behind: the next record
            // opens the file again and meets the fault anew.
            CerrarSinEscribir();
            DiscoLleno();
        }
        escrito_ += linea.size();
    });
}

bool AgregadorRegistros::booVaciar() {
    if (reunido_.isEmpty()) return true;
    vb::Trap t(QStringLiteral("Agregar Registro "));
    return t.step([&] { EscribirReunido(); });
}

void AgregadorRegistros::EscribirReunido() {
    if (reunido_.isEmpty()) return;
    if (fichero_.write(reunido_) != reunido_.size()) {
        CerrarSinEscribir();
        DiscoLleno();
    }
    escrito_ += reunido_.size();
    reunido_.resize(0);
}

bool AgregadorRegistros::booReservar(qint64 p_lngBytes) {
#ifdef __linux__
    const qint64 largo = std::max(kBloque, p_lngBytes);
    // A reservation does not heed the file-size limit: a block that would
    // cross it is not reserved, and the records meet the limit one by one.
    rlimit limite{};
    if (getrlimit(RLIMIT_FSIZE, &limite) != 0) return false;
    if (limite.rlim_cur != RLIM_INFINITY && quint64(escrito_ + largo) > quint64(limite.rlim_cur)) return false;
    const int fd = fichero_.handle();
    if (fd < 0) return false;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, escrito_, largo) != 0) {
        // Any part reserved before the failure is given back.
        if (::ftruncate(fd, escrito_) != 0) {
        }
        return false;
    }
    reservado_ = escrito_ + largo;
    return true;
#else
    (void)p_lngBytes;
    return false;
#endif
}

void AgregadorRegistros::CerrarSinEscribir() {
    reunido_.clear();
    if (fichero_.isOpen()) fichero_.close();
    escrito_ = reservado_ = 0;
}

void AgregadorRegistros::Cerrar() {
    if (!fichero_.isOpen()) return;
    if (!reunido_.isEmpty()) {
        vb::Trap t;
        t.silent([&] { EscribirReunido(); });
        if (!fichero_.isOpen()) return;
    }
#ifdef __linux__
    // The space reserved beyond the last record is given back.
    if (reservado_ > escrito_ && fichero_.handle() >= 0 && ::ftruncate(fichero_.handle(), escrito_) != 0) {
    }
#endif
    CerrarSinEscribir();
}

}  // namespace printmodule
