#pragma once
// The system's default printer, which every printer list proposes.
#include <QString>

namespace ui {

// The default printer's device name, as the installed printers name it; ""
// when no printer is installed or none is the default. Asking loads the
// print system.
QString strImpresoraPredeterminada();

}  // namespace ui
