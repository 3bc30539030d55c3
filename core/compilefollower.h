#pragma once

#include "core/compilehistory.h"
#include "core/compileoutcome.h"
#include "core/compileplan.h"
#include "core/compilestatus.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace vbc {

// Follows a compile that was started from its plan, by the status file its script keeps: the tool
// running, the time so far and, from the history, the time left; at the end how it ended and why, which
// it adds to the history beside the program. It looks at the file when the file changes, and once a
// second while the compile runs, to move the clock and to see whether the console that runs the script
// is still there; once the compile has ended it costs nothing.
class CompileFollower : public QObject
{
    Q_OBJECT
public:
    enum class Result { Running, Copied, Failed, NotCopied, Closed };

    struct Outcome
    {
        Result result = Result::Running;
        qint64 elapsed = 0;          // milliseconds from the start to the end
        std::optional<Tool> failed;  // the tool that failed
        std::optional<Tool> running; // the tool that ran when the console closed
        FailureCause cause;
        QList<HistoryEntry::ToolTime> times;
    };

    // `stillRunning` tells whether the console or interpreter that runs the script is still there.
    CompileFollower(CompilePlan plan, std::function<bool()> stillRunning, QObject* parent = nullptr);

    // Follows the compile from now on.
    void start();
    // Looks at the status file and the console now, as it does when the file changes and each second.
    void check();
    // The console that ran the script is gone: what its status file says is all there will be.
    void consoleGone();

    const CompilePlan& plan() const { return m_plan; }
    const CompileStatus& status() const { return m_status; }
    qint64 elapsed() const; // milliseconds since the start
    // The time left, from the last compile of the map with the same options; nothing where none is known.
    std::optional<qint64> left() const;
    const Outcome& outcome() const { return m_outcome; }
    bool running() const { return m_outcome.result == Result::Running; }

signals:
    void changed(); // the status, or the clock
    void ended();

private:
    void finish(Result result);

    CompilePlan m_plan;
    std::function<bool()> m_stillRunning;
    QString m_statusFile;
    // Children, so that what the follower keeps running can be seen from outside.
    QFileSystemWatcher m_watcher{this};
    QTimer m_clock{this};
    QElapsedTimer m_started;
    CompileStatus m_status;
    QList<std::pair<Tool, qint64>> m_toolStarts; // each tool, and when it was seen to start
    QList<HistoryEntry> m_history;
    QString m_options;
    Outcome m_outcome;
};

// A duration as a clock shows it: "0:07", "2:03", "1:02:03".
QString ClockText(qint64 milliseconds);

// What the window's status line says of a compile: while it runs, the map, the tool and how far the
// compile is, the time so far and the time left where it is known; at its end how it ended, with the
// cause of a failure in a few words, and never a success it did not see.
QString StatusText(const CompileFollower& follower);

// What a notice of the compile's end says: how it ended, with the time it took.
QString NoticeText(const CompileFollower& follower);

// The whole account of a compile that failed, for a window of its own: the cause in a mapper's words,
// what to do, and where to look.
QString SummaryText(const CompileFollower& follower);

} // namespace vbc
