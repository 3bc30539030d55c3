/*
 * Starts the game on the compiled map. RunMap checks, in order, that the game and the
 * compiled-maps folder exist, that a source map is chosen, and that its .bsp lies in that folder.
 * It shows a message and stops at the first check that fails, and only then hands GameLaunch's
 * request to the launcher.
 */
#include "core/runmap.h"

#include "core/commandline.h"
#include "core/textnumber.h"
#include "platform/files.h"
#include "platform/windowsprogram.h"

#include <QDir>
#include <QFileInfo>

namespace vbc {

QString GameMapArgument(const QString& mapName)
{
    // A name with blanks goes in quotes, which the game's parser removes. An empty name stays empty.
    return mapName.isEmpty() ? mapName : QuoteWindowsArgument(mapName);
}

LaunchRequest GameLaunch(const CompileSettings& settings, QString (*mapArgument)(const QString&))
{
    const QString& game = settings.GameExecutable;
    LaunchRequest request;
    request.kind = LaunchKind::Program;
    request.program = game;
    // The command is carried twice: as a list, with the map name as one item and the parameters
    // split as Windows splits a command line, and as one native line in which mapArgument writes
    // the name, as in +map "my map" -dev.
    request.arguments = QStringList{QStringLiteral("+map"), settings.MapName} +
                        SplitWindowsCommandLine(settings.GameParameters);
    request.nativeArguments =
        QStringLiteral("+map ") + mapArgument(settings.MapName) + QLatin1Char(' ') + settings.GameParameters;
    request.style = WindowStyle::MinimisedWithFocus;
    // The game looks for its own files beside itself, as it does when started from its shortcut.
    request.workingFolder = QDir::toNativeSeparators(QFileInfo(game).absolutePath());
    return request;
}

QString GameAndMapsRefusal(const CompileSettings& settings)
{
    const QString& game = settings.GameExecutable;
    const QString& folder = settings.CompiledMapsFolder;
    // Each setting fails when it is empty or absent on disk. The game is checked before the
    // folder, so with both missing only the game's message shows.
    if (!IsFilledIn(game) || !FileExists(game))
        return QString::fromLatin1(kNoGameMessage);
    if (!IsFilledIn(folder) || !FolderExists(folder))
        return QString::fromLatin1(kNoCompiledMapsMessage);
    return {};
}

void RunMap(const CompileSettings& settings, Services& services)
{
    const QString& folder = settings.CompiledMapsFolder;
    if (const QString refusal = GameAndMapsRefusal(settings); !refusal.isEmpty()) {
        services.messages.ShowMessage(refusal);
        return;
    }
    if (!IsFilledIn(settings.SourceMapPath)) {
        services.messages.ShowMessage(QString::fromLatin1(kNoMapSelectedMessage));
        return;
    }
    // The map is looked for as "<MapName>.bsp" directly in CompiledMapsFolder.
    if (!FileExists(JoinPath(folder, settings.MapName + QStringLiteral(".bsp")))) {
        services.messages.ShowMessage(QStringLiteral("Map ") + settings.MapName +
                                      QStringLiteral(".bsp No Found In Folder ") + folder);
        return;
    }

    QString error;
    // The launcher's error text is shown under the message when the start fails.
    if (!services.launcher.LaunchCommand(GameLaunch(settings), &error))
        services.messages.ShowMessage(QStringLiteral("The game could not be started.\n") + error);
}

} // namespace vbc
