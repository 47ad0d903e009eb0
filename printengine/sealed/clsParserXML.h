#pragma once
// Reader of XRP form data: the fields of one filled-in form, written as
//   ... <FIELDS> <FIELD NAME="A1" ...><VALUE>text</VALUE></FIELD> ... </FIELDS>
// It is not a general XML reader: the text is scanned character by character
// for these fixed tags (NUL, tab, CR and LF dropped wherever they stand),
// the attributes of each FIELD are split at blanks and "=", and the value is
// the text between the first <VALUE> and </VALUE>, taken as it is (no
// entities decoded). Everything before <FIELDS> and after </FIELDS> is
// ignored. Failures go to the caller's run log.
//
// A field entry: "NOMBRE" (the NAME attribute upper-cased), "VALOR" (the
// value with every " and ' turned into #) and "PROPIEDADES" (every attribute
// as {NOMBRE, VALOR}, upper-cased, keyed by name). Entries are keyed by the
// field name; the first of two fields with one name stays.
#include "vb/Collection.h"

#include <QString>

namespace printengine {

class clsParserXML : public vb::Object {
public:
    // The fields of the file; null when the file cannot be read.
    vb::CollectionRef colObtenerDatosXRP(const QString& p_strFichero, vb::CollectionRef& p_colLog);

    // The same scan over bytes already in memory (the fuzz target and the
    // file reader share it).
    vb::CollectionRef colAnalizar(const QByteArray& p_bytes, vb::CollectionRef& p_colLog);

private:
    static bool booTerminaCon(const QString& texto, const QString& etiqueta);
    void AgregarCampoXRP(const QString& p_strElemento, vb::Collection& p_colCampos, vb::CollectionRef& p_colLog);

    // Scan state over one input.
    struct Lectura {
        int estado = 1;
        QString token;
    };
    void Avanzar(Lectura& l, char byte, vb::Collection& campos, vb::CollectionRef& log);
};

}  // namespace printengine
