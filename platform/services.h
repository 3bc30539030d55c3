#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// What the program tells the user and asks: messages, questions and a line of text.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;
    // A question answered by Yes or No; true for Yes. Under `title` where one is given, else under the
    // program's.
    virtual bool askYesNo(const QString& question, const QString& title = {}) = 0;
    // A line of text, asked for under `title` with `label` above a box that first holds `suggested`;
    // nothing where the user cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& suggested) = 0;
};

// The system's dialog that picks a file to open.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The file the user picked, offered the files of `filter` ("description|pattern", or a bare pattern)
    // in `folder` (where empty, wherever the system opens it); empty where the user cancelled.
    virtual QString askFileToOpen(const QString& filter, const QString& folder) = 0;
};

// A short word to the user about something that happened while they were in another window, such as the
// end of a compile; `activated` is called where they click it.
struct Notice
{
    QString title;
    QString text;
    std::function<void()> activated;
};

// The program's one door to the world outside it: the folder it works in, the programs it starts, what
// it tells and asks the user, the files the user picks, the notices it gives, and its own end. The program
// hands in the system's; a test hands in its own, which answers every question and dialog without opening a
// window.
struct Services
{
    QString programFolder;
    Launcher& launcher;
    MessageSink& messages;
    FileDialogs& fileDialogs;
    // Gives the system's notice where the desktop has a service for them; by default, and where it has
    // none, nothing.
    std::function<void(const Notice&)> notify = [](const Notice&) {};
    // Ends the program, once its last window has done; by default it leaves the event loop with code 0.
    std::function<void()> endProgram = [] { QCoreApplication::exit(0); };
};

// The launcher of this platform (one implementation per operating system).
Launcher& SystemLauncher();

// How this system's command interpreter (the script console elsewhere) runs the compile script in the
// terminal at hand, for the program and its arguments to be started there and waited for.
LaunchRequest ScriptHere(const QString& script);

} // namespace vbc
