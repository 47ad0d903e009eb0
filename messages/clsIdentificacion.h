#pragma once
// Key-and-value texts that a caller may keep with an error list to identify
// what was validated.
#include "ByRef.h"
#include "vb/Collection.h"

namespace messages {

class clsIdentificacion : public vb::Object {
public:
    // Both texts normalised in place; a key already present shows
    // "La clave ... ya existe en la lista de claves" and gives false.
    bool booAgregarClave(TextRef p_strCampo, TextRef p_strValorCampo);
    // The value under the key (normalised in place); "" and a box when absent.
    QString strValorClave(TextRef p_strCampo) const;

private:
    vb::CollectionRef colClaves_ = vb::Collection::create();
};

}  // namespace messages
