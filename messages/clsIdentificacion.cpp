/*
 * Stores and finds texts in one collection, with the key normalised the same way on both sides so
 * that adding and looking up meet on the same form.
 */
#include "clsIdentificacion.h"

#include "vb/Trap.h"

namespace messages {

bool clsIdentificacion::booAgregarClave(TextRef p_strCampo, TextRef p_strValorCampo) {
    vb::Trap trap(QStringLiteral("Agregar Clave"));
    bool agregado = false;
    trap.step([&] {
        QString& clave = p_strCampo.get();
        clave = normalizar(clave);
        p_strValorCampo.get() = normalizar(p_strValorCampo.get());
        // Tested before the Add, so a duplicate gets this message and the value stored first
        // stays. Both of the caller's texts have already been rewritten by then.
        if (colClaves_->Contains(clave)) {
            trap.fail(QStringLiteral("La clave ") + clave + QStringLiteral(" ya existe en la lista de claves"));
            return;
        }
        colClaves_->Add(p_strValorCampo.get(), clave);
        agregado = true;
    });
    return agregado;
}

QString clsIdentificacion::strValorClave(TextRef p_strCampo) const {
    vb::Trap trap(QStringLiteral("Valor Clave"));
    QString valor;
    trap.step([&] {
        QString& clave = p_strCampo.get();
        clave = normalizar(clave);
        if (!colClaves_->Contains(clave)) {
            trap.fail(QStringLiteral("La clave ") + clave + QStringLiteral(" no existe en la lista de claves"));
            return;
        }
        valor = colClaves_->Text(clave);
    });
    return valor;
}

}  // namespace messages
