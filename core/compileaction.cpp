#include "core/compileaction.h"

#include "core/commandline.h"
#include "core/compilechecks.h"
#include "core/compilestatus.h"
#include "core/entityupdate.h"
#include "core/runmap.h"
#include "core/scriptletters.h"
#include "core/textnumber.h"
#include "core/toolfailure.h"
#include "core/toollines.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vbc {

// The ten lines that run the tools and copy the map, with lines added around them so that a failed
// compile never reaches the copy: the tools report an error through their exit status, and hlbsp (a leak)
// only through "<map>.err". Each tool's line is followed by both tests; a failure jumps past the copy
// to lines that name the tool and the cause, and a failed copy to the last of them, which says that the
// map was not copied. The compile also starts without the ".bsp" and ".err" of an earlier one, so that
// neither can pass for this compile's; only OnlyEnts keeps the ".bsp", which hlcsg updates in place.
// Then hlcsg's result alone decides the copy: the tools after it find none of the work files of a full
// compile, fail, and leave the updated map as it is.
QStringList BatchScriptLines(const CompilePlan& plan)
{
    const QString errorFile = ScriptName(plan.workFileName(WorkFile::Errors));
    const QString compiledMap = ScriptName(plan.workFileName(WorkFile::Compiled));
    const QString outputFolder =
        QLatin1Char('"') + ScriptQuotedText(plan.compiledMapsFolder) + QLatin1Char('"');
    const QString mapArgument = QLatin1Char(' ') + ScriptName(plan.workFileName(WorkFile::Map));
    const QString answerFile = ScriptName(plan.workFileName(WorkFile::Answer));
    const QString status = QString::fromLatin1(kScriptStatusFile);

    QStringList lines{
        QStringLiteral("@echo off"),
        QStringLiteral("cd\\"),
        QStringLiteral("cd ") + ScriptName(plan.programFolder),
        QStringLiteral("echo started>") + status,
        QStringLiteral("if exist %1 del %1").arg(errorFile),
    };
    if (!plan.updatesExistingMap)
        lines << QStringLiteral("if exist %1 del %1").arg(compiledMap);

    // The status file tells whoever follows the compile where it is: each tool as it starts, then how it
    // ended. Each line is appended whole, so that a reader never sees half of one.
    const auto say = [&status](const QString& what) {
        return QStringLiteral(">>%1 echo %2").arg(status, what);
    };
    const qsizetype toolsRun = std::count_if(plan.toolLines.cbegin(), plan.toolLines.cend(),
                                             [](const QString& line) { return !line.isEmpty(); });
    int toolIndex = 0;
    // The console's window names the map and the tool running; the interpreter would act on these
    // characters in a title.
    QString titleName = plan.mapName;
    for (QChar& c : titleName) {
        if (QStringView(u"&|<>^%\"").contains(c))
            c = u'_';
    }

    QStringList failures;
    for (const Tool tool : kTools) {
        const QString& toolLine = plan.toolLines[std::size_t(tool)];
        if (!toolLine.isEmpty()) {
            ++toolIndex;
            lines << QStringLiteral("title %1: %2 (%3 of %4)")
                         .arg(titleName)
                         .arg(ToolName(tool))
                         .arg(toolIndex)
                         .arg(toolsRun)
                  << say(QStringLiteral("tool %1 %2 %3").arg(toolIndex).arg(toolsRun).arg(ToolName(tool)));
        }
        lines << toolLine;
        if (toolLine.isEmpty() || (plan.updatesExistingMap && tool != Tool::Csg))
            continue; // a tool that is not run keeps its empty line; see above for OnlyEnts
        // A failure jumps to the label named after the tool.
        const QString label = ToolName(tool);
        lines << QStringLiteral("if %errorlevel% neq 0 goto ") + label
              << QStringLiteral("if exist %1 goto %2").arg(errorFile, label);
        // The interpreter cannot keep a program's output while it shows it, and a tool says that it
        // does not know a switch only there, before it opens its log. Asked again with its switches
        // alone, without the map, it gives that answer at once and touches no file.
        const QString switchesAlone = toolLine.endsWith(mapArgument) ? toolLine.chopped(mapArgument.size())
                                                                     : toolLine.section(u' ', 0, 0);
        failures << QLatin1Char(':') + label << say(QStringLiteral("failed ") + label)
                 << QStringLiteral("echo %1.exe failed.").arg(label)
                 << QStringLiteral("%1 >%2 2>&1").arg(switchesAlone, answerFile)
                 << QStringLiteral("goto cause");
    }
    if (!failures.isEmpty())
        failures.removeLast(); // the last tool's lines run on into the common ones

    // The cause, from the tool's answer and from what this compile's tools wrote: its rejected switch,
    // else its leak with the pointfile to load, else the "Error:" lines of the error file, which the
    // script removed at its start. The log may be an earlier compile's, where no tool of this one opened
    // it (NoLog, a tool not found, a rejected switch): only the error file, which the tools write
    // beside an open log, shows that it is this compile's.
    const QString log = ScriptName(plan.workFileName(WorkFile::Log));
    const QString pointfile = plan.workFileName(WorkFile::Pointfile);
    QStringList cause{
        QStringLiteral(":cause"),
        QStringLiteral("find \"Unknown option\" <") + answerFile,
        QStringLiteral("if not errorlevel 1 goto failed"),
        QStringLiteral("if not exist %1 goto failed").arg(errorFile),
        QStringLiteral("if exist %1 goto leak").arg(ScriptName(pointfile)),
        QStringLiteral("find \"Error:\" <") + errorFile,
        QStringLiteral("goto failed"),
        QStringLiteral(":leak"),
        QStringLiteral("echo The map leaks near:"),
        QStringLiteral("find \"Entity \" <") + log,
    };
    // Map editors load the pointfile from beside the map; where it cannot be put there, the one of the
    // program folder is the one to load.
    const auto copyLine = [](const QString& name, const QString& destination) {
        return QStringLiteral("copy /y %1 \"%2\" >nul").arg(ScriptName(name), ScriptQuotedText(destination));
    };
    if (!plan.linefileCopy.isEmpty()) {
        const QString linefile = plan.workFileName(WorkFile::Linefile);
        cause << QStringLiteral("if exist %1 ").arg(ScriptName(linefile)) +
                     copyLine(linefile, plan.linefileCopy);
    }
    if (!plan.pointfileCopy.isEmpty()) {
        cause << copyLine(pointfile, plan.pointfileCopy) << QStringLiteral("if errorlevel 1 goto pointfile")
              << QStringLiteral("echo ") + LeakAdvice(ScriptName(plan.pointfileCopy))
              << QStringLiteral("goto failed") << QStringLiteral(":pointfile");
    }
    cause << QStringLiteral("echo ") + LeakAdvice(ScriptName(plan.workFile(WorkFile::Pointfile)));

    // xcopy asks whether a target it does not find is a file or a folder, and waits for an answer that
    // no one gives: a folder gone since "Compile !" is found missing first.
    const QString& maps = plan.compiledMapsFolder;
    const bool endsInSeparator = maps.endsWith(QDir::separator()) || maps.endsWith(u'/');
    const QString inFolder =
        QLatin1Char('"') +
        ScriptQuotedText(endsInSeparator ? maps + u'*' : JoinPath(maps, QStringLiteral("*"))) +
        QLatin1Char('"');
    lines << QStringLiteral("if not exist %1 goto notcopied").arg(inFolder)
          << QStringLiteral("xcopy ") + compiledMap + QLatin1Char(' ') + outputFolder +
                 QStringLiteral(" /Y /Q")
          << QStringLiteral("if %errorlevel% neq 0 goto notcopied") << say(QStringLiteral("copied"));
    if (!plan.afterCopy.isEmpty())
        lines << plan.afterCopy;
    lines << QStringLiteral("goto copied") << failures << cause << QStringLiteral(":failed")
          << QStringLiteral("echo See its messages above, and the log %1 in %2.")
                 .arg(log, ScriptName(plan.programFolder))
          << QStringLiteral(":notcopied") << say(QStringLiteral("notcopied"))
          << QStringLiteral("echo The map was not copied to %1.").arg(outputFolder)
          << QStringLiteral(":copied") << say(QStringLiteral("ended")) << QStringLiteral("cd\\");
    if (plan.waitsForKey)
        lines << QStringLiteral("pause");
    return lines;
}

namespace {

// The map's name on the game's command line inside the script: the interpreter would act on these
// characters outside quotes, and the game's parser removes the quotes again.
QString scriptMapArgument(const QString& mapName)
{
    const bool interpreted = std::any_of(mapName.cbegin(), mapName.cend(),
                                         [](QChar c) { return QStringView(u"&|<>^(),;=").contains(c); });
    return ScriptQuotedText(interpreted ? QuoteWindowsArgument(mapName, true) : GameMapArgument(mapName));
}

} // namespace

QString GameStartLine(const CompileSettings& settings)
{
    const LaunchRequest game = GameLaunch(settings, scriptMapArgument);
    // The script runs in the program folder, where a relative path would name another file than the
    // window's "Run Map" starts.
    QString program = game.program;
    if (QFileInfo(program).isRelative())
        program = QDir::toNativeSeparators(QFileInfo(program).absoluteFilePath());
    return QStringLiteral("start \"\" /min /d \"%1\" \"%2\" %3")
        .arg(ScriptQuotedText(game.workingFolder), ScriptQuotedText(program), game.nativeArguments);
}

bool WriteBatchScript(const QString& scriptPath, const QStringList& lines, QString* error)
{
    // Made afresh at every press.
    return WriteTextLines(scriptPath, lines, error, Sync::Lazily, CodePage::Console);
}

namespace {

// Copying a file onto itself would empty it: a map picked from the program folder stays as it is.
bool copyMap(const QString& source, const QString& destination, QString* error)
{
    if (QFileInfo::exists(destination) && QFileInfo(source) == QFileInfo(destination))
        return true;
    return CopyFile(source, destination, error);
}

// Where a leak file of the map goes beside the source map: there unless a file of the mapper's own
// stands in its place, or the source map lies in the program folder, where the tools write it anyway, or
// in a folder whose name the script cannot carry.
QString leakFileCopy(const CompileSettings& s, const QString& programFolder, const char* extension)
{
    const QFileInfo source(s.SourceMapPath);
    const QString copy =
        JoinPath(QDir::toNativeSeparators(source.absolutePath()), s.MapName + QLatin1String(extension));
    if (QFileInfo(source.absolutePath()) == QFileInfo(programFolder) || !MayReplaceLeakFile(copy) ||
        UncarriedCharacter(copy) || !FirstLetterOutside(CodePage::Console, copy).isEmpty())
        return {};
    return copy;
}

// Whether the script said that it is done: its console may still wait for a key, with nothing running.
bool scriptAtItsEnd(const QString& programFolder)
{
    return ReadCompileStatus(JoinPath(programFolder, QString::fromLatin1(kScriptStatusFile))).ended;
}

} // namespace

CompilePlan PlanCompile(const CompileSettings& settings, const QString& programFolder)
{
    const ToolLines lines = ComposeToolLines(settings);
    CompilePlan plan;
    plan.programFolder = programFolder;
    plan.mapName = settings.MapName;
    plan.sourceMap = settings.SourceMapPath;
    plan.compiledMapsFolder = settings.CompiledMapsFolder;
    plan.toolLines = {lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine};
    plan.updatesExistingMap = settings.OnlyEnts;
    if (settings.RunMapAfterCompile)
        plan.afterCopy = GameStartLine(settings);
    plan.pointfileCopy = leakFileCopy(settings, programFolder, ".pts");
    plan.linefileCopy = leakFileCopy(settings, programFolder, ".lin");
    return plan;
}

namespace {

// What keeps the script of the plan from being written: a line the interpreter would not run whole, or
// letters it would hand the tools as others. Empty where nothing does.
QString scriptRefusal(const QStringList& scriptLines, const CompileSettings& settings,
                      const CompilePlan& plan)
{
    const QString longLine = LongLineRefusal(scriptLines, settings, plan);
    return longLine.isEmpty() ? UnwritableScriptMessage(scriptLines) : longLine;
}

} // namespace

std::optional<CompilePlan> StartCompile(const CompileSettings& asSet, Services& services,
                                        const CompileRequest& request)
{
    const InstalledTools* tools = request.tools;
    // The game is tested as "Run Map" tests it, before anything is compiled that it could not be run on.
    if (asSet.RunMapAfterCompile) {
        if (const QString refusal = GameAndMapsRefusal(asSet); !refusal.isEmpty()) {
            services.messages.ShowMessage(refusal);
            return std::nullopt;
        }
    }
    if (!IsFilledIn(asSet.SourceMapPath) || !FileExists(asSet.SourceMapPath)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoSourceMapMessage));
        return std::nullopt;
    }
    // A file named as the folder would be overwritten by the compiled map.
    if (!IsFilledIn(asSet.CompiledMapsFolder) || !IsFolder(asSet.CompiledMapsFolder)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoOutputFolderMessage));
        return std::nullopt;
    }
    const QString& folder = services.programFolder;
    CompileSettings settings = asSet;
    CompilePlan plan = PlanCompile(settings, folder);
    plan.waitsForKey = request.waitForKey;
    QStringList scriptLines = BatchScriptLines(plan);
    // Refused before anything is asked or written.
    for (const QString& refusal :
         {SettingsRefusal(settings, folder), scriptRefusal(scriptLines, settings, plan)}) {
        if (!refusal.isEmpty()) {
            services.messages.ShowMessage(refusal);
            return std::nullopt;
        }
    }

    const QString script = plan.script();
    // A second compile in the same folder would overwrite the map copy and the work files of the first,
    // and both would fail.
    const bool earlierRun = services.launcher.scriptRunning(script);
    const bool waitsForKey = earlierRun && scriptAtItsEnd(folder);
    if (earlierRun && !waitsForKey &&
        !services.messages.askYesNo(QString::fromLatin1(kCompileRunningQuestion)))
        return std::nullopt;
    // Where only entities changed, an entity update gives in a second what a full compile would: for this
    // compile alone, the tab's box staying as it is.
    if (const std::optional<EntityUpdateOffer> offer = OfferEntityUpdate(plan);
        offer && services.messages.askYesNo(offer->question())) {
        settings.OnlyEnts = true;
        plan = PlanCompile(settings, folder);
        plan.waitsForKey = request.waitForKey;
        scriptLines = BatchScriptLines(plan);
        if (const QString refusal = scriptRefusal(scriptLines, settings, plan); !refusal.isEmpty()) {
            services.messages.ShowMessage(refusal);
            return std::nullopt;
        }
    }
    if (tools) {
        const QString question = RefusedSwitchQuestion(settings, *tools);
        if (!question.isEmpty() && !services.messages.askYesNo(question))
            return std::nullopt;
    }

    QString error;
    if (!copyMap(settings.SourceMapPath, plan.workFile(WorkFile::Map), &error)) {
        services.messages.ShowMessage(
            QStringLiteral("The map could not be copied into the program folder.\n") + error);
        return std::nullopt;
    }

    // An earlier run that only waits for its key is done; its interpreter may hold the script open.
    if (waitsForKey)
        services.launcher.closeFinished(script);
    // The status of an earlier compile would pass for this one's until its script starts.
    QFile::remove(JoinPath(folder, QString::fromLatin1(kScriptStatusFile)));
    // The plan goes first: a console finds it beside the script, and takes it for the script it was
    // written for alone.
    if (!WriteFileBytes(JoinPath(folder, QString::fromLatin1(kScriptPlanFile)),
                        PlanFileBytes(plan, scriptLines), &error, Sync::Lazily) ||
        !WriteBatchScript(script, scriptLines, &error)) {
        services.messages.ShowMessage(QStringLiteral("The compile script could not be written.\n") + error);
        return std::nullopt;
    }

    LaunchRequest launch;
    launch.kind = LaunchKind::Script;
    launch.program = script;
    launch.style = WindowStyle::NormalWithFocus;
    launch.workingFolder = folder;
    launch.title = QStringLiteral("Compiling ") + settings.MapName;
    if (!services.launcher.LaunchCommand(launch, &error)) {
        services.messages.ShowMessage(QStringLiteral("The compile script could not be started.\n") + error);
        return std::nullopt;
    }
    return plan;
}

} // namespace vbc
