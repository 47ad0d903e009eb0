#pragma once
// The folders the program changes on its own, and the test that a path lies
// inside them. Installation copies and pending tasks act only there, so that
// an INI entry or a task line cannot reach the rest of the file system.
#include <QString>
#include <QStringList>

namespace install {

// The program folder and the configuration folder (which stands for the
// Windows and system folders), and the system's temporary folder when asked
// for (the one this run's own temporary folder was made in).
QStringList carpetasPropias(bool booConTemporal);

// True when `ruta` (absolute; legacy or native form) names an entry strictly
// inside one of `carpetas`, after ".." and symbolic links are resolved as far
// as the path exists. Relative paths are never inside.
bool booDentroDeCarpetas(const QString& ruta, const QStringList& carpetas);

}  // namespace install
