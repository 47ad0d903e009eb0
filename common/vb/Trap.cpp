/*
 * Notes the failure in the trap before showing its box, so the note stands even if the box throws.
 */
#include "vb/Trap.h"

namespace vb {

void Trap::fail(const QString& text) {
    failed_ = true;
    ui::msgBox(text, icon_, ui::Buttons::Ok, title_, appTitle_);
}

void Trap::report(const Error& e, const TextFn& text) {
    failed_ = true;
    last_ = e;
    ui::msgBox(text ? text(e) : e.description(), icon_, ui::Buttons::Ok, title_, appTitle_);
}

}  // namespace vb
