/*
 * Classifies a definition by its type text and finds a field within an object definition. Both
 * compare names in the form normalizar gives, so the stored type can keep the spelling of its
 * table.
 */
#include "clsDefError.h"

#include "clsGestorErrores.h"
#include "vb/Trap.h"

namespace messages {

bool clsDefError::booValidarTipoError(ByRef<vb::Variant> p_strTipo) const {
    vb::Trap trap(QStringLiteral("Validar Tipo Error"));
    bool valido = false;
    trap.step([&] {
        QString t = normalizar(p_strTipo.get().toStr());
        // Written back before the test, so the caller gets the normalised text of a refused type
        // too: " otro " comes back as "OTRO".
        p_strTipo.get() = vb::Variant(t);
        valido = t == u"GRAVE" || t == u"AVISO" || t == u"MENSAJE";
    });
    return trap.ok() && valido;
}

// The short code counts here as well: "avi " is a warning, though booValidarTipoError accepts only
// the long words.
bool clsDefError::booEsAviso(const clsGestorErrores& ge) const {
    QString t = normalizar(strTipo);
    return t == ge.strCodigoAVISO() || t == u"AVI";
}

bool clsDefError::booEsGrave(const clsGestorErrores& ge) const {
    QString t = normalizar(strTipo);
    return t == ge.strCodigoGRAVE() || t == u"GRV";
}

bool clsDefError::booEsMensaje(const clsGestorErrores& ge) const {
    QString t = normalizar(strTipo);
    return t == ge.strCodigoMENSAJE() || t == u"MEN";
}

clsDefCampoRef clsDefObjeto::objCampo(TextRef p_strNombreCampo) const {
    QString& nombre = p_strNombreCampo.get();
    nombre = normalizar(nombre);
    if (colCampos && colCampos->Contains(nombre))
        return colCampos->Item(nombre).asObjectOf<clsDefCampo>();
    ui::msgBox(QStringLiteral("No existe el campo ") + nombre + QStringLiteral(" en el objeto ") +
                   strNombre.toUpper(),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Propiedad Obtener Campo"));
    return nullptr;
}

}  // namespace messages
