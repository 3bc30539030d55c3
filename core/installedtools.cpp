#include "core/installedtools.h"

#include "platform/windowsprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vbc {

namespace {

// Tells whether a tool's file is still the one that was asked.
QString fingerprintOf(const QString& program)
{
    const QFileInfo info(program);
    return QStringLiteral("%1 %2 %3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

InstalledTools::InstalledTools(QString programFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(programFolder))
{
}

InstalledTools::~InstalledTools()
{
    for (Asked& asked : m_tools)
        stop(asked);
}

// Forgets the process of an asking, if any: it is stopped with all it started, and removed once it has
// ended.
void InstalledTools::release(Asked& asked)
{
    if (asked.group)
        asked.group->end();
    asked.group.reset();
    QProcess* process = std::exchange(asked.process, nullptr);
    if (!process)
        return;
    process->disconnect(this);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->closeReadChannel(QProcess::StandardOutput); // nothing more is read from it
    process->kill();
}

// Forgets the asking under way, if any.
void InstalledTools::stop(Asked& asked)
{
    release(asked);
    delete asked.limit;
    asked.limit = nullptr;
    asked.untried.clear();
    asked.trying.clear();
    removeTrialFolder(asked);
}

void InstalledTools::removeTrialFolder(Asked& asked)
{
    if (!asked.trialFolder.isEmpty())
        QDir(asked.trialFolder).removeRecursively();
    asked.trialFolder.clear();
}

void InstalledTools::ask()
{
    for (Tool tool : kTools) {
        Asked& asked = m_tools[std::size_t(tool)];
        const QString program = FindScriptProgram(m_folder, ToolName(tool) + QStringLiteral(".exe"));
        if (program.isEmpty()) {
            stop(asked);
            const bool news = asked.answer.state != State::NotFound;
            asked.answer = Answer{State::NotFound, {}, {}, {}};
            asked.fingerprint.clear();
            if (news)
                emit answered(tool);
            continue;
        }
        const QString fingerprint = fingerprintOf(program);
        if (fingerprint != asked.fingerprint)
            start(tool, program, fingerprint);
    }
}

bool InstalledTools::accepts(Tool tool, const QString& option) const
{
    const Answer& known = answer(tool);
    return known.state != State::Read || !known.refused.contains(option.toLower());
}

QString InstalledTools::defaultOf(Tool tool, const QString& option) const
{
    return answer(tool).usage.defaults.value(option.toLower());
}

QString InstalledTools::usageLineOf(Tool tool, const QString& option) const
{
    return answer(tool).usage.lines.value(option.toLower());
}

bool InstalledTools::asking() const
{
    return std::any_of(m_tools.begin(), m_tools.end(), [](const Asked& a) { return a.process != nullptr; });
}

void InstalledTools::start(Tool tool, const QString& program, const QString& fingerprint)
{
    Asked& asked = m_tools[std::size_t(tool)];
    stop(asked);
    asked.fingerprint = fingerprint;
    asked.answer = Answer{State::Asking, program, {}, {}};
    run(tool, {}, m_folder);
}

// Starts the tool with `arguments` in `folder`; `ended` gets what it printed, or nothing where it could
// not be started.
void InstalledTools::run(Tool tool, QStringList arguments, const QString& folder)
{
    Asked& asked = m_tools[std::size_t(tool)];
    QString command = asked.answer.program;
    if (!HowToStart(command, arguments)) {
        finish(tool, State::Unreadable);
        return;
    }
    auto* process = new QProcess(this);
    asked.process = process;
    asked.reader.emplace(ToolName(tool));
    asked.received = 0;
    process->setProgram(command);
    process->setArguments(arguments);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::readyRead, this, [this, tool, process] { readOutput(tool, process); });
    connect(process, &QProcess::finished, this, [this, tool, process] {
        readOutput(tool, process);
        if (m_tools[std::size_t(tool)].process == process)
            ended(tool);
    });
    connect(process, &QProcess::errorOccurred, this, [this, tool, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_tools[std::size_t(tool)].process == process)
            ended(tool);
    });
    if (!asked.limit) {
        asked.limit = new QTimer(this);
        asked.limit->setSingleShot(true);
        connect(asked.limit, &QTimer::timeout, this, [this, tool] {
            Asked& late = m_tools[std::size_t(tool)];
            // A tool that hangs on a switch is taken to accept it, and nothing more is tried.
            if (!late.trying.isEmpty() || !late.process) {
                finish(tool, late.trying.isEmpty() ? State::Unreadable : State::Read);
                return;
            }
            // One that prints its usage and then waits, or goes on printing slowly, is judged by what it
            // printed by then, as one that prints too much is.
            QProcess* process = late.process;
            readOutput(tool, process);
            if (late.process == process)
                ended(tool);
        });
    }
    asked.limit->start(m_timeLimit);
    // On Windows a program without a console of its own starts its children without one, so no
    // console window flashes up for the tools.
    asked.group = std::make_unique<ProcessGroup>(*process);
    const ProcessGroup* group = asked.group.get();
    process->start();
    // A start that failed at once has ended this asking already.
    if (asked.group.get() == group)
        asked.group->started(*process);
}

// Reads what the process printed since the last time, up to the most that is read of any tool; a tool
// that has printed that much is stopped and its answer taken as it stands.
void InstalledTools::readOutput(Tool tool, QProcess* process)
{
    Asked& asked = m_tools[std::size_t(tool)];
    while (asked.process == process && process->bytesAvailable() > 0) {
        const QByteArray bytes = process->read(qMin(process->bytesAvailable(), kMostOutput - asked.received));
        asked.received += bytes.size();
        asked.reader->addOutput(bytes);
        if (asked.received >= kMostOutput)
            ended(tool);
    }
}

void InstalledTools::ended(Tool tool)
{
    Asked& asked = m_tools[std::size_t(tool)];
    release(asked);
    asked.reader->endOutput();
    if (asked.trying.isEmpty()) {
        asked.answer.usage = asked.reader->usage();
        if (asked.answer.usage.switches.isEmpty()) {
            finish(tool, State::Unreadable);
            return;
        }
        for (const SwitchSample& sample : SwitchSamples(tool)) {
            if (!asked.answer.usage.switches.contains(sample.word))
                asked.untried << sample;
        }
    } else {
        if (asked.reader->refuses(asked.trying))
            asked.answer.refused.insert(asked.trying);
        removeTrialFolder(asked);
    }
    tryNext(tool);
}

void InstalledTools::tryNext(Tool tool)
{
    Asked& asked = m_tools[std::size_t(tool)];
    if (!m_scratch)
        m_scratch = std::make_unique<QTemporaryDir>();
    if (asked.untried.isEmpty() || !m_scratch->isValid()) {
        finish(tool, State::Read);
        return;
    }
    const SwitchSample sample = asked.untried.takeFirst();
    asked.trying = sample.word;
    asked.trialFolder = m_scratch->filePath(QString::number(++m_tries));
    if (!QDir().mkpath(asked.trialFolder)) {
        finish(tool, State::Read);
        return;
    }
    run(tool, sample.arguments, asked.trialFolder);
}

void InstalledTools::finish(Tool tool, State state)
{
    Asked& asked = m_tools[std::size_t(tool)];
    asked.answer.state = state;
    if (state != State::Read)
        asked.answer.usage = ToolUsage{asked.answer.usage.versionLine, {}, {}, {}};
    stop(asked);
    emit answered(tool);
}

} // namespace vbc
