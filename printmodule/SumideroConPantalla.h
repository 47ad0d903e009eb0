#pragma once
// The print module's boxes and dialogs on a display: the program's Qt sink
// (message boxes, file and folder dialogs) and an input box for a line of
// text (the name of a new folder in the folder dialog).
#include <memory>

#include "ui/MessageSink.h"

namespace printmodule {

std::unique_ptr<ui::MessageSink> crearSumideroConPantalla();

}  // namespace printmodule
