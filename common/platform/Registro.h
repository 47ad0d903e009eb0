#pragma once
// The program's log: what support needs and the user need not read (the text
// of a failed database statement, ...). One dated line per event, appended
// to TDQ73.LOG in the configuration folder (readable by its owner only) and
// written to standard error. Nothing in it is ever shown in a box.
#include <QString>

namespace platform {

void Registrar(const QString& p_strTexto);
// The log file's path.
QString strFicheroRegistro();

}  // namespace platform
