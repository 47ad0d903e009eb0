// XRP form data: any bytes read without harm, from a file as from memory,
// into fields whose names are upper case and not empty and whose values hold
// no quote, apostrophe, line break, tab or NUL.
#include "FuzzSupport.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "sealed/clsParserXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        printengine::B_FUN_IMAGEN::setBooLogActivo(true);
        const QByteArray entrada = fuzz::bytes(data, size);
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("form.xrp"), entrada);
        vb::CollectionRef logFichero, logMemoria;
        printengine::clsParserXML parser;
        // The same bytes are parsed twice, once through the file and once from memory, each with
        // its own log, so that the two routes can be compared.
        vb::CollectionRef deFichero = parser.colObtenerDatosXRP(fichero, logFichero);
        vb::CollectionRef deMemoria = parser.colAnalizar(entrada, logMemoria);
        fuzz::exigir(deFichero && deMemoria, "a readable file always gives a field collection");
        // The counts must agree before the loop, which uses the position of a field in one
        // collection to fetch its partner from the other. Positions start at 1.
        fuzz::exigir(deFichero->Count() == deMemoria->Count(), "file and memory give the same fields");
        for (int i = 1; i <= deFichero->Count(); ++i) {
            vb::CollectionRef campo = deFichero->Sub(i);
            const QString nombre = campo->Text(QStringLiteral("NOMBRE"));
            const QString valor = campo->Text(QStringLiteral("VALOR"));
            // Comparing the name with its own upper-case form lets digits and signs through and
            // refuses only letters left in lower case.
            fuzz::exigir(!nombre.isEmpty() && nombre == nombre.toUpper(), "field names are upper case, not empty");
            fuzz::exigir(nombre == deMemoria->Sub(i)->Text(QStringLiteral("NOMBRE")) &&
                             valor == deMemoria->Sub(i)->Text(QStringLiteral("VALOR")),
                         "file and memory give the same fields");
            // The value is checked character by character; one double quote anywhere in it is
            // enough to fail.
            for (QChar c : valor)
                fuzz::exigir(c != u'\'' && c != u'"' && c != u'\r' && c != u'\n' && c != u'\t' && c != QChar(0),
                             "values hold no quote or control character the scan drops");
            fuzz::exigir(campo->Sub(QStringLiteral("PROPIEDADES"))->Contains(QStringLiteral("NAME")),
                         "every field has its NAME attribute");
        }
        // A log may be absent, but then it must be absent on both routes. If the file gave one,
        // memory must give one as well, with the same number of entries.
        fuzz::exigir(logFichero ? logMemoria && logFichero->Count() == logMemoria->Count() : !logMemoria,
                     "file and memory report the same");
    });
    return 0;
}
