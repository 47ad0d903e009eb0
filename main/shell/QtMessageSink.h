#pragma once
// The program's message boxes and file dialogs: every box of the main
// program goes through ui::MessageSink; this one shows them with Qt.
#include "ui/MessageSink.h"

namespace shell {

class QtMessageSink : public ui::MessageSink {
public:
    ui::Answer show(const ui::MessageBox& box) override;
    QString askFile(const ui::FileRequest& request) override;
};

}  // namespace shell
