#pragma once
// The "window of a started program" test. This platform gives no list of
// other programs' top-level windows, so a process counts as having one while
// it is alive (and not a zombie): the result is then its identifier, a
// non-zero stand-in for the window handle.
#include <QtGlobal>

namespace WinApiGetWinHandle {

// The stand-in handle of the process's window; 0 when the process is gone or
// the identifier is not above 0.
qint32 lngGetWinHandle(qint32 p_hInstanceShell);

}  // namespace WinApiGetWinHandle
