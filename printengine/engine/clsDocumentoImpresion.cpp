#include "engine/clsDocumentoImpresion.h"

#include "ZNG_STR.h"
#include "vb/Trap.h"

namespace printengine {

bool clsDocumentoImpresion::booAsignarPopiedades(const vb::Collection& p_Datos) {
    vb::Trap trap(QStringLiteral("booAsignarPopiedades"));
    trap.step([&] { strCodigo = p_Datos.Text(QStringLiteral("ID_DOCUMENTO")).trimmed().toUpper(); });
    trap.step([&] { strDescripcion = p_Datos.Text(QStringLiteral("DESCRIPCION")).trimmed(); });
    trap.step([&] {
        colMarcasRegistradas_ = vb::Collection::create();
        const QString marcas = p_Datos.Text(QStringLiteral("MARCAS")).trimmed().toUpper();
        ZNG_STR::DescomponerCadena(marcas, QStringLiteral(","), colMarcasRegistradas_, 0, true, true);
    });
    return trap.ok();
}

bool clsDocumentoImpresion::booMarcaRegistrada(const QString& p_strMarca) const {
    // An empty name is no mark: the lookup of the legacy test found nothing
    // and compared equal to the empty name, which let a page name no mark.
    const QString marca = p_strMarca.trimmed().toUpper();
    if (marca.isEmpty() || !colMarcasRegistradas_) return false;
    if (!colMarcasRegistradas_->Contains(marca)) return false;
    return colMarcasRegistradas_->Text(marca) == marca;
}

}  // namespace printengine
