#include "installedtools.h"

#include "windowsprogram.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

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

// Forgets the asking under way, if any: its process is stopped and removed once it has ended.
void InstalledTools::stop(Asked& asked)
{
    if (asked.process) {
        asked.process->disconnect(this);
        connect(asked.process, &QProcess::finished, asked.process, &QObject::deleteLater);
        if (asked.process->state() == QProcess::NotRunning)
            asked.process->deleteLater();
        else
            asked.process->kill();
        asked.process = nullptr;
    }
    delete asked.limit;
    asked.limit = nullptr;
}

void InstalledTools::ask()
{
    for (Tool tool : kTools) {
        Asked& asked = m_tools[std::size_t(tool)];
        const QString program = FindScriptProgram(m_folder, ToolName(tool) + QStringLiteral(".exe"));
        if (program.isEmpty()) {
            stop(asked);
            const bool news = asked.answer.state != State::NotFound;
            asked.answer = Answer{State::NotFound, {}, {}};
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
    return known.state != State::Read || known.usage.switches.contains(option.toLower());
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
    asked.answer = Answer{State::Asking, program, {}};

    QString command = program;
    QStringList arguments;
    if (!HowToStart(command, arguments)) {
        finish(tool, State::Unreadable);
        return;
    }
    auto* process = new QProcess(this);
    asked.process = process;
    process->setProgram(command);
    process->setArguments(arguments);
    process->setWorkingDirectory(m_folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, tool, process] {
        if (m_tools[std::size_t(tool)].process != process)
            return;
        m_tools[std::size_t(tool)].answer.usage =
            ParseUsage(QString::fromLocal8Bit(process->readAll()), ToolName(tool));
        const bool read = !m_tools[std::size_t(tool)].answer.usage.switches.isEmpty();
        finish(tool, read ? State::Read : State::Unreadable);
    });
    connect(process, &QProcess::errorOccurred, this, [this, tool, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_tools[std::size_t(tool)].process == process)
            finish(tool, State::Unreadable);
    });
    asked.limit = new QTimer(this);
    asked.limit->setSingleShot(true);
    connect(asked.limit, &QTimer::timeout, this, [this, tool] { finish(tool, State::Unreadable); });
    asked.limit->start(m_timeLimit);
    // On Windows a program without a console of its own starts its children without one, so no
    // console window flashes up for the tools.
    process->start();
}

void InstalledTools::finish(Tool tool, State state)
{
    Asked& asked = m_tools[std::size_t(tool)];
    asked.answer.state = state;
    if (state != State::Read)
        asked.answer.usage.switches.clear();
    stop(asked);
    emit answered(tool);
}

} // namespace vbc
