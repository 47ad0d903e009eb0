#pragma once
// The program's message boxes and file dialogs: every box of the main
// program goes through ui::MessageSink; this one shows them with Qt. The
// standard buttons and the file and folder choosers speak the language set
// with ui::setIdioma (the choosers are the toolkit's own, so that every label
// of them is translated, whatever the desktop).
#include "ui/MessageSink.h"

namespace shell {

class QtMessageSink : public ui::MessageSink {
public:
    ui::Answer show(const ui::MessageBox& box) override;
    // A save request does not ask about an existing file: its callers ask,
    // in the program's words.
    QString askFile(const ui::FileRequest& request) override;
    // A box with the paths and buttons that open the first one, or its folder,
    // through the desktop (general::B_API).
    void showOutput(const ui::OutputNotice& notice) override;
};

}  // namespace shell
