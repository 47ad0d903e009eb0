/*
 * Keeps a parsed copy of a province list between look-ups. The entry point compares the list with
 * the snapshot of the last read and, when anything differs, takes a new snapshot and walks the
 * list again. A failed walk is remembered too, so an unreadable list is not retried until it
 * changes. The pointer handed out refers to a member vector that the next re-read clears and
 * refills.
 */
#include "IndiceProvincias.h"

#include "ZNG_STR.h"
#include "clsGesValQ73.h"
#include "vb/Error.h"

namespace rules {

bool IndiceProvincias::vigente(const vb::Collection& p_Lista) const {
    if (lista_ != &p_Lista || version_ != p_Lista.Version()) return false;
    const auto& entradas = p_Lista.entries();
    if (entradas.size() != entradas_.size()) return false;
    for (size_t k = 0; k < entradas.size(); ++k) {
        const Entrada& e = entradas_[k];
        if (entradas[k].value.objectPtr() != e.objeto.get() || entradas[k].key != e.clave) return false;
        // An edit inside an item may leave the list's own version as it was, so each item's
        // version is compared too.
        if (e.coleccion && e.coleccion->Version() != e.version) return false;
    }
    return true;
}

void IndiceProvincias::leer(const vb::Collection& p_Lista) {
    lista_ = &p_Lista;
    version_ = p_Lista.Version();
    entradas_.clear();
    items_.clear();
    completo_ = false;
    for (const auto& e : p_Lista.entries()) {
        Entrada en{e.key, e.value.isObject() ? e.value.asObject() : vb::ObjectRef(), e.value.asCollection(), 0};
        if (en.coleccion) en.version = en.coleccion->Version();
        entradas_.push_back(std::move(en));
    }
    // The walk of the look-ups, field by field as they read it.
    try {
        const int n = p_Lista.Count();
        for (int i = 1; i <= n; ++i) {
            // The last position reads key 98: with three entries the keys are K_1, K_2 and K_98.
            const vb::CollectionRef item = p_Lista.Sub(QStringLiteral("K_") + QString::number(i == n ? 98 : i));
            if (!item) throw vb::Error(vb::errTypeMismatch);
            Item it;
            it.codigo = valNumero(item->Text(QStringLiteral("CODIGO")));
            it.desCas = item->Text(QStringLiteral("DES_CAS"));
            it.desEus = item->Text(QStringLiteral("DES_EUS"));
            it.claveCas = ZNG_STR::strSinAcentos(it.desCas).toUpper();
            it.claveEus = ZNG_STR::strSinAcentos(it.desEus).toUpper();
            items_.push_back(std::move(it));
        }
        // An empty list also gets here and yields an empty vector, not null.
        completo_ = true;
    } catch (const vb::Error&) {
        items_.clear();
    }
}

const std::vector<IndiceProvincias::Item>* IndiceProvincias::items(const vb::Collection& p_Lista) {
    if (!vigente(p_Lista)) leer(p_Lista);
    return completo_ ? &items_ : nullptr;
}

}  // namespace rules
