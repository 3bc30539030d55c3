#include "compileaction.h"

#include "commandline.h"
#include "files.h"
#include "textnumber.h"
#include "toollines.h"

#include <QFileInfo>

namespace vbc {

QStringList BatchScriptLines(const QString& programFolder, const QString& csgLine, const QString& bspLine,
                             const QString& visLine, const QString& radLine, const QString& mapName,
                             const QString& compiledMapsFolder)
{
    return {
        QStringLiteral("@echo off"),
        QStringLiteral("cd\\"),
        QStringLiteral("cd ") + ScriptName(programFolder),
        csgLine,
        bspLine,
        visLine,
        radLine,
        QStringLiteral("xcopy ") + ScriptName(mapName + QStringLiteral(".bsp")) + QStringLiteral(" \"") +
            ScriptQuotedText(compiledMapsFolder) + QStringLiteral("\" /Y /Q"),
        QStringLiteral("cd\\"),
        QStringLiteral("pause"),
    };
}

bool WriteBatchScript(const QString& scriptPath, const QString& programFolder, const QString& csgLine,
                      const QString& bspLine, const QString& visLine, const QString& radLine,
                      const QString& mapName, const QString& compiledMapsFolder, QString* error)
{
    return WriteTextLines(
        scriptPath,
        BatchScriptLines(programFolder, csgLine, bspLine, visLine, radLine, mapName, compiledMapsFolder),
        error, Sync::Lazily); // made afresh at every press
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
    QList<std::pair<const char*, QString>> names = {{"source map", s.SourceMapPath},
                                                    {"map", s.MapName},
                                                    {"output folder", s.CompiledMapsFolder},
                                                    {"program folder", programFolder}};
    const std::pair<const char*, QString> files[] = {
        {"hull file", s.HullFile},
        {"null file", s.NullFile},
        {"wad.cfg file", s.WadCfgFile},
        {"lights file", s.PerformRad ? s.LightsFile : QString()}};
    for (const auto& file : files) {
        if (WritesFileSwitch(file.second))
            names << file;
    }
    for (const WadInclude& wad : s.WadIncludes)
        names.append({"wad include", wad.path});

    for (const auto& [what, name] : names) {
        for (const QChar c : name) {
            QString character;
            if (c == u'"')
                character = QStringLiteral("the character \"");
            else if (c == u'\r' || c == u'\n')
                character = QStringLiteral("a line break");
            else
                continue;
            return QStringLiteral("The name of the %1 holds %2, which the compile script cannot carry:\n%3")
                .arg(QLatin1String(what), character, name);
        }
    }
    return {};
}

} // namespace

void StartCompile(const CompileSettings& settings, Services& services)
{
    if (!IsFilledIn(settings.SourceMapPath) || !FileExists(settings.SourceMapPath)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoSourceMapMessage));
        return;
    }
    if (!IsFilledIn(settings.CompiledMapsFolder) || !FolderExists(settings.CompiledMapsFolder)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoOutputFolderMessage));
        return;
    }

    if (const QString refusal = uncarriedName(settings, services.programFolder); !refusal.isEmpty()) {
        services.messages.ShowMessage(refusal);
        return;
    }

    const ToolLines lines = ComposeToolLines(settings);
    const QString& folder = services.programFolder;
    QString error;

    const QString mapCopy = JoinPath(folder, settings.MapName + QStringLiteral(".map"));
    if (!copyMap(settings.SourceMapPath, mapCopy, &error)) {
        services.messages.ShowMessage(
            QStringLiteral("The map could not be copied into the program folder.\n") + error);
        return;
    }

    const QString script = JoinPath(folder, QStringLiteral("exec.bat"));
    if (!WriteBatchScript(script, folder, lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine,
                          settings.MapName, settings.CompiledMapsFolder, &error)) {
        services.messages.ShowMessage(QStringLiteral("The compile script could not be written.\n") + error);
        return;
    }

    LaunchRequest request;
    request.kind = LaunchKind::Script;
    request.program = script;
    request.style = WindowStyle::NormalWithFocus;
    request.workingFolder = folder;
    if (!services.launcher.LaunchCommand(request, &error))
        services.messages.ShowMessage(QStringLiteral("The compile script could not be started.\n") + error);
}

} // namespace vbc
