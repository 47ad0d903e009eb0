#pragma once
// The language of the standard buttons and dialogs that the toolkit draws
// (Yes/No and OK/Cancel of boxes, the file and folder choosers, the edit menu
// of fields, the window menu of child windows): the program's own language,
// switched with it. Spanish comes from the toolkit's own translation as the
// system ships it; Basque from the table of this module, which holds the few
// standard texts the program shows (and the toolkit's translation too, where
// the system ships one). The toolkit's formats follow the language as well:
// the default locale becomes Spanish or Basque of Spain, so that the file
// choosers show dates and file types in it; the program's own number and
// date texts, the choosers' file sizes among them, never come from the
// locale.
#include <QString>

namespace ui {

// "E" Basque, any other value Spanish, as the main window reads the
// language. Installs the translation into the
// running application (when there is one); windows built afterwards, and
// those that follow language changes, speak it.
void setIdioma(const QString& strIdioma);
// The language last set ("C" or "E"); "C" until one is set.
QString idioma();
bool booEuskera();
// One of two texts by the language last set.
QString strTexto(const QString& castellano, const QString& euskera);

}  // namespace ui
