#pragma once

#include "core/toollines.h"
#include "core/toolusage.h"
#include "platform/processgroup.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace vbc {

// What is known of the compile tools in the program folder. Each tool is started once with no
// arguments, and its usage tells which switches it lists; a usage need not list every switch a tool
// takes, so each switch of the tool's line that it leaves out is tried once more, alone with a sample
// value, in an empty folder and with no map: only a tool that then answers "Unknown option" refuses it.
// The asking runs beside the window's work, never holding it up: what a tool prints is read as it
// comes, a piece at a time, and a tool that does not answer within the time limit, or that prints more
// than any usage (kMostOutput), is stopped. Whenever an asking ends, what the tool started is ended with
// it, so that nothing it left runs on after the window. A tool that is missing, will not start or prints
// no readable usage is taken to accept everything. What a tool said is kept until its file changes.
class InstalledTools : public QObject
{
    Q_OBJECT
public:
    enum class State { NotAsked, NotFound, Asking, Unreadable, Read };

    // A usage is a few KB: a tool that prints more than this is stopped and judged by what came first.
    static constexpr qint64 kMostOutput = 1 << 20;

    struct Answer
    {
        State state = State::NotAsked;
        QString program; // the file that was asked
        ToolUsage usage;
        QSet<QString> refused; // switches the tool answered "Unknown option" to
    };

    explicit InstalledTools(QString programFolder, QObject* parent = nullptr);
    ~InstalledTools() override;

    // Asks every tool whose file is new or changed since it was last asked; returns at once.
    void ask();
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

    const QString& programFolder() const { return m_folder; }
    const Answer& answer(Tool tool) const { return m_tools[std::size_t(tool)].answer; }
    // False only where the tool refused the switch when asked with it.
    bool accepts(Tool tool, const QString& option) const;
    // The switch's default as the tool's usage gives it; empty where it gives none.
    QString defaultOf(Tool tool, const QString& option) const;
    // The tool's usage line for the switch; empty where its usage does not list it.
    QString usageLineOf(Tool tool, const QString& option) const;
    bool asking() const;

signals:
    // A tool's answer came in, or a tool was found missing.
    void answered(vbc::Tool tool);

private:
    struct Asked
    {
        Answer answer;
        QString fingerprint;         // of the file when it was asked
        QList<SwitchSample> untried; // the switches still to try, after the one being tried
        QString trying;              // the switch being tried; empty while the usage is read
        QString trialFolder;         // the empty folder it is tried in, removed once it has ended
        QProcess* process = nullptr;
        std::unique_ptr<ProcessGroup> group; // the process and all it starts, ended with it
        QTimer* limit = nullptr;
        OutputLines lines;                      // what the process printed, cut into lines
        std::optional<ToolAnswerReader> reader; // reads those lines as they come
        qint64 received = 0;                    // bytes read from the process
    };

    void start(Tool tool, const QString& program, const QString& fingerprint);
    void run(Tool tool, QStringList arguments, const QString& folder);
    void readOutput(Tool tool, QProcess* process);
    void release(Asked& asked);
    static void removeTrialFolder(Asked& asked);
    void ended(Tool tool);
    void tryNext(Tool tool);
    void stop(Asked& asked);
    void finish(Tool tool, State state);

    QString m_folder;
    int m_timeLimit = 20000; // Wine may take seconds to start
    std::array<Asked, 4> m_tools;
    std::unique_ptr<QTemporaryDir> m_scratch; // holds the empty folders in which switches are tried
    int m_tries = 0;
};

} // namespace vbc
