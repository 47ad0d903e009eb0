#pragma once
// The three ways a routine handles a run-time error:
//  - step(): show the box, note the failure and go on with the next step
//    (one call may show several boxes; the routine answers False at its end);
//  - run(): show the box and stop (the caller returns False at once);
//  - silent(): note the failure and show nothing.
// Only vb::Error is trapped. ui::UnscriptedQuestion always passes through so
// that a test fails loudly.
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <functional>
#include <optional>
#include <utility>

namespace vb {

class Trap {
public:
    // title: the box title (the routine's name); nullopt for the component's
    // own name. appTitle: the component's own name.
    explicit Trap(std::optional<QString> title = std::nullopt, QString appTitle = QString(),
                  ui::Icon icon = ui::Icon::Information)
        : title_(std::move(title)), appTitle_(std::move(appTitle)), icon_(icon) {}

    using TextFn = std::function<QString(const Error&)>;

    template <class F>
    bool step(F&& f, const TextFn& text = {}) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const Error& e) {
            report(e, text);
            return false;
        }
    }
    template <class F>
    bool run(F&& f, const TextFn& text = {}) {
        return step(std::forward<F>(f), text);
    }
    template <class F>
    bool silent(F&& f) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const Error& e) {
            failed_ = true;
            last_ = e;
            return false;
        }
    }

    // Show a box with this trap's title and note the failure.
    void fail(const QString& text);
    // Note a failure without a box.
    void markFailed() { failed_ = true; }

    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }
    const std::optional<Error>& lastError() const { return last_; }
    void setIcon(ui::Icon icon) { icon_ = icon; }

private:
    void report(const Error& e, const TextFn& text);

    std::optional<QString> title_;
    QString appTitle_;
    ui::Icon icon_;
    bool failed_ = false;
    std::optional<Error> last_;
};

}  // namespace vb
