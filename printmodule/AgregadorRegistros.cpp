/*
 * Appends text lines through one Anexador that is kept between calls together with the name it was
 * opened for. A record for another name closes the current one before opening the next. Each
 * closing path moves the pointer out of the member first, so even a close that throws leaves the
 * member empty and the next record opens anew.
 */
#include "AgregadorRegistros.h"

#include "Anexador.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "vb/Trap.h"

namespace printmodule {

AgregadorRegistros::AgregadorRegistros() = default;

AgregadorRegistros::~AgregadorRegistros() { Cerrar(); }

bool AgregadorRegistros::booAgregar(const QString& p_strDestino, const QString& p_strTexto) {
    vb::Trap t(QStringLiteral("Agregar Registro "));
    return t.step([&] {
        if (fichero_ && destino_ != p_strDestino) {
            const std::unique_ptr<printsupport::Anexador> anterior = std::move(fichero_);
            anterior->Cerrar(false);
        }
        if (!fichero_) {
            const QString ruta = platform::nativeTargetPath(p_strDestino);
            if (ruta.isEmpty()) throw vb::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
            // Held in a local until Abrir returns, so a failed opening leaves fichero_ null and
            // the next record tries again.
            auto f = std::make_unique<printsupport::Anexador>(ruta, p_strDestino);
            f->Abrir();
            fichero_ = std::move(f);
            destino_ = p_strDestino;
        }
        QByteArray linea = platform::toCp1252(p_strTexto);
        linea += QByteArrayLiteral("\r\n");
        fichero_->Escribir(linea);
    });
}

bool AgregadorRegistros::booVaciar() {
    if (!fichero_) return true;
    vb::Trap t(QStringLiteral("Agregar Registro "));
    return t.step([&] {
        const std::unique_ptr<printsupport::Anexador> f = std::move(fichero_);
        f->Cerrar(false);
    });
}

void AgregadorRegistros::Cerrar() {
    if (!fichero_) return;
    const std::unique_ptr<printsupport::Anexador> f = std::move(fichero_);
    // The destructor comes through here too, where an escaping exception would end the program.
    try {
        f->Cerrar(false);
    } catch (const vb::Error&) {
    }
}

}  // namespace printmodule
