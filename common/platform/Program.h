#pragma once
// What the running program itself offers: ending at once, letting pending
// window events run, its version, its title and the splitting of a command
// line into a program and its arguments.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Ends the program at once, without clean-up (std::_Exit). Tests install a
// handler that throws ProgramEnded instead, so that they can catch the end.
[[noreturn]] void endProgram(int exitCode = 1);
using EndProgramHandler = std::function<void(int exitCode)>;
// Installs a handler (an empty function restores the real end); returns the previous one.
EndProgramHandler setEndProgramHandler(EndProgramHandler handler);

struct ProgramEnded {
    int exitCode;
};

// Lets pending user-interface events run once.
void doEvents();

struct Version {
    int major;
    int minor;
    int revision;
};
Version programVersion();

// The component's own name, shown as the title of boxes that have none of their own.
QString appTitle();

// Splits a command line into words: blanks separate words, double quotes
// group blanks into one word, and "" inside quotes is one quote character.
// No other character is special (backslashes stay as written).
QStringList splitCommandLine(const QString& commandLine);

}  // namespace platform
