// The print module's parameter file (an INI file) under the parameter list
// of the rules database: any file is read without harm, each value is one
// of at most 255 characters, and a file that the check accepts gives
// every numeric parameter as a number without a box.
#include "FuzzSupport.h"
#include "clsGestorParametros.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        static printsupport::clsGestorParametros* gestor = [] {
            auto* g = new printsupport::clsGestorParametros;
            fuzz::exigir(g->booCargarConfiguracion(*fuzz::reglas(), QStringLiteral("MI_PARAMETROS")),
                         "the parameter list loads");
            return g;
        }();
        const QString fichero =
            fuzz::entorno().escribir(QStringLiteral("ZNVPAR.TXT"), fuzz::bytes(data, size));
        bool aceptado = false;
        if (!gestor->booCargar_FicParametros(fichero, aceptado, false)) return;
        fuzz::exigir(aceptado, "a named file needs no dialog");
        gestor->BooZnv();
        for (const auto& e : gestor->colPlantilla()->entries()) {
            const QString v = gestor->strParametro(e.key);
            fuzz::exigir(
                v.size() <= 255 || v == e.value.asCollection()->Text(QStringLiteral("VALOR_DEFECTO")),
                "a value read is at most 255 characters");
        }
        QString error;
        if (!gestor->booValidarParametros(error)) return;
        fuzz::entorno().sink.clear();
        for (const auto& e : gestor->colPlantilla()->entries())
            if (e.value.asCollection()->Text(QStringLiteral("TIPO_DATO")).trimmed().toUpper() == u"NUM")
                gestor->lngParametro(e.key);
        fuzz::exigir(fuzz::entorno().sink.count() == 0, "an accepted file's numbers read without a box");
    });
    return 0;
}
