// Conversions of typed text: whole numbers, amounts, doubles and truth values
// of the legacy variant, exact amounts, the dialect's VAL, ISNUMERIC and
// CDATE, and the record engine's leading-number reading.
#include "Comun.h"
#include "FuzzSupport.h"
#include "jet/Dialect.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString t = fuzz::texto(data, size);
        const vb::Variant v(t);
        try { v.toLong(); } catch (const vb::Error&) {}
        try { v.toCurrency(); } catch (const vb::Error&) {}
        try { v.toDouble(); } catch (const vb::Error&) {}
        try { v.toBool(); } catch (const vb::Error&) {}
        vb::Currency c;
        if (vb::Currency::tryParse(t, c)) {
            vb::Currency vuelta;
            fuzz::exigir(vb::Currency::tryParse(c.toString(), vuelta) && vuelta == c,
                         "an amount written as text reads back exactly");
        }
        for (QChar sep : {QChar(u'.'), QChar(u',')}) vb::Currency::tryParse(t, c, sep);
        jet::jetVal(t);
        jet::jetIsNumeric(t);
        QString fecha;
        jet::jetCDate(t, fecha);
        records::dblVal(t);
        records::booEsNumeroRegional(t);
        try { records::lngRedondear(records::dblVal(t)); } catch (const vb::Error&) {}
    });
    return 0;
}
