#pragma once
// The look-up of what a user typed in a code-list field: the first item of
// the list, in code order, whose description (or code) begins with the text;
// a description is looked for in the language's own descriptions first, then
// in the other language's.
// The lists themselves are loaded at start-up (model::booCargarListas).
#include "model/Globales.h"

#include <QString>

namespace shell::TDQ73_MAIN {

// p_strTexto: in, the typed text; out, the item's description in the
// language ("E" Basque, else Spanish), trimmed and upper-cased, or "".
// p_lngCodigo: in, the code to look for when p_booPorCodigo; out, the item's
// code or 0. The comparison is a case-insensitive prefix match. A run-time
// error shows its box titled "BuscarCampo" and leaves what was found so far.
void BuscarCampo(const model::Globales& g, QString& p_strTexto, const QString& p_strLista,
                 const QString& p_strIdioma, qint32& p_lngCodigo, bool p_booPorCodigo);

// The completion of a province box: a Spanish name that the list writes
// under the province's official name ("VIZCAYA") gives that province; any
// other text is looked up in list "PROVINCIAS" by description, as
// BuscarCampo does. p_strTexto and p_lngCodigo as in BuscarCampo.
void CompletarProvincia(const model::Globales& g, QString& p_strTexto, const QString& p_strIdioma,
                        qint32& p_lngCodigo);

// The name a province box shows for a stored province code ("01" or "1"):
// the list's description in the language, as the box writes it; empty for
// a code that is not in the list.
QString strNombreProvincia(const model::Globales& g, const QString& p_strCodigo, const QString& p_strIdioma);

}  // namespace shell::TDQ73_MAIN
