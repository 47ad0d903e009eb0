#include "AgregadorRegistros.h"

#include "platform/Cp1252.h"
#include "vb/Trap.h"

namespace printmodule {

bool AgregadorRegistros::booAgregar(const QString& p_strDestino, const QString& p_strTexto) {
    vb::Trap t(QStringLiteral("Agregar Registro "));
    return t.step([&] {
        if (fichero_.isOpen() && fichero_.fileName() != p_strDestino) Cerrar();
        if (!fichero_.isOpen()) {
            fichero_.setFileName(p_strDestino);
            if (!fichero_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
                throw vb::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
        }
        const QByteArray linea = platform::toCp1252(p_strTexto) + QByteArrayLiteral("\r\n");
        if (fichero_.write(linea) != linea.size()) {
            // A failed write leaves no half-open file behind: the next record
            // opens the file again and meets the fault anew.
            Cerrar();
            throw vb::Error(61, QStringLiteral("Disco lleno"));
        }
    });
}

void AgregadorRegistros::Cerrar() {
    if (fichero_.isOpen()) fichero_.close();
}

}  // namespace printmodule
