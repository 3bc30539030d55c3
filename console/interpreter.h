#pragma once

#include "console/redirections.h"
#include "platform/services.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace vbc {

class ConsoleIo;

// A program that a line of the script names, as the interpreter hands it on.
struct ProgramCall
{
    QString name;              // as the script calls it
    QStringList arguments;     // split as a Windows command line is
    QString folder;            // the current folder, where the program is looked for and runs
    bool outputToFile = false; // its output goes to a file: it is asked something, not watched
};

// What the interpreter leaves to the console it runs in: the programs of the script, and what is said of
// them before the script waits for its last key.
class ScriptHost
{
public:
    virtual ~ScriptHost() = default;
    // Runs the program and waits for its end, its output going to the output handle as it comes. Gives
    // the status the interpreter takes from it; nothing where no program of that name is there.
    virtual std::optional<int> runProgram(const ProgramCall& call, const StandardHandles& handles) = 0;
    // Starts a program without waiting for it, as "start" does; false with the reason where it cannot.
    virtual bool startProgram(const LaunchRequest& request, QString* error) = 0;
    // The end of an xcopy: empty where it copied, else why it did not.
    virtual void copyEnded(const QString& failure) = 0;
    // Lines to show when the script has nothing more to run than its wait for a key: asked at each
    // "pause" and at the end, it gives what it has shown once no more.
    virtual QStringList summary() = 0;
};

// Runs a script the way the Windows command interpreter runs a batch file: the few commands the compile
// script uses are built in (cd, echo, if, goto, del, copy, xcopy, find, pause, start, title), with the
// redirections of a command's input and output to files; every other line is a program, which the host
// runs. Before a "pause" and at the end it shows the host's summary.
class ScriptInterpreter
{
public:
    // `folder` is the current folder to start in; `whenDone` is called once the script has nothing more
    // to run than its wait for a key: at its first "pause", else at its end.
    ScriptInterpreter(ConsoleIo& console, ScriptHost& host, const QString& folder,
                      std::function<void()> whenDone = {});

    // Gives the status the interpreter ends with: that of the last command that set one.
    int run(const QStringList& lines);

private:
    enum class Flow { Next, Jump, End };

    Flow runLine(const QString& line);
    Flow runCommand(QStringView command);
    Flow runRedirected(QStringView command);
    Flow runSimple(QStringView command);
    std::optional<QStringView> condition(QStringView arguments);
    Flow jump(QStringView argument);
    void changeFolder(QStringView argument);
    void echo(QStringView argument);
    void pause();
    void startGame(QStringView arguments);
    void runProgram(const QString& line);
    void done();

    // The commands on files, in filecommands.cpp.
    void copyFile(QStringView arguments);
    void copyOne(QStringView arguments);
    void deleteFiles(QStringView arguments);
    void findText(QStringView arguments);

    void say(const QString& text) const { m_handles.say(text); }
    void complain(const QString& text) const { m_handles.complain(text); }
    QString fileHere(const QString& name) const;
    QString shownFolder() const;

    ConsoleIo& m_console;
    ScriptHost& m_host;
    StandardHandles m_handles;
    QString m_folder; // the current folder, as the system names it
    bool m_echo = true;
    bool m_outputToFile = false;
    int m_errorLevel = 0;
    QString m_label; // where a "goto" goes
    bool m_done = false;
    std::function<void()> m_whenDone;
};

} // namespace vbc
