#pragma once
// String routines that the print engine carries besides the common ones. Inside
// printengine::ZNG_STR every common ZNG_STR routine is reachable too.
#include <ZNG_STR.h>  // the common module (common/)

#include <QString>

namespace printengine::ZNG_STR {
using namespace ::ZNG_STR;

// Every character is a digit 0-9 (true for an empty text). FCC::booSoloDigitos
// also answers false for a text longer than 32,767 characters; this one does not.
bool booTodoDigitos(const QString& texto);
// The text between the first start delimiter and the first end delimiter
// after it (letter case counts, nothing trimmed); "" when either is missing
// or nothing stands between them.
QString strExtraerTextoDelimitado(const QString& texto, const QString& inicio, const QString& fin);
// The text without the double quotes at its ends, trimmed after each one
// removed; a text with no quote at either end comes back untouched.
QString strQuitarComillas(const QString& texto);

}  // namespace printengine::ZNG_STR
