#pragma once
// What the list control and its dialogs share: their table of 22 texts in
// two languages (text k is entry 100 + k in Spanish, 200 + k in Basque), the
// number formats of its cells, the fitting of a text to a print width and its
// error box.
#include "vb/Trap.h"
#include "vb/Variant.h"

#include <QString>
#include <utility>

namespace controls::basLista {

// The text of entry `p_intEntrada` (101..122 Spanish, 201..222 Basque); "" for any other.
QString strTexto(int p_intEntrada);

// The text of a row's value: a column left empty in the database reads Null,
// which is an empty text here.
QString strValor(const vb::Variant& p_Valor);

// "##,##0.00" and the like: "." between thousands, "," before p_intDecimales
// decimals, rounded half away from zero. A text that is not a number comes back unchanged.
QString strFormatoNumero(const QString& p_strValor, int p_intDecimales);

// Fits a text to a width: type 33 numeric (sign dropped, "0" fill), any other
// text; alignment 0 left, 1 right, 2 centre, any other no fill.
QString strAjustar(const QString& p_strTexto, qint16 p_intTipo, qint16 p_intAlineacion, qint32 p_lngAncho);

// The list control's error box: description, a line break, "en " + where +
// ".", a line break; title "Error", information icon.
void MostrarError(const QString& p_strDescripcion, const QString& p_strDonde);

// Runs one step of a routine; a failure shows the error box naming the
// routine (`p_strDonde`, e.g. "ctrlLista.RellenarLista") and the caller goes on.
template <class F>
bool booPaso(const QString& p_strDonde, F&& f) {
    vb::Trap t;
    if (t.silent(std::forward<F>(f))) return true;
    MostrarError(t.lastError()->description(), p_strDonde);
    return false;
}

}  // namespace controls::basLista
