#include "compileaction.h"

#include "commandline.h"
#include "files.h"
#include "scriptletters.h"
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
        error, Sync::Lazily, CodePage::Console); // made afresh at every press
}

namespace {

// Copying a file onto itself would empty it: a map picked from the program folder stays as it is.
bool copyMap(const QString& source, const QString& destination, QString* error)
{
    if (QFileInfo::exists(destination) && QFileInfo(source) == QFileInfo(destination))
        return true;
    return CopyFile(source, destination, error);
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

    const ToolLines lines = ComposeToolLines(settings);
    const QString& folder = services.programFolder;
    QString error;

    // Refused before anything is written: the command interpreter would hand the tools other letters.
    const QString unwritable = UnwritableScriptMessage(
        BatchScriptLines(folder, lines.CsgLine, lines.BspLine, lines.VisLine, lines.RadLine, settings.MapName,
                         settings.CompiledMapsFolder));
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
