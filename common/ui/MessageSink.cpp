/*
 * Sends boxes, questions and notices to one replaceable sink, kept in a pointer that all callers
 * share. msgBox packs its arguments into a MessageBox, counts it and hands it to sink(), which
 * falls back to standard error while the pointer is null. RecordingSink stores each request first
 * and then takes the next scripted reply, so replies must be queued before the code under test
 * runs.
 */
#include "ui/MessageSink.h"

#include "ui/CajasMostradas.h"

#include <cstdio>

namespace ui {

MessageSink::~MessageSink() = default;

namespace {

class StderrSink : public MessageSink {
public:
    Answer show(const MessageBox& box) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(box.shownTitle()), qPrintable(box.text));
        switch (box.buttons) {
        case Buttons::Ok:
        // Nobody can answer here, so each button set has a fixed reply; RetryCancel gives Cancel,
        // because a caller that repeats on Retry could otherwise loop without end.
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        case Buttons::YesNoCancel:
        case Buttons::YesNo: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Cancel;
        }
        return Answer::Ok;
    }
    QString askFile(const FileRequest&) override { return QString(); }
};

StderrSink& fallback() {
    static StderrSink s;
    return s;
}

MessageSink* current = nullptr;
quint64 mostradas = 0;

}  // namespace

MessageSink& sink() { return current ? *current : fallback(); }
void setSink(MessageSink* s) { current = s; }

// Keeps only pointers, so the given sink must outlive this object. Scopes must end in reverse
// order of creation; a null previous_ brings the standard error fallback back.
ScopedSink::ScopedSink(MessageSink& s) : previous_(current) { current = &s; }
ScopedSink::~ScopedSink() { current = previous_; }

Answer msgBox(const QString& text, Icon icon, Buttons buttons, std::optional<QString> title,
              const QString& appTitle, int defaultButton) {
    MessageBox b;
    b.text = text;
    b.icon = icon;
    b.buttons = buttons;
    b.title = std::move(title);
    b.appTitle = appTitle;
    b.defaultButton = defaultButton;
    // Counted before the sink runs, so a box whose sink throws still counts. Boxes passed straight
    // to show(), as showOutput does, are not counted.
    ++mostradas;
    return sink().show(b);
}

quint64 cajasMostradas() { return mostradas; }

Answer RecordingSink::show(const MessageBox& box) {
    boxes_.push_back(box);
    // A plain OK box uses up no scripted answer: with Yes and No queued, a notice between two
    // questions leaves No for the second.
    if (!box.isQuestion()) return Answer::Ok;
    if (answers_.empty())
        throw UnscriptedQuestion("unscripted question: " + box.shownTitle().toStdString() + " | " +
                                 box.text.toStdString());
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

QString MessageSink::askText(const TextRequest&) { return QString(); }

void MessageSink::showOutput(const OutputNotice& notice) {
    MessageBox b;
    b.text = notice.text;
    if (!notice.title.isEmpty()) b.title = notice.title;
    show(b);
}

void RecordingSink::showOutput(const OutputNotice& notice) { outputs_.push_back(notice); }

QString RecordingSink::askText(const TextRequest& request) {
    textRequests_.push_back(request);
    if (texts_.empty())
        throw UnscriptedQuestion("unscripted input box: " + request.title.toStdString());
    QString t = texts_.front();
    texts_.pop_front();
    return t;
}

QString RecordingSink::askFile(const FileRequest& request) {
    fileRequests_.push_back(request);
    if (files_.empty())
        throw UnscriptedQuestion("unscripted file request: " + request.title.toStdString());
    QString f = files_.front();
    files_.pop_front();
    return f;
}

// The reference holds until another box is recorded or clear() runs, since the vector may then
// move or drop its items.
const MessageBox& RecordingSink::last() const {
    if (boxes_.empty()) throw std::logic_error("no box was shown");
    return boxes_.back();
}

QStringList RecordingSink::summary() const {
    QStringList out;
    for (const auto& b : boxes_) out << b.shownTitle() + u'|' + b.text;
    return out;
}

// Drops the unused replies as well as the records, so a new script has to be queued after this
// call.
void RecordingSink::clear() {
    boxes_.clear();
    fileRequests_.clear();
    outputs_.clear();
    answers_.clear();
    files_.clear();
    textRequests_.clear();
    texts_.clear();
}

}  // namespace ui
