#include "compileaction.h"

#include "commandline.h"
#include "files.h"
#include "runmap.h"
#include "scriptletters.h"
#include "textnumber.h"
#include "toolfailure.h"
#include "toollines.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace vbc {

// The ten lines that run the tools and copy the map, with lines added around them so that a failed
// compile never reaches the copy: the tools report an error through their exit status, and hlbsp (a leak)
// only through "<map>.err". Each tool's line is followed by both tests; a failure jumps past the copy
// to lines that name the tool and the cause, and a failed copy to the last of them, which says that the
// map was not copied. The compile also starts without the ".bsp" and ".err" of an earlier one, so that
// neither can pass for this compile's; only OnlyEnts keeps the ".bsp", which hlcsg updates in place.
// Then hlcsg's result alone decides the copy: the tools after it find none of the work files of a full
// compile, fail, and leave the updated map as it is.
QStringList BatchScriptLines(const QString& programFolder, const QString& csgLine, const QString& bspLine,
                             const QString& visLine, const QString& radLine, const QString& mapName,
                             const QString& compiledMapsFolder, bool updatesExistingMap,
                             const QString& afterCopy)
{
    const QString errorFile = ScriptName(mapName + QStringLiteral(".err"));
    const QString compiledMap = ScriptName(mapName + QStringLiteral(".bsp"));
    const QString outputFolder = QLatin1Char('"') + ScriptQuotedText(compiledMapsFolder) + QLatin1Char('"');
    const QString mapArgument = QLatin1Char(' ') + ScriptName(mapName + QStringLiteral(".map"));
    const QString answerFile = ScriptName(mapName + QStringLiteral(".out"));

    QStringList lines{
        QStringLiteral("@echo off"),
        QStringLiteral("cd\\"),
        QStringLiteral("cd ") + ScriptName(programFolder),
        QStringLiteral("if exist %1 del %1").arg(errorFile),
    };
    if (!updatesExistingMap)
        lines << QStringLiteral("if exist %1 del %1").arg(compiledMap);

    QStringList failures;
    const QString toolLines[] = {csgLine, bspLine, visLine, radLine};
    for (const Tool tool : kTools) {
        const QString& toolLine = toolLines[std::size_t(tool)];
        lines << toolLine;
        if (toolLine.isEmpty() || (updatesExistingMap && tool != Tool::Csg))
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
        failures << QLatin1Char(':') + label << QStringLiteral("echo %1.exe failed.").arg(label)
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
    const QString log = ScriptName(mapName + QStringLiteral(".log"));
    const QString pointfile = mapName + QStringLiteral(".pts");
    const QStringList cause{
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
        QStringLiteral("echo ") + LeakAdvice(ScriptName(JoinPath(programFolder, pointfile))),
    };

    lines << QStringLiteral("xcopy ") + compiledMap + QLatin1Char(' ') + outputFolder +
                 QStringLiteral(" /Y /Q")
          << QStringLiteral("if %errorlevel% neq 0 goto notcopied");
    if (!afterCopy.isEmpty())
        lines << afterCopy;
    lines << QStringLiteral("goto copied") << failures << cause << QStringLiteral(":failed")
          << QStringLiteral("echo See its messages above, and the log %1 in %2.")
                 .arg(log, ScriptName(programFolder))
          << QStringLiteral(":notcopied")
          << QStringLiteral("echo The map was not copied to %1.").arg(outputFolder)
          << QStringLiteral(":copied") << QStringLiteral("cd\\") << QStringLiteral("pause");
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

// The refusal for the first name the script would carry that holds a character it cannot: a double
// quote ends the quotes around a name, and a line end starts a new command. Empty when all can go in.
QString uncarriedName(const CompileSettings& s, const QString& programFolder)
{
    const auto name = [](const char* what) { return QStringLiteral("name of the ") + QLatin1String(what); };
    QList<std::pair<QString, QString>> names = {{name("source map"), s.SourceMapPath},
                                                {name("map"), s.MapName},
                                                {name("output folder"), s.CompiledMapsFolder},
                                                {name("program folder"), programFolder}};
    for (const QList<ToolSwitch>* table : SwitchTablesRun(s)) {
        for (const ToolSwitch& row : *table) {
            if (const auto* file = std::get_if<FileSwitch>(&row); file && WritesFileSwitch(s.*file->field))
                names.append({name(file->what), s.*file->field});
            if (std::holds_alternative<WadIncludeSwitch>(row)) {
                for (const WadInclude& wad : s.WadIncludes)
                    names.append({name("wad include"), wad.path});
            }
        }
    }
    if (s.RunMapAfterCompile) {
        names.append({name("game"), s.GameExecutable});
        names.append({QStringLiteral("game parameters text"), s.GameParameters});
    }

    for (const auto& [what, text] : names) {
        for (const QChar c : text) {
            QString character;
            if (c == u'"')
                character = QStringLiteral("the character \"");
            else if (c == u'\r' || c == u'\n')
                character = QStringLiteral("a line break");
            else
                continue;
            return QStringLiteral("The %1 holds %2, which the compile script cannot carry:\n%3")
                .arg(what, character, text);
        }
    }
    return {};
}

// The texts a row of the switch tables writes into a line as typed: a custom value's while custom is
// selected, the wad configuration's name.
QStringList typedTexts(const ToolSwitch& row, const CompileSettings& s)
{
    if (const auto* value = std::get_if<ValueSwitch>(&row))
        return (s.*value->field).custom ? (s.*value->field).texts : QStringList();
    if (const auto* text = std::get_if<TextSwitch>(&row))
        return {s.*text->field};
    return {};
}

// The refusal for the first typed text of the script that holds a character the command interpreter
// acts on (it would redirect, chain or expand rather than pass it on): the texts of the tool lines,
// whose values here are numbers and names, and the game parameters where the game is started after the
// compile. Texts of a tool that is not run are not in the script. Empty when none does.
QString interpretedText(const CompileSettings& s)
{
    QList<std::tuple<QString, QString, const char*>> texts; // what, the text, who it is for
    for (const QList<ToolSwitch>* table : SwitchTablesRun(s)) {
        for (const ToolSwitch& row : *table) {
            for (const QString& text : typedTexts(row, s))
                texts.append({QStringLiteral("value of ") + SwitchWord(row), text, "the tool"});
        }
    }
    if (s.RunMapAfterCompile)
        texts.append({QStringLiteral("game parameters text"), s.GameParameters, "the game"});

    for (const auto& [what, text, receiver] : texts) {
        const auto held = std::find_if(text.cbegin(), text.cend(),
                                       [](QChar c) { return QStringView(u"%^&|<>").contains(c); });
        if (held == text.cend())
            continue;
        return QStringLiteral("The %1 holds the character %2, which the command interpreter would act on "
                              "instead of passing it to %3:\n%4")
            .arg(what, *held, QLatin1String(receiver), text);
    }
    return {};
}

} // namespace

void StartCompile(const CompileSettings& settings, Services& services)
{
    // The game is tested as "Run Map" tests it, before anything is compiled that it could not be run on.
    if (settings.RunMapAfterCompile) {
        if (const QString refusal = GameAndMapsRefusal(settings); !refusal.isEmpty()) {
            services.messages.ShowMessage(refusal);
            return;
        }
    }
    if (!IsFilledIn(settings.SourceMapPath) || !FileExists(settings.SourceMapPath)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoSourceMapMessage));
        return;
    }
    // A file named as the folder would be overwritten by the compiled map.
    if (!IsFilledIn(settings.CompiledMapsFolder) || !IsFolder(settings.CompiledMapsFolder)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoOutputFolderMessage));
        return;
    }

    for (const QString& refusal :
         {uncarriedName(settings, services.programFolder), interpretedText(settings)}) {
        if (!refusal.isEmpty()) {
            services.messages.ShowMessage(refusal);
            return;
        }
    }

    const ToolLines lines = ComposeToolLines(settings);
    const QString& folder = services.programFolder;
    QString error;

    // Refused before anything is written: the command interpreter would hand the tools other letters.
    const QStringList scriptLines =
        BatchScriptLines(folder, lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine, settings.MapName,
                         settings.CompiledMapsFolder, settings.OnlyEnts,
                         settings.RunMapAfterCompile ? GameStartLine(settings) : QString());
    const QString unwritable = UnwritableScriptMessage(scriptLines);
    if (!unwritable.isEmpty()) {
        services.messages.ShowMessage(unwritable);
        return;
    }

    const QString mapCopy = JoinPath(folder, settings.MapName + QStringLiteral(".map"));
    if (!copyMap(settings.SourceMapPath, mapCopy, &error)) {
        services.messages.ShowMessage(
            QStringLiteral("The map could not be copied into the program folder.\n") + error);
        return;
    }

    const QString script = JoinPath(folder, QStringLiteral("exec.bat"));
    if (!WriteBatchScript(script, scriptLines, &error)) {
        services.messages.ShowMessage(QStringLiteral("The compile script could not be written.\n") + error);
        return;
    }

    LaunchRequest request;
    request.kind = LaunchKind::Script;
    request.program = script;
    request.style = WindowStyle::NormalWithFocus;
    request.workingFolder = folder;
    request.title = QStringLiteral("Compiling ") + settings.MapName;
    if (!services.launcher.LaunchCommand(request, &error))
        services.messages.ShowMessage(QStringLiteral("The compile script could not be started.\n") + error);
}

} // namespace vbc
