#include "WinApiGetWinHandle.h"

#include <QFile>
#include <cerrno>
#include <csignal>

namespace WinApiGetWinHandle {

qint32 lngGetWinHandle(qint32 p_hInstanceShell) {
    if (p_hInstanceShell <= 0) return 0;
    if (::kill(pid_t(p_hInstanceShell), 0) != 0 && errno != EPERM) return 0;
    // A finished child that nobody has waited for yet is no running program.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p_hInstanceShell));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray linea = stat.readAll();
        const qsizetype fin = linea.lastIndexOf(')');
        if (fin >= 0 && fin + 2 < linea.size() && linea.at(fin + 2) == 'Z') return 0;
    }
    return p_hInstanceShell;
}

}  // namespace WinApiGetWinHandle
