#include "Anexador.h"

#include "FicherosSecuenciales.h"
#include "platform/SaveFile.h"

#include <utility>

namespace printsupport {

Anexador::Anexador(QString p_strRuta, QString p_strNombre)
    : ruta_(std::move(p_strRuta)), nombre_(p_strNombre.isEmpty() ? ruta_ : std::move(p_strNombre)) {}

Anexador::~Anexador() {
    try {
        Cerrar(false);
    } catch (const vb::Error&) {
    }
}

void Anexador::Abrir() {
    if (fichero_) return;
    auto f = std::make_unique<platform::SaveFile>(ruta_, nombre_);
    f->setEsperarDisco(false);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) throw ErrorDeEscritura(*f);
    fichero_ = std::move(f);
    anexados_.clear();
}

void Anexador::Escribir(QByteArrayView p_Bytes) {
    if (!fichero_) Abrir();
    platform::SaveFile& f = *fichero_;
    if (f.write(p_Bytes.data(), p_Bytes.size()) == p_Bytes.size() && f.flush()) {
        anexados_.append(p_Bytes.data(), p_Bytes.size());
        return;
    }
    const vb::Error error = ErrorDeEscritura(f);
    // The failed append cuts the file back to where it was when opened; the
    // writes that passed since then are put back.
    f.commit();
    fichero_.reset();
    const QByteArray pasados = std::exchange(anexados_, QByteArray());
    if (!pasados.isEmpty()) {
        platform::SaveFile otra(ruta_, nombre_);
        otra.setEsperarDisco(false);
        if (otra.open(QIODevice::WriteOnly | QIODevice::Append) && otra.write(pasados) == pasados.size())
            otra.commit();
    }
    throw error;
}

void Anexador::Cerrar(bool p_booEsperarDisco) {
    if (!fichero_) {
        if (!p_booEsperarDisco) return;
        Abrir();
    }
    std::unique_ptr<platform::SaveFile> f = std::move(fichero_);
    anexados_.clear();
    f->setEsperarDisco(p_booEsperarDisco);
    if (!f->commit()) throw ErrorDeEscritura(*f);
}

}  // namespace printsupport
