/*
 * Compiles maps from the command line without a window. It parses the arguments and loads the
 * presets and paths.dat settings. It waits while the installed tools are asked which switches they
 * refuse, then compiles each map in turn through StartCompile. Its Services are a launcher that
 * runs the script in this terminal, a message sink that answers questions from --yes, and file
 * dialogs that pick nothing. A CompileFollower tracks each compile inside a nested event loop, and
 * one results line per map follows. The exit status is 0 when all maps were copied, 1 when any was
 * not, and 2 for an unusable command line.
 */
#include "ui/commandlinecompile.h"

#include "core/compileaction.h"
#include "core/compilefollower.h"
#include "core/installedtools.h"
#include "core/presets.h"
#include "persistence/pathsfile.h"
#include "persistence/presetsfile.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <csignal>

namespace vbc {
namespace {

// The name shown in usage and error lines, and by --version.
constexpr char kProgram[] = "velmora-batch-compiler";

// The script runs in this terminal, its output going there, and the program waits for it.
class TerminalLauncher : public Launcher
{
public:
    // Only scripts run here, through ScriptHere, with their output forwarded to this terminal; any
    // other launch goes to SystemLauncher. The script has 30 seconds to start before this reports
    // a failure.
    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        if (request.kind != LaunchKind::Script)
            return SystemLauncher().LaunchCommand(request, error);
        const LaunchRequest here = ScriptHere(request.program);
        m_process.setProgram(here.program);
        m_process.setArguments(here.arguments);
#ifdef Q_OS_WIN
        m_process.setNativeArguments(here.nativeArguments);
#endif
        m_process.setWorkingDirectory(here.workingFolder);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // With standard input on the null device, a script that reads input gets end of file
        // rather than waiting on the terminal.
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.start();
        if (m_process.waitForStarted(30000))
            return true;
        if (error)
            *error = QStringLiteral("%1 could not be started: %2").arg(here.program, m_process.errorString());
        return false;
    }
    bool scriptRunning(const QString& script) override
    {
        // A script counts as running while this launcher's process runs or while the system
        // launcher sees it.
        return m_process.state() != QProcess::NotRunning || SystemLauncher().scriptRunning(script);
    }
    // Nothing is closed when a compile finishes from the command line.
    void closeFinished(const QString&) override {}

    QProcess& process()
    {
        return m_process;
    }

private:
    QProcess m_process;
};

// A refusal is an error; a question is answered No, which stops the map, unless --yes answers Yes.
class CommandLineMessages : public MessageSink
{
public:
    // Only a reference to the output is kept, so the output must outlive these messages.
    CommandLineMessages(const CommandLineOutput& output, bool yes) : m_output(output), m_yes(yes) {}

    void ShowMessage(const QString& text) override
    {
        // Each message is printed to the error output and kept as the refusal, replacing any
        // earlier one.
        m_refusal = text;
        m_output.complain(text);
    }
    bool askYesNo(const QString& question, const QString& = {}) override
    {
        m_output.complain(question);
        m_output.complain(m_yes ? QStringLiteral("Yes, as --yes answers.")
                                : QStringLiteral("No: --yes answers Yes to such a question."));
        // Only a No is kept as the refusal, and only the question's first line.
        if (!m_yes)
            m_refusal = question.section(u'\n', 0, 0);
        return m_yes;
    }

    // Nothing asks for a line of text on the way to a compile.
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

    // What kept the last map from being compiled.
    QString takeRefusal() { return std::exchange(m_refusal, QString()); }

private:
    const CommandLineOutput& m_output;
    bool m_yes;
    QString m_refusal;
};

// No file is picked on the way to a compile.
class NoFileDialogs : public FileDialogs
{
public:
    QString askFileToOpen(const QString&, const QString&) override { return {}; }
};

// Atomic because the signal handler writes it while the compile loop and its timer read it.
std::atomic_bool interrupted = false;

// Ctrl+C stops the tool running, with the script's console, which gets it too; the maps done are still
// told, and no map after it is compiled.
void onInterrupt(int)
{
    interrupted = true;
}

// The presets a name may give: those that come with the program, then the user's.
QList<std::pair<QString, PresetValues>> presetsOf(const PresetsFile& file)
{
    // Built-in presets come first, and unnamed user presets are skipped. The lookup takes the
    // first name that matches, so a built-in wins over a user preset of the same name.
    QList<std::pair<QString, PresetValues>> presets = BuiltInPresets();
    for (const Preset& preset : file.presets) {
        if (!preset.name.isEmpty())
            presets.append({preset.name, preset.values});
    }
    return presets;
}

// How a map's compile ended, for the line the command line gives each map.
struct MapResult
{
    QString map;
    bool good = false;
    QString said;
};

QString seconds(qint64 milliseconds)
{
    // Milliseconds to seconds with one decimal: 1234 gives "1.2 s".
    return QString::number(double(milliseconds) / 1000, 'f', 1) + QStringLiteral(" s");
}

MapResult resultOf(const CompileFollower& follower)
{
    const CompileFollower::Outcome& outcome = follower.outcome();
    const CompilePlan& plan = follower.plan();
    MapResult result{plan.mapName, false, {}};
    // Only Copied counts as good. Closed and Running are both reported as stopped, naming the tool
    // that was running when there was one.
    switch (outcome.result) {
    case CompileFollower::Result::Copied:
        result.good = true;
        result.said = QStringLiteral("%1 (%2) %3")
                          .arg(plan.updatesExistingMap ? QStringLiteral("entities updated and copied")
                                                       : QStringLiteral("copied"),
                               seconds(outcome.elapsed),
                               JoinPath(plan.compiledMapsFolder, plan.workFileName(WorkFile::Compiled)));
        break;
    case CompileFollower::Result::Failed:
        result.said =
            QStringLiteral("failed in %1 (%2)").arg(ToolName(*outcome.failed), seconds(outcome.elapsed));
        if (!outcome.cause.headline.isEmpty())
            result.said += QStringLiteral(": ") + outcome.cause.headline;
        break;
    case CompileFollower::Result::NotCopied:
        result.said = QStringLiteral("not copied (%1)").arg(seconds(outcome.elapsed));
        break;
    case CompileFollower::Result::Closed:
    case CompileFollower::Result::Running:
        result.said = outcome.running ? QStringLiteral("stopped while %1 ran (%2)")
                                            .arg(ToolName(*outcome.running), seconds(outcome.elapsed))
                                      : QStringLiteral("stopped (%1)").arg(seconds(outcome.elapsed));
        break;
    }
    return result;
}

} // namespace

bool WantsCommandLine(const QStringList& arguments)
{
    // Any argument at all chooses the command line over the window.
    return !arguments.isEmpty();
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool compile = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A value may not start with "--": "--preset --run" is an error rather than a preset named
        // "--run".
        const auto value = [&](QString& into) {
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                into = arguments.at(++i);
            else
                line.error = argument + QStringLiteral(" needs a value");
        };
        if (argument == u"--compile")
            compile = true;
        else if (argument == u"--preset")
            value(line.preset);
        else if (argument == u"--maps")
            value(line.mapsFolder);
        else if (argument == u"--run")
            line.run = true;
        else if (argument == u"--yes")
            line.yes = true;
        else if (argument == u"--list-presets")
            line.listPresets = true;
        else if (argument == u"--help" || argument == u"-h")
            line.help = true;
        else if (argument == u"--version")
            line.version = true;
        else if (argument.startsWith(u'-') && argument.size() > 1)
            line.error = QStringLiteral("unknown option %1").arg(argument);
        else if (compile)
            line.maps << argument;
        else
            line.error = QStringLiteral("%1: a map is given after --compile").arg(argument);
        if (!line.error.isEmpty())
            return line;
    }
    // --compile with no map is an error. With neither --compile nor --list-presets, --help or
    // --version, there is nothing to do.
    if (compile && line.maps.isEmpty())
        line.error = QStringLiteral("--compile needs at least one map");
    else if (!compile && !line.listPresets && !line.help && !line.version)
        line.error = QStringLiteral("nothing to do: give --compile and a map");
    return line;
}

QString CommandLineUsage()
{
    return QStringLiteral(
               "usage: %1 --compile MAP... [--preset NAME] [--maps FOLDER] [--run] [--yes]\n"
               "       %1 --list-presets | --help | --version\n"
               "\n"
               "Compiles each map in turn, without a window, in the program folder and with its tools, as\n"
               "\"Compile !\" does: the options of the preset NAME (the start values without one), the paths "
               "of\n"
               "paths.dat beside the program. Then one line for each map: its name, how it ended, the time,\n"
               "and where its .bsp went or why it did not.\n"
               "\n"
               "  --compile MAP...  the .map files to compile, one after another\n"
               "  --preset NAME     the options of a preset (see --list-presets)\n"
               "  --maps FOLDER     the folder to copy the compiled maps to, in place of paths.dat's\n"
               "  --run             starts the game on the last map once it compiled, as Run Map does\n"
               "  --yes             answers Yes where the window would ask (a switch the tools refuse, a\n"
               "                    compile still running, an entity update in place of a full compile)\n"
               "  --list-presets    the names of the presets\n"
               "\n"
               "Exit status: 0 when every map compiled and was copied, 1 when one did not, 2 for a command\n"
               "line that cannot be used.\n")
        .arg(QLatin1String(kProgram));
}

// Errors, --help and --version are handled before any file is read, so each works even when the
// program folder's files are missing.
int RunCommandLine(const QStringList& arguments, const QString& programFolder,
                   const CommandLineOutput& output)
{
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        output.complain(QStringLiteral("%1: %2\nSee %1 --help.").arg(QLatin1String(kProgram), line.error));
        return 2;
    }
    if (line.help) {
        output.print(CommandLineUsage());
        return 0;
    }
    if (line.version) {
        output.print(
            QStringLiteral("%1 %2").arg(QLatin1String(kProgram), QCoreApplication::applicationVersion()));
        return 0;
    }

    const PresetsFile presetsFile = LoadPresets(programFolder);
    const QList<std::pair<QString, PresetValues>> presets = presetsOf(presetsFile);
    // An unreadable presets file stops the run only when presets are needed, that is for
    // --list-presets or --preset.
    if (!presetsFile.readError.isEmpty() && (line.listPresets || !line.preset.isEmpty())) {
        output.complain(
            QStringLiteral("%1: %2 could not be read: %3")
                .arg(QLatin1String(kProgram), QLatin1String(kPresetsFileName), presetsFile.readError));
        return 2;
    }
    if (line.listPresets) {
        for (const auto& [name, values] : presets)
            output.print(name);
        return 0;
    }
    CompileSettings start;
    if (!line.preset.isEmpty()) {
        // Names are compared with SamePresetName; when none matches, every name is listed and the
        // run ends with status 2.
        const auto preset = std::find_if(presets.cbegin(), presets.cend(), [&line](const auto& p) {
            return SamePresetName(p.first, line.preset);
        });
        if (preset == presets.cend()) {
            QStringList names;
            for (const auto& [name, values] : presets)
                names << QStringLiteral("  ") + name;
            output.complain(
                QStringLiteral("%1: no preset is named \"%2\"; the presets are:\n%3\nSee %1 --help.")
                    .arg(QLatin1String(kProgram), line.preset, names.join(u'\n')));
            return 2;
        }
        // Lines of the preset that ApplyValues could not apply are reported, and the compile goes
        // on without them.
        for (const QString& skipped : ApplyValues(preset->second, start))
            output.complain(QStringLiteral("The preset's line %1").arg(skipped));
    }
    // paths.dat is applied after the preset, and --maps then replaces the compiled maps folder
    // with its absolute form.
    LoadPaths(programFolder, start);
    if (!line.mapsFolder.isEmpty())
        start.CompiledMapsFolder = QDir::toNativeSeparators(QFileInfo(line.mapsFolder).absoluteFilePath());

    // Which switches the tools in the program folder refuse, as the window learns at its start.
    InstalledTools tools(programFolder);
    // The tools are asked without blocking. A nested loop polls every 50 ms until they are done,
    // so the asking can complete before the first compile needs its answers.
    tools.ask();
    QEventLoop asking;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &asking, [&] {
        if (!tools.asking())
            asking.quit();
    });
    poll.start(50);
    asking.exec();
    poll.stop();

    interrupted = false;
    // The flag is reset and the previous handler kept, so it can be restored once all the maps are
    // done.
    const auto earlier = std::signal(SIGINT, onInterrupt);
    QList<MapResult> results;
    for (qsizetype i = 0; i < line.maps.size() && !interrupted; ++i) {
        // Each map starts from a fresh copy of the shared settings. Only the last map may start
        // the game, and only with --run.
        CompileSettings settings = start;
        settings.SourceMapPath = QDir::toNativeSeparators(QFileInfo(line.maps.at(i)).absoluteFilePath());
        settings.MapName = MapNameOf(settings.SourceMapPath);
        settings.RunMapAfterCompile = line.run && i + 1 == line.maps.size();

        // A new launcher, message sink and file dialogs for each map, so one map's process and
        // refusal never carry over to the next.
        TerminalLauncher launcher;
        CommandLineMessages messages(output, line.yes);
        NoFileDialogs fileDialogs;
        Services services{programFolder, launcher, messages, fileDialogs};
        output.print(QStringLiteral("=== %1").arg(settings.SourceMapPath));
        const std::optional<CompilePlan> plan = StartCompile(settings, services, {&tools, false});
        // A map without a plan is reported with the first line of what stopped it, and the next
        // map goes on.
        if (!plan) {
            results.append({settings.MapName, false,
                            QStringLiteral("not compiled: ") + messages.takeRefusal().section(u'\n', 0, 0)});
            continue;
        }
        // The follower sees the console as open while this map's script process runs.
        CompileFollower follower(*plan,
                                 [&launcher] { return launcher.process().state() != QProcess::NotRunning; });
        QEventLoop waiting;
        QObject::connect(&follower, &CompileFollower::ended, &waiting, &QEventLoop::quit);
        QObject::connect(&launcher.process(), &QProcess::finished, &follower, &CompileFollower::consoleGone);
        QTimer interruptions;
        // The signal handler only sets the flag. This 100 ms timer kills the running script, so
        // the follower sees the console go and ends.
        QObject::connect(&interruptions, &QTimer::timeout, &waiting, [&] {
            if (interrupted && launcher.process().state() != QProcess::NotRunning)
                launcher.process().kill();
        });
        interruptions.start(100);
        follower.start();
        // The loop is entered only while the follower runs, so a compile that ended in start()
        // does not wait.
        if (follower.running())
            waiting.exec();
        // Waits with no timeout for the script to exit before the launcher, and its QProcess, are
        // destroyed at the end of the iteration.
        launcher.process().waitForFinished(-1);
        // A copy stopped part way leaves nothing half written in the maps folder.
        ClearLeftoverPart(JoinPath(plan->compiledMapsFolder, plan->workFileName(WorkFile::Compiled)));
        results << resultOf(follower);
    }
    std::signal(SIGINT, earlier);

    output.print(QString());
    output.print(QStringLiteral("Results:"));
    bool allGood = true;
    for (const MapResult& result : std::as_const(results)) {
        output.print(QStringLiteral("  %1: %2").arg(result.map, result.said));
        allGood = allGood && result.good;
    }
    // Maps never reached because of Ctrl+C are still listed, and each one makes the status 1.
    for (qsizetype i = results.size(); i < line.maps.size(); ++i) {
        output.print(QStringLiteral("  %1: not compiled: stopped before it").arg(MapNameOf(line.maps.at(i))));
        allGood = false;
    }
    return allGood ? 0 : 1;
}

} // namespace vbc
