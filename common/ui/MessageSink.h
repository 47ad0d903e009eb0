#pragma once
// The one way anything shows a message box, asks a question or asks for a
// file. The programs install a Qt sink; tests install a RecordingSink, which
// records every box and answers questions from a script, so no test ever
// blocks on a window.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };
// The legacy button sets (vbOKOnly ... vbRetryCancel).
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The legacy answers (vbOK = 1 ... vbNo = 7).
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBox {
    QString text;
    // No title given: the box shows the component's own name (appTitle).
    // An explicit title, even an empty one, is shown as it is.
    std::optional<QString> title;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;  // 1-based, as vbDefaultButton1..3
    QString appTitle;       // the component's own name

    QString shownTitle() const { return title.value_or(appTitle); }
    bool isQuestion() const { return buttons != Buttons::Ok; }
};

// A request for a file or folder name.
struct FileRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;
    QString folder;       // start folder
    QString fileName;     // proposed name
    QString filter;       // "Text (*.txt);;All (*)"
    QString acceptLabel;  // the buttons' captions; empty: the dialog's own
    QString rejectLabel;
};

// Where a print, a run or a save put what it wrote, so that the user can
// find it: a text in the program's language that names every file or folder
// written, and those paths, the main one first. The program's sink shows the
// text with a way to open the first path.
struct OutputNotice {
    QString title;
    QString text;
    QStringList paths;
};

// A request for one line of text (the legacy input box).
struct TextRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class MessageSink {
public:
    virtual ~MessageSink();
    virtual Answer show(const MessageBox& box) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString askFile(const FileRequest& request) = 0;
    // The typed text, or an empty text when the user cancelled. A sink that
    // cannot ask answers as a cancel.
    virtual QString askText(const TextRequest& request);
    // Tells where output went. A sink without its own way shows it as an
    // information box.
    virtual void showOutput(const OutputNotice& notice);
};

// The process-wide sink: set by the program's main() and by ScopedSink in
// tests. Without one, boxes go to standard error and take the first button.
MessageSink& sink();
void setSink(MessageSink* s);

class ScopedSink {
public:
    explicit ScopedSink(MessageSink& s);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    MessageSink* previous_;
};

// Short forms for the common cases.
Answer msgBox(const QString& text, Icon icon = Icon::Information, Buttons buttons = Buttons::Ok,
              std::optional<QString> title = std::nullopt, const QString& appTitle = QString(),
              int defaultButton = 1);

// Thrown by RecordingSink when a question comes that the test did not script.
class UnscriptedQuestion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class RecordingSink : public MessageSink {
public:
    Answer show(const MessageBox& box) override;
    QString askFile(const FileRequest& request) override;
    QString askText(const TextRequest& request) override;
    void showOutput(const OutputNotice& notice) override;

    // Answers for the next questions, in order.
    void answer(Answer a) { answers_.push_back(a); }
    // Paths for the next file requests, in order ("" = cancel).
    void answerFile(const QString& path) { files_.push_back(path); }
    // Texts for the next input boxes, in order ("" = cancel).
    void answerText(const QString& text) { texts_.push_back(text); }
    const std::vector<TextRequest>& textRequests() const { return textRequests_; }

    const std::vector<MessageBox>& boxes() const { return boxes_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<OutputNotice>& outputs() const { return outputs_; }
    int count() const { return int(boxes_.size()); }
    const MessageBox& last() const;
    // "title|text" of every box, handy in assertions.
    QStringList summary() const;
    void clear();

private:
    std::vector<MessageBox> boxes_;
    std::vector<FileRequest> fileRequests_;
    std::vector<OutputNotice> outputs_;
    std::deque<Answer> answers_;
    std::deque<QString> files_;
    std::vector<TextRequest> textRequests_;
    std::deque<QString> texts_;
};

}  // namespace ui
