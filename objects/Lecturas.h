#pragma once
// The three readings of a definition row's column texts, shared by the object
// manager's classes (not part of the library's interface).
#include "vb/Collection.h"
#include "vb/Error.h"

#include <QString>
#include <typeinfo>

namespace objects::lectura {

// The collection a value holds (a definition row), without taking a
// reference; null when it holds none.
inline const vb::Collection* coleccion(const vb::Variant& v) {
    const vb::Object* o = v.objectPtr();
    return o && typeid(*o) == typeid(vb::Collection) ? static_cast<const vb::Collection*>(o) : nullptr;
}

// The column upper-cased and trimmed.
inline QString strTexto(const vb::Collection& fila, const QString& columna) {
    return fila.Text(columna).trimmed().toUpper();
}

// The column upper-cased and trimmed compared with one letter.
inline bool booMarca(const vb::Collection& fila, const QString& columna, const QString& letra) {
    return strTexto(fila, columna) == letra;
}

// A whole number read by the regional number rules: an optional sign, digits
// with the regional grouping separator allowed among them, and a fraction
// after the regional decimal separator, rounded to the nearest whole number
// with halves to the even neighbour. An empty or non-numeric text raises 13,
// a number outside the long range 6.
qint32 lngEntero(const QString& texto);
// Whether lngEntero reads the text as plain digits (an optional minus), with
// no regional rule: its answer then depends on the text alone.
bool booEnteroLlano(const QString& texto);

// A value's plain text: numbers in digits, amounts with the regional decimal
// separator and no trailing zeros, texts unchanged, Booleans in words.
QString strTextoPlano(const vb::Variant& v);

// Failures of the caller's making, with a description that names what is missing.
vb::Error errObjetoNoCargado(const QString& objeto);
vb::Error errPropiedadNoDefinida(const QString& objeto, const QString& propiedad);
vb::Error errPropiedadAusente(const QString& propiedad);

}  // namespace objects::lectura
