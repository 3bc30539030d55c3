/*
 * Follows a running compile through the status file its script keeps, looking whenever the watcher
 * reports a change and once a second on the clock. Each check records when each new tool was first
 * seen, and `finish` turns those starts into per-tool times. `start` must come first: it reads the
 * history, starts the elapsed clock and watches the program folder, and `check` adds the status
 * file once it exists. `finish` runs once, from `check` or `consoleGone`; it stops the clock and
 * the watcher, fills the outcome and appends one history line. The text functions below only read
 * the follower's plan, status and outcome.
 */
#include "core/compilefollower.h"

#include "platform/files.h"

#include <QFileInfo>

namespace vbc {

CompileFollower::CompileFollower(CompilePlan plan, std::function<bool()> stillRunning, QObject* parent)
    : QObject(parent), m_plan(std::move(plan)), m_stillRunning(std::move(stillRunning)),
      m_statusFile(JoinPath(m_plan.programFolder, QString::fromLatin1(kScriptStatusFile))),
      m_options(OptionsFingerprint(m_plan))
{
    // The clock moves the shown time and polls `m_stillRunning`, since no file change tells that
    // the console has gone.
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &CompileFollower::check);
    // The script makes the file anew when it starts: the folder tells of that, the file of each line.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CompileFollower::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CompileFollower::check);
}

void CompileFollower::start()
{
    // The history is read once, so estimates compare with compiles before this one; `finish`
    // writes this compile's entry to the file, not to `m_history`.
    m_history = ReadHistory(JoinPath(m_plan.programFolder, QString::fromLatin1(kHistoryFile)));
    // Tool start times are measured from here, so the clock must run before the first check.
    m_started.start();
    m_watcher.addPath(m_plan.programFolder);
    m_clock.start();
    // The script may already have written its status before the watcher was set, so the file is
    // read at once.
    check();
}

qint64 CompileFollower::elapsed() const
{
    // While running it is the time since the start, 0 before `start`; afterwards it is the time
    // `finish` froze, so the display stops moving.
    return running() ? (m_started.isValid() ? m_started.elapsed() : 0) : m_outcome.elapsed;
}

std::optional<qint64> CompileFollower::left() const
{
    // An entity update takes a second: a full compile's times say nothing of it.
    if (!running() || m_toolStarts.isEmpty() || m_plan.updatesExistingMap)
        return std::nullopt;
    // The last tool seen, and how long it has run. For example, hlvis seen at 30000 ms with 90000
    // ms passed gives 60000 ms to `EstimateLeft`.
    const auto& [tool, since] = m_toolStarts.constLast();
    return EstimateLeft(m_history, m_plan.mapName, m_options, tool, m_started.elapsed() - since);
}

void CompileFollower::check()
{
    if (!running())
        return;
    // A watcher cannot follow a file that does not exist yet, so the file is added once it
    // appears, and again whenever it is missing from the watched list.
    if (QFileInfo::exists(m_statusFile) && !m_watcher.files().contains(m_statusFile))
        m_watcher.addPath(m_statusFile);
    // For example, if the tools listed grow from 1 to 3 between two looks, both new tools get the
    // same start, and the first of them gets a time of 0.
    const CompileStatus status = ReadCompileStatus(m_statusFile);
    // Tools that ran between two looks are seen to start together.
    for (qsizetype i = m_toolStarts.size(); i < status.tools.size(); ++i)
        m_toolStarts.append({status.tools.at(i), m_started.elapsed()});
    m_status = status;
    // The cause is read once the script has said all: it asks a failed tool again after saying so.
    if (status.ended)
        finish(status.failed ? Result::Failed : status.copied ? Result::Copied : Result::NotCopied);
    // A console closed by its window's close box says nothing more: what was last known stands.
    else if (status.started && m_stillRunning && !m_stillRunning())
        finish(Result::Closed);
    // This runs after `finish` too, so listeners see the final state. `ended` comes first, from
    // inside `finish`.
    emit changed();
}

void CompileFollower::finish(Result result)
{
    m_outcome.result = result;
    m_outcome.elapsed = m_started.elapsed();
    m_clock.stop();
    // With the clock stopped and no paths watched, nothing more calls `check`.
    m_watcher.removePaths(m_watcher.files() + m_watcher.directories());
    for (qsizetype i = 0; i < m_toolStarts.size(); ++i) {
        // Each tool runs until the next one was seen to start, and the last runs until the end.
        // Starts at 0, 40000 and 100000 with an end at 130000 give 40000, 60000 and 30000 ms.
        const qint64 end = i + 1 < m_toolStarts.size() ? m_toolStarts.at(i + 1).second : m_outcome.elapsed;
        m_outcome.times.append({m_toolStarts.at(i).first, end - m_toolStarts.at(i).second});
    }
    HistoryEntry entry{
        QDateTime::currentDateTimeUtc(), m_plan.mapName, m_options, m_outcome.times, {}, {}, {}};
    QString& said = entry.result;
    switch (result) {
    case Result::Failed:
        m_outcome.failed = m_status.failed;
        // `Failed` is chosen only when `m_status.failed` holds a tool, and `m_status` was set just
        // before, so the dereference has a value.
        m_outcome.cause = FailureFromWorkFiles(m_plan, *m_status.failed);
        said = QStringLiteral("failed ") + ToolName(*m_status.failed);
        break;
    case Result::Copied:
        said = m_plan.updatesExistingMap ? QStringLiteral("entities updated") : QStringLiteral("copied");
        // What a later compile may take for its starting point, were it to update the entities alone.
        entry.source = FileFingerprint(m_plan.workFile(WorkFile::Map));
        entry.compiled = FileFingerprint(m_plan.workFile(WorkFile::Compiled));
        break;
    case Result::NotCopied:
        said = QStringLiteral("not copied");
        break;
    case Result::Closed:
        // The tool may be empty, which `StatusText` reports as closed before a tool ran.
        m_outcome.running = m_status.tool;
        said = QStringLiteral("closed");
        break;
    // `finish` is only given the four ending results; this case only completes the switch.
    case Result::Running:
        break;
    }
    // The error text goes unused: the outcome and the `ended` signal stand whether or not the
    // history was written.
    QString error;
    AppendHistory(JoinPath(m_plan.programFolder, QString::fromLatin1(kHistoryFile)), entry, &error);
    emit ended();
}

void CompileFollower::consoleGone()
{
    // The status is read first, so an end the script wrote just before closing still counts; only
    // a compile still running is taken as closed.
    check();
    if (running())
        finish(Result::Closed);
}

QString ClockText(qint64 milliseconds)
{
    // Rounds to the nearest second: 1499 ms gives 1 s, 1500 ms gives 2 s.
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // 3723 s gives "1:02:03".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString StatusText(const CompileFollower& follower)
{
    const CompilePlan& plan = follower.plan();
    const CompileStatus& status = follower.status();
    const CompileFollower::Outcome& outcome = follower.outcome();
    const QString& map = plan.mapName;
    const QString maps = plan.compiledMapsFolder;
    switch (outcome.result) {
    case CompileFollower::Result::Running: {
        // The script has started, but the status names no tool yet.
        if (!status.tool)
            return QStringLiteral("%1: starting, %2 so far").arg(map, ClockText(follower.elapsed()));
        QString text = QStringLiteral("%1: %2 (%3 of %4)")
                           .arg(map, ToolName(*status.tool))
                           .arg(status.toolIndex)
                           .arg(status.toolCount);
        // A negative percent means none is known, and nothing is shown.
        if (status.percent >= 0)
            text += QStringLiteral(", %1%").arg(status.percent);
        text += QStringLiteral(", %1 so far").arg(ClockText(follower.elapsed()));
        // The time left is shown only where `left` finds a past compile to go by.
        if (const std::optional<qint64> left = follower.left())
            text += QStringLiteral(", about %1 left").arg(ClockText(*left));
        return text;
    }
    case CompileFollower::Result::Copied:
        return QStringLiteral("%1%2 in %3 and copied to %4")
            .arg(map,
                 plan.updatesExistingMap ? QStringLiteral(": entities updated") : QStringLiteral(" compiled"),
                 ClockText(outcome.elapsed), maps);
    case CompileFollower::Result::Failed: {
        QString text = QStringLiteral("%1 failed in %2").arg(map, ToolName(*outcome.failed));
        if (!outcome.cause.headline.isEmpty())
            text += QStringLiteral(": ") + outcome.cause.headline;
        if (!outcome.cause.pointfile.isEmpty())
            text += QStringLiteral(" (pointfile: %1)").arg(outcome.cause.pointfile);
        return text;
    }
    case CompileFollower::Result::NotCopied:
        return QStringLiteral("%1 was compiled in %2 but not copied to %3")
            .arg(map, ClockText(outcome.elapsed), maps);
    case CompileFollower::Result::Closed:
        return outcome.running ? QStringLiteral("%1: %2 was running when the console closed")
                                     .arg(map, ToolName(*outcome.running))
                               : QStringLiteral("%1: the console closed before a tool ran").arg(map);
    }
    // Reached only for a value outside the enum's five.
    return {};
}

QString NoticeText(const CompileFollower& follower)
{
    const CompileFollower::Result result = follower.outcome().result;
    const QString status = StatusText(follower);
    // The good ends tell their time already.
    if (result == CompileFollower::Result::Copied || result == CompileFollower::Result::NotCopied)
        return status;
    // Failed and closed compiles gain their time, for example "... (after 2:03)".
    return QStringLiteral("%1 (after %2)").arg(status, ClockText(follower.outcome().elapsed));
}

QString SummaryText(const CompileFollower& follower)
{
    const CompilePlan& plan = follower.plan();
    const CompileFollower::Outcome& outcome = follower.outcome();
    QStringList lines{StatusText(follower) + u'.'};
    for (const HistoryEntry::ToolTime& time : outcome.times)
        lines << QStringLiteral("  %1: %2").arg(ToolName(time.tool), ClockText(time.milliseconds));
    if (!outcome.cause.lines.isEmpty())
        lines << QString() << outcome.cause.lines;
    // Every end but `Copied` adds this line, including `NotCopied` and `Closed`.
    if (outcome.result != CompileFollower::Result::Copied)
        lines << QString()
              << QStringLiteral("The map was not copied to %1: the one there stays as it was.")
                     .arg(plan.compiledMapsFolder);
    lines << QStringLiteral("The tools' log: %1").arg(plan.workFile(WorkFile::Log));
    return lines.join(u'\n');
}

} // namespace vbc
