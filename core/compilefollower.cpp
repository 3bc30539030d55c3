#include "core/compilefollower.h"

#include "platform/files.h"

#include <QFileInfo>

namespace vbc {

CompileFollower::CompileFollower(CompilePlan plan, std::function<bool()> stillRunning, QObject* parent)
    : QObject(parent), m_plan(std::move(plan)), m_stillRunning(std::move(stillRunning)),
      m_statusFile(JoinPath(m_plan.programFolder, QString::fromLatin1(kScriptStatusFile))),
      m_options(OptionsFingerprint(m_plan))
{
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &CompileFollower::look);
    // The script makes the file anew when it starts: the folder tells of that, the file of each line.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CompileFollower::look);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CompileFollower::look);
}

void CompileFollower::start()
{
    m_history = ReadHistory(JoinPath(m_plan.programFolder, QString::fromLatin1(kHistoryFile)));
    m_started.start();
    m_watcher.addPath(m_plan.programFolder);
    m_clock.start();
    look();
}

qint64 CompileFollower::elapsed() const
{
    return running() ? (m_started.isValid() ? m_started.elapsed() : 0) : m_outcome.elapsed;
}

std::optional<qint64> CompileFollower::left() const
{
    // An entity update takes a second: a full compile's times say nothing of it.
    if (!running() || m_toolStarts.isEmpty() || m_plan.updatesExistingMap)
        return std::nullopt;
    const auto& [tool, since] = m_toolStarts.constLast();
    return EstimateLeft(m_history, m_plan.mapName, m_options, tool, m_started.elapsed() - since);
}

void CompileFollower::look()
{
    if (!running())
        return;
    if (QFileInfo::exists(m_statusFile) && !m_watcher.files().contains(m_statusFile))
        m_watcher.addPath(m_statusFile);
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
    emit changed();
}

void CompileFollower::finish(Result result)
{
    m_outcome.result = result;
    m_outcome.elapsed = m_started.elapsed();
    m_clock.stop();
    m_watcher.removePaths(m_watcher.files() + m_watcher.directories());
    for (qsizetype i = 0; i < m_toolStarts.size(); ++i) {
        const qint64 end = i + 1 < m_toolStarts.size() ? m_toolStarts.at(i + 1).second : m_outcome.elapsed;
        m_outcome.times.append({m_toolStarts.at(i).first, end - m_toolStarts.at(i).second});
    }
    HistoryEntry entry{
        QDateTime::currentDateTimeUtc(), m_plan.mapName, m_options, m_outcome.times, {}, {}, {}};
    QString& said = entry.result;
    switch (result) {
    case Result::Failed:
        m_outcome.failed = m_status.failed;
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
        m_outcome.running = m_status.tool;
        said = QStringLiteral("closed");
        break;
    case Result::Running:
        break;
    }
    QString error;
    AppendHistory(JoinPath(m_plan.programFolder, QString::fromLatin1(kHistoryFile)), entry, &error);
    emit ended();
}

QString ClockText(qint64 milliseconds)
{
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vbc
