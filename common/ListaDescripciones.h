#pragma once
// Code-list items found by their description. A value stored as a
// description (a province name) was written in the language its user spoke
// that day, and the language is only a view the user may switch at any time:
// a look-up by description therefore reads the current language's
// descriptions first and then the other language's, and hands back the item
// (its code), which the caller shows in the current language.
#include <QString>

#include <array>
#include <functional>

namespace listas {

// The field of a code-list item that holds its description in a language:
// "DES_EUS" for "E", "DES_CAS" for any other value.
QString strCampoDescripcion(const QString& p_strIdioma);

// The two description fields in the order a look-up by description reads
// them: the language's own, then the other language's.
std::array<QString, 2> camposDescripcion(const QString& p_strIdioma);

// The position (1 to p_intItems) of the first item whose description
// satisfies p_Coincide, every item read in the language's own field before
// any in the other's; 0 when no item matches. p_Leer(i, campo) gives the
// field of item i; an error it throws ends the search and reaches the caller.
int intBuscarPorDescripcion(int p_intItems, const QString& p_strIdioma,
                            const std::function<QString(int, const QString&)>& p_Leer,
                            const std::function<bool(const QString&)>& p_Coincide);

// The code of the province that a Spanish name names where the province
// list writes that province under its official name in both languages
// ("Vizcaya" is 48, the list's "Bizkaia"); 0 for any other text. Case,
// accents and the blanks around the name do not count.
qint32 lngProvinciaNombreCastellano(const QString& p_strNombre);

}  // namespace listas
