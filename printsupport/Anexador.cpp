/*
 * Keeps one platform::SaveFile open across writes and settles each write in the file as it is
 * made. fichero_ carries the state: null means closed, and Escribir or a waiting Cerrar then opens
 * it through Abrir. Write failures surface as records::ErrorDeEscritura.
 */
#include "Anexador.h"

#include "ErrorEscritura.h"
#include "platform/SaveFile.h"

#include <QFileInfo>

#include <utility>

namespace printsupport {

// The fallback reads ruta_ and not the parameter, which has been moved from by then; this needs
// ruta_ declared before nombre_.
Anexador::Anexador(QString p_strRuta, QString p_strNombre)
    : ruta_(std::move(p_strRuta)), nombre_(p_strNombre.isEmpty() ? ruta_ : std::move(p_strNombre)) {}

Anexador::~Anexador() {
    try {
        Cerrar(false);
    } catch (const vb::Error&) {
    }
}

void Anexador::Abrir(bool p_booVaciar) {
    if (fichero_) return;
    auto f = std::make_unique<platform::SaveFile>(ruta_, nombre_);
    f->setEsperarDisco(false);
    // A missing file is made empty first, so that every write is added to
    // it in place.
    if (p_booVaciar || (!QFileInfo::exists(ruta_) && !QFileInfo(ruta_).isSymLink())) {
        platform::SaveFile nuevo(ruta_, nombre_);
        nuevo.setEsperarDisco(false);
        if (!nuevo.open(QIODevice::WriteOnly) || !nuevo.commit()) throw records::ErrorDeEscritura(nuevo);
    }
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) throw records::ErrorDeEscritura(*f);
    fichero_ = std::move(f);
}

void Anexador::Escribir(QByteArrayView p_Bytes) {
    if (!fichero_) Abrir();
    platform::SaveFile& f = *fichero_;
    if (f.write(p_Bytes.data(), p_Bytes.size()) == p_Bytes.size() && f.booAsentar()) return;
    // Built before the reset, because f refers to the object that fichero_ owns.
    const vb::Error error = records::ErrorDeEscritura(f);
    // Dropped after its failure: the file goes back to the writes before.
    fichero_.reset();
    throw error;
}

void Anexador::Cerrar(bool p_booEsperarDisco) {
    if (!fichero_) {
        if (!p_booEsperarDisco) return;
        Abrir();
    }
    // Taken out first, so the object counts as closed even when the commit fails.
    std::unique_ptr<platform::SaveFile> f = std::move(fichero_);
    f->setEsperarDisco(p_booEsperarDisco);
    if (!f->commit()) throw records::ErrorDeEscritura(*f);
}

}  // namespace printsupport
