// Base64 with the standard, the program's own and a caller's alphabet: any
// text decodes without harm, and every text but the empty one (which the
// encoder refuses) encodes and decodes back.
#include "FuzzSupport.h"
#include "clsB64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString texto = fuzz::texto(data, size);
        bool sinPerdida = false;
        platform::toCp1252(texto, &sinPerdida);
        for (int modo = 0; modo < 3; ++modo) {
            printengine::clsB64 b;
            if (modo == 1) b.booInicializarModoStandard();
            if (modo == 2 && !b.booInicializarModoPersonalizado(texto.left(64))) continue;
            QString decodificado, codificado, vuelta;
            b.booDecodificarCadena(texto, decodificado);
            for (bool saltos : {false, true}) {
                if (!sinPerdida || texto.isEmpty()) break;
                fuzz::exigir(b.booCodificarCadena(texto, codificado, saltos), "every text encodes");
                fuzz::exigir(b.booDecodificarCadena(codificado, vuelta) && vuelta == texto,
                             "an encoded text decodes back");
            }
        }
    });
    return 0;
}
