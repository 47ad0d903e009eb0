/*
 * Holds process-wide services. endProgram() goes through a replaceable handler kept in one static
 * shared with setEndProgramHandler(). Events and title depend on a QCoreApplication: without one,
 * doEvents() does nothing and appTitle() is empty.
 */
#include "platform/Program.h"

#include <QCoreApplication>
#include <cstdlib>

#ifndef TDQ_VERSION_MAJOR
#define TDQ_VERSION_MAJOR 0
#define TDQ_VERSION_MINOR 0
#define TDQ_VERSION_PATCH 0
#endif

namespace platform {

namespace {
EndProgramHandler& handler() {
    static EndProgramHandler h;
    return h;
}
}  // namespace

void endProgram(int exitCode) {
    // A handler that returns does not stop the exit: _Exit still follows, so only a handler that
    // throws keeps the process alive.
    if (handler()) handler()(exitCode);
    std::_Exit(exitCode);
}

EndProgramHandler setEndProgramHandler(EndProgramHandler h) {
    EndProgramHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

Version programVersion() { return {TDQ_VERSION_MAJOR, TDQ_VERSION_MINOR, TDQ_VERSION_PATCH}; }

QString appTitle() {
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

QStringList splitCommandLine(const QString& commandLine) {
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (c == u'"') {
            // Doubling counts only inside quotes: "a ""b""" gives the one word a "b".
            if (quoted && i + 1 < commandLine.size() && commandLine.at(i + 1) == u'"') {
                word += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            // Set for the quote itself, so that a bare "" still yields an empty word.
            inWord = true;
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.append(word);
    return words;
}

}  // namespace platform
