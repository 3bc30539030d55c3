#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace vbc {

// Runs a compile script the way the Windows command interpreter runs a batch file: the few commands
// the script uses are built in (cd, echo, if, goto, del, copy, xcopy, find, pause, start), with the
// redirections of a command's input and output to files; every other line starts a program found in the
// current folder. At the end, or before the first "pause", it sums up how each program that it ran ended, so
// that a failed compile is seen without scrolling back.
class ScriptConsole
{
public:
    // `whenDone` is called once the script has nothing more to run than its wait for a key: at its first
    // "pause", else at its end.
    explicit ScriptConsole(std::function<void()> whenDone = {});

    // Gives the status the interpreter ends with: that of the last command that set one.
    int run(const QStringList& lines);

private:
    enum class Flow { Next, Jump, End };

    // How one program of the script ended, as the summary tells it.
    struct ToolReport
    {
        QString name; // as the script calls it
        QString ran;  // what really ran, and for how long; empty where nothing ran
        QString outcome;
        bool ok = false;
        bool updatesEntities = false; // run with -onlyents
        QStringList cause;            // why it failed, from its own output and log, in a mapper's words
        QString pointfile;            // the leak's pointfile that the tool wrote; empty for none
    };

    Flow runLine(const QString& line);
    Flow runCommand(QStringView command);
    Flow runRedirected(QStringView command);
    Flow runSimple(QStringView command);
    std::optional<QStringView> condition(QStringView arguments);
    Flow jump(QStringView argument);
    void changeFolder(QStringView argument);
    void echo(QStringView argument);
    void copyFile(QStringView arguments);
    void copyFailed(const QString& why);
    void copyOne(QStringView arguments);
    void deleteFiles(QStringView arguments);
    void findText(QStringView arguments);
    void pause();
    void startGame(QStringView arguments);
    void runProgram(const QString& line);
    void showSummary();
    void done();

    bool m_echo = true;
    bool m_outputToFile = false; // a program whose output goes to a file is asked, not watched
    int m_errorLevel = 0;
    QString m_label; // where a "goto" goes
    QList<ToolReport> m_tools;
    qsizetype m_copiedAfter = -1;     // how many programs had run when the script last copied a file
    QHash<QString, QString> m_copies; // what "copy" copied: the source's full path, and where to
    bool m_summaryShown = false;
    bool m_estimateNoted = false;
    std::function<void()> m_whenDone;
};

} // namespace vbc
