#include "console/toolrunreport.h"

#include "core/compilestatus.h"
#include "core/toolfailure.h"
#include "core/toollines.h"
#include "platform/files.h"
#include "platform/windowsprogram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <utility>

namespace vbc {
namespace {

// How long a program ran, as a mapper reads it.
QString duration(qint64 milliseconds)
{
    if (milliseconds < 60000)
        return QString::number(double(milliseconds) / 1000, 'f', 1) + QStringLiteral(" s");
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

// How a signal ended a program: a fault of its own, or a stop from outside.
QString signalEnd(int signal)
{
    const bool crash =
        signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    return (crash ? QStringLiteral("crashed (signal %1)") : QStringLiteral("was stopped (signal %1)"))
        .arg(signal);
}

// The size of a file, 0 where there is none.
qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// Reads what a log gained past `from`, or the whole log where it was started afresh, in pieces.
void readLogSince(const QString& path, qint64 from, ToolFailureReader& reader)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return;
    if (log.size() >= from)
        log.seek(from);
    char buffer[65536];
    for (qint64 n = 0; (n = log.read(buffer, sizeof buffer)) > 0;)
        reader.addOutput(QByteArrayView(buffer, n));
    reader.endOutput();
}

// Whether two files hold the same bytes.
bool sameBytes(const QString& one, const QString& other)
{
    const std::optional<QByteArray> a = ReadBytesHead(one, -1);
    const std::optional<QByteArray> b = ReadBytesHead(other, -1);
    return a && b && *a == *b;
}

} // namespace

std::optional<CompilePlan> PlanBesideScript(const QString& script, const QStringList& lines)
{
    return ReadPlanFile(JoinPath(QFileInfo(script).absolutePath(), QString::fromLatin1(kScriptPlanFile)),
                        lines);
}

ToolRunReport::ToolRunReport(std::optional<CompilePlan> plan, ProgramStart start, Launcher& launcher)
    : m_plan(std::move(plan)), m_start(std::move(start)), m_launcher(launcher)
{
}

// The program is looked up in the current folder only, as the script starts its tools by bare name
// there: "X.exe" itself, else a native build "X" beside it. A Windows program runs through Wine.
std::optional<int> ToolRunReport::runProgram(const ProgramCall& call, const StandardHandles& handles)
{
    ProgramEnd report{call.name, {}, {}, {}, false, {}, {}};
    const auto keep = [&] {
        if (!call.outputToFile)
            m_programs << report;
    };

    QString program = FindScriptProgram(call.folder, call.name);
    if (program.isEmpty()) {
        report.outcome = QStringLiteral("not found");
        keep();
        return std::nullopt;
    }
    const ToolArguments given = ArgumentsFor(call.name, program, call.arguments, QThread::idealThreadCount());
    QStringList arguments = given.arguments;
    if (given.estimateLeftOut && !m_estimateNoted) {
        handles.say(QStringLiteral(
            "Native builds of the tools show their estimate anyway and reject -estimate: it is "
            "left out for them."));
        m_estimateNoted = true;
    }
    const QString file = QFileInfo(program).fileName();
    if (!HowToStart(program, arguments)) {
        handles.complain(NeedsWineText(QLatin1Char('\'') + call.name + QLatin1Char('\'')));
        report.outcome = QStringLiteral("could not be started without Wine");
        keep();
        return 9009;
    }
    const bool throughWine = QFileInfo(program).fileName() != file;

    // A tool of the plan writes its log, its error file and a leak's pointfile where the plan says.
    report.tool = m_plan ? m_plan->toolNamed(call.name) : std::nullopt;
    const auto workFile = [&](WorkFile kind) { return report.tool ? m_plan->workFile(kind) : QString(); };
    const qint64 logStart = sizeOf(workFile(WorkFile::Log));

    // The tool writes straight to the console, so its output shows as it comes; its words on what went
    // wrong are picked out of it line by line.
    ToolFailureReader reader;
    // How far the tool is, for whoever follows the compile by its status file: each step a line of its
    // own, written whole. A tool that floods its progress would have a line written for every step: one
    // is written a tenth of a second after the last at the soonest, and the step held back till then goes
    // with the tool's next output, or at its end. Lines past the few hundred that the real tools' passes
    // take are left out, so that what the script says after the tools stays within the file's head.
    ToolProgress progress;
    QFile statusFile(report.tool ? JoinPath(m_plan->programFolder, QString::fromLatin1(kScriptStatusFile))
                                 : QString());
    int heldBack = -1;
    int linesWritten = 0;
    QElapsedTimer sinceWritten;
    const auto writeStep = [&] {
        if (linesWritten < kMostProgressLines &&
            (statusFile.isOpen() || statusFile.open(QIODevice::Append | QIODevice::Unbuffered))) {
            statusFile.write(
                QStringLiteral("progress %1 %2\r\n").arg(ToolName(*report.tool)).arg(heldBack).toLatin1());
            ++linesWritten;
        }
        heldBack = -1;
        sinceWritten.start();
    };
    QElapsedTimer clock;
    clock.start();
    const ToolEnd end = m_start(program, arguments, call.folder, [&](QByteArrayView bytes) {
        handles.write(1, bytes);
        reader.addOutput(bytes);
        if (!report.tool)
            return;
        if (const int percent = progress.add(bytes); percent >= 0)
            heldBack = percent;
        if (heldBack >= 0 && (heldBack == 100 || !sinceWritten.isValid() || sinceWritten.elapsed() >= 100))
            writeStep();
    });
    if (heldBack >= 0)
        writeStep();
    statusFile.close();
    reader.endOutput();
    report.ran =
        QStringLiteral("ran %1%2, %3")
            .arg(file, throughWine ? QStringLiteral(" through wine") : QString(), duration(clock.elapsed()));

    int status = 9009;
    const bool errorFile = QFileInfo(workFile(WorkFile::Errors)).isFile();
    const QString ownEnd =
        reader.leaks() ? QStringLiteral("the map leaks") : QStringLiteral("stopped by an error");
    switch (end.kind) {
    case ToolEnd::Kind::NotStarted:
        handles.complain(QStringLiteral("'%1' could not be run: %2").arg(call.name, end.reason));
        report.ran.clear();
        report.outcome = QStringLiteral("could not be started: ") + end.reason;
        break;
    case ToolEnd::Kind::Signalled:
        status = 128 + end.code;
        // A tool that dies after printing its own error failed for that error.
        report.outcome = reader.hasCause() ? ownEnd + QStringLiteral(", then it ") + signalEnd(end.code)
                                           : signalEnd(end.code);
        break;
    case ToolEnd::Kind::Exited:
        status = end.code;
        // Without a plan a leak is seen in the output alone: hlbsp ends well after one.
        report.ok = end.code == 0 && !errorFile && !reader.leaks();
        if (report.ok)
            report.outcome = QStringLiteral("ok");
        else if (end.code != 0 && !reader.leaks())
            report.outcome = QStringLiteral("failed with status %1").arg(end.code);
        else
            report.outcome = ownEnd;
        break;
    }
    if (!report.ok) {
        const QString folder = QDir::toNativeSeparators(call.folder);
        const QString pointfile = workFile(WorkFile::Pointfile);
        if (QFileInfo(pointfile).isFile())
            report.pointfile = QDir::toNativeSeparators(pointfile);
        report.cause = reader.causeLines(report.pointfile, folder);
        if (report.cause.isEmpty() && report.tool) {
            // Said only in the log, where a tool's output went elsewhere.
            ToolFailureReader logReader;
            readLogSince(workFile(WorkFile::Log), logStart, logReader);
            report.cause = logReader.causeLines({}, folder);
        }
    }
    keep();
    return status;
}

bool ToolRunReport::startProgram(const LaunchRequest& request, QString* error)
{
    return m_launcher.LaunchCommand(request, error);
}

// xcopy's own words; the summary names the failed copy beside the programs.
void ToolRunReport::copyEnded(const QString& failure)
{
    if (failure.isEmpty()) {
        m_copiedAfter = m_programs.size();
        return;
    }
    m_programs << ProgramEnd{QStringLiteral("xcopy"),
                             {},
                             {},
                             QStringLiteral("failed with status 4, nothing was copied"),
                             false,
                             {failure},
                             {}};
}

// The pointfile to load in the map editor: the one the script put beside the map, where the editor
// looks, where it is there and the same as the one the tool wrote.
QString ToolRunReport::loadedPointfile(const QString& written) const
{
    if (!m_plan || m_plan->pointfileCopy.isEmpty() || !sameBytes(written, m_plan->pointfileCopy))
        return written;
    return m_plan->pointfileCopy;
}

QStringList ToolRunReport::summary()
{
    if (m_summaryShown || m_programs.isEmpty())
        return {};
    m_summaryShown = true;

    // An entity update keeps the map of the compile before, and only the result of the tools the plan
    // names decides its copy: the tools after them have no work files of a full compile and fail, which
    // is no fault of the map.
    const bool updates = m_plan && m_plan->updatesExistingMap;
    const auto update = std::find_if(m_programs.cbegin(), m_programs.cend(), [&](const ProgramEnd& run) {
        return updates && run.tool && m_plan->decidesCopy(*run.tool) && run.ok;
    });
    const qsizetype updated = update - m_programs.cbegin();
    const bool updateCopied =
        update != m_programs.cend() && m_copiedAfter > updated &&
        std::any_of(update, m_programs.cend(), [](const ProgramEnd& run) { return !run.ok; });

    QStringList lines{QString(), QStringLiteral("How each program ended:")};
    for (qsizetype i = 0; i < m_programs.size(); ++i) {
        const ProgramEnd& run = m_programs.at(i);
        const QString ran = run.ran.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(run.ran);
        lines << QStringLiteral("  %1%2: %3").arg(run.name, ran, run.outcome);
        // After an entity update the tool's own words suffice; there is nothing to mend.
        QStringList cause = updateCopied && i > updated ? run.cause.mid(0, 1) : run.cause;
        if (!run.pointfile.isEmpty())
            cause.replaceInStrings(LeakAdvice(run.pointfile), LeakAdvice(loadedPointfile(run.pointfile)));
        for (const QString& line : std::as_const(cause))
            lines << QStringLiteral("      ") + line;
    }
    if (updateCopied) {
        lines << QStringLiteral("OnlyEnts: %1 updated the entities of the map compiled before, in place, and "
                                "its result alone decides the copy.")
                     .arg(update->name)
              << QStringLiteral("The tools after it fail for want of the work files of a full compile, "
                                "which leaves that map as it is: it was copied.");
    }
    return lines;
}

} // namespace vbc
