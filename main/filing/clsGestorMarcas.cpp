/*
 * Turns an error code into a mark by looking it up under a text key, with a default for codes that
 * were not added, and reduces a whole error list to a single mark.
 */
#include "clsGestorMarcas.h"

#include "clsListaErrores.h"
#include "clsRegError.h"
#include "vb/Trap.h"

namespace model {

void clsGestorMarcas::AgregarMarca(qint32 p_lngCodigoError, const QString& p_strMarca) {
    vb::Trap trap{QString(), QString()};
    trap.step([&] { colMarcas_.Add(p_strMarca, strClaveMarca(p_lngCodigoError)); });
}

QString clsGestorMarcas::strObtenerMarca(qint32 p_lngError) const {
    const QString clave = strClaveMarca(p_lngError);
    return colMarcas_.Contains(clave) ? colMarcas_.Text(clave) : strMarcaDefecto;
}

QString clsGestorMarcas::strMarcaPerceptor(const messages::clsListaErrores& p_Lista) {
    clsGestorMarcas marcas;
    marcas.AgregarMarca(2, QStringLiteral("*"));
    marcas.AgregarMarca(89, QStringLiteral("*"));
    QString marca;
    const vb::CollectionRef errores = p_Lista.colErrores();
    // The collection counts from 1. Code 1 on NIF, then code 89, then code 5 give "*", "*", "@",
    // and the loop stops there, since one other error decides the mark.
    for (int i = 1; i <= errores->Count(); ++i) {
        const auto e = errores->Item(i).asObjectOf<messages::clsRegError>();
        if (!e) continue;
        const bool nif = e->objCampo && e->objCampo->strNombre.compare(u"NIF"_qs, Qt::CaseInsensitive) == 0;
        // Code 1 is not in the table because it counts only on field NIF; on another field it gets
        // the default mark.
        marca = (nif && e->lngCodigo == 1) ? QStringLiteral("*") : marcas.strObtenerMarca(e->lngCodigo);
        if (marca != u"*") break;
    }
    return marca;
}

}  // namespace model
