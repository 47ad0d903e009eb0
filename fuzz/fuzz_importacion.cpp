// The import file of withholders and payees: any file is read and checked
// without harm, nothing of a line that the reader refuses reaches the data
// to import, no value that an XML file cannot carry does, and a block with
// faulty lines is never importable.
#include "GlobalesFuzz.h"
#include "ZNG_STR.h"
#include "import/clsGestorImportacion.h"
#include "import/clsImportador.h"

namespace {

void sinCaracteresNoXML(const vb::CollectionRef& datos) {
    if (!datos) return;
    for (const auto& e : datos->entries()) {
        if (const vb::CollectionRef sub = e.value.asCollection())
            sinCaracteresNoXML(sub);
        else
            fuzz::exigir(ZNG_STR::lngPosicionNoXML(e.value.toStr()) == 0,
                         "no value that XML cannot carry reaches the data to import");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        model::Globales& g = fuzz::globales();
        const QString fichero =
            fuzz::entorno().escribir(QStringLiteral("importar.txt"), fuzz::bytes(data, size));
        auto imp = std::make_shared<importacion::clsImportador>(g);
        importacion::clsGestorImportacion gestor(g);
        gestor.AsignarImportador(imp);
        fuzz::exigir(
            gestor.booInicializar(QStringLiteral(TDQ_DIST_DIR "/TDQ73R11.MDB")) &&
                gestor.booAgregarFormato(QStringLiteral("GZL2004"), QStringLiteral("MI_FORMATO_ENTRADA"),
                                         QStringLiteral("T"), 0, {}),
            "the import layout loads");
        if (!gestor.booLeerFichero(fichero)) return;
        gestor.booValidar();
        for (const auto& b : gestor.Bloques()) {
            sinCaracteresNoXML(b.Datos);
            for (const auto& p : b.perceptores) sinCaracteresNoXML(p.Datos);
            if (!b.erroresLinea.isEmpty())
                fuzz::exigir(!b.booImportar, "a block with faulty lines is not imported");
        }
    });
    return 0;
}
