#pragma once
// How many boxes msgBox has shown in this process so far. A routine that
// keeps a result for reuse keeps it only when working it out showed none, so
// that a box is shown again every time its cause is met again.
#include <QtGlobal>

namespace ui {

quint64 cajasMostradas();

}  // namespace ui
