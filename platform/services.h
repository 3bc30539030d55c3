#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

enum class WindowStyle { NormalWithFocus, MinimisedWithFocus };

enum class LaunchKind {
    Script,  // a batch script, run by the system's command interpreter (or the project's console)
    Program, // an ordinary program, such as the game
    Editor,  // the text editor, given one file
};

// A program and its arguments, kept apart so that no shell ever splits or interprets them.
struct LaunchRequest
{
    LaunchKind kind = LaunchKind::Program;
    QString program;
    QStringList arguments;
    // The argument text exactly as a Windows command line carries it after the program; where empty,
    // it is built from `arguments`.
    QString nativeArguments;
    WindowStyle style = WindowStyle::NormalWithFocus;
    QString workingFolder;
    // The window's title, where the system lets the program set it; empty for its own.
    QString title;
};

class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts the program and returns at once. On failure returns false with a reason.
    virtual bool LaunchCommand(const LaunchRequest& request, QString* error) = 0;
    // Whether the compile script `script` is still being run, by a console or interpreter that this
    // launcher or the script console started, and has not yet come to its end.
    virtual bool scriptRunning(const QString& script) = 0;
    // Closes the console of an earlier run of the script that this launcher started and that only waits
    // for a key at its end: where the interpreter keeps its script open, it could not be written anew.
    virtual void closeFinished(const QString& script) = 0;
};

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;
    // A question answered by Yes or No; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;
};

// What the actions need from the system; tests hand in their own launcher, sink and folder.
struct Services
{
    QString programFolder;
    Launcher& launcher;
    MessageSink& messages;
};

// The launcher of this platform (one implementation per operating system).
Launcher& SystemLauncher();

// How this system's command interpreter (the script console elsewhere) runs the compile script in the
// terminal at hand, for the program and its arguments to be started there and waited for.
LaunchRequest ScriptHere(const QString& script);

} // namespace vbc
