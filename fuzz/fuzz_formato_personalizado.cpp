// Custom-format definition files: loaded, then every format builds a record
// from values and reads it back.
#include "FuzzSupport.h"
#include "clsFPFichero.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("formatos.ini"), fuzz::bytes(data, size));
        records::clsFPFichero f;
        f.booCargar(fichero);
        // Each entry is unwrapped to a format object first, and one that holds something else is
        // skipped.
        for (const auto& e : f.colFormatos->entries()) {
            auto formato = e.value.asObjectOf<records::clsFPFormato>();
            if (!formato) continue;
            fuzz::exigir(formato->lnglongitud() <= records::fp::kMaxLongitudRegistro, "a record length is bounded");
            vb::Collection valores;
            // Every field offers its own default value under its name. When two fields share a
            // name only the first is added, so no key enters the collection twice.
            for (const auto& c : formato->colCampos->entries()) {
                auto campo = c.value.asObjectOf<records::clsFPCampo>();
                if (campo && !valores.Contains(campo->strNombre)) valores.Add(campo->strValorDefecto, campo->strNombre);
            }
            const QString registro = f.strGenerarRegistro(formato->strNombre, valores);
            // An empty record is accepted as the answer for a format that yields none. Any other
            // must match the declared length exactly: a format of 80 characters may give 0 or 80,
            // not 79.
            fuzz::exigir(registro.isEmpty() || registro.size() == formato->lnglongitud(),
                         "a record has its format's length");
            vb::Collection leidos, errores;
            QString nombre;
            f.booRecuperarValoresRegistro(registro, &leidos, nombre, true, true, &errores);
            vb::Collection datos;
            f.ObtenerDatosFormato(formato->strNombre, datos);
        }
    });
    return 0;
}
